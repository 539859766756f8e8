#pragma once
// A button that bounces when pressed: it shrinks a little and springs back, then its actions
// run as any button's.

#include <string>

#include "platform/ui/Button.h"

namespace viewlayer {

class BounceButton : public ui::Button {
 public:
  using ui::Button::Button;
  std::string typeName() const override { return "BounceButton"; }

  static constexpr double kPressedScale = 0.9;

  void sendActions(ui::ControlEvent e) override;
};

}  // namespace viewlayer
