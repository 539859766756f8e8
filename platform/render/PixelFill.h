#pragma once
// Solid fills written straight into an ARGB32 image surface, for the shapes views draw most
// (rectangles and rounded rectangles, filled or as a border ring) when they land on whole
// device pixels. Going through cairo's path rasteriser costs several times more per view.
// Internal to the painter.

#include <cstdint>

#include "platform/ui/Color.h"
#include "platform/ui/DirectPixels.h"
#include "platform/ui/View.h"

namespace render {

using PixelRect = ui::PixelRect;

class PixelFill {
 public:
  PixelFill(uint32_t* data, int strideBytes, int width, int height);

  // Paints c over the shape, inside clip. radius in device pixels; false when the shape is
  // not one this handles (the caller falls back to cairo).
  bool fill(const PixelRect& r, double radius, ui::CornerMask corners, ui::Color c, const PixelRect& clip);
  // A rectangle with square corners from (x, y), w x h, anywhere in device pixels, inside clip:
  // what cairo's rasteriser and compositor make of it, byte for byte. The corner and the size
  // land on 1/256 of a pixel each, and a pixel is covered by the area inside, in those units.
  void box(double x, double y, double w, double h, ui::Color c, const PixelRect& clip);
  // A border of whole pixels inside r, following the rounded corners.
  bool ring(const PixelRect& r, double radius, ui::CornerMask corners, int width, ui::Color c, const PixelRect& clip);
  // The same pixels for a view's own drawing, inside clips (at most DirectPixels::kMaxClips).
  ui::DirectPixels target(const PixelRect* clips, int count) const;

 private:
  uint32_t* data_;
  int stride_;  // in pixels
  PixelRect surface_;
};

}  // namespace render
