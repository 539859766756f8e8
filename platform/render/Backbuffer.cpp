#include "platform/render/Backbuffer.h"

#include <algorithm>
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
  bands_.clear();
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
  Painter::paint(window_, cr, pending_);
  cairo_destroy(cr);
  notePainted();
  cairo_surface_flush(surface_);
  repainted_ = std::move(pending_);
  pending_.clear();
}

namespace {

double areaOf(const std::vector<foundation::Rect>& rects) {
  double area = 0;
  for (const auto& r : rects) area += r.width() * r.height();
  return area;
}

}  // namespace

std::size_t Backbuffer::cutBands(std::size_t n) {
  bands_.clear();
  if (pending_.empty() || !surface_ || n == 0) return 0;
  cairo_surface_flush(surface_);
  // The rectangles' rows in device pixels (prepare() put their edges on whole pixels).
  struct Rows {
    long top, bottom;
    double width;  // device pixels
  };
  std::vector<Rows> rows;
  rows.reserve(pending_.size());
  long first = 0, last = 0;
  for (const auto& r : pending_) {
    rows.push_back({std::lround(r.minY() * scale_), std::lround(r.maxY() * scale_), r.width() * scale_});
    first = rows.size() == 1 ? rows.back().top : std::min(first, rows.back().top);
    last = rows.size() == 1 ? rows.back().bottom : std::max(last, rows.back().bottom);
  }
  // Device pixels of damage above row y.
  auto above = [&](long y) {
    double a = 0;
    for (const auto& r : rows) a += r.width * double(std::clamp(y, r.top, r.bottom) - r.top);
    return a;
  };
  const double total = above(last);
  n = std::min<std::size_t>(n, static_cast<std::size_t>(last - first));
  // Cut k at the first row with at least k/n of the damage above it.
  std::vector<long> cuts{first};
  for (std::size_t k = 1; k < n; ++k) {
    const double want = total * double(k) / double(n);
    long lo = cuts.back() + 1, hi = last;
    while (lo < hi) {
      const long mid = lo + (hi - lo) / 2;
      if (above(mid) >= want)
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo < last) cuts.push_back(lo);
  }
  cuts.push_back(last);
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    std::vector<foundation::Rect> band;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const foundation::Rect& r = pending_[i];
      const long top = std::max(rows[i].top, cuts[k]), bottom = std::min(rows[i].bottom, cuts[k + 1]);
      if (top >= bottom) continue;
      // Edges that are the rectangle's own stay exactly as they were.
      const double y0 = top == rows[i].top ? r.minY() : double(top) / scale_;
      const double y1 = bottom == rows[i].bottom ? r.maxY() : double(bottom) / scale_;
      band.emplace_back(r.x(), y0, r.width(), y1 - y0);
    }
    if (!band.empty()) bands_.push_back(std::move(band));
  }
  return bands_.size();
}

double Backbuffer::bandArea(std::size_t i) const { return areaOf(bands_[i]); }

void Backbuffer::paintBand(std::size_t i) {
  cairo_surface_t* own = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(surface_), cairo_image_surface_get_format(surface_),
      cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_),
      cairo_image_surface_get_stride(surface_));
  cairo_t* cr = cairo_create(own);
  cairo_scale(cr, scale_, scale_);
  Painter::paint(window_, cr, bands_[i]);
  cairo_destroy(cr);
  cairo_surface_flush(own);
  cairo_surface_destroy(own);
}

void Backbuffer::finishBands() {
  if (bands_.empty()) return;
  // Written behind the surface's back: cairo forgets what it kept of the old pixels.
  cairo_surface_mark_dirty(surface_);
  notePainted();
  bands_.clear();
  repainted_ = std::move(pending_);
  pending_.clear();
}

double Backbuffer::pendingArea() const { return areaOf(pending_); }

void Backbuffer::notePainted() {
  opaque_ = Painter::coversWindow(window_) && (fresh_ || opaque_);
  fresh_ = false;
}

std::vector<foundation::Rect> Backbuffer::takeRepainted() {
  std::vector<foundation::Rect> out = std::move(repainted_);
  repainted_.clear();
  return out;
}

}  // namespace render
