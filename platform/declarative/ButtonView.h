#pragma once
// The view of a button node: a control around the label's views. A press dims the label (unless
// a button style draws the button); a release inside, or Space or Return while it has the
// focus, runs the node's action.

#include <functional>

#include "platform/ui/Control.h"

namespace declarative {

class ButtonView : public ui::Control {
 public:
  using ui::Control::Control;
  std::string typeName() const override { return "ButtonView"; }
  // The texts of the labels inside, so tests and accessibility find the button by its title.
  std::string accessibilityLabel() const override;
  std::function<void()> onPrimaryAction;
  // Each change of the pressed state.
  std::function<void(bool pressed)> onHighlightChange;
  // A styled button draws its own pressed look: the label is not dimmed.
  void setStyled(bool styled);
  bool isStyled() const { return styled_; }

 protected:
  void didInit() override;
  void stateDidChange() override;
  bool acceptsKeyboardPress() const override { return true; }

 private:
  bool styled_ = false;
  bool wasHighlighted_ = false;
};

}  // namespace declarative
