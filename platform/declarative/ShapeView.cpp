#include "platform/declarative/ShapeView.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/PaintContext.h"

namespace declarative {

namespace {

void source(cairo_t* cr, ui::Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void outline(cairo_t* cr, const ShapeStyle& s, Rect r, bool forStroke) {
  using Kind = ShapeSpec::Kind;
  if (s.shape.kind == Kind::ellipse || s.shape.kind == Kind::circle) {
    double cx = r.midX(), cy = r.midY();
    double rx = r.width() / 2, ry = r.height() / 2;
    if (s.shape.kind == Kind::circle) rx = ry = std::min(rx, ry);
    if (rx <= 0 || ry <= 0) return;
    double from = forStroke ? s.trimFrom : 0, to = forStroke ? s.trimTo : 1;
    // Trimmed outlines start at the right and run clockwise, as the platform's do.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 2 * M_PI * from, 2 * M_PI * to);
    cairo_restore(cr);
    return;
  }
  ui::PaintContext::addRoundedRectPath(cr, r, s.shape.radiusFor(r.size));
}

}  // namespace

void ShapeView::setStyle(const ShapeStyle& style) {
  if (style == style_) return;
  style_ = style;
  setNeedsDisplay();
}

void ShapeView::draw(ui::PaintContext& ctx, Rect) const {
  cairo_t* cr = ctx.cairo();
  Rect b = bounds();
  if (style_.fill) {
    cairo_new_path(cr);
    outline(cr, style_, b, false);
    source(cr, *style_.fill);
    cairo_fill(cr);
  }
  if (style_.stroke && style_.lineWidth > 0 && style_.trimTo > style_.trimFrom) {
    double inset = style_.lineWidth / 2;  // the stroke stays inside the bounds
    cairo_new_path(cr);
    outline(cr, style_, b.insetBy(inset, inset), true);
    source(cr, *style_.stroke);
    cairo_set_line_width(cr, style_.lineWidth);
    cairo_set_line_cap(cr, style_.lineCap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : style_.lineCap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style_.lineJoin == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : style_.lineJoin == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, style_.miterLimit);
    cairo_set_dash(cr, style_.dash.data(), static_cast<int>(style_.dash.size()), style_.dashPhase);
    cairo_stroke(cr);
  }
}

std::string ShapeView::describeState() const {
  static const char* names[] = {"rectangle", "roundedRectangle", "circle", "capsule", "ellipse"};
  return std::string("shape=") + names[static_cast<int>(style_.shape.kind)];
}

}  // namespace declarative
