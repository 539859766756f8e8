#pragma once
// One caption and value row of the tournament info page: the caption grey, the value white
// beside it.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class LabelView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LabelView"; }

  static constexpr double kFontSize = 14.6;
  static constexpr double kHeight = 22;

  std::shared_ptr<LabelText> leftLabel;
  std::shared_ptr<LabelText> rightLabel;

  // The caption as given (with its colon), and the value.
  void set(const std::string& caption, const std::string& value);
  std::string caption() const { return leftLabel->text(); }
  std::string value() const { return rightLabel->text(); }

  void setupView() override;
};

}  // namespace app
