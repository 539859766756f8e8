#pragma once
// One segment of a segmented choice: the call-to-action image under its title while selected,
// a rounded plain segment otherwise. The owner calls setSelected() on every segment whenever
// the choice changes.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class SelectableButton : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "SelectableButton"; }

  static constexpr double kTitleFontSize = 14.4;
  static constexpr double kUnselectedCornerRadius = 8;

  const std::shared_ptr<LabelText>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<PokerImageView>& bgImageView() const { return bgImageView_; }

  void setupView() override;
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  std::string describeState() const override { return selected_ ? "selected" : ""; }

 private:
  std::shared_ptr<LabelText> titleLabel_;
  std::shared_ptr<PokerImageView> bgImageView_;
  bool selected_ = false;
};

}  // namespace app
