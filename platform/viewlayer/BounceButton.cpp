#include "platform/viewlayer/BounceButton.h"

#include "platform/viewlayer/Animations.h"

namespace viewlayer {

void BounceButton::sendActions(ui::ControlEvent e) {
  if (static_cast<unsigned>(e) & static_cast<unsigned>(ui::ControlEvent::touchUpInside))
    bounceAnimateTo(*this, kPressedScale);
  ui::Button::sendActions(e);
}

}  // namespace viewlayer
