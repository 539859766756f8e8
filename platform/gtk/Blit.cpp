#include "platform/gtk/Blit.h"

#include <cmath>

#include <cairo.h>

namespace gtk {

PixelRect damageArea(foundation::Rect r) {
  if (r.isEmpty()) return {};
  int x0 = int(std::floor(r.x())), y0 = int(std::floor(r.y()));
  int x1 = int(std::ceil(r.maxX())), y1 = int(std::ceil(r.maxY()));
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<foundation::Rect> clipRectangles(cairo_t* cr) {
  std::vector<foundation::Rect> out;
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  if (list->status == CAIRO_STATUS_SUCCESS) {
    out.reserve(std::size_t(list->num_rectangles));
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      out.emplace_back(r.x, r.y, r.width, r.height);
    }
  }
  cairo_rectangle_list_destroy(list);
  return out;
}

void blitBackbuffer(cairo_t* cr, const render::Backbuffer& backbuffer, std::span<const foundation::Rect> rects) {
  cairo_save(cr);
  if (!rects.empty()) {
    for (const auto& r : rects) cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr);
  }
  const bool opaque = backbuffer.surface() && backbuffer.isOpaque();
  if (!opaque) {
    // What views leave transparent shows as white, as under an opaque window.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  if (backbuffer.surface()) {
    double scale = backbuffer.scale() > 0 ? backbuffer.scale() : 1;
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, backbuffer.surface(), 0, 0);
    // An opaque picture is copied as it is: nothing under it would show.
    if (opaque) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace gtk
