#pragma once
// Turns downloaded bytes into a picture, on any thread. The header is read before any pixels,
// so a picture too large to decode safely is refused before memory is taken for it. An animated
// GIF becomes an animated image (ui::Image::animated) that keeps each frame's own delay.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Image.h"

namespace webimage {

class ImageTransformer;

struct DecodeLimits {
  // Beyond either, the picture is refused.
  std::uint64_t maxPixels = 100'000'000;
  int maxSide = 20'000;
  // With scaleDownLargeImages, pictures above this are decoded smaller to fit it.
  std::uint64_t scaleDownPixels = 4096ull * 4096ull;
  // The pixels of all of an animation's frames together; an animation beyond it shows its first
  // frame as a still.
  std::uint64_t maxAnimationPixels = 32ull << 20;
};

struct DecodeRequest {
  const ImageTransformer* transformer = nullptr;
  double screenScale = 1;                           // for the transformer's size in points
  std::optional<foundation::Size> thumbnailPixels;  // decode no larger than this
  bool scaleDownLargeImages = false;
  DecodeLimits limits;
};

struct DecodeResult {
  ui::ImagePtr image;
  std::string error;      // why there is no image
  bool tooLarge = false;  // refused for its size, not its content
};

DecodeResult decodeImage(const std::string& bytes, const DecodeRequest& request);

}  // namespace webimage
