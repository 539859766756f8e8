#include "tournaments/BlindStructureCell.h"

#include "platform/design/Colors.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/ScalingLabelConfig.h"
#include "ui/platform/Design.h"

namespace app {

void BlindStructureCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  contentView()->addSubview(fourLabelView);
  fourLabelView->fillBackground(0.0);
  contentLabel->font(customFont(12)).color(design::Colors::secondaryText());
  contentView()->addSubview(contentLabel);
  contentLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.left.equalToSuperview().offset(30);
    make.right.equalToSuperview().offset(-50);
  });
}

void BlindStructureCell::setColumns(const std::vector<std::string>& texts) {
  fourLabelView->setLabels(ScalingLabelConfig::evenlySpaced(texts, ui::TextAlignment::center));
}

std::vector<std::string> BlindStructureCell::columns() const {
  std::vector<std::string> texts;
  for (const auto& label : fourLabelView->currentLabels()) texts.push_back(label->text());
  return texts;
}

}  // namespace app
