/*
 * Works out a resize's pixel size from a box in points, the screen's scale and the source's
 * proportions, and names the resize for cache keys.
 */
#include "platform/webimage/ImageTransformer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Format.h"

namespace webimage {

std::string ResizingTransformer::key() const {
  const char* mode = mode_ == ScaleMode::fill ? "fill" : mode_ == ScaleMode::aspectFit ? "fit" : "cover";
  return fmt::format("resize-{}x{}-{}", size_.width, size_.height, mode);
}

foundation::Size ResizingTransformer::targetPixels(foundation::Size source, double scale) const {
  const double w = size_.width * scale, h = size_.height * scale;
  if (source.isEmpty() || w <= 0 || h <= 0) return {std::max(1.0, std::round(w)), std::max(1.0, std::round(h))};
  if (mode_ == ScaleMode::fill) return {std::round(w), std::round(h)};
  const double sx = w / source.width, sy = h / source.height;
  // The smaller factor keeps the picture inside the box, the larger covers it: 400 x 200 for 100 x
  // 100 gives 100 x 50 or 200 x 100.
  const double f = mode_ == ScaleMode::aspectFit ? std::min(sx, sy) : std::max(sx, sy);
  return {std::max(1.0, std::round(source.width * f)), std::max(1.0, std::round(source.height * f))};
}

}  // namespace webimage
