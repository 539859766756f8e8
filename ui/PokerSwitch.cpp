#include "ui/PokerSwitch.h"

#include "platform/engine/SkinImages.h"
#include "platform/engine/SoundManager.h"
#include "platform/ui/Image.h"

namespace app {

void PokerSwitch::didInit() {
  ui::Button::didInit();
  setImageEdgeInsets(kImageInsets);
  pointerInteractionDelegate = std::make_shared<PointerInteractionDelegate>();
  pointerInteractionDelegate->attach(*this);
}

void PokerSwitch::setOnWithImage(bool on) {
  setIsOn(on);
  setImage(ui::Image::named(on ? engine::SkinImages::switchOn() : engine::SkinImages::switchOff()),
           ui::ControlState::normal);
}

bool PokerSwitch::toggle() {
  setOnWithImage(!isOn());
  engine::SoundManager::playSound(engine::PokerSound(kToggleSound), false);
  return isOn();
}

std::string PokerSwitch::describeState() const {
  return ui::joinDescription({isOn() ? "on" : "off", ui::Button::describeState()});
}

}  // namespace app
