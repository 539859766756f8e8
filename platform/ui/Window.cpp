#include "platform/ui/Window.h"

#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/WindowInputState.h"

namespace ui {

Window::Window(Passkey key) : Window(key, Size{0, 0}) {}

Window::Window(Passkey key, Size size) : View(key), input_(std::make_unique<InputState>()) {
  window_ = this;
  setFrame(Rect{0, 0, size.width, size.height});
  size_ = size;
  if (auto style = Appearance::shared().windowUserInterfaceStyle) setOverrideUserInterfaceStyle(*style);
}

void Window::setOverrideUserInterfaceStyle(UserInterfaceStyle style) {
  interfaceStyle_ = style;
  // Only the plain defaults give way; a colour someone chose stays.
  const Color current = backgroundColor();
  if (current == Color::clear() || current == Color::white() || current == Color::black())
    setBackgroundColor(style == UserInterfaceStyle::dark ? Color::black() : Color::white());
}

// Views released with the window must not reach back into it: by the time the base's
// destructor releases them, this is no longer a Window.
Window::~Window() { setWindowRecursive(nullptr); }

void Window::setSize(Size s) {
  if (s == bounds().size) return;
  const Size old = bounds().size;
  windowSizeWillChange(s);
  size_ = s;
  setFrame(Rect{0, 0, s.width, s.height});
  addDirtyRect(bounds());
  setNeedsLayout();
  if (onSizeChanged) onSizeChanged(*this, old);
}

void Window::setScaleFactor(double s) {
  if (s == scaleFactor_) return;
  scaleFactor_ = s;
  addDirtyRect(bounds());
}

void Window::setSafeAreaInsets(EdgeInsets insets) {
  if (insets == safeAreaInsets_) return;
  safeAreaInsets_ = insets;
  // Every view that made a safe-area guide re-reads its insets.
  std::function<void(View&)> tell = [&](View& v) {
    if (v.safeAreaGuide_) v.safeAreaGuide_->insetsChanged();
    for (auto& s : v.subviews()) tell(*s);
  };
  tell(*this);
  setNeedsLayout();
}

void Window::setKeyWindow(bool k) {
  if (k == key_) return;
  key_ = k;
  addDirtyRect(bounds());  // focus rings and key-dependent looks
}

void Window::layoutPass() {
  frameRequested_ = false;
  layoutIfNeeded();
}

void Window::addDirtyRect(Rect r) {
  r = r.intersection(bounds());
  if (r.isEmpty()) return;
  damage_.add(r);
  requestFrame();
}

void Window::requestFrame() {
  if (frameRequested_) return;
  frameRequested_ = true;
  if (onNeedsFrame) onNeedsFrame();
}

bool Window::makeFirstResponder(View* v) {
  std::shared_ptr<View> current = firstResponder_.lock();
  if (current.get() == v) return true;
  if (v && (!v->canBecomeFirstResponder() || v->window() != this)) return false;
  firstResponder_.reset();
  if (current) current->didResignFirstResponder();
  if (v) {
    firstResponder_ = v->weak_from_this();
    v->didBecomeFirstResponder();
  }
  return true;
}

}  // namespace ui
