#include "platform/render/Backbuffer.h"

#include <cmath>

#include <cairo.h>

#include "platform/render/Painter.h"

namespace render {

Backbuffer::Backbuffer(ui::Window& window) : window_(window) {}

Backbuffer::~Backbuffer() {
  if (surface_) cairo_surface_destroy(surface_);
}

void Backbuffer::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (!shown && surface_) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
}

std::size_t Backbuffer::bytes() const {
  if (!surface_) return 0;
  return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(surface_));
}

std::vector<foundation::Rect> Backbuffer::update() {
  if (prepare()) paintPrepared();
  return takeRepainted();
}

bool Backbuffer::prepare() {
  pending_.clear();
  repainted_.clear();
  window_.layoutPass();
  if (!shown_) {
    window_.clearDirty();  // painted whole when shown again
    return false;
  }
  double scale = window_.scaleFactor() > 0 ? window_.scaleFactor() : 1;
  foundation::Size size = window_.size();
  std::vector<foundation::Rect> damage = window_.damage().rects();
  if (!surface_ || size != size_ || scale != scale_) {
    if (surface_) cairo_surface_destroy(surface_);
    int pw = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6)));
    int ph = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    fresh_ = true;
    opaque_ = false;
    size_ = size;
    scale_ = scale;
    damage = {window_.bounds()};
  }
  window_.clearDirty();
  pending_.reserve(damage.size());
  for (const auto& r : damage) {
    // Whole device pixels, so antialiased edges at the border of a rectangle are repainted whole.
    foundation::Rect d =
        foundation::Rect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).integral();
    d = foundation::Rect(d.x() / scale, d.y() / scale, d.width() / scale, d.height() / scale);
    d = d.intersection(window_.bounds());
    if (!d.isEmpty()) pending_.push_back(d);
  }
  return !pending_.empty();
}

void Backbuffer::paintPrepared() {
  if (pending_.empty() || !surface_) return;
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale_, scale_);
  const bool covers = Painter::coversWindow(window_);
  Painter::paint(window_, cr, pending_);
  cairo_destroy(cr);
  opaque_ = covers && (fresh_ || opaque_);
  fresh_ = false;
  cairo_surface_flush(surface_);
  repainted_ = std::move(pending_);
  pending_.clear();
}

double Backbuffer::pendingArea() const {
  double area = 0;
  for (const auto& r : pending_) area += r.width() * r.height();
  return area;
}

std::vector<foundation::Rect> Backbuffer::takeRepainted() {
  std::vector<foundation::Rect> out = std::move(repainted_);
  repainted_.clear();
  return out;
}

}  // namespace render
