#include "ui/AnimatedImage.h"

#include <fmt/format.h>

#include <vector>

#include "platform/engine/Skin.h"
#include "platform/foundation/Log.h"

namespace app {

std::string animatedFrameName(const std::string& prefix, int n) {
  return engine::Skin::shared().custom(fmt::format("{}{:02d}", prefix, n));
}

ui::ImagePtr makeAnimatedImage(const std::string& prefix, int frameCount, std::optional<double> duration) {
  std::vector<ui::ImagePtr> frames;
  for (int n = 1; n <= frameCount; ++n) {
    const std::string name = animatedFrameName(prefix, n);
    foundation::logDebug("image", "Setting image: {}", name);
    if (ui::Image::exists(name)) frames.push_back(ui::Image::named(name));
  }
  return ui::Image::animated(std::move(frames), duration.value_or(kAnimatedImageDefaultDuration));
}

}  // namespace app
