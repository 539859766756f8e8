#pragma once
// An on/off switch drawn as a button with the skin's two switch images. It does not flip
// itself: its owner inverts it on a tap (toggle(), which also swaps the image and plays the
// switch sound) and sets it when configuring a row (setOnWithImage()), then stores or
// reports the value. Hovering shows the hand cursor.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "ui/PointerInteractionDelegate.h"

namespace app {

class PokerSwitch : public ui::Button {
 public:
  explicit PokerSwitch(Passkey key) : ui::Button(key, ui::ButtonType::custom) {}
  std::string typeName() const override { return "PokerSwitch"; }

  // The switch sound of the engine's sound list.
  static constexpr int kToggleSound = 15;
  static constexpr ui::EdgeInsets kImageInsets{8, 6, 8, 6};

  std::shared_ptr<PointerInteractionDelegate> pointerInteractionDelegate;

  virtual bool isOn() const { return isOn_; }
  virtual void setIsOn(bool on) { isOn_ = on; }

  // The owners' way with the switch: the value and the matching image for the normal state.
  void setOnWithImage(bool on);
  // A tap as every owner handles it: inverted, the image swapped, the sound played once.
  // Returns the new value for the owner to store or report.
  bool toggle();

 protected:
  void didInit() override;
  std::string describeState() const override;

 private:
  bool isOn_ = false;
};

}  // namespace app
