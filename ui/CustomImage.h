#pragma once
// Skin-adjusted image names: the skin's own picture of a name wins over the application's.

#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace app {

// The name to load: the skin's image of that name when the skin has one, else the name itself.
std::string custom(const std::string& name);
// The image of custom(name); null when neither exists.
std::shared_ptr<const ui::Image> customImage(const std::string& name);

}  // namespace app
