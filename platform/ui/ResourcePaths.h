#pragma once
// Files under the application's resources folder (foundation::Bundle::main()), for images and
// other assets that ui loads by name.

#include <optional>
#include <string>

namespace ui {

const std::string& resourcesRoot();
// The absolute path of a file under the resources root, or nullopt when it does not exist.
std::optional<std::string> resourcePath(const std::string& relative);

}  // namespace ui
