#pragma once
// A header or footer row with a title and a chevron that expands or collapses a section;
// tapping the title or the chevron runs the same action.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class ExpandView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "ExpandView"; }

  static constexpr double kLabelInset = 4;
  static constexpr double kLabelHeight = 44;
  static constexpr double kSideInset = 8;
  static constexpr double kButtonSize = 40;

  const std::shared_ptr<LabelText>& label() const { return label_; }
  const std::shared_ptr<ui::Button>& expandButton() const { return expandButton_; }
  std::function<void()> activeClosure = [] {};
  // The chevron's symbol name now ("chevron.up" or "chevron.down"), empty before configure().
  const std::string& chevronName() const { return chevronName_; }

  void setupView() override;
  void configure(const std::string& title, bool expanded, std::function<void()> action);
  void tapped();

 private:
  std::shared_ptr<LabelText> label_;
  std::shared_ptr<ui::Button> expandButton_;
  std::string chevronName_;
};

}  // namespace app
