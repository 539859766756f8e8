#pragma once
// A decoded image (PNG, JPEG, SVG, or drawn by code), shared and cached for the process.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace ui {

enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

class Image {
 public:
  // Decodes a file; null when it is missing or unreadable (logged). Decoded once per path.
  static std::shared_ptr<const Image> fromFile(const std::string& path);
  static std::shared_ptr<const Image> fromData(const std::string& bytes);  // PNG, JPEG or SVG
  // From straight (not premultiplied) RGB or RGBA rows, as decoders give them; any thread.
  static std::shared_ptr<const Image> fromPixels(int width, int height, int rowStride, bool hasAlpha,
                                                 const unsigned char* pixels, double scale = 1.0);
  // An image resolved by name from the bundle's resources (images/<name>.svg or .png).
  static std::shared_ptr<const Image> named(const std::string& name);
  // Whether a named image is among the resources; looks without reporting a miss.
  static bool exists(const std::string& name);
  // Drawn by code, once, into a surface of size points at the given scale.
  static std::shared_ptr<const Image> drawn(foundation::Size size, const std::function<void(cairo_t*)>& draw,
                                            double scale = 2.0);
  static std::shared_ptr<const Image> solid(foundation::Size size, Color c);
  // Frames played one after another over `duration` seconds, then from the first again (an
  // ImageView plays them while it is on screen). Missing frames are left out; null when none is
  // left. A duration that is not a positive number counts as one second. Drawn as a still, it is
  // its first frame, of that frame's size.
  static std::shared_ptr<const Image> animated(std::vector<std::shared_ptr<const Image>> frames, double duration);

  foundation::Size size() const { return size_; }  // in points
  double scale() const { return scale_; }
  ImageRenderingMode renderingMode() const { return mode_; }
  std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode m) const;
  // The same picture, stretched only between its caps when it fills a rectangle
  // (ContentMode::scaleToFill): the corners keep their size, the edges stretch along one axis.
  std::shared_ptr<const Image> resizable(foundation::EdgeInsets capInsets) const;
  const foundation::EdgeInsets& capInsets() const { return capInsets_; }
  bool isResizable() const { return resizable_; }
  // Pixels, premultiplied ARGB32, at forSize device pixels when given (else the image's own):
  // an SVG rendered at that size, a raster scaled to it (one too big to keep comes as it is).
  // The image keeps its recent renders and scaled copies, up to a few megabytes.
  cairo_surface_t* surface(foundation::Size forSize = {}) const;
  // Bytes of decoded pixels held, without the kept renders and scaled copies (0 for SVG);
  // what caches count.
  std::size_t byteCost() const;
  // The frames in order; empty for a still image.
  const std::vector<std::shared_ptr<const Image>>& frames() const { return frames_; }
  // Seconds for all frames once.
  double duration() const { return duration_; }
  bool isAnimated() const { return frames_.size() > 1; }

  ~Image();

 private:
  Image() = default;
  struct Impl;
  std::shared_ptr<Impl> impl_;
  foundation::Size size_;
  double scale_ = 1;
  ImageRenderingMode mode_ = ImageRenderingMode::automatic;
  foundation::EdgeInsets capInsets_;
  bool resizable_ = false;
  std::vector<std::shared_ptr<const Image>> frames_;
  double duration_ = 0;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ui
