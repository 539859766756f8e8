#include "platform/render/Backbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "platform/render/Painter.h"
#include "platform/render/PixelFill.h"
#include "platform/ui/Animation.h"

namespace render {

using foundation::Rect;

struct Backbuffer::Under {
  std::weak_ptr<ui::View> view;
  Rect area;                          // window points, on whole device pixels
  PixelRect px;                       // the same in device pixels
  cairo_surface_t* pixels = nullptr;  // what lies under, px's size
  ~Under() {
    if (pixels) cairo_surface_destroy(pixels);
  }
  // The paint prepare() set up: the overlay while it is due, whether the copy is taken from the
  // backbuffer first, what is repainted into the copy, what is composed from it, and with what.
  const ui::View* planned = nullptr;
  bool copy = false;
  std::vector<Rect> under, composed, over;
  ui::Color fill;
};

namespace {

PixelRect toPixels(const Rect& r, double scale) {
  return {static_cast<int>(std::lround(r.minX() * scale)), static_cast<int>(std::lround(r.minY() * scale)),
          static_cast<int>(std::lround(r.maxX() * scale)), static_cast<int>(std::lround(r.maxY() * scale))};
}

// r grown to whole device pixels, in points, inside the window.
Rect wholePixels(const Rect& r, double scale, const Rect& window) {
  Rect d = Rect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).integral();
  d = Rect(d.x() / scale, d.y() / scale, d.width() / scale, d.height() / scale);
  return d.intersection(window);
}

// The parts of r outside a.
void addOutside(const Rect& r, const Rect& a, std::vector<Rect>& out) {
  const Rect in = r.intersection(a);
  if (in.isEmpty()) {
    out.push_back(r);
    return;
  }
  auto add = [&](double x0, double y0, double x1, double y1) {
    if (x1 > x0 && y1 > y0) out.push_back(Rect(x0, y0, x1 - x0, y1 - y0));
  };
  add(r.minX(), r.minY(), r.maxX(), in.minY());
  add(r.minX(), in.maxY(), r.maxX(), r.maxY());
  add(r.minX(), in.minY(), in.minX(), in.maxY());
  add(in.maxX(), in.minY(), r.maxX(), in.maxY());
}

// Where v and what it holds may show, in window points: through the presented values where an
// animation may move them, as the animator marks them.
Rect shownExtent(const ui::View& v) {
  Rect r = v.convertRectTo(v.visualExtent(), nullptr);
  if (!ui::mayPresentOffModel(v)) return r;
  Rect frame = ui::presented(v).frame();
  if (const ui::Shadow& s = v.layer().shadow; s.opacity > 0)
    frame = frame.insetBy(-s.radius - std::abs(s.offset.width), -s.radius - std::abs(s.offset.height));
  r = r.united(v.superview() ? v.superview()->convertRectTo(frame, nullptr) : frame);
  for (const auto& s : v.subviews())
    if (!s->isHidden()) r = r.united(shownExtent(*s));
  return r;
}

// Where the backbuffer shows something above the overlay over its area: its subviews, the views
// painted after it, and the borders of its ancestors.
void addAbove(const ui::View& overlay, const Rect& area, ui::DamageRegion& out) {
  auto extent = [&](const ui::View& v) {
    if (!v.isHidden()) out.add(shownExtent(v).intersection(area));
  };
  for (const auto& s : overlay.subviews()) extent(*s);
  for (const ui::View* v = &overlay; v->superview(); v = v->superview()) {
    const ui::View& parent = *v->superview();
    if (parent.layer().borderWidth > 0 || parent.drawsFocusRing()) out.add(area);
    bool after = false;
    for (const auto& s : parent.subviews()) {
      if (after) extent(*s);
      after = after || s.get() == v;
    }
  }
}

// Whether the walk paints v after held's fill: v lies in held, or in a view painted after one that
// holds held.
bool paintedAfter(const ui::View& v, const ui::View& held) {
  if (v.isDescendantOf(&held)) return true;
  for (const ui::View* a = &v; a->superview(); a = a->superview()) {
    const ui::View* parent = a->superview();
    if (!held.isDescendantOf(parent)) continue;
    const ui::View* c = &held;
    while (c->superview() != parent) c = c->superview();
    if (c == a) return false;
    for (const auto& s : parent->subviews()) {
      if (s.get() == c) return true;
      if (s.get() == a) return false;
    }
  }
  return false;
}

}  // namespace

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
    under_.reset();
  }
}

std::size_t Backbuffer::bytes() const {
  if (!surface_) return 0;
  auto of = [](cairo_surface_t* s) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(s));
  };
  return of(surface_) + (under_ ? of(under_->pixels) : 0);
}

Rect Backbuffer::keptUnderArea() const { return under_ ? under_->area : Rect{}; }

std::vector<Rect> Backbuffer::update() {
  if (prepare()) paintPrepared();
  return takeRepainted();
}

bool Backbuffer::prepare() {
  pending_.clear();
  bands_.clear();
  repainted_.clear();
  if (under_ && under_->planned) under_.reset();  // a plan left unpainted: the copy may be partial
  window_.layoutPass();
  if (!shown_) {
    window_.clearDirty();  // painted whole when shown again
    under_.reset();
    return false;
  }
  double scale = window_.scaleFactor() > 0 ? window_.scaleFactor() : 1;
  foundation::Size size = window_.size();
  ui::DamageRegion damage = window_.damage();
  bool fresh = false;
  if (!surface_ || size != size_ || scale != scale_) {
    if (surface_) cairo_surface_destroy(surface_);
    int pw = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6)));
    int ph = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    opaque_ = false;
    size_ = size;
    scale_ = scale;
    damage = ui::DamageRegion(window_.bounds());
    fresh = true;
  }
  planUnder(damage, fresh);
  window_.clearDirty();
  Under* u = under_ && under_->planned ? under_.get() : nullptr;
  std::vector<Rect> inArea;
  for (const auto& r : damage.rects()) {
    // Whole device pixels, so antialiased edges at the border of a rectangle are repainted whole.
    const Rect d = wholePixels(r, scale, window_.bounds());
    if (d.isEmpty()) continue;
    if (!u) {
      pending_.push_back(d);
      continue;
    }
    addOutside(d, u->area, pending_);
    if (d.intersects(u->area)) inArea.push_back(d.intersection(u->area));
  }
  if (u) {
    for (const auto& r : inArea) u->under.push_back(r);
    const bool whole = !u->composed.empty();  // the whole area is composed
    if (!whole) u->composed = u->under;
    // Changes above the overlay leave what lies under it as it is.
    for (const auto& r : u->over) {
      const Rect d = wholePixels(r, scale, window_.bounds());
      addOutside(d, u->area, pending_);
      if (!whole && d.intersects(u->area)) u->composed.push_back(d.intersection(u->area));
    }
    u->over.clear();
    if (u->under.empty() && u->composed.empty()) u->planned = nullptr;
  }
  return !pending_.empty() || (u && u->planned);
}

void Backbuffer::planUnder(ui::DamageRegion& damage, bool fresh) {
  if (fresh) under_.reset();
  std::shared_ptr<ui::View> held = under_ ? under_->view.lock() : nullptr;
  // The picture is whole as it stands; the copy only saves repainting what lies under.
  if (under_ && (!held || held->window() != &window_ || !held->isFillOverlay() ||
                 Painter::fillOverlayArea(*held, scale_) != under_->area)) {
    under_.reset();
    held.reset();
  }
  bool composeAll = false;
  for (const auto& change : window_.fillChanges()) {
    auto v = change.view.lock();
    if (!v || v->window() != &window_) continue;  // gone: its going marked what it showed
    if (v == held) {
      composeAll = true;
      continue;
    }
    if (held && paintedAfter(*v, *held)) {
      under_->over.push_back(v->convertRectTo(v->bounds(), nullptr));
      continue;
    }
    const Rect area = held || fresh || !v->isFillOverlay() ? Rect{} : Painter::fillOverlayArea(*v, scale_);
    if (area.isEmpty()) {
      damage.add(v->convertRectTo(v->bounds(), nullptr));
      continue;
    }
    under_ = std::make_unique<Under>();
    under_->view = v;
    under_->area = area;
    under_->px = toPixels(area, scale_);
    under_->pixels =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, under_->px.x1 - under_->px.x0, under_->px.y1 - under_->px.y0);
    // A clear fill showed nothing: the backbuffer holds what lies under, but where something lies
    // above it or changed since.
    under_->copy = change.before.isClear();
    ui::DamageRegion first;
    if (under_->copy)
      addAbove(*v, area, first);
    else
      first.add(area);
    for (const auto& r : first.rects())
      if (Rect d = wholePixels(r, scale_, area); !d.isEmpty()) under_->under.push_back(d);
    held = v;
    composeAll = true;
  }
  if (!held) return;
  Under& u = *under_;
  u.planned = held.get();
  if (composeAll) u.composed = {u.area};
  const ui::PresentedValues p = ui::presented(*held);
  u.fill = p.backgroundColor.withAlpha(p.backgroundColor.a * p.alpha);
}

void Backbuffer::paintUnder(cairo_t* cr) {
  Under& u = *under_;
  const int w = u.px.x1 - u.px.x0;
  cairo_surface_flush(surface_);
  auto* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  auto* copy = cairo_image_surface_get_data(u.pixels);
  const int copyStride = cairo_image_surface_get_stride(u.pixels);
  auto row = [&](unsigned char* base, int s, int x, int y) { return base + static_cast<std::size_t>(y) * s + x * 4; };
  if (u.copy) {
    cairo_surface_flush(u.pixels);
    for (int y = u.px.y0; y < u.px.y1; ++y)
      std::memcpy(row(copy, copyStride, 0, y - u.px.y0), row(data, stride, u.px.x0, y),
                  static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty(u.pixels);
  }
  if (!u.under.empty()) {
    cairo_t* under = cairo_create(u.pixels);
    cairo_translate(under, -u.px.x0, -u.px.y0);
    cairo_scale(under, scale_, scale_);
    Painter::paintPart(window_, under, u.under, *u.planned, Painter::Part::below);
    cairo_destroy(under);
    cairo_surface_flush(u.pixels);
  }
  // The fill over the copy, as the walk's square fill writes it over what lies under.
  PixelFill fill(reinterpret_cast<uint32_t*>(data), stride, cairo_image_surface_get_width(surface_),
                 cairo_image_surface_get_height(surface_));
  for (const auto& r : u.composed) {
    const PixelRect px = toPixels(r, scale_).intersection(u.px);
    for (int y = px.y0; y < px.y1; ++y)
      std::memcpy(row(data, stride, px.x0, y), row(copy, copyStride, px.x0 - u.px.x0, y - u.px.y0),
                  static_cast<std::size_t>(px.x1 - px.x0) * 4);
    fill.fill(u.px, 0, ui::CornerMask::all(), u.fill, px);
  }
  cairo_surface_mark_dirty(surface_);
  Painter::paintPart(window_, cr, u.composed, *u.planned, Painter::Part::above);
}

void Backbuffer::paintPrepared() {
  const bool under = under_ && under_->planned;
  if ((pending_.empty() && !under) || !surface_) return;
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale_, scale_);
  if (!pending_.empty()) Painter::paint(window_, cr, pending_);
  if (under) paintUnder(cr);
  cairo_destroy(cr);
  notePainted();
  cairo_surface_flush(surface_);
  repainted_ = std::move(pending_);
  pending_.clear();
  if (under) {
    repainted_.insert(repainted_.end(), under_->composed.begin(), under_->composed.end());
    under_->planned = nullptr;
    under_->copy = false;
    under_->under.clear();
    under_->composed.clear();
  }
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
  // A window composing an overlay over what lies under it paints in one part.
  if (pending_.empty() || !surface_ || n == 0 || (under_ && under_->planned)) return 0;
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

double Backbuffer::pendingArea() const {
  double area = areaOf(pending_);
  if (under_ && under_->planned) {
    // Composing costs a small part of a repaint.
    area += areaOf(under_->under) + areaOf(under_->composed) / 16;
  }
  return area;
}

void Backbuffer::notePainted() {
  const bool whole = std::find(pending_.begin(), pending_.end(), window_.bounds()) != pending_.end();
  opaque_ = Painter::coversWindow(window_) && (whole || opaque_);
}

std::vector<foundation::Rect> Backbuffer::takeRepainted() {
  std::vector<foundation::Rect> out = std::move(repainted_);
  repainted_.clear();
  return out;
}

}  // namespace render
