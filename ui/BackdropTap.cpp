#include "ui/BackdropTap.h"

namespace app {

void installBackdropTap(ui::View& host, std::shared_ptr<ui::TapGestureRecognizer>& gesture, bool enabled,
                        std::function<void()> onTap, std::weak_ptr<ui::GestureRecognizerDelegate> delegate) {
  if (gesture) {
    host.removeGestureRecognizer(gesture.get());
    gesture.reset();
  }
  if (!enabled) return;
  gesture = std::make_shared<ui::TapGestureRecognizer>([onTap = std::move(onTap)](ui::GestureRecognizer&) { onTap(); });
  // The popup is its recogniser's delegate, held weakly through the popup's own ownership.
  gesture->delegate = std::move(delegate);
  host.addGestureRecognizer(gesture);
}

bool touchIsOutside(ui::View& container, const ui::Touch& touch) {
  return !container.bounds().contains(touch.locationIn(&container));
}

}  // namespace app
