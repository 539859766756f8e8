#include "platform/ui/PaintContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <pango/pangocairo.h>

#include "platform/ui/DirectPixels.h"
#include "platform/ui/PangoSupport.h"
#include "platform/ui/SharedSurfaces.h"

namespace ui {

namespace {

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

bool blitDirect(const DirectPixels& direct, cairo_surface_t* s, int x, int y, const std::optional<Color>& mask,
                double alpha);
std::atomic<std::size_t> gDirectDraws{0};
// Pictures are shared by every window, which may paint on several threads: what cairo keeps on
// the surfaces images hand out (opacity runs, turned renders) is under this short lock.
std::mutex surfaceDataMutex;

}  // namespace

PaintContext::~PaintContext() {
  if (saved_) cairo_restore(cr_);
}

void PaintContext::applyDeferred() const {
  pending_ = false;
  saved_ = true;
  cairo_save(cr_);
  const Deferred& d = deferred_;
  if (d.x1 <= d.x0 || d.y1 <= d.y0) return;
  // The path keeps device coordinates once added.
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_identity_matrix(cr_);
  cairo_rectangle(cr_, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
  cairo_set_matrix(cr_, &m);
  cairo_clip(cr_);
}

void PaintContext::addRoundedRectPath(cairo_t* cr, const Rect& r, double radius, CornerMask corners) {
  double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (rad <= 0) {
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    return;
  }
  double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  cairo_new_sub_path(cr);
  if (corners.topLeft)
    cairo_arc(cr, x0 + rad, y0 + rad, rad, M_PI, 1.5 * M_PI);
  else
    cairo_move_to(cr, x0, y0);
  if (corners.topRight)
    cairo_arc(cr, x1 - rad, y0 + rad, rad, 1.5 * M_PI, 2 * M_PI);
  else
    cairo_line_to(cr, x1, y0);
  if (corners.bottomRight)
    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, 0.5 * M_PI);
  else
    cairo_line_to(cr, x1, y1);
  if (corners.bottomLeft)
    cairo_arc(cr, x0 + rad, y1 - rad, rad, 0.5 * M_PI, M_PI);
  else
    cairo_line_to(cr, x0, y1);
  cairo_close_path(cr);
}

void PaintContext::fillRect(const Rect& r, Color c) {
  if (c.isClear() || r.isEmpty()) return;
  setColor(cr(), c);
  cairo_rectangle(cr(), r.x(), r.y(), r.width(), r.height());
  cairo_fill(cr());
}

void PaintContext::fillRoundedRect(const Rect& r, double radius, Color c, CornerMask corners) {
  if (c.isClear() || r.isEmpty()) return;
  setColor(cr(), c);
  addRoundedRectPath(cr(), r, radius, corners);
  cairo_fill(cr());
}

// The stroke lies inside r, as a border does.
void PaintContext::strokeRoundedRect(const Rect& r, double radius, double width, Color c) {
  if (c.isClear() || width <= 0 || r.isEmpty()) return;
  setColor(cr(), c);
  cairo_set_line_width(cr(), width);
  addRoundedRectPath(cr(), r.insetBy(width / 2, width / 2), std::max(0.0, radius - width / 2), CornerMask::all());
  cairo_stroke(cr());
}

namespace {

void ellipsePath(cairo_t* cr, const Rect& r) {
  if (r.isEmpty()) return;
  cairo_save(cr);
  cairo_translate(cr, r.midX(), r.midY());
  cairo_scale(cr, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

}  // namespace

void PaintContext::fillEllipse(const Rect& r, Color c) {
  if (c.isClear() || r.isEmpty()) return;
  setColor(cr(), c);
  ellipsePath(cr(), r);
  cairo_fill(cr());
}

void PaintContext::strokeEllipse(const Rect& r, double width, Color c) {
  if (c.isClear() || width <= 0 || r.isEmpty()) return;
  setColor(cr(), c);
  cairo_set_line_width(cr(), width);
  ellipsePath(cr(), r.insetBy(width / 2, width / 2));
  cairo_stroke(cr());
}

void PaintContext::strokeLine(Point a, Point b, double width, Color c) {
  if (c.isClear() || width <= 0) return;
  setColor(cr(), c);
  cairo_set_line_width(cr(), width);
  cairo_move_to(cr(), a.x, a.y);
  cairo_line_to(cr(), b.x, b.y);
  cairo_stroke(cr());
}

// Angles in radians from the +x axis, growing clockwise on screen (y points down).
void PaintContext::strokeArc(Point center, double radius, double startAngle, double endAngle, double width, Color c) {
  if (c.isClear() || width <= 0 || radius <= 0) return;
  setColor(cr(), c);
  cairo_set_line_width(cr(), width);
  cairo_new_sub_path(cr());
  cairo_arc(cr(), center.x, center.y, radius, startAngle, endAngle);
  cairo_stroke(cr());
}

struct TextLayout::Rendering {
  cairo_surface_t* surface = nullptr;
  double scale = 0, phaseX = 0, phaseY = 0;
  int offsetX = 0, offsetY = 0;  // of the bitmap from the whole-pixel origin, in device pixels
  // Text of one colour keeps only its coverage (times the colour's alpha) and is painted through
  // it in the colour: a quarter of the memory, and the cheapest way to composite.
  bool mask = false;
  // The same layout drawn at other sub-pixel positions or scales, most recently drawn first:
  // labels of the same text and style share one layout ("1500" in every seat of a table), each
  // at its own position.
  std::shared_ptr<Rendering> next;
  ~Rendering() {
    if (surface) cairo_surface_destroy(surface);
  }
};

namespace {

// Bigger text goes straight through pango; a bitmap would cost more memory than it saves.
constexpr double kMaxCachedTextPixels = 256 * 1024;
// Bitmaps kept per layout, at as many positions or scales.
constexpr int kRenderingsPerLayout = 6;
std::atomic<std::size_t> gTextBitmaps{0};

// Whether every run is drawn in the layout's own colour (underlines too), on nothing, and no
// glyph may come in colours of its own (emoji and symbols from a colour font).
bool oneColour(const AttributedString& text) {
  for (const auto& run : text.runs)
    if (run.attributes.color || run.attributes.backgroundColor) return false;
  const std::string& s = text.text;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xF0) return false;  // beyond the basic plane: emoji
    if (c == 0xE2 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x98 && d <= 0x9F) return false;  // U+2600 to U+27FF: symbols and dingbats
    }
    if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xB8 &&
        static_cast<unsigned char>(s[i + 2]) == 0x8F)
      return false;  // a request for the emoji form
  }
  return true;
}

}  // namespace

std::size_t detail::textBitmapCount() { return gTextBitmaps; }
std::size_t detail::directDrawCount() { return gDirectDraws; }

void PaintContext::drawText(const TextLayout& layout, Point origin) {
  if (!layout.pangoLayout()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  const DirectPixels* direct = direct_;
  DirectPixels cut;
  // cairo's state is saved only for what goes through it: text written directly touches none.
  bool saved = false;
  auto save = [&] {
    if (!saved) cairo_save(cr());
    saved = true;
  };
  if (layout.isTruncated()) {
    save();
    // Lines past the limit and a clipped single line are cut at the layout's size.
    const Rect limit(origin.x + layout.logicalX_, origin.y, layout.size().width, layout.size().height);
    cairo_rectangle(cr(), limit.x(), limit.y(), limit.width(), limit.height());
    cairo_clip(cr());
    // Pixels the cut covers in part stay with cairo.
    const bool straight = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    direct = direct && straight ? &(cut = direct->withinPartly(m.xx * limit.minX() + m.x0, m.yy * limit.minY() + m.y0,
                                                               m.xx * limit.maxX() + m.x0, m.yy * limit.maxY() + m.y0))
                                : nullptr;
  }
  const Color& color = layout.style().color;
  const bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && std::abs(m.xx - m.yy) < 1e-9;
  if (axisAligned) {
    const double s = m.xx;
    double dx = m.xx * origin.x + m.x0, dy = m.yy * origin.y + m.y0;
    double fx = std::floor(dx), fy = std::floor(dy);
    // Sub-pixel positions in eighths: close enough to look the same, few enough to reuse.
    double phaseX = std::round((dx - fx) * 8) / 8, phaseY = std::round((dy - fy) * 8) / 8;
    using Rendering = TextLayout::Rendering;
    // The bitmap at this scale and phase, brought to the front of the layout's list.
    auto take = [&]() -> std::shared_ptr<Rendering> {
      std::lock_guard lock(layout.renderingsMutex_);
      std::shared_ptr<Rendering>* link = &layout.rendering_;
      while (*link && !((*link)->scale == s && (*link)->phaseX == phaseX && (*link)->phaseY == phaseY))
        link = &(*link)->next;
      if (!*link) return nullptr;
      if (link != &layout.rendering_) {
        std::shared_ptr<Rendering> found = std::move(*link);
        *link = std::move(found->next);
        found->next = std::move(layout.rendering_);
        layout.rendering_ = found;
      }
      return layout.rendering_;
    };
    // A new bitmap goes in front; the least recently drawn beyond the limit go.
    auto keep = [&](std::shared_ptr<Rendering> fresh) {
      std::lock_guard lock(layout.renderingsMutex_);
      fresh->next = std::move(layout.rendering_);
      layout.rendering_ = std::move(fresh);
      Rendering* last = layout.rendering_.get();
      for (int n = 1; last->next && n < kRenderingsPerLayout; ++n) last = last->next.get();
      last->next.reset();
    };
    std::shared_ptr<Rendering> r = take();
    if (!r) {
      const int x0 = layout.coverX0_, y0 = layout.coverY0_, x1 = layout.coverX1_, y1 = layout.coverY1_;
      int ox = static_cast<int>(std::floor(x0 * s + phaseX)) - 1,
          oy = static_cast<int>(std::floor(y0 * s + phaseY)) - 1;
      int w = static_cast<int>(std::ceil(x1 * s + phaseX)) + 1 - ox,
          h = static_cast<int>(std::ceil(y1 * s + phaseY)) + 1 - oy;
      if (w > 0 && h > 0 && double(w) * h <= kMaxCachedTextPixels) {
        ++gTextBitmaps;
        auto fresh = std::make_shared<Rendering>();
        fresh->mask = oneColour(layout.text());
        fresh->surface = cairo_image_surface_create(fresh->mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* bc = cairo_create(fresh->surface);
        cairo_translate(bc, phaseX - ox, phaseY - oy);
        cairo_scale(bc, s, s);
        setColor(bc, color);
        cairo_move_to(bc, 0, 0);
        layout.withPangoLayout([bc](PangoLayout* pl) { pango_cairo_show_layout(bc, pl); });
        cairo_destroy(bc);
        cairo_surface_flush(fresh->surface);
        fresh->scale = s;
        fresh->phaseX = phaseX;
        fresh->phaseY = phaseY;
        fresh->offsetX = ox;
        fresh->offsetY = oy;
        r = fresh;
        // Filled in before it is kept: once in the list, other threads draw from it.
        keep(std::move(fresh));
      }
    }
    if (r && direct &&
        blitDirect(*direct, r->surface, static_cast<int>(fx) + r->offsetX, static_cast<int>(fy) + r->offsetY,
                   r->mask ? std::optional<Color>(color.withAlpha(1)) : std::nullopt, 1)) {
      if (saved) cairo_restore(cr_);
      return;
    }
    if (r) {
      save();
      cairo_identity_matrix(cr());
      detail::SurfaceRef source(detail::privateSource(r->surface));
      if (r->mask) {
        setColor(cr(), color.withAlpha(1));
        cairo_mask_surface(cr(), source.get(), fx + r->offsetX, fy + r->offsetY);
      } else {
        cairo_set_source_surface(cr(), source.get(), fx + r->offsetX, fy + r->offsetY);
        cairo_paint(cr());
      }
      cairo_restore(cr());
      return;
    }
  }
  save();
  setColor(cr(), color);
  cairo_move_to(cr(), origin.x, origin.y);
  // Never pango_cairo_update_layout here: layouts are shared and shaped once for the process.
  cairo_t* target = cr();
  layout.withPangoLayout([target](PangoLayout* pl) { pango_cairo_show_layout(target, pl); });
  cairo_restore(cr());
}

namespace {

Rect placeByContentMode(Size image, const Rect& r, ContentMode mode) {
  double w = image.width, h = image.height;
  switch (mode) {
    case ContentMode::scaleToFill:
      return r;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
      if (w <= 0 || h <= 0) return r;
      double sx = r.width() / w, sy = r.height() / h;
      double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      return {r.midX() - w * s / 2, r.midY() - h * s / 2, w * s, h * s};
    }
    case ContentMode::center:
      return {r.midX() - w / 2, r.midY() - h / 2, w, h};
    case ContentMode::top:
      return {r.midX() - w / 2, r.minY(), w, h};
    case ContentMode::bottom:
      return {r.midX() - w / 2, r.maxY() - h, w, h};
    case ContentMode::left:
      return {r.minX(), r.midY() - h / 2, w, h};
    case ContentMode::right:
      return {r.maxX() - w, r.midY() - h / 2, w, h};
    case ContentMode::topLeft:
      return {r.minX(), r.minY(), w, h};
    case ContentMode::topRight:
      return {r.maxX() - w, r.minY(), w, h};
    case ContentMode::bottomLeft:
      return {r.minX(), r.maxY() - h, w, h};
    case ContentMode::bottomRight:
      return {r.maxX() - w, r.maxY() - h, w, h};
  }
  return r;
}

}  // namespace

namespace {

// The device pixels r lands on when cr only scales (by a positive factor on each axis) and
// moves: each edge at its nearest pixel boundary. False under a rotation, skew or mirror, and
// when r covers no whole pixel.
bool snappedDeviceRect(cairo_t* cr, const Rect& r, int& x, int& y, int& w, int& h) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
  const double edges[4] = {m.xx * r.minX() + m.x0, m.yy * r.minY() + m.y0, m.xx * r.maxX() + m.x0,
                           m.yy * r.maxY() + m.y0};
  long px[4];
  for (int i = 0; i < 4; ++i) {
    if (!(std::abs(edges[i]) < 1e8)) return false;
    px[i] = std::lround(edges[i]);
  }
  x = static_cast<int>(px[0]);
  y = static_cast<int>(px[1]);
  w = static_cast<int>(px[2] - px[0]);
  h = static_cast<int>(px[3] - px[1]);
  return w > 0 && h > 0;
}

// s's opacity runs, found once and kept on it (the surfaces images hand out do not change).
const OpacityRuns& opacityRuns(cairo_surface_t* s) {
  static const cairo_user_data_key_t key{};
  std::lock_guard lock(surfaceDataMutex);
  if (auto* known = static_cast<const OpacityRuns*>(cairo_surface_get_user_data(s, &key))) return *known;
  auto* runs = new OpacityRuns(OpacityRuns::of(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s)),
                                               cairo_image_surface_get_stride(s) / 4, cairo_image_surface_get_width(s),
                                               cairo_image_surface_get_height(s)));
  cairo_surface_set_user_data(s, &key, runs, [](void* p) { delete static_cast<OpacityRuns*>(p); });
  return *runs;
}

// s at (x, y) in device pixels written into direct: through its alpha in mask's colour, or its
// colours; false when s is not a surface this handles.
bool blitDirect(const DirectPixels& direct, cairo_surface_t* s, int x, int y, const std::optional<Color>& mask,
                double alpha) {
  if (!direct.data || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(s);
  if (format != CAIRO_FORMAT_ARGB32 && !(format == CAIRO_FORMAT_A8 && mask)) return false;
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  if (!data) return false;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  if (direct.reachesPartial(data, stride, format == CAIRO_FORMAT_A8 ? 1 : 4, w, h, x, y)) return false;
  if (mask) {
    const uint32_t color = pixel::compositorColor(*mask, alpha);
    if (format == CAIRO_FORMAT_A8)
      direct.mask(data, stride, w, h, x, y, color);
    else
      direct.maskByAlpha(reinterpret_cast<const uint32_t*>(data), stride / 4, w, h, x, y, color);
  } else {
    direct.blit(reinterpret_cast<const uint32_t*>(data), stride / 4, w, h, x, y, pixel::compositorByte(alpha),
                &opacityRuns(s));
  }
  ++gDirectDraws;
  return true;
}

// Whether every pixel of s is opaque, from its kept opacity runs.
bool isOpaque(cairo_surface_t* s) {
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return false;
  cairo_surface_flush(s);
  return cairo_image_surface_get_data(s) && opacityRuns(s).opaque;
}

// s's pixels onto device pixels from (x, y), one for one: a plain copy for the compositor, where
// a scale or a fractional offset sends every pixel through the filter. With direct pixels, the
// same arithmetic without the compositor.
void blitAtDevicePixels(cairo_t* cr, const DirectPixels* direct, cairo_surface_t* s, int x, int y,
                        const std::optional<Color>& mask, double alpha) {
  if (direct && blitDirect(*direct, s, x, y, mask, alpha)) return;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  if (mask) {
    cairo_set_source_rgba(cr, mask->r, mask->g, mask->b, mask->a * alpha);
    detail::SurfaceRef source(detail::privateSource(s));
    cairo_mask_surface(cr, source.get(), x, y);
  } else {
    detail::SurfaceRef source(detail::privateSource(s));
    cairo_set_source_surface(cr, source.get(), x, y);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    if (alpha >= 1) {
      // An opaque picture covers what is under it: copied, not blended (the same pixels, and
      // the compositor's plain copy). Partly covered pixels of a rounded clip still blend.
      if (isOpaque(s)) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_fill(cr);
    } else {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
}

// A picture as it lands turned (or skewed, or mirrored): rendered once through the transform
// and kept on its source surface per transform, then copied at whole device pixels. Cards in a
// fan are drawn at the same few angles at every paint.
struct TurnedRender {
  cairo_matrix_t linear;  // source pixels to device pixels, without the move
  cairo_surface_t* surface;
  int x, y;  // the bitmap's top left from where the source's origin lands, in device pixels
};

struct TurnedRenders {
  std::vector<TurnedRender> kept;  // oldest first
  ~TurnedRenders() {
    for (auto& r : kept) cairo_surface_destroy(r.surface);
  }
};

constexpr std::size_t kKeptTurns = 8;
constexpr double kMaxTurnedPixels = 256 * 1024;

// s through linear, its surface referenced for the caller (who destroys it); none when the bitmap
// would be too big to keep. Pictures are shared by every window's paint: locked.
std::optional<TurnedRender> turnedRender(cairo_surface_t* s, const cairo_matrix_t& linear) {
  static const cairo_user_data_key_t key{};
  std::lock_guard lock(surfaceDataMutex);
  auto* renders = static_cast<TurnedRenders*>(cairo_surface_get_user_data(s, &key));
  auto same = [&](const cairo_matrix_t& m) {
    return std::abs(m.xx - linear.xx) < 1e-9 && std::abs(m.xy - linear.xy) < 1e-9 &&
           std::abs(m.yx - linear.yx) < 1e-9 && std::abs(m.yy - linear.yy) < 1e-9;
  };
  auto handOut = [](const TurnedRender& r) {
    TurnedRender out = r;
    cairo_surface_reference(out.surface);
    return out;
  };
  if (renders)
    for (const auto& r : renders->kept)
      if (same(r.linear)) return handOut(r);
  const double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (auto [cx, cy] : {std::pair{0.0, 0.0}, std::pair{pw, 0.0}, std::pair{0.0, ph}, std::pair{pw, ph}}) {
    cairo_matrix_transform_distance(&linear, &cx, &cy);
    x0 = std::min(x0, cx);
    x1 = std::max(x1, cx);
    y0 = std::min(y0, cy);
    y1 = std::max(y1, cy);
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return std::nullopt;
  const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  const int w = static_cast<int>(std::ceil(x1)) + 1 - left, h = static_cast<int>(std::ceil(y1)) + 1 - top;
  if (w <= 0 || h <= 0 || double(w) * h > kMaxTurnedPixels) return std::nullopt;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_matrix_t m = linear;
  m.x0 = -left;
  m.y0 = -top;
  cairo_set_matrix(cr, &m);
  detail::SurfaceRef source(detail::privateSource(s));
  cairo_set_source_surface(cr, source.get(), 0, 0);
  // Edge pixels repeat outwards and the rectangle stops them at the picture's edge, as when it
  // is drawn through the transform directly.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  if (!renders) {
    renders = new TurnedRenders;
    cairo_surface_set_user_data(s, &key, renders, [](void* p) { delete static_cast<TurnedRenders*>(p); });
  }
  if (renders->kept.size() >= kKeptTurns) {
    cairo_surface_destroy(renders->kept.front().surface);
    renders->kept.erase(renders->kept.begin());
  }
  renders->kept.push_back({linear, out, left, top});
  return handOut(renders->kept.back());
}

}  // namespace

void PaintContext::drawImage(const Image& image, const Rect& r, ContentMode mode, std::optional<Color> tint,
                             double alpha) {
  if (alpha <= 0) return;
  if (mode == ContentMode::scaleToFill && image.isResizable() && !tint) {
    drawResizableImage(image, r, alpha);
    return;
  }
  Rect dst = placeByContentMode(image.size(), r, mode);
  if (dst.isEmpty()) return;
  const std::optional<Color> mask =
      tint && image.renderingMode() == ImageRenderingMode::alwaysTemplate ? tint : std::nullopt;
  // Without a rotation the picture is made at the device pixels its rectangle snaps to and
  // copied there as it is: within half a pixel of the exact rectangle at each edge.
  int x = 0, y = 0, w = 0, h = 0;
  const bool snapped = snappedDeviceRect(cr_, dst, x, y, w, h);
  Size pixels{double(w), double(h)};
  if (!snapped) {
    // Device pixels per point, so an SVG renders at the resolution it lands on.
    double ux = 1, uy = 0, vx = 0, vy = 1;
    cairo_user_to_device_distance(cr_, &ux, &uy);
    cairo_user_to_device_distance(cr_, &vx, &vy);
    pixels = {dst.width() * std::hypot(ux, uy), dst.height() * std::hypot(vx, vy)};
  }
  // Referenced: the image may drop this render for another meanwhile, on another window's thread.
  detail::SurfaceRef kept(detail::referencedSurface(image, pixels));
  cairo_surface_t* s = kept.get();
  if (!s) return;
  int pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
  if (pw <= 0 || ph <= 0) return;
  if (snapped && pw == w && ph == h) {
    if (direct_ && blitDirect(*direct_, s, x, y, mask, alpha)) return;
    blitAtDevicePixels(cr(), nullptr, s, x, y, mask, alpha);
    return;
  }

  if (!mask) {
    // Source pixels to device pixels: onto the exact rectangle, then through the transform.
    cairo_matrix_t toDevice, place;
    cairo_get_matrix(cr_, &toDevice);
    cairo_matrix_init_scale(&place, dst.width() / pw, dst.height() / ph);
    place.x0 = dst.x();
    place.y0 = dst.y();
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &place, &toDevice);
    cairo_matrix_t linear = m;
    linear.x0 = linear.y0 = 0;
    if (const std::optional<TurnedRender> turned = turnedRender(s, linear)) {
      detail::SurfaceRef keptTurn(turned->surface);
      const int x = static_cast<int>(std::lround(m.x0)) + turned->x,
                y = static_cast<int>(std::lround(m.y0)) + turned->y;
      if (direct_ && blitDirect(*direct_, turned->surface, x, y, std::nullopt, alpha)) return;
      cairo_save(cr());
      cairo_identity_matrix(cr());
      detail::SurfaceRef source(detail::privateSource(turned->surface));
      cairo_set_source_surface(cr(), source.get(), x, y);
      if (alpha >= 1)
        cairo_paint(cr());
      else
        cairo_paint_with_alpha(cr(), alpha);
      cairo_restore(cr());
      return;
    }
  }

  // Scaled onto the exact rectangle through the transform: a picture too big to keep turned, a
  // template turned, or a raster too big to keep at this size.
  cairo_save(cr());
  cairo_translate(cr(), dst.x(), dst.y());
  cairo_scale(cr(), dst.width() / pw, dst.height() / ph);
  // Edge pixels repeat outwards and the clip stops them at the image's rectangle; without the
  // padding a scaled image fades into transparency along its border.
  cairo_rectangle(cr(), 0, 0, pw, ph);
  cairo_clip(cr());
  detail::SurfaceRef source(detail::privateSource(s));
  if (mask) {
    cairo_set_source_rgba(cr(), mask->r, mask->g, mask->b, mask->a * alpha);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_mask(cr(), pattern);
    cairo_pattern_destroy(pattern);
  } else {
    cairo_set_source_surface(cr(), source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr()), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr()), CAIRO_EXTEND_PAD);
    if (alpha >= 1)
      cairo_paint(cr());
    else
      cairo_paint_with_alpha(cr(), alpha);
  }
  cairo_restore(cr());
}

}  // namespace ui

namespace ui {

// Nine pieces: the corners at their own size, the edges stretched along one axis, the middle
// along both. Caps that do not fit the rectangle shrink in proportion.
void PaintContext::drawResizableImage(const Image& image, const Rect& r, double alpha) {
  if (r.isEmpty()) return;
  const Size natural = image.size();
  if (natural.isEmpty()) return;
  double ux = 1, uy = 0, vx = 0, vy = 1;
  cairo_user_to_device_distance(cr_, &ux, &uy);
  cairo_user_to_device_distance(cr_, &vx, &vy);
  const double sx = std::hypot(ux, uy), sy = std::hypot(vx, vy);
  detail::SurfaceRef kept(detail::referencedSurface(image, {natural.width * sx, natural.height * sy}));
  if (!kept.get()) return;
  detail::SurfaceRef source(detail::privateSource(kept.get()));
  cairo_surface_t* s = source.get();
  const int pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
  if (pw <= 0 || ph <= 0) return;
  const double kx = pw / natural.width, ky = ph / natural.height;  // source pixels per point

  foundation::EdgeInsets caps = image.capInsets();
  caps.left = std::clamp(caps.left, 0.0, natural.width);
  caps.right = std::clamp(caps.right, 0.0, natural.width - caps.left);
  caps.top = std::clamp(caps.top, 0.0, natural.height);
  caps.bottom = std::clamp(caps.bottom, 0.0, natural.height - caps.top);
  const double fitX = caps.left + caps.right > r.width() ? r.width() / (caps.left + caps.right) : 1;
  const double fitY = caps.top + caps.bottom > r.height() ? r.height() / (caps.top + caps.bottom) : 1;
  // Slices on whole source pixels, each drawn from a surface of its own, so that no slice
  // samples its neighbour's pixels when it is stretched.
  auto px = [](double v, double k, int limit) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, limit); };
  const int srcX[4] = {0, px(caps.left, kx, pw), px(natural.width - caps.right, kx, pw), pw};
  const int srcY[4] = {0, px(caps.top, ky, ph), px(natural.height - caps.bottom, ky, ph), ph};
  const double dstX[4] = {r.minX(), r.minX() + caps.left * fitX, r.maxX() - caps.right * fitX, r.maxX()};
  const double dstY[4] = {r.minY(), r.minY() + caps.top * fitY, r.maxY() - caps.bottom * fitY, r.maxY()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
      const double dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      cairo_surface_t* slice = cairo_surface_create_for_rectangle(s, srcX[col], srcY[row], sw, sh);
      cairo_save(cr());
      cairo_rectangle(cr(), dstX[col], dstY[row], dw, dh);
      cairo_clip(cr());
      cairo_translate(cr(), dstX[col], dstY[row]);
      cairo_scale(cr(), dw / sw, dh / sh);
      cairo_set_source_surface(cr(), slice, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr()), CAIRO_FILTER_GOOD);
      cairo_pattern_set_extend(cairo_get_source(cr()), CAIRO_EXTEND_PAD);
      if (alpha >= 1)
        cairo_paint(cr());
      else
        cairo_paint_with_alpha(cr(), alpha);
      cairo_restore(cr());
      cairo_surface_destroy(slice);
    }
}

}  // namespace ui
