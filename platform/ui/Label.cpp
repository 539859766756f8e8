#include "platform/ui/Label.h"

#include "platform/ui/Appearance.h"
#include <cmath>

#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/SharedSurfaces.h"

namespace ui {

namespace {

AttributedString scaledFonts(const AttributedString& text, double factor) {
  AttributedString out = text;
  for (auto& run : out.runs)
    if (run.attributes.font) run.attributes.font = run.attributes.font->withSize(run.attributes.font->size * factor);
  return out;
}

}  // namespace

Label::Label(Passkey key) : View(key) {
  setUserInteractionEnabled(false);
  if (const auto& f = Appearance::shared().labelFont) style_.font = *f;
}
Label::Label(Passkey key, std::string text) : Label(key) { text_ = AttributedString(std::move(text)); }
Label::~Label() = default;

void Label::contentChanged() {
  keptLayout_.reset();
  invalidateIntrinsicContentSize();
  if (onIntrinsicSizeChange) onIntrinsicSizeChange();
  setNeedsLayout();
  setNeedsDisplay();
}

void Label::setText(std::string text) {
  if (text_.runs.empty() && text_.text == text) return;
  text_ = AttributedString(std::move(text));
  contentChanged();
}

void Label::setAttributedText(AttributedString text) {
  if (text_ == text) return;
  text_ = std::move(text);
  contentChanged();
}

void Label::setFont(Font f) {
  if (style_.font == f) return;
  style_.font = std::move(f);
  contentChanged();
}

void Label::setTextColor(Color c) {
  if (style_.color == c) return;
  style_.color = c;
  keptLayout_.reset();
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a) {
  if (style_.alignment == a) return;
  style_.alignment = a;
  keptLayout_.reset();
  setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
  if (style_.numberOfLines == n) return;
  style_.numberOfLines = n;
  contentChanged();
}

void Label::setLineBreakMode(LineBreakMode m) {
  if (style_.lineBreak == m) return;
  style_.lineBreak = m;
  contentChanged();
}

void Label::setLineSpacing(double s) {
  if (style_.lineSpacing == s) return;
  style_.lineSpacing = s;
  contentChanged();
}

void Label::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  keptLayout_.reset();
  setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool a) {
  if (adjustsFontSize_ == a) return;
  adjustsFontSize_ = a;
  keptLayout_.reset();
  setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double s) {
  s = std::clamp(s, 0.0, 1.0);
  if (minimumScale_ == s) return;
  minimumScale_ = s;
  keptLayout_.reset();
  setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(double w) {
  if (preferredMaxWidth_ == w) return;
  preferredMaxWidth_ = w;
  invalidateIntrinsicContentSize();
  if (onIntrinsicSizeChange) onIntrinsicSizeChange();
}

// A shrinking text that sets its own line breaks ("Call\n12.50") keeps them: its font shrinks
// until the widest line fits, and no line wraps, so a word is never split across two lines.
static bool keepsOwnLines(const Label& label) {
  return label.adjustsFontSizeToFitWidth() && label.numberOfLines() != 1 &&
         label.text().find('\n') != std::string::npos;
}

// The factor fonts are scaled by so that every line fits the width (the one line, or each of
// the text's own lines); 1 when it fits as it is. The text's own lines may go below the
// minimum scale: a smaller whole word reads better than a broken one.
static double shrinkFactor(const AttributedString& text, const TextStyle& style, double width, double minimumScale,
                           bool ownLines) {
  TextStyle unwrapped = style;
  unwrapped.numberOfLines = ownLines ? 0 : 1;
  double natural = measureText(text, unwrapped).width;
  if (natural <= width || natural <= 0) return 1;
  // Sizes do not scale text widths exactly (hinting), so step down from the estimate.
  constexpr double kSmallest = 0.05;
  double floorFactor = minimumScale > 0 ? minimumScale : kSmallest;
  double factor = std::max(floorFactor, width / natural);
  auto fits = [&](double f) {
    TextStyle s = unwrapped;
    s.font = s.font.withSize(style.font.size * f);
    return measureText(scaledFonts(text, f), s).width <= width;
  };
  for (int i = 0; i < 24 && factor > floorFactor && !fits(factor); ++i)
    factor = std::max(floorFactor, factor - 0.5 / style.font.size);
  if (ownLines)
    while (factor > kSmallest && !fits(factor)) factor = std::max(kSmallest, factor - 0.5 / style.font.size);
  return factor;
}

Font Label::displayedFont() const {
  double w = bounds().width();
  bool ownLines = keepsOwnLines(*this);
  if (!adjustsFontSize_ || (multiLine() && !ownLines) || w <= 0 || text_.text.empty()) return style_.font;
  return style_.font.withSize(style_.font.size * shrinkFactor(text_, style_, w, minimumScale_, ownLines));
}

TextStyle Label::effectiveStyle() const {
  TextStyle s = style_;
  if (!enabled_) s.color = s.color.withAlpha(s.color.a * 0.5);
  return s;
}

// Whether text is one paragraph that lays out from the left whatever its width: none of its
// characters sets the line right to left (Hebrew, Arabic and their neighbours, or a mark that
// turns the direction). Told from the UTF-8 lead bytes, erring on the side of no.
static bool oneLeftToRightLine(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || c == '\r') return false;
    if (c < 0xD6 || (c & 0xC0) == 0x80) continue;  // up to U+057F, or inside a character
    if (c == 0xE2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) != 0x80) continue;  // symbols
    return false;
  }
  return true;
}

std::shared_ptr<const TextLayout> Label::currentLayout() const {
  // Bands of one window may draw this label on several threads at once.
  std::lock_guard lock(detail::keptStateMutex(this));
  Rect b = bounds();
  if (keptLayout_ && keptSize_ == b.size) return keptLayout_;
  double width = b.width() > 0 ? b.width() : -1;
  TextStyle style = effectiveStyle();
  AttributedString text = text_;
  bool ownLines = keepsOwnLines(*this);
  if (adjustsFontSize_ && (!multiLine() || ownLines) && width > 0 && !text.text.empty()) {
    double f = shrinkFactor(text_, style_, width, minimumScale_, ownLines);
    if (f < 1) {
      text = scaledFonts(text_, f);
      style.font = style.font.withSize(style.font.size * f);
    }
  }
  // One line from the left that fits draws from the layout measuring made (unbounded): the same
  // glyphs at the same places, shaped once, with bitmaps shared by labels of every width.
  std::shared_ptr<const TextLayout> layout;
  if (width > 0 && style.numberOfLines == 1 &&
      (style.alignment == TextAlignment::left || style.alignment == TextAlignment::natural) &&
      oneLeftToRightLine(text.text)) {
    auto measured = TextLayout::make(text, style, -1);
    if (measured->size().width <= width) layout = std::move(measured);
  }
  if (!layout) layout = TextLayout::make(text, style, width);
  // Wrapped text taller than the bounds shows the lines that fit, the last one truncated.
  if (layout->lineCount() > 1 && b.height() > 0 && layout->size().height > b.height() + 0.5) {
    double lineHeight = layout->size().height / layout->lineCount();
    int fitting = std::max(1, int(std::floor((b.height() + 0.5) / lineHeight)));
    if (fitting < layout->lineCount()) {
      style.numberOfLines = fitting;
      if (style.lineBreak == LineBreakMode::byWordWrapping || style.lineBreak == LineBreakMode::byCharWrapping)
        style.lineBreak = LineBreakMode::byTruncatingTail;
      layout = TextLayout::make(text, style, width);
    }
  }
  keptLayout_ = layout;
  keptSize_ = b.size;
  return layout;
}

Rect Label::textRect(Rect b) const {
  auto layout = currentLayout();
  double h = std::min(layout->size().height, b.height());
  return {b.x(), b.y() + (b.height() - h) / 2, b.width(), h};
}

Size Label::intrinsicContentSize() const {
  if (text_.text.empty()) return {0, 0};
  double width = -1;
  // Text that keeps its own lines measures them unwrapped, at full size, as one line does.
  if (multiLine() && !keepsOwnLines(*this)) {
    // The width layout last gave, not the bounds as they are now: the size changes only
    // when the label says so, and everyone who measures between two solves agrees.
    if (preferredMaxWidth_ > 0)
      width = preferredMaxWidth_;
    else if (lastMeasuredWidth_ > 0)
      width = lastMeasuredWidth_;
  }
  return measureText(text_, style_, width);
}

Size Label::sizeThatFits(Size proposed) const {
  if (text_.text.empty()) return {0, 0};
  double width = multiLine() && !keepsOwnLines(*this) && proposed.width > 0 ? proposed.width : -1;
  return measureText(text_, style_, width);
}

void Label::layoutSubviews() {
  // Wrapped text's height depends on the width the layout gave us: a new width asks for
  // another solve.
  if (!multiLine() || preferredMaxWidth_ > 0 || bounds().width() == lastMeasuredWidth_) return;
  lastMeasuredWidth_ = bounds().width();
  invalidateIntrinsicContentSize();
}

void Label::draw(PaintContext& ctx, Rect) const {
  if (text_.text.empty()) return;
  auto layout = currentLayout();
  Rect b = bounds();
  double h = std::min(layout->size().height, b.height());
  ctx.drawText(*layout, {b.x(), b.y() + (b.height() - h) / 2});
}

std::optional<std::string> Label::linkAt(Point p) const {
  bool anyLink = false;
  for (const auto& run : text_.runs) anyLink = anyLink || run.attributes.link.has_value();
  if (!anyLink) return std::nullopt;
  auto layout = currentLayout();
  Rect b = bounds();
  double h = std::min(layout->size().height, b.height());
  Point origin{b.x(), b.y() + (b.height() - h) / 2};
  auto index = layout->indexAt(p - origin);
  if (!index) return std::nullopt;
  for (const auto& run : text_.runs)
    if (run.attributes.link && *index >= run.start && *index < run.start + run.length) return run.attributes.link;
  return std::nullopt;
}

std::shared_ptr<View> Label::hitTest(Point p) {
  // Labels let presses through, except on a link someone listens to.
  if (!isHidden() && alpha() > 0.01 && onLinkTapped && bounds().contains(p) && linkAt(p)) return shared_from_this();
  return View::hitTest(p);
}

bool Label::mouseDown(const Event& e) {
  if (!onLinkTapped) return false;
  pressedLink_ = linkAt(e.locationIn(this));
  return pressedLink_.has_value();
}

bool Label::mouseUp(const Event& e) {
  if (!pressedLink_) return false;
  auto pressed = std::move(pressedLink_);
  pressedLink_.reset();
  if (linkAt(e.locationIn(this)) == pressed && onLinkTapped) onLinkTapped(*pressed);
  return true;
}

std::string Label::describeState() const {
  return joinDescription({"text=" + quoteForDescription(text_.text), enabled_ ? "" : "disabled"});
}

}  // namespace ui
