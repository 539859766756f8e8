#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "platform/render/PixelFill.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/SharedSurfaces.h"

namespace render {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::Color;
using ui::CornerMask;
using ui::LayerStyle;
using ui::PaintContext;
using ui::View;

namespace {

// A walk counts on its own thread and adds to the totals once, at its end: windows may paint at
// the same time on several threads.
thread_local Painter::WalkCounts counts;
std::mutex totalsMutex;
Painter::WalkCounts totals;

void addWalkCounts() {
  std::lock_guard lock(totalsMutex);
  totals.visited += counts.visited;
  totals.culled += counts.culled;
  totals.walks += counts.walks;
  totals.directFills += counts.directFills;
  counts = {};
}

// A walk that paints one side of a view in the painting order (Painter::paintPart): the views
// from the window down to it, and which of them the walk meets next.
struct Cut {
  std::vector<const View*> chain;  // the window first, the view last
  Painter::Part part = Painter::Part::below;
  std::size_t at = 0;
};
thread_local Cut* cut = nullptr;

// What is on screen: the model values, or mid-animation the interpolated ones.
struct Presented {
  Rect bounds;
  Point center;
  AffineTransform transform;
  double alpha;
  Color background;
};

Presented presentedOf(const View& v) {
  ui::PresentedValues p = ui::presented(v);
  return {p.bounds, p.center, p.transform, p.alpha, p.backgroundColor};
}

// From a view's bounds space to its superview's: to the center, the transform, back by half
// the size, then the bounds origin.
cairo_matrix_t toSuperview(const Presented& p) {
  const Rect& b = p.bounds;
  double ox = -b.width() / 2 - b.x(), oy = -b.height() / 2 - b.y();
  const AffineTransform& t = p.transform;
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.a * ox + t.c * oy + t.tx + p.center.x,
                    t.b * ox + t.d * oy + t.ty + p.center.y);
  return m;
}

// The bounding box of r (in the superview's space) in the view's space; inv maps the
// superview's space to the view's.
Rect toLocalRect(const cairo_matrix_t& inv, const Rect& r) {
  if (inv.xx == 1 && inv.yy == 1 && inv.xy == 0 && inv.yx == 0) return r.offsetBy(inv.x0, inv.y0);
  double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()}, ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&inv, &xs[i], &ys[i]);
    x0 = std::min(x0, xs[i]);
    x1 = std::max(x1, xs[i]);
    y0 = std::min(y0, ys[i]);
    y1 = std::max(y1, ys[i]);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Device pixels per user unit, for masks rendered at the resolution they land on.
double deviceScale(cairo_t* cr) {
  double ux = 1, uy = 0;
  cairo_user_to_device_distance(cr, &ux, &uy);
  return std::max(0.01, std::hypot(ux, uy));
}

// ---- Shadows ----

// Three box blurs approximate a gaussian; the total spread stays within the shadow's radius,
// which is what views report as their damage.
void boxBlur(std::vector<uint8_t>& img, int w, int h, int stride, int r) {
  if (r <= 0) return;
  std::vector<uint8_t> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](int count, int length, int step, int lineStep) {
    for (int l = 0; l < count; ++l) {
      uint8_t* base = img.data() + static_cast<std::size_t>(l) * lineStep;
      for (int i = 0; i < length; ++i) line[i] = base[static_cast<std::size_t>(i) * step];
      int sum = 0, window = 2 * r + 1;
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? line[i] : 0;
      for (int i = 0; i < length; ++i) {
        base[static_cast<std::size_t>(i) * step] = static_cast<uint8_t>((sum + window / 2) / window);
        int out = i - r, in = i + r + 1;
        sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(h, w, 1, stride);  // rows
    pass(w, h, stride, 1);  // columns
  }
}

struct ShadowKey {
  int w, h, blur;  // device pixels
  int radius;      // device pixels
  CornerMask corners;
  bool operator==(const ShadowKey&) const = default;
};

struct ShadowKeyHash {
  std::size_t operator()(const ShadowKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.w) * 73856093u ^ static_cast<std::size_t>(k.h) * 19349663u ^
                    static_cast<std::size_t>(k.blur) * 83492791u ^ static_cast<std::size_t>(k.radius) * 2654435761u;
    return h ^ (k.corners.topLeft | k.corners.topRight << 1 | k.corners.bottomLeft << 2 | k.corners.bottomRight << 3);
  }
};

// Shared by every window's paint, on whichever thread it runs: locked, and a mask is handed out
// referenced, so one dropped from the cache meanwhile stays valid for whoever draws with it.
struct ShadowCache {
  static constexpr std::size_t kCapacity = 256;
  std::mutex mutex;
  std::list<std::pair<ShadowKey, cairo_surface_t*>> lru;
  std::unordered_map<ShadowKey, decltype(lru)::iterator, ShadowKeyHash> index;

  cairo_surface_t* take(const ShadowKey& k) {
    std::lock_guard lock(mutex);
    if (auto it = index.find(k); it != index.end()) {
      lru.splice(lru.begin(), lru, it->second);
      return cairo_surface_reference(it->second->second);
    }
    cairo_surface_t* s = render(k);
    lru.emplace_front(k, s);
    index[k] = lru.begin();
    if (lru.size() > kCapacity) {
      cairo_surface_destroy(lru.back().second);
      index.erase(lru.back().first);
      lru.pop_back();
    }
    return cairo_surface_reference(s);
  }

  static cairo_surface_t* render(const ShadowKey& k) {
    int pad = k.blur;
    int w = k.w + 2 * pad, h = k.h + 2 * pad;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    PaintContext::addRoundedRectPath(cr, Rect(pad, pad, k.w, k.h), k.radius, k.corners);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> img(data, data + static_cast<std::size_t>(stride) * h);
    boxBlur(img, w, h, stride, k.blur / 3);
    std::memcpy(data, img.data(), img.size());
    cairo_surface_mark_dirty(s);
    return s;
  }
};

ShadowCache& shadowCache() {
  static ShadowCache* c = new ShadowCache;
  return *c;
}

void paintShadow(cairo_t* cr, const Rect& bounds, const LayerStyle& layer, double alpha) {
  const auto& sh = layer.shadow;
  double scale = deviceScale(cr);
  Rect shape = bounds.offsetBy(sh.offset.width, sh.offset.height);
  ShadowKey key{static_cast<int>(std::lround(shape.width() * scale)),
                static_cast<int>(std::lround(shape.height() * scale)),
                static_cast<int>(std::lround(std::max(0.0, sh.radius) * scale)),
                static_cast<int>(std::lround(layer.cornerRadius * scale)), layer.maskedCorners};
  if (key.w <= 0 || key.h <= 0) return;
  ui::detail::SurfaceRef kept(shadowCache().take(key));
  ui::detail::SurfaceRef mask(ui::detail::privateSource(kept.get()));
  cairo_save(cr);
  cairo_translate(cr, shape.x(), shape.y());
  cairo_scale(cr, 1 / scale, 1 / scale);
  setColor(cr, sh.color, sh.opacity * alpha);
  cairo_mask_surface(cr, mask.get(), -key.blur, -key.blur);
  cairo_restore(cr);
}

// ---- Layer style ----

void paintGradient(cairo_t* cr, const Rect& b, const LayerStyle& layer, double alpha) {
  const auto& g = *layer.gradient;
  if (g.colors.empty()) return;
  Point s{b.x() + g.startPoint.x * b.width(), b.y() + g.startPoint.y * b.height()};
  Point e{b.x() + g.endPoint.x * b.width(), b.y() + g.endPoint.y * b.height()};
  cairo_pattern_t* p;
  if (g.kind == ui::Gradient::Kind::axial) {
    p = cairo_pattern_create_linear(s.x, s.y, e.x, e.y);
  } else {
    // The end point marks the radius, as far from the start in either axis.
    double r = std::max(std::abs(e.x - s.x), std::abs(e.y - s.y));
    p = cairo_pattern_create_radial(s.x, s.y, 0, s.x, s.y, std::max(r, 0.001));
  }
  std::size_t n = g.colors.size();
  for (std::size_t i = 0; i < n; ++i) {
    double at = i < g.locations.size() ? g.locations[i] : (n == 1 ? 0 : double(i) / double(n - 1));
    const Color& c = g.colors[i];
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * alpha);
  }
  cairo_set_source(cr, p);
  PaintContext::addRoundedRectPath(cr, b, layer.cornerRadius, layer.maskedCorners);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void paintBorder(cairo_t* cr, const Rect& b, const LayerStyle& layer, double alpha) {
  // The border lies inside the bounds and follows the masked corners.
  double w = std::min(layer.borderWidth, std::min(b.width(), b.height()) / 2);
  setColor(cr, layer.borderColor, alpha);
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  PaintContext::addRoundedRectPath(cr, b, layer.cornerRadius, layer.maskedCorners);
  PaintContext::addRoundedRectPath(cr, b.insetBy(w, w), std::max(0.0, layer.cornerRadius - w), layer.maskedCorners);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The keyboard focus: a ring just inside the bounds, over the content, following the corners.
void paintFocusRing(cairo_t* cr, const Rect& b, const LayerStyle& layer, ui::Color tint, double alpha) {
  constexpr double kWidth = 2;
  if (b.width() <= 2 * kWidth || b.height() <= 2 * kWidth) return;
  Rect ring = b.insetBy(kWidth / 2, kWidth / 2);
  setColor(cr, tint.withAlpha(1), alpha);
  cairo_save(cr);
  cairo_set_line_width(cr, kWidth);
  PaintContext::addRoundedRectPath(cr, ring, std::max(0.0, layer.cornerRadius - kWidth / 2), layer.maskedCorners);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// What a paint pass repaints, in one view's space: up to kMaxRects rectangles apart from each
// other, and the box around them. One walk over the tree paints them all, each view once,
// clipped to them.
constexpr int kMaxRects = 8;
struct Dirty {
  Rect rects[kMaxRects];
  int count = 0;
  Rect box;

  void add(const Rect& r) {
    if (r.isEmpty()) return;
    box = count == 0 ? r : box.united(r);
    rects[count++] = r;
  }
  bool intersects(const Rect& r) const {
    if (!box.intersects(r)) return false;
    for (int i = 0; i < count; ++i)
      if (rects[i].intersects(r)) return true;
    return false;
  }
  // The parts inside r.
  Dirty within(const Rect& r) const {
    Dirty out;
    for (int i = 0; i < count; ++i) out.add(rects[i].intersection(r));
    return out;
  }
  // The same area seen from a subview's space (inv: the superview's space to the subview's).
  Dirty toLocal(const cairo_matrix_t& inv) const {
    Dirty out;
    for (int i = 0; i < count; ++i) out.add(toLocalRect(inv, rects[i]));
    return out;
  }
};

// Where fills may skip cairo: an ARGB32 image target, outside groups and rounded clips, with a
// clip of whole-device-pixel rectangles (one per dirty rectangle, apart from each other, so no
// pixel is filled twice).
struct Fast {
  PixelFill* fill = nullptr;  // null: always through cairo
  PixelRect clips[kMaxRects];
  int count = 0;
};
static_assert(kMaxRects <= ui::DirectPixels::kMaxClips);

// The device pixels of r when the transform only scales and moves, and r lands on whole
// pixels; false otherwise.
bool toDevice(cairo_t* cr, const Rect& r, PixelRect& out, double* scale = nullptr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || std::abs(m.xx - m.yy) > 1e-9) return false;
  double v[4] = {m.xx * r.minX() + m.x0, m.yy * r.minY() + m.y0, m.xx * r.maxX() + m.x0, m.yy * r.maxY() + m.y0};
  int iv[4];
  for (int i = 0; i < 4; ++i) {
    double rounded = std::round(v[i]);
    if (std::abs(rounded - v[i]) > 1e-4 || std::abs(rounded) > 1e8) return false;
    iv[i] = static_cast<int>(rounded);
  }
  out = {iv[0], iv[1], iv[2], iv[3]};
  if (scale) *scale = m.xx;
  return true;
}

bool fastFill(cairo_t* cr, const Fast& fast, const Rect& b, const LayerStyle& layer, const Color& c) {
  PixelRect px;
  double scale;
  if (!fast.fill) return false;
  if (!toDevice(cr, b, px, &scale)) {
    // Square corners between pixels: the edge pixels by the area they cover. Under a clip of
    // several rectangles cairo samples edges another way, so only a single one is done here.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (fast.count != 1 || layer.cornerRadius > 0 || m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    fast.fill->box(m.xx * b.x() + m.x0, m.yy * b.y() + m.y0, m.xx * b.width(), m.yy * b.height(), c, fast.clips[0]);
    ++counts.directFills;
    return true;
  }
  // Whether a shape is handled does not depend on the clip: the first answer is every answer.
  for (int i = 0; i < fast.count; ++i)
    if (!fast.fill->fill(px, layer.cornerRadius * scale, layer.maskedCorners, c, fast.clips[i])) return false;
  ++counts.directFills;
  return true;
}

bool fastBorder(cairo_t* cr, const Fast& fast, const Rect& b, const LayerStyle& layer, const Color& c) {
  PixelRect px;
  double scale;
  if (!fast.fill || !toDevice(cr, b, px, &scale)) return false;
  double w = layer.borderWidth * scale;
  if (std::abs(w - std::round(w)) > 1e-4) return false;
  for (int i = 0; i < fast.count; ++i)
    if (!fast.fill->ring(px, layer.cornerRadius * scale, layer.maskedCorners, static_cast<int>(std::round(w)), c,
                         fast.clips[i]))
      return false;
  ++counts.directFills;
  return true;
}

// r with its edges at the nearest device pixel boundaries when the transform only scales and
// moves, as a backing store of whole pixels holds a view's content: content snapped the same way
// (images) is cut at no partial pixel, and the clip costs no coverage mask. False when r would
// snap to no pixel (it is then kept as it is).
bool snapToDevice(const cairo_matrix_t& m, const Rect& r, PixelRect& out) {
  if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
  const double x0 = std::round(m.xx * r.minX() + m.x0), x1 = std::round(m.xx * r.maxX() + m.x0);
  const double y0 = std::round(m.yy * r.minY() + m.y0), y1 = std::round(m.yy * r.maxY() + m.y0);
  if (!(x1 > x0 && y1 > y0 && std::abs(x0) < 1e8 && std::abs(y0) < 1e8 && std::abs(x1) < 1e8 && std::abs(y1) < 1e8))
    return false;
  out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  return true;
}

// Clips to r snapped as above; the snapped pixels, if any, in snapped.
bool clipSnapped(cairo_t* cr, const Rect& r, PixelRect& snapped) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const bool whole = snapToDevice(m, r, snapped);
  if (whole) {
    // The path keeps device coordinates once added.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, snapped.x0, snapped.y0, snapped.x1 - snapped.x0, snapped.y1 - snapped.y0);
    cairo_set_matrix(cr, &m);
  } else {
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
  }
  cairo_clip(cr);
  return whole;
}

// Whether every dirty rectangle lies inside r as snapToDevice snaps it (the snapped pixels in
// snapped): the clip, which lies inside the dirty rectangles, then stays as it is when clipped to
// r too.
bool withinSnapped(cairo_t* cr, const Dirty& dirty, const Rect& r, PixelRect& snapped) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (!snapToDevice(m, r, snapped)) return false;
  const Rect& d = dirty.box;
  return m.xx * d.minX() + m.x0 >= snapped.x0 && m.xx * d.maxX() + m.x0 <= snapped.x1 &&
         m.yy * d.minY() + m.y0 >= snapped.y0 && m.yy * d.maxY() + m.y0 <= snapped.y1;
}

// The dirty rectangles as a clip path.
void clipTo(cairo_t* cr, const Dirty& dirty) {
  for (int i = 0; i < dirty.count; ++i) {
    const Rect& r = dirty.rects[i];
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
  }
  cairo_clip(cr);
}

bool isPlainView(const View& v) { return typeid(v) == typeid(View) || typeid(v) == typeid(ui::Window); }

bool hasVisibleSubviews(const View& v) {
  for (const auto& s : v.subviews())
    if (!s->isHidden()) return true;
  return false;
}

void paintTree(const View& view, const Presented& p, cairo_t* cr, const Dirty& dirty, const Fast& fast);

void paintChild(const View& child, cairo_t* cr, const Dirty& dirty, const Fast& fast) {
  if (child.isHidden()) return;
  Presented p = presentedOf(child);
  if (p.alpha <= 0.001) return;
  cairo_matrix_t saved, m = toSuperview(p), inv = m;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
  // Skipped when nothing of the subtree can reach the dirty area, tried on the box around it
  // first; mid-animation its cached extent may not be where it is drawn.
  if (!ui::mayPresentOffModel(child)) {
    const Rect extent = child.visualExtent();
    bool meets = toLocalRect(inv, dirty.box).intersects(extent);
    if (meets && dirty.count > 1) {
      meets = false;
      for (int i = 0; i < dirty.count && !meets; ++i) meets = toLocalRect(inv, dirty.rects[i]).intersects(extent);
    }
    if (!meets) {
      ++counts.culled;
      return;
    }
  }
  Dirty local = dirty.toLocal(inv);
  if (local.count == 0) return;
  cairo_get_matrix(cr, &saved);
  cairo_transform(cr, &m);
  paintTree(child, p, cr, local, fast);
  cairo_set_matrix(cr, &saved);
}

// A view's subviews; for a view on a cut's chain, only those on the cut's side of the next one
// down (the cut view itself: all of them lie above it).
void paintSubviews(const View& view, cairo_t* cr, const Dirty& dirty, const Fast& fast, bool onChain) {
  if (!onChain) {
    for (const auto& s : view.subviews()) paintChild(*s, cr, dirty, fast);
    return;
  }
  const bool above = cut->part == Painter::Part::above;
  const std::size_t next = cut->at + 1;
  const View* nextView = next < cut->chain.size() ? cut->chain[next] : nullptr;
  bool after = nextView == nullptr;
  for (const auto& s : view.subviews()) {
    if (s.get() != nextView) {
      if (after == above) paintChild(*s, cr, dirty, fast);
      continue;
    }
    after = true;
    if (!above && next + 1 == cut->chain.size()) return;  // the cut view: what lies under it ends here
    ++cut->at;
    paintChild(*s, cr, dirty, fast);
    --cut->at;
    if (!above) return;
  }
}

// Paints a view in its bounds space; dirty is in that space too.
void paintTree(const View& view, const Presented& p, cairo_t* cr, const Dirty& dirty, const Fast& outerFast) {
  ++counts.visited;
  const bool onChain = cut && cut->at < cut->chain.size() && &view == cut->chain[cut->at];
  // On a cut's chain a view's fill and content lie under the cut, its border and ring above it.
  const bool ownShown = !onChain || cut->part == Painter::Part::below;
  const bool overShown = !onChain || cut->part == Painter::Part::above;
  Fast fast = outerFast;
  const LayerStyle& layer = view.layer();
  const Rect& b = p.bounds;
  const bool plain = isPlainView(view);
  const bool subviews = hasVisibleSubviews(view);
  const bool hasBorder = layer.borderWidth > 0 && !layer.borderColor.isClear();
  const bool hasBackground = !p.background.isClear();
  // A fade applies to the view as a whole; only a plain leaf drawing one thing can fold the
  // alpha into its colours instead of painting through a group.
  const bool group =
      p.alpha < 0.999 && (subviews || !plain || (hasBorder && (hasBackground || layer.gradient)) ||
                          (hasBackground && layer.gradient) || (layer.shadow.opacity > 0 && hasBackground));
  double alpha = group ? 1.0 : p.alpha;
  if (group) {
    cairo_push_group(cr);
    fast.fill = nullptr;
  }

  const bool inBounds = dirty.intersects(b);
  Rect own = b;
  if (layer.shadow.opacity > 0) {
    double r = layer.shadow.radius;
    own = own.united(b.offsetBy(layer.shadow.offset.width, layer.shadow.offset.height).insetBy(-r, -r));
  }
  if (ownShown && dirty.intersects(own)) {
    // Views without a fill cast no shadow here (the platform would shadow their content).
    if (layer.shadow.opacity > 0 && (hasBackground || layer.gradient)) paintShadow(cr, b, layer, alpha);
    if (hasBackground && inBounds && !fastFill(cr, fast, b, layer, p.background.withAlpha(p.background.a * alpha))) {
      setColor(cr, p.background, alpha);
      PaintContext::addRoundedRectPath(cr, b, layer.cornerRadius, layer.maskedCorners);
      cairo_fill(cr);
    }
    if (layer.gradient && inBounds) paintGradient(cr, b, layer, alpha);
  }

  const bool rounded = layer.cornerRadius > 0;
  bool drawn = false;
  if (ownShown && !plain && inBounds && fast.fill && !(view.clipsToBounds() && rounded)) {
    // Own content lives in the bounds, as a backing store would. With the backbuffer's pixels at
    // hand and the bounds snapped to whole pixels, cairo's state is saved, and the clip set, only
    // once the view draws something through cairo: what is written directly touches none.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    PixelRect own;
    if (snapToDevice(m, b, own)) {
      const ui::DirectPixels direct = fast.fill->target(fast.clips, fast.count).within(own);
      // Where the clip lies inside the snapped bounds already, clipping to them changes nothing.
      PaintContext::Deferred clip;
      if (!withinSnapped(cr, dirty, b, own)) clip = {own.x0, own.y0, own.x1, own.y1};
      PaintContext ctx(cr, &direct, clip);
      view.draw(ctx, dirty.within(b).box);
      drawn = true;
    }
  }
  if (ownShown && !plain && inBounds && !drawn) {
    // Through cairo, rounded when clipping; the backbuffer's pixels still go along when the
    // clip is whole pixels all through.
    cairo_save(cr);
    std::optional<ui::DirectPixels> direct;
    PixelRect own;
    if (view.clipsToBounds() && rounded) {
      PaintContext::addRoundedRectPath(cr, b, layer.cornerRadius, layer.maskedCorners);
      cairo_clip(cr);
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      const CornerMask& c = layer.maskedCorners;
      if (fast.fill && m.xy == 0 && m.yx == 0 && m.xx > 0 && std::abs(m.xx - m.yy) < 1e-9)
        direct = fast.fill->target(fast.clips, fast.count)
                     .withinPartly(m.xx * b.minX() + m.x0, m.yy * b.minY() + m.y0, m.xx * b.maxX() + m.x0,
                                   m.yy * b.maxY() + m.y0, layer.cornerRadius * m.xx, c.topLeft, c.topRight,
                                   c.bottomLeft, c.bottomRight);
    } else if (withinSnapped(cr, dirty, b, own)) {
      // The clip lies inside the snapped bounds already: clipping to them changes nothing.
      if (fast.fill) direct = fast.fill->target(fast.clips, fast.count).within(own);
    } else if (clipSnapped(cr, b, own) && fast.fill) {
      direct = fast.fill->target(fast.clips, fast.count).within(own);
    }
    PaintContext ctx(cr, direct ? &*direct : nullptr);
    view.draw(ctx, dirty.within(b).box);
    cairo_restore(cr);
  }

  if (subviews) {
    if (view.clipsToBounds()) {
      if (inBounds) {
        cairo_save(cr);
        if (rounded)
          PaintContext::addRoundedRectPath(cr, b, layer.cornerRadius, layer.maskedCorners);
        else
          cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
        cairo_clip(cr);
        Dirty inner = dirty.within(b);
        Fast clipped = fast;
        PixelRect px;
        if (rounded || !toDevice(cr, b, px)) {
          clipped.fill = nullptr;
        } else {
          clipped.count = 0;
          for (int i = 0; i < fast.count; ++i)
            if (PixelRect c = fast.clips[i].intersection(px); !c.empty()) clipped.clips[clipped.count++] = c;
        }
        paintSubviews(view, cr, inner, clipped, onChain);
        cairo_restore(cr);
      }
    } else {
      // Subviews may stick out of a parent that does not clip: never cull them by its rect.
      paintSubviews(view, cr, dirty, fast, onChain);
    }
  }

  if (overShown && hasBorder && inBounds &&
      !fastBorder(cr, fast, b, layer, layer.borderColor.withAlpha(layer.borderColor.a * alpha)))
    paintBorder(cr, b, layer, alpha);
  if (overShown && view.drawsFocusRing() && inBounds) paintFocusRing(cr, b, layer, view.tintColor(), alpha);

  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, p.alpha);
  }
}

// Paints view's subtree over every rectangle of dirty (in the view's bounds space) in one walk.
void paintRects(const View& view, cairo_t* cr, const Dirty& dirty) {
  if (view.isHidden() || dirty.count == 0) return;
  Presented p = presentedOf(view);
  if (p.alpha <= 0.001) return;
  cairo_save(cr);
  clipTo(cr, dirty);
  Fast fast;
  std::optional<PixelFill> fill;
  cairo_surface_t* target = cairo_get_target(cr);
  double dx = 0, dy = 0;
  cairo_surface_get_device_offset(target, &dx, &dy);
  bool whole = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
               cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 && cairo_get_group_target(cr) == target &&
               dx == 0 && dy == 0;
  for (int i = 0; whole && i < dirty.count; ++i) whole = toDevice(cr, dirty.rects[i], fast.clips[i]);
  if (whole) {
    // Flush for direct access, and mark dirty so cairo forgets that a paint just cleared the
    // surface (it would otherwise composite onto it as if it were still empty).
    cairo_surface_flush(target);
    cairo_surface_mark_dirty(target);
    fill.emplace(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                 cairo_image_surface_get_stride(target), cairo_image_surface_get_width(target),
                 cairo_image_surface_get_height(target));
    fast.fill = &*fill;
    fast.count = dirty.count;
  }
  ++counts.walks;
  paintTree(view, p, cr, dirty, fast);
  addWalkCounts();
  if (fill) cairo_surface_mark_dirty(target);
  cairo_restore(cr);
}

// Rectangles that overlap would be filled twice where they meet: such sets are painted one
// rectangle at a time.
bool apart(const std::vector<Rect>& rects) {
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (rects[i].intersects(rects[j])) return false;
  return true;
}

// The window's rectangles in as few walks as they allow; cleared first unless clear is false.
void paintWindow(ui::Window& window, cairo_t* cr, const std::vector<Rect>& rects, bool clear) {
  std::vector<Rect> inside;
  for (const auto& r : rects)
    if (Rect d = r.intersection(window.bounds()); !d.isEmpty()) inside.push_back(d);
  if (inside.empty()) return;
  if (!apart(inside)) {
    for (const auto& r : inside) paintWindow(window, cr, std::vector<Rect>{r}, clear);
    return;
  }
  // An opaque, square window paints over every pixel of the rects anyway.
  const bool covers = Painter::coversWindow(window);
  for (std::size_t first = 0; first < inside.size(); first += kMaxRects) {
    Dirty d;
    for (std::size_t i = first; i < std::min(inside.size(), first + kMaxRects); ++i) d.add(inside[i]);
    if (clear && !covers) {
      cairo_save(cr);
      clipTo(cr, d);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    paintRects(window, cr, d);
  }
}

}  // namespace

void Painter::paintView(const View& view, cairo_t* cr, Rect dirty) {
  Dirty d;
  d.add(dirty);
  paintRects(view, cr, d);
}

void Painter::paint(ui::Window& window, cairo_t* cr, Rect dirty) { paint(window, cr, std::vector<Rect>{dirty}); }

void Painter::paint(ui::Window& window, cairo_t* cr, const std::vector<Rect>& rects) {
  paintWindow(window, cr, rects, true);
}

void Painter::paintPart(ui::Window& window, cairo_t* cr, const std::vector<Rect>& rects, const View& view, Part part) {
  Cut c;
  c.part = part;
  for (const View* v = &view; v; v = v->superview()) c.chain.push_back(v);
  std::reverse(c.chain.begin(), c.chain.end());
  if (c.chain.front() != &window) return;
  cut = &c;
  paintWindow(window, cr, rects, part == Part::below);
  cut = nullptr;
}

Rect Painter::fillOverlayArea(const View& view, double scale) {
  const ui::Window* window = view.window();
  const LayerStyle& layer = view.layer();
  if (!window || &view == window || layer.cornerRadius > 0 || layer.shadow.opacity > 0 || layer.gradient ||
      (layer.borderWidth > 0 && !layer.borderColor.isClear()) || view.drawsFocusRing())
    return {};
  // Up from the view: the views on the way only move it, fade nothing under it, and are not
  // animated away from their model values. own: its bounds, clips: those of its clipping
  // ancestors, all in the space of the view reached.
  Rect own = view.bounds();
  std::vector<Rect> clips;
  for (const View* v = &view;; v = v->superview()) {
    const Presented p = presentedOf(*v);
    if (v->isHidden() || p.alpha < 0.999) return {};
    if (p.bounds != v->bounds() || p.center != v->center() || p.transform != v->transform()) return {};
    if (v != &view && v->clipsToBounds()) {
      if (v->layer().cornerRadius > 0) return {};
      clips.push_back(p.bounds);
    }
    if (v == window) break;
    if (!v->superview()) return {};
    const AffineTransform& t = p.transform;
    if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1) return {};
    const double dx = p.center.x + t.tx - p.bounds.width() / 2 - p.bounds.x();
    const double dy = p.center.y + t.ty - p.bounds.height() / 2 - p.bounds.y();
    own = own.offsetBy(dx, dy);
    for (auto& c : clips) c = c.offsetBy(dx, dy);
  }
  Rect area = own.intersection(window->bounds());
  for (const auto& c : clips) area = area.intersection(c);
  if (area.isEmpty()) return {};
  // Whole device pixels at every edge, the view's own and its clips', so the fill is one square
  // of them.
  auto whole = [scale](const Rect& r) {
    for (double v : {r.minX(), r.minY(), r.maxX(), r.maxY()})
      if (std::abs(v * scale - std::round(v * scale)) > 1e-6) return false;
    return true;
  };
  if (!whole(own) || !whole(area)) return {};
  for (const auto& c : clips)
    if (!whole(c)) return {};
  return area;
}

namespace {

// The view paints every pixel of its bounds opaque: its own square, opaque background, or a
// subview laid exactly over all of it that does (a screen's root view over its window).
bool coversBounds(const View& view, int depth) {
  if (view.isHidden()) return false;
  Presented p = presentedOf(view);
  if (p.alpha < 1 || !p.transform.isIdentity()) return false;
  if (p.background.a >= 1 && view.layer().cornerRadius <= 0) return true;
  if (depth == 0 || p.bounds.origin != foundation::Point{}) return false;
  for (const auto& s : view.subviews()) {
    const Rect f = ui::presentedFrame(*s);
    if (f == Rect({}, p.bounds.size) && coversBounds(*s, depth - 1)) return true;
  }
  return false;
}

}  // namespace

bool Painter::coversWindow(const ui::Window& window) { return coversBounds(window, 3); }

std::size_t Painter::shadowCacheSize() {
  std::lock_guard lock(shadowCache().mutex);
  return shadowCache().lru.size();
}

Painter::WalkCounts Painter::walkCounts() {
  std::lock_guard lock(totalsMutex);
  return totals;
}

void Painter::resetWalkCounts() {
  std::lock_guard lock(totalsMutex);
  totals = {};
}

}  // namespace render
