#include "ui/GenericTableStructureCell.h"

#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void GenericTableStructureCell::didInit() {
  ui::TableViewCell::didInit();
  multiLabelStackView->font = customFont(14);
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(multiLabelStackView);
  pinRow();
}

void GenericTableStructureCell::pinRow() {
  double side = alignment_ == ui::TextAlignment::left ? kLeftAlignedInset : 0;
  multiLabelStackView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(side);
    make.right.equalToSuperview().offset(-side);
    make.top.equalToSuperview().offset(kVerticalInset);
    make.bottom.equalToSuperview().offset(-kVerticalInset);
  });
}

void GenericTableStructureCell::setAlignment(ui::TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  pinRow();
}

void GenericTableStructureCell::setStringValues(std::vector<ScalingLabelConfig> values) {
  stringValues_ = std::move(values);
  multiLabelStackView->setLabels(stringValues_);
}

void GenericTableStructureCell::setStrings(std::optional<std::vector<std::string>> strings) {
  strings_ = std::move(strings);
  multiLabelStackView->setLabels(
      ScalingLabelConfig::evenlySpaced(strings_.value_or(std::vector<std::string>{}), alignment_));
}

}  // namespace app
