#pragma once
// A small image button that takes presses a little outside its frame, so the bar's plus and
// minus stay easy to hit at their drawn size.

#include "platform/ui/Button.h"

namespace betting {

class LargerThanItSeemsButton : public ui::Button {
 public:
  using ui::Button::Button;
  std::string typeName() const override { return "LargerThanItSeemsButton"; }

  static constexpr double kSlop = 8;
  bool pointInside(ui::Point p) const override;
};

}  // namespace betting
