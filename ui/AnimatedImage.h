#pragma once
// An animated image out of the application's numbered frame images: prefix + 01, 02, … (two
// digits at least), each name through the skin's image names. Frames that are missing are left
// out; null when none is found (and for no frames).

#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace app {

inline constexpr double kAnimatedImageDefaultDuration = 1.0;

// The name of frame n (from 1) as the skin has it.
std::string animatedFrameName(const std::string& prefix, int n);
ui::ImagePtr makeAnimatedImage(const std::string& prefix, int frameCount,
                               std::optional<double> duration = std::nullopt);

}  // namespace app
