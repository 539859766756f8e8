#pragma once
// Where the application's resources live, until foundation has a bundle of its own:
// $ZARVO_RESOURCES when set, else <executable's folder>/../resources, else the source tree's
// resources/ (for binaries run from a build folder).

#include <optional>
#include <string>

namespace ui {

const std::string& resourcesRoot();
// The absolute path of a file under the resources root, or nullopt when it does not exist.
std::optional<std::string> resourcePath(const std::string& relative);

}  // namespace ui
