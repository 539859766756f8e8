#pragma once
// For tests of the backbuffer: a window painted whole into a new picture, and how far two
// pictures are apart.

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
#include "platform/ui/Window.h"

namespace render::testing {

// The largest difference of one channel (premultiplied bytes) between two pictures; 256 when
// their sizes differ.
inline int maxChannelDifference(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 256;
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    const unsigned char* ra = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
    const unsigned char* rb = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
    for (int x = 0; x < w * 4; ++x) worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
  }
  return worst;
}

// How far the backbuffer's picture is from a full paint of its window as the window stands.
inline int differenceFromFullPaint(const Backbuffer& buffer, ui::Window& window) {
  cairo_surface_t* s = buffer.surface();
  cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                     cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(full);
  cairo_scale(cr, buffer.scale(), buffer.scale());
  Painter::paint(window, cr, window.bounds());
  cairo_destroy(cr);
  const int d = maxChannelDifference(s, full);
  cairo_surface_destroy(full);
  return d;
}

}  // namespace render::testing
