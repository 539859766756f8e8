#include "ui/BouncyView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Event.h"

namespace app {

bool BouncyView::mouseDown(const ui::Event& e) {
  if (e.button != ui::MouseButton::left) return false;
  pressDown();
  return true;  // so the release comes back here
}

bool BouncyView::mouseUp(const ui::Event&) {
  release();
  return true;
}

void BouncyView::mouseCancelled(const ui::Event&) { release(); }

void BouncyView::pressDown() {
  if (!animateable() || highlighted()) return;
  setHighlighted(true);
  ui::animate(kDuration, [this] { setTransform(ui::AffineTransform::scale(kPressedScale, kPressedScale)); });
}

void BouncyView::release() {
  if (!animateable() || !highlighted()) return;
  setHighlighted(false);
  ui::animate(kDuration, [this] { setTransform(ui::AffineTransform::identity()); });
}

}  // namespace app
