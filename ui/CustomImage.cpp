#include "ui/CustomImage.h"

#include "platform/engine/SkinImages.h"

namespace app {

std::string custom(const std::string& name) {
  std::string skinned = engine::SkinImages::named(name);
  return ui::Image::exists(skinned) ? skinned : name;
}

std::shared_ptr<const ui::Image> customImage(const std::string& name) { return ui::Image::named(custom(name)); }

}  // namespace app
