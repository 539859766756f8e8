#include "platform/ui/TextField.h"

#include "platform/ui/Appearance.h"
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Event.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/SharedSurfaces.h"
#include "platform/ui/Utf8.h"

namespace ui {

namespace {

const char* const kBullet = "\u2022";
constexpr double kClearButtonSize = 19;

double horizontalPadding(TextBorderStyle s) {
  switch (s) {
    case TextBorderStyle::roundedRect:
      return 7;
    case TextBorderStyle::line:
    case TextBorderStyle::bezel:
      return 2;
    case TextBorderStyle::none:
      break;
  }
  return 0;
}

Size sideViewSize(const View& v) {
  Size s = v.bounds().size;
  if (s.width > 0 && s.height > 0) return s;
  Size i = v.intrinsicContentSize();
  return {std::max(0.0, i.width), std::max(0.0, i.height)};
}

}  // namespace

TextField::TextField(Passkey key) : Control(key) {
  setCursor(Cursor::iBeam);
  if (auto k = Appearance::shared().textFieldKeyboardAppearance) traits_.keyboardAppearance = *k;
}
TextField::~TextField() = default;

void TextField::didInit() { Control::didInit(); }

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  std::size_t n = utf8::length(text_);
  selection_ = {n, 0};
  anchor_ = n;
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setPlaceholder(std::string p) { setAttributedPlaceholder(AttributedString(std::move(p))); }

void TextField::setAttributedPlaceholder(AttributedString p) {
  placeholder_ = std::move(p);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void TextField::setFont(Font f) {
  font_ = std::move(f);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void TextField::setTextColor(Color c) {
  textColor_ = c;
  setNeedsDisplay();
}

void TextField::setPlaceholderColor(Color c) {
  placeholderColor_ = c;
  setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool s) {
  secure_ = s;
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle s) {
  borderStyle_ = s;
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode m) {
  clearButtonMode_ = m;
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::sideViewsChanged() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(v);
  if (leftView_) addSubview(leftView_);
  sideViewsChanged();
}

void TextField::setLeftViewMode(TextFieldViewMode m) {
  leftViewMode_ = m;
  sideViewsChanged();
}

void TextField::setRightView(std::shared_ptr<View> v) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(v);
  if (rightView_) addSubview(rightView_);
  sideViewsChanged();
}

void TextField::setRightViewMode(TextFieldViewMode m) {
  rightViewMode_ = m;
  sideViewsChanged();
}

void TextField::setSelectedRange(TextRange r) {
  std::size_t n = utf8::length(text_);
  r.location = std::min(r.location, n);
  r.length = std::min(r.length, n - r.location);
  selection_ = r;
  anchor_ = r.location;
  setNeedsDisplay();
}

bool TextField::viewModeShows(TextFieldViewMode m) const {
  switch (m) {
    case TextFieldViewMode::never:
      return false;
    case TextFieldViewMode::whileEditing:
      return editing_;
    case TextFieldViewMode::unlessEditing:
      return !editing_;
    case TextFieldViewMode::always:
      return true;
  }
  return false;
}

bool TextField::isClearButtonShown() const { return !text_.empty() && viewModeShows(clearButtonMode_); }

std::string TextField::displayedText() const { return secure_ ? utf8::repeat(kBullet, utf8::length(text_)) : text_; }

// ---- Geometry ----

Rect TextField::leftViewRect(Rect b) const {
  if (!leftView_) return {b.x(), b.y(), 0, 0};
  Size s = sideViewSize(*leftView_);
  return {b.minX(), b.minY() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRect(Rect b) const {
  if (!rightView_) return {b.maxX(), b.y(), 0, 0};
  Size s = sideViewSize(*rightView_);
  return {b.maxX() - s.width, b.minY() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::clearButtonRect(Rect b) const {
  double right = b.maxX() - std::max(5.0, horizontalPadding(borderStyle_));
  if (rightView_ && viewModeShows(rightViewMode_)) right = rightViewRect(b).minX();
  return {right - kClearButtonSize, b.minY() + (b.height() - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize};
}

Rect TextField::textRect(Rect b) const {
  double pad = horizontalPadding(borderStyle_);
  double left = b.minX() + pad, right = b.maxX() - pad;
  if (leftView_ && viewModeShows(leftViewMode_)) left = std::max(left, leftViewRect(b).maxX());
  if (rightView_ && viewModeShows(rightViewMode_)) right = std::min(right, rightViewRect(b).minX());
  if (isClearButtonShown()) right = std::min(right, clearButtonRect(b).minX());
  return {left, b.minY(), std::max(0.0, right - left), b.height()};
}

Rect TextField::editingRect(Rect b) const { return textRect(b); }
Rect TextField::placeholderRect(Rect b) const { return textRect(b); }

std::shared_ptr<const TextLayout> TextField::layoutFor(const std::string& text, Color color) const {
  TextStyle style;
  style.font = font_;
  style.color = color;
  style.alignment = TextAlignment::left;
  style.lineBreak = LineBreakMode::byClipping;
  style.numberOfLines = 1;
  return TextLayout::make(AttributedString(text), style, -1);
}

double TextField::textOriginX(Rect area, const TextLayout& layout) const {
  // Bands of one window may draw this field on several threads at once.
  std::lock_guard lock(detail::keptStateMutex(this));
  double w = layout.size().width;
  if (w <= area.width()) {
    scroll_ = 0;
    switch (alignment_) {
      case TextAlignment::center:
        return area.minX() + (area.width() - w) / 2;
      case TextAlignment::right:
        return area.maxX() - w;
      default:
        return area.minX();
    }
  }
  if (!editing_) {
    scroll_ = 0;
    return area.minX();
  }
  // Long text scrolls so the caret stays in sight.
  double caret = layout.caretRect(selection_.location + (selection_.length > 0 ? selection_.length : 0)).x();
  if (caret - scroll_ > area.width()) scroll_ = caret - area.width();
  if (caret - scroll_ < 0) scroll_ = caret;
  scroll_ = std::clamp(scroll_, 0.0, w - area.width() + 1);
  return area.minX() - scroll_;
}

std::size_t TextField::caretIndexAt(Point p) const {
  Rect area = editingRect(bounds());
  auto layout = layoutFor(displayedText(), textColor_);
  double x = p.x - textOriginX(area, *layout);
  std::size_t n = utf8::length(text_), best = 0;
  double bestDistance = INFINITY;
  for (std::size_t i = 0; i <= n; ++i) {
    double d = std::abs(layout->caretRect(i).x() - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// ---- Editing ----

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
  std::size_t n = utf8::length(text_);
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  if (auto d = delegate.lock())
    if (!d->shouldChangeCharacters(*this, range, replacement)) return false;
  std::size_t b0 = utf8::byteOffset(text_, range.location), b1 = utf8::byteOffset(text_, range.end());
  text_.replace(b0, b1 - b0, replacement);
  std::size_t caret = range.location + utf8::length(replacement);
  selection_ = {caret, 0};
  anchor_ = caret;
  textChangedByUser();
  return true;
}

void TextField::textChangedByUser() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
  sendActions(ControlEvent::editingChanged);
}

void TextField::insertText(const std::string& text) {
  // One line: pasted or typed line breaks become spaces.
  std::string clean = text;
  std::replace(clean.begin(), clean.end(), '\n', ' ');
  std::replace(clean.begin(), clean.end(), '\r', ' ');
  replaceCharacters(selection_, clean);
}

void TextField::deleteBackward() {
  if (!selection_.empty())
    replaceCharacters(selection_, "");
  else if (selection_.location > 0)
    replaceCharacters({selection_.location - 1, 1}, "");
}

void TextField::deleteForward() {
  if (!selection_.empty())
    replaceCharacters(selection_, "");
  else if (selection_.location < utf8::length(text_))
    replaceCharacters({selection_.location, 1}, "");
}

void TextField::handleReturn() {
  auto keepAlive = weak_from_this().lock();
  bool proceed = true;
  if (auto d = delegate.lock()) proceed = d->shouldReturn(*this);
  if (!proceed) return;
  bool endsEditing = hasActions(ControlEvent::editingDidEndOnExit);
  sendActions(ControlEvent::editingDidEndOnExit);
  sendActions(ControlEvent::primaryActionTriggered);
  // The platform ends editing on return only for fields that listen to that event.
  if (endsEditing && isFirstResponder()) resignFirstResponder();
}

void TextField::clearByButton() {
  if (auto d = delegate.lock())
    if (!d->shouldClear(*this)) return;
  text_.clear();
  selection_ = {0, 0};
  anchor_ = 0;
  textChangedByUser();
}

bool TextField::keyDown(const Event& e) {
  if (!editing_ || !isEnabled()) return false;
  if (e.type == EventType::textInput) {
    if (!e.text.empty()) insertText(e.text);
    return true;
  }
  if (e.type != EventType::keyDown) return false;
  std::size_t n = utf8::length(text_);
  auto moveTo = [&](std::size_t caret, bool extend) {
    caret = std::min(caret, n);
    if (extend) {
      std::size_t a = std::min(anchor_, caret), b = std::max(anchor_, caret);
      selection_ = {a, b - a};
      // Keep the moving end where further shifts continue from.
      if (caret < anchor_) selection_ = {caret, anchor_ - caret};
    } else {
      selection_ = {caret, 0};
      anchor_ = caret;
    }
    setNeedsDisplay();
  };
  // The moving end of a selection: the end that is not the anchor.
  std::size_t head = selection_.location == anchor_ ? selection_.end() : selection_.location;
  bool shift = e.modifiers.shift;
  switch (e.key) {
    case Key::backspace:
      deleteBackward();
      return true;
    case Key::deleteForward:
      deleteForward();
      return true;
    case Key::left:
      if (!shift && !selection_.empty())
        moveTo(selection_.location, false);
      else
        moveTo(head > 0 ? head - 1 : 0, shift);
      return true;
    case Key::right:
      if (!shift && !selection_.empty())
        moveTo(selection_.end(), false);
      else
        moveTo(head + 1, shift);
      return true;
    case Key::home:
    case Key::up:
      moveTo(0, shift);
      return true;
    case Key::end:
    case Key::down:
      moveTo(n, shift);
      return true;
    case Key::enter:
      handleReturn();
      return true;
    case Key::escape:
    case Key::tab:
      return false;
    default:
      break;
  }
  if (e.modifiers.control || e.modifiers.super) {
    if (e.text == "a" || e.text == "A") {
      selection_ = {0, n};
      anchor_ = 0;
      setNeedsDisplay();
      return true;
    }
    return false;
  }
  if ((e.key == Key::character || e.key == Key::space) && !e.text.empty()) {
    insertText(e.text);
    return true;
  }
  return false;
}

// ---- Focus and pointer ----

bool TextField::canBecomeFirstResponder() const {
  if (!isEnabled() || isHidden()) return false;
  if (editing_) return true;
  if (auto d = delegate.lock()) return d->shouldBeginEditing(const_cast<TextField&>(*this));
  return true;
}

void TextField::didBecomeFirstResponder() {
  if (editing_) return;
  editing_ = true;
  if (clearsOnBeginEditing_ && !text_.empty()) {
    bool clear = true;
    if (auto d = delegate.lock()) clear = d->shouldClear(*this);
    if (clear) text_.clear();
  }
  std::size_t n = utf8::length(text_);
  selection_ = {n, 0};
  anchor_ = n;
  setNeedsLayout();
  setNeedsDisplay();
  if (auto d = delegate.lock()) d->didBeginEditing(*this);
  sendActions(ControlEvent::editingDidBegin);
}

void TextField::didResignFirstResponder() {
  if (!editing_) return;
  editing_ = false;
  selection_ = {selection_.end(), 0};
  anchor_ = selection_.location;
  scroll_ = 0;
  setNeedsLayout();
  setNeedsDisplay();
  if (auto d = delegate.lock()) d->didEndEditing(*this);
  sendActions(ControlEvent::editingDidEnd);
}

bool TextField::beginTracking(Point p, const Event& e) {
  pressOnClearButton_ = isClearButtonShown() && clearButtonRect(bounds()).contains(p);
  if (pressOnClearButton_) return true;
  if (!isFirstResponder() && !becomeFirstResponder()) return false;
  if (!editing_) didBecomeFirstResponder();  // a window that does not tell us
  if (e.clickCount >= 2) {
    selection_ = {0, utf8::length(text_)};
    anchor_ = 0;
  } else {
    std::size_t caret = caretIndexAt(p);
    if (e.modifiers.shift) {
      std::size_t a = std::min(anchor_, caret), b = std::max(anchor_, caret);
      selection_ = {a, b - a};
    } else {
      selection_ = {caret, 0};
      anchor_ = caret;
    }
  }
  setNeedsDisplay();
  return true;
}

bool TextField::continueTracking(Point p, const Event&) {
  if (pressOnClearButton_) return true;
  std::size_t caret = caretIndexAt(p);
  std::size_t a = std::min(anchor_, caret), b = std::max(anchor_, caret);
  selection_ = {a, b - a};
  setNeedsDisplay();
  return true;
}

void TextField::endTracking(Point p, const Event&) {
  if (pressOnClearButton_ && clearButtonRect(bounds()).contains(p)) {
    if (!isFirstResponder()) becomeFirstResponder();
    clearByButton();
  }
  pressOnClearButton_ = false;
}

// ---- Layout and drawing ----

Size TextField::intrinsicContentSize() const {
  double pad = horizontalPadding(borderStyle_);
  double textWidth = std::max(text_.empty() ? 0.0 : layoutFor(displayedText(), textColor_)->size().width,
                              placeholder_.text.empty() ? 0.0 : measureText(placeholder_, TextStyle{font_}).width);
  double width = std::ceil(textWidth) + 2 * pad;
  if (leftView_ && viewModeShows(leftViewMode_)) width += sideViewSize(*leftView_).width;
  if (rightView_ && viewModeShows(rightViewMode_)) width += sideViewSize(*rightView_).width;
  double height = std::ceil(font_.lineHeight()) + (borderStyle_ == TextBorderStyle::roundedRect ? 12 : 4);
  return {width, height};
}

void TextField::layoutSubviews() {
  Rect b = bounds();
  if (leftView_) {
    leftView_->setHidden(!viewModeShows(leftViewMode_));
    leftView_->setFrame(leftViewRect(b));
  }
  if (rightView_) {
    rightView_->setHidden(!viewModeShows(rightViewMode_));
    rightView_->setFrame(rightViewRect(b));
  }
}

void TextField::draw(PaintContext& ctx, Rect) const {
  Rect b = bounds();
  switch (borderStyle_) {
    case TextBorderStyle::roundedRect:
      ctx.fillRoundedRect(b, 5, Color::white());
      ctx.strokeRoundedRect(b.insetBy(0.25, 0.25), 5, 0.5, Color::lightGray());
      break;
    case TextBorderStyle::line:
      ctx.strokeRoundedRect(b.insetBy(0.5, 0.5), 0, 1, Color::black());
      break;
    case TextBorderStyle::bezel:
      ctx.strokeRoundedRect(b.insetBy(0.5, 0.5), 0, 1, Color::gray());
      break;
    case TextBorderStyle::none:
      break;
  }

  cairo_t* cr = ctx.cairo();
  if (text_.empty()) {
    if (!placeholder_.text.empty()) {
      Rect area = placeholderRect(b);
      TextStyle style{font_, placeholderColor_, alignment_, LineBreakMode::byTruncatingTail, 1};
      auto layout = TextLayout::make(placeholder_, style, area.width());
      ctx.drawText(*layout, {area.minX(), area.minY() + (area.height() - layout->size().height) / 2});
    }
  }
  Rect area = editing_ ? editingRect(b) : textRect(b);
  auto layout = layoutFor(displayedText(), isEnabled() ? textColor_ : textColor_.withAlpha(textColor_.a * 0.5));
  double x0 = textOriginX(area, *layout);
  double y0 = area.minY() + (area.height() - layout->size().height) / 2;
  cairo_save(cr);
  cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
  cairo_clip(cr);
  if (editing_ && !selection_.empty()) {
    double s = layout->caretRect(selection_.location).x(), e = layout->caretRect(selection_.end()).x();
    ctx.fillRect({x0 + s, y0, e - s, layout->size().height}, tintColor().withAlpha(0.3));
  }
  if (!text_.empty()) ctx.drawText(*layout, {x0, y0});
  if (editing_ && selection_.empty()) {
    Rect caret = layout->caretRect(selection_.location);
    double h = std::max(caret.height(), font_.lineHeight());
    ctx.fillRect({x0 + caret.x(), y0 + caret.y(), 1.5, h}, tintColor());
  }
  cairo_restore(cr);

  if (isClearButtonShown()) {
    Rect r = clearButtonRect(b);
    ctx.fillEllipse(r.insetBy(2, 2), Color::gray().withAlpha(0.6));
    Rect x = r.insetBy(6.5, 6.5);
    ctx.strokeLine(x.origin, {x.maxX(), x.maxY()}, 1.5, Color::white());
    ctx.strokeLine({x.maxX(), x.minY()}, {x.minX(), x.maxY()}, 1.5, Color::white());
  }
}

std::string TextField::describeState() const {
  return joinDescription(
      {"text=" + quoteForDescription(displayedText()),
       text_.empty() && !placeholder_.text.empty() ? "placeholder=" + quoteForDescription(placeholder_.text) : "",
       secure_ ? "secure" : "", editing_ ? "editing" : "", controlStateDescription()});
}

}  // namespace ui
