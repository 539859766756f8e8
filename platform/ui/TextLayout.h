#pragma once
// Text measured and laid out with pango, the same headless and on screen. Layouts are cached
// for the process by their content, font, width and options, so measuring a label twice, or
// measuring and then painting it, shapes the text once. A layout is shaped on the context of the
// thread that makes it; any thread may measure it, draw it, or ask it for positions.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

typedef struct _PangoLayout PangoLayout;

namespace ui {

namespace detail {
struct ShapingContext;
}

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode {
  byWordWrapping,
  byCharWrapping,
  byClipping,
  byTruncatingHead,
  byTruncatingTail,
  byTruncatingMiddle
};
enum class UnderlineStyle { none, single, thick, dashed };

// Attributes of a run of text. Ranges count Unicode code points, as the platform counts
// characters.
struct TextAttributes {
  // Initialised, so a designated initialiser may name only the attributes it sets.
  std::optional<Font> font{};
  std::optional<Color> color{};
  std::optional<Color> backgroundColor{};
  UnderlineStyle underline = UnderlineStyle::none;
  bool strikethrough = false;
  std::optional<std::string> link{};  // a link target; Label reports taps on it
  double kern = 0;
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

struct AttributedRun {
  std::size_t start = 0;   // in code points
  std::size_t length = 0;  // in code points
  TextAttributes attributes;
  friend bool operator==(const AttributedRun&, const AttributedRun&) = default;
};

struct AttributedString {
  std::string text;  // UTF-8
  std::vector<AttributedRun> runs;
  AttributedString() = default;
  AttributedString(std::string t) : text(std::move(t)) {}
  AttributedString(std::string t, TextAttributes whole);
  AttributedString& append(const std::string& t, TextAttributes attrs = {});
  std::size_t length() const;  // code points
  friend bool operator==(const AttributedString&, const AttributedString&) = default;
};

struct TextStyle {
  Font font;
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::natural;
  LineBreakMode lineBreak = LineBreakMode::byTruncatingTail;
  int numberOfLines = 1;  // 0: as many as needed
  double lineSpacing = 0;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class TextLayout {
 public:
  // width < 0: unbounded (one paragraph per line, never wrapped).
  static std::shared_ptr<const TextLayout> make(const AttributedString& text, const TextStyle& style,
                                                double width = -1);

  foundation::Size size() const { return size_; }  // ink-independent logical size, in points
  int lineCount() const { return lineCount_; }
  bool isTruncated() const { return truncated_; }
  double baseline() const { return baseline_; }  // of the first line
  // The code-point index under a point in the layout's space, or nullopt outside the text.
  std::optional<std::size_t> indexAt(foundation::Point p) const;
  // The caret rectangle before the code point at index.
  foundation::Rect caretRect(std::size_t index) const;
  // The pango layout, on the context of the thread that made it: for that thread only.
  PangoLayout* pangoLayout() const { return layout_; }
  // Calls use with this layout's pango layout, safe to use on the calling thread: its own under
  // its owner's lock when that is free (or the caller's), otherwise the same text shaped anew on
  // the caller's context (the same glyphs, in the same places).
  void withPangoLayout(const std::function<void(PangoLayout*)>& use) const;
  const TextStyle& style() const { return style_; }
  const AttributedString& text() const { return text_; }

  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Cache statistics, for tests and benchmarks.
  static std::size_t cacheSize();
  static void clearCache();

 private:
  TextLayout() = default;
  friend class PaintContext;
  // The last bitmap PaintContext drew of this layout, reused while the scale and sub-pixel
  // position stay the same (repaints shape and rasterise text once). The list is under its own
  // short lock: labels of every window share layouts, and windows paint on several threads.
  struct Rendering;
  mutable std::shared_ptr<Rendering> rendering_;
  mutable std::mutex renderingsMutex_;
  AttributedString text_;
  TextStyle style_;
  double width_ = -1;
  std::shared_ptr<detail::ShapingContext> owner_;
  PangoLayout* layout_ = nullptr;
  // Of the logical rectangle, in points: where the text's left edge lies (alignment moves it).
  double logicalX_ = 0;
  // Ink and logical rectangles together, in whole points around the text: what a bitmap covers.
  int coverX0_ = 0, coverY0_ = 0, coverX1_ = 0, coverY1_ = 0;
  foundation::Size size_;
  int lineCount_ = 0;
  bool truncated_ = false;
  double baseline_ = 0;
};

// The size text needs, for labels: like TextLayout::make(...)->size() rounded up to whole points.
foundation::Size measureText(const AttributedString& text, const TextStyle& style, double width = -1);

}  // namespace ui
