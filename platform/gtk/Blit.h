#pragma once
// The two steps of a desktop frame after the backbuffer is up to date: which device-
// independent pixels to ask GTK to redraw, and the copy of the backbuffer onto GTK's target.
// Free of widgets, so the benchmark drives exactly what the host does.

#include <span>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/render/Backbuffer.h"

typedef struct _cairo cairo_t;

namespace gtk {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A repainted rectangle widened to whole widget pixels.
PixelRect damageArea(foundation::Rect repainted);
// The rectangles of cr's clip in its user space; empty when the clip is not made of
// rectangles (then the whole clip is to be drawn).
std::vector<foundation::Rect> clipRectangles(cairo_t* cr);
// Paints the backbuffer (at its own scale) over a base colour onto cr, whose user space is
// widget points: only within rects when given (the damage GTK asked for, rectangle by
// rectangle), else everywhere GTK's clip lets it.
void blitBackbuffer(cairo_t* cr, const render::Backbuffer& backbuffer, std::span<const foundation::Rect> rects = {});

}  // namespace gtk
