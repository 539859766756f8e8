#pragma once
// What a load does to a picture before it is cached and shown: resizing to a size in points
// by a scale mode. The transformed picture is cached under the address plus the transformer's key.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

namespace webimage {

enum class ScaleMode { fill, aspectFit, aspectFill };

class ImageTransformer {
 public:
  virtual ~ImageTransformer() = default;
  // Identifies the transformation in cache keys.
  virtual std::string key() const = 0;
  // The pixel size to decode a picture of `source` pixels to, for a screen of `scale`.
  virtual foundation::Size targetPixels(foundation::Size source, double scale) const = 0;
};

class ResizingTransformer : public ImageTransformer {
 public:
  ResizingTransformer(foundation::Size size, ScaleMode mode) : size_(size), mode_(mode) {}
  std::string key() const override;
  foundation::Size targetPixels(foundation::Size source, double scale) const override;
  foundation::Size size() const { return size_; }
  ScaleMode scaleMode() const { return mode_; }

 private:
  foundation::Size size_;
  ScaleMode mode_;
};

}  // namespace webimage
