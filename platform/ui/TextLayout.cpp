// Layouts are shaped on the making thread's own pango context and cached by content for the
// process. Windows paint on several threads at once, and painting may make layouts: the cache is
// under a short lock of its own, and pango is used under the lock of the context concerned, never
// while the cache's is held (dropping a layout takes its owner's).

#include "platform/ui/TextLayout.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

#include <pango/pangocairo.h>

#include "platform/ui/PangoSupport.h"

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// ---- AttributedString ----

namespace {

std::size_t codePointCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Byte offset of every code point boundary, plus the end.
std::vector<std::size_t> codePointOffsets(const std::string& s) {
  std::vector<std::size_t> offsets;
  offsets.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) offsets.push_back(i);
  offsets.push_back(s.size());
  return offsets;
}

}  // namespace

AttributedString::AttributedString(std::string t, TextAttributes whole) : text(std::move(t)) {
  std::size_t n = codePointCount(text);
  if (n > 0) runs.push_back({0, n, std::move(whole)});
}

AttributedString& AttributedString::append(const std::string& t, TextAttributes attrs) {
  std::size_t start = length(), n = codePointCount(t);
  text += t;
  if (n > 0 && !(attrs == TextAttributes{})) runs.push_back({start, n, std::move(attrs)});
  return *this;
}

std::size_t AttributedString::length() const { return codePointCount(text); }

// ---- Cache key ----

namespace {

inline void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
inline void mixDouble(std::size_t& h, double d) { mix(h, std::hash<double>{}(d)); }
inline void mixColor(std::size_t& h, const Color& c) {
  mixDouble(h, c.r);
  mixDouble(h, c.g);
  mixDouble(h, c.b);
  mixDouble(h, c.a);
}

std::size_t hashKey(const AttributedString& text, const TextStyle& style, double width) {
  std::size_t h = std::hash<std::string>{}(text.text);
  for (const auto& run : text.runs) {
    mix(h, run.start);
    mix(h, run.length);
    const auto& a = run.attributes;
    if (a.font) mix(h, detail::hashFont(*a.font));
    if (a.color) mixColor(h, *a.color);
    if (a.backgroundColor) mixColor(h, *a.backgroundColor);
    mix(h, static_cast<std::size_t>(a.underline) * 2 + a.strikethrough);
    if (a.link) mix(h, std::hash<std::string>{}(*a.link));
    mixDouble(h, a.kern);
  }
  mix(h, detail::hashFont(style.font));
  mixColor(h, style.color);
  mix(h, static_cast<std::size_t>(style.alignment));
  mix(h, static_cast<std::size_t>(style.lineBreak));
  mix(h, static_cast<std::size_t>(style.numberOfLines));
  mixDouble(h, style.lineSpacing);
  mixDouble(h, width < 0 ? -1.0 : width);
  return h;
}

// Enough for every label of a few dozen busy windows; an entry is a shaped pango layout.
constexpr std::size_t kCacheCapacity = 4096;

struct CacheEntry {
  std::size_t hash;
  double width;
  std::shared_ptr<const TextLayout> layout;
};

struct LayoutCache {
  std::mutex mutex;
  std::list<CacheEntry> lru;  // most recent first
  // One slot per hash: a colliding key simply replaces the older entry.
  std::unordered_map<std::size_t, std::list<CacheEntry>::iterator> index;
};

LayoutCache& cache() {
  static LayoutCache* c = new LayoutCache;  // outlives static destructors that may still measure
  return *c;
}

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void insertColor(PangoAttrList* list, const Color& c, guint start, guint end, bool background) {
  PangoAttribute* a = background ? pango_attr_background_new(channel(c.r), channel(c.g), channel(c.b))
                                 : pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b));
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(list, a);
  if (c.a < 1) {
    PangoAttribute* alpha =
        background ? pango_attr_background_alpha_new(channel(c.a)) : pango_attr_foreground_alpha_new(channel(c.a));
    alpha->start_index = start;
    alpha->end_index = end;
    pango_attr_list_insert(list, alpha);
  }
}

void insertAttr(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(list, a);
}

PangoAttrList* buildAttributes(const AttributedString& text) {
  if (text.runs.empty()) return nullptr;
  auto offsets = codePointOffsets(text.text);
  std::size_t n = offsets.size() - 1;
  PangoAttrList* list = pango_attr_list_new();
  for (const auto& run : text.runs) {
    std::size_t first = std::min(run.start, n), last = std::min(run.start + run.length, n);
    if (first >= last) continue;
    guint s = static_cast<guint>(offsets[first]), e = static_cast<guint>(offsets[last]);
    const auto& a = run.attributes;
    if (a.font) insertAttr(list, pango_attr_font_desc_new(detail::fontDescription(*a.font)), s, e);
    if (a.color) insertColor(list, *a.color, s, e, false);
    if (a.backgroundColor) insertColor(list, *a.backgroundColor, s, e, true);
    switch (a.underline) {
      case UnderlineStyle::none:
        break;
      case UnderlineStyle::single:
        insertAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), s, e);
        break;
      case UnderlineStyle::thick:
        insertAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_DOUBLE), s, e);
        break;
      case UnderlineStyle::dashed:
        insertAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_ERROR), s, e);
        break;
    }
    if (a.strikethrough) insertAttr(list, pango_attr_strikethrough_new(TRUE), s, e);
    if (a.kern != 0) insertAttr(list, pango_attr_letter_spacing_new(static_cast<int>(a.kern * PANGO_SCALE)), s, e);
  }
  return list;
}

bool isTruncating(LineBreakMode m) {
  return m == LineBreakMode::byTruncatingHead || m == LineBreakMode::byTruncatingMiddle ||
         m == LineBreakMode::byTruncatingTail;
}

PangoEllipsizeMode ellipsizeFor(LineBreakMode m) {
  switch (m) {
    case LineBreakMode::byTruncatingHead:
      return PANGO_ELLIPSIZE_START;
    case LineBreakMode::byTruncatingMiddle:
      return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::byTruncatingTail:
      return PANGO_ELLIPSIZE_END;
    default:
      return PANGO_ELLIPSIZE_NONE;
  }
}

bool hasParagraphBreak(const std::string& s) {
  return s.find_first_of("\n\r") != std::string::npos || s.find("\xE2\x80\xA9") != std::string::npos;
}

// Bottom of the given line (0-based), in pango units.
int lineBottom(PangoLayout* layout, int line) {
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  int bottom = 0;
  for (int i = 0;; ++i) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    bottom = logical.y + logical.height;
    if (i >= line || !pango_layout_iter_next_line(it)) break;
  }
  pango_layout_iter_free(it);
  return bottom;
}

}  // namespace

// ---- TextLayout ----

namespace {

// What shaping found, beside the pango layout.
struct Shaped {
  Size size;
  int lineCount = 0;
  bool truncated = false;
  double baseline = 0;
  double logicalX = 0;
  int coverX0 = 0, coverY0 = 0, coverX1 = 0, coverY1 = 0;
};

std::atomic<std::size_t> gShaped{0};

// text shaped on context for the style and width (< 0: unbounded); the caller holds the
// context's lock.
PangoLayout* shape(PangoContext* context, const AttributedString& text, const TextStyle& style, double width,
                   Shaped& out) {
  ++gShaped;
  PangoLayout* pl = pango_layout_new(context);
  pango_layout_set_text(pl, text.text.data(), static_cast<int>(text.text.size()));
  pango_layout_set_font_description(pl, detail::fontDescription(style.font));
  if (PangoAttrList* attrs = buildAttributes(text)) {
    pango_layout_set_attributes(pl, attrs);
    pango_attr_list_unref(attrs);
  }
  switch (style.alignment) {
    case TextAlignment::left:
    case TextAlignment::natural:
      pango_layout_set_alignment(pl, PANGO_ALIGN_LEFT);
      break;
    case TextAlignment::center:
      pango_layout_set_alignment(pl, PANGO_ALIGN_CENTER);
      break;
    case TextAlignment::right:
      pango_layout_set_alignment(pl, PANGO_ALIGN_RIGHT);
      break;
    case TextAlignment::justified:
      pango_layout_set_alignment(pl, PANGO_ALIGN_LEFT);
      pango_layout_set_justify(pl, TRUE);
      break;
  }
  if (style.lineSpacing != 0) pango_layout_set_spacing(pl, static_cast<int>(style.lineSpacing * PANGO_SCALE));
  pango_layout_set_wrap(pl, style.lineBreak == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);

  const int maxLines = std::max(0, style.numberOfLines);
  const bool bounded = width >= 0;
  // One clipped line is not wrapped at all: the platform cuts it at the edge.
  const bool clipOneLine = maxLines == 1 && style.lineBreak == LineBreakMode::byClipping;
  if (bounded && !clipOneLine) pango_layout_set_width(pl, static_cast<int>(std::lround(width * PANGO_SCALE)));

  int visibleBottom = -1;  // pango units; set when lines past the limit are cut off
  bool truncated = false;
  if (bounded && isTruncating(style.lineBreak) && maxLines > 0) {
    if (!hasParagraphBreak(text.text)) {
      pango_layout_set_ellipsize(pl, ellipsizeFor(style.lineBreak));
      pango_layout_set_height(pl, -maxLines);
    } else if (pango_layout_get_line_count(pl) > maxLines) {
      // A negative height counts lines per paragraph; across paragraphs limit by the height of
      // the lines that fit instead (pango ellipsizes the line that leaves no room for another).
      // Whole paragraphs left out count as truncation even when the last line shown fits.
      truncated = true;
      int bottom = lineBottom(pl, maxLines - 1);
      pango_layout_set_ellipsize(pl, ellipsizeFor(style.lineBreak));
      pango_layout_set_height(pl, bottom);
    }
    truncated = truncated || pango_layout_is_ellipsized(pl);
    if (pango_layout_get_line_count(pl) > maxLines) {
      visibleBottom = lineBottom(pl, maxLines - 1);
      truncated = true;
    }
  } else if (maxLines > 0 && pango_layout_get_line_count(pl) > maxLines) {
    visibleBottom = lineBottom(pl, maxLines - 1);
    truncated = true;
  }

  PangoRectangle ink, logical;
  pango_layout_get_extents(pl, &ink, &logical);
  double w = logical.width / double(PANGO_SCALE);
  double hgt = (visibleBottom >= 0 ? visibleBottom : logical.y + logical.height) / double(PANGO_SCALE);
  if (clipOneLine && bounded && w > width) {
    w = width;
    truncated = true;
  }
  out.size = {w, hgt};
  out.lineCount = std::min(pango_layout_get_line_count(pl), maxLines > 0 ? maxLines : INT32_MAX);
  out.truncated = truncated;
  out.baseline = pango_layout_get_baseline(pl) / double(PANGO_SCALE);
  out.logicalX = logical.x / double(PANGO_SCALE);
  // Ink and logical together cover glyph overhangs, underlines and run backgrounds.
  pango_extents_to_pixels(&ink, nullptr);
  pango_extents_to_pixels(&logical, nullptr);
  out.coverX0 = std::min(ink.x, logical.x);
  out.coverY0 = std::min(ink.y, logical.y);
  out.coverX1 = std::max(ink.x + ink.width, logical.x + logical.width);
  out.coverY1 = std::max(ink.y + ink.height, logical.y + logical.height);
  return pl;
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::make(const AttributedString& text, const TextStyle& style, double width) {
  if (width < 0) width = -1;
  const std::size_t h = hashKey(text, style, width);
  auto& c = cache();
  auto matches = [&](const CacheEntry& e) {
    return e.width == width && e.layout->style_ == style && e.layout->text_ == text;
  };
  {
    std::lock_guard lock(c.mutex);
    if (auto it = c.index.find(h); it != c.index.end() && matches(*it->second)) {
      c.lru.splice(c.lru.begin(), c.lru, it->second);
      return it->second->layout;
    }
  }

  auto layout = std::shared_ptr<TextLayout>(new TextLayout);
  layout->text_ = text;
  layout->style_ = style;
  layout->width_ = width;
  layout->owner_ = detail::threadShapingContext();
  Shaped shaped;
  {
    std::lock_guard pango(layout->owner_->mutex);
    layout->layout_ = shape(layout->owner_->context, text, style, width, shaped);
  }
  layout->size_ = shaped.size;
  layout->lineCount_ = shaped.lineCount;
  layout->truncated_ = shaped.truncated;
  layout->baseline_ = shaped.baseline;
  layout->logicalX_ = shaped.logicalX;
  layout->coverX0_ = shaped.coverX0;
  layout->coverY0_ = shaped.coverY0;
  layout->coverX1_ = shaped.coverX1;
  layout->coverY1_ = shaped.coverY1;

  // Layouts this replaces go once the cache's lock is let go: dropping one takes its owner's.
  std::vector<std::shared_ptr<const TextLayout>> dropped;
  std::lock_guard lock(c.mutex);
  if (auto it = c.index.find(h); it != c.index.end()) {
    // Another thread made the same layout meanwhile: everyone keeps to the first.
    if (matches(*it->second)) {
      c.lru.splice(c.lru.begin(), c.lru, it->second);
      dropped.push_back(std::move(layout));
      return it->second->layout;
    }
    dropped.push_back(std::move(it->second->layout));
    c.lru.erase(it->second);
    c.index.erase(it);
  }
  c.lru.push_front({h, width, layout});
  c.index[h] = c.lru.begin();
  if (c.lru.size() > kCacheCapacity) {
    c.index.erase(c.lru.back().hash);
    dropped.push_back(std::move(c.lru.back().layout));
    c.lru.pop_back();
  }
  return layout;
}

TextLayout::~TextLayout() {
  if (!layout_) return;
  std::lock_guard lock(owner_->mutex);
  g_object_unref(layout_);
}

void TextLayout::withPangoLayout(const std::function<void(PangoLayout*)>& use) const {
  const auto& own = detail::threadShapingContext();
  if (own == owner_) {
    std::lock_guard lock(owner_->mutex);
    use(layout_);
    return;
  }
  if (std::unique_lock borrowed(owner_->mutex, std::try_to_lock); borrowed.owns_lock()) {
    use(layout_);
    return;
  }
  // The owner is busy with its context: shaped again here rather than waited for.
  std::lock_guard lock(own->mutex);
  Shaped shaped;
  PangoLayout* copy = shape(own->context, text_, style_, width_, shaped);
  use(copy);
  g_object_unref(copy);
}

std::optional<std::size_t> TextLayout::indexAt(Point p) const {
  if (p.x < 0 || p.y < 0 || p.y >= size_.height) return std::nullopt;
  int index = 0, trailing = 0;
  bool inside = false;
  withPangoLayout([&](PangoLayout* pl) {
    inside = pango_layout_xy_to_index(pl, static_cast<int>(p.x * PANGO_SCALE), static_cast<int>(p.y * PANGO_SCALE),
                                      &index, &trailing);
  });
  if (!inside) return std::nullopt;
  return static_cast<std::size_t>(g_utf8_pointer_to_offset(text_.text.c_str(), text_.text.c_str() + index));
}

// The caret sits at the insertion point's x and spans the line; it is 2 points wide.
Rect TextLayout::caretRect(std::size_t index) const {
  std::size_t n = codePointCount(text_.text);
  index = std::min(index, n);
  const char* base = text_.text.c_str();
  int byte = static_cast<int>(g_utf8_offset_to_pointer(base, static_cast<glong>(index)) - base);
  PangoRectangle strong;
  withPangoLayout([&](PangoLayout* pl) { pango_layout_get_cursor_pos(pl, byte, &strong, nullptr); });
  return {strong.x / double(PANGO_SCALE), strong.y / double(PANGO_SCALE), 2, strong.height / double(PANGO_SCALE)};
}

std::size_t detail::shapedLayoutCount() { return gShaped; }

std::size_t TextLayout::cacheSize() {
  std::lock_guard lock(cache().mutex);
  return cache().lru.size();
}

void TextLayout::clearCache() {
  std::list<CacheEntry> dropped;  // dropped once the cache's lock is let go
  std::lock_guard lock(cache().mutex);
  cache().index.clear();
  dropped.swap(cache().lru);
}

Size measureText(const AttributedString& text, const TextStyle& style, double width) {
  Size s = TextLayout::make(text, style, width)->size();
  // Tolerate float noise so 20.0000001 stays 20.
  return {std::ceil(s.width - 1e-6), std::ceil(s.height - 1e-6)};
}

}  // namespace ui
