#include "tournaments/LabelView.h"

#include "platform/design/Colors.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "ui/platform/Design.h"

namespace app {

void LabelView::setupView() {
  leftLabel = ui::View::make<LabelText>();
  rightLabel = ui::View::make<LabelText>();
  leftLabel->font(customFont(kFontSize)).color(design::Colors::inactiveText());
  rightLabel->font(customFont(kFontSize)).color(ui::Color::white()).lines(0);
  leftLabel->setContentHuggingPriority(layout::priority::defaultHigh, layout::Axis::horizontal);
  // The caption is never cut: a value too long for the row wraps under itself instead.
  leftLabel->setContentCompressionResistancePriority(layout::priority::required - 1, layout::Axis::horizontal);
  rightLabel->setContentCompressionResistancePriority(layout::priority::defaultLow, layout::Axis::horizontal);
  auto filler = ui::View::make<ui::View>();
  filler->setContentHuggingPriority(layout::priority::defaultLow - 1, layout::Axis::horizontal);
  auto stack = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{leftLabel, rightLabel, filler});
  viewlayer::setupHorizontal(*stack, 2);
  // Each as wide as it needs, the filler taking the rest; a wrapped value keeps its caption on
  // its first line.
  stack->setDistribution(ui::StackDistribution::fill);
  stack->setAlignment(ui::StackAlignment::top);
  addSubview(stack);
  stack->makeConstraints([](layout::ConstraintMaker& make) {
    make.edges.equalToSuperview().inset(2);
    make.height.greaterThanOrEqualTo(kHeight);
  });
  rightLabel->makeConstraints(
      [this](layout::ConstraintMaker& make) { make.right.lessThanOrEqualTo(rightAnchor()).offset(-2); });
}

void LabelView::set(const std::string& caption, const std::string& value) {
  leftLabel->setText(caption);
  rightLabel->setText(value);
}

}  // namespace app
