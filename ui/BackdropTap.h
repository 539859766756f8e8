#pragma once
// The backdrop tap the popups share: a tap on the popup's backdrop, outside its container,
// closes it; taps inside the container are left to the content.

#include <functional>
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace app {

// Replaces `gesture` on `host` (removing the old one) by a tap that runs `onTap`, or leaves none
// when `enabled` is false. `delegate` (the popup) decides which touches the tap sees.
void installBackdropTap(ui::View& host, std::shared_ptr<ui::TapGestureRecognizer>& gesture, bool enabled,
                        std::function<void()> onTap, std::weak_ptr<ui::GestureRecognizerDelegate> delegate);

// Whether a touch falls on the backdrop, outside `container`.
bool touchIsOutside(ui::View& container, const ui::Touch& touch);

}  // namespace app
