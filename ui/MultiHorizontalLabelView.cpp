#include "ui/MultiHorizontalLabelView.h"

#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void MultiHorizontalLabelView::didInit() {
  font = AppFont::customFont(12.5);
  BaseView::didInit();
}

void MultiHorizontalLabelView::setLabels(const std::vector<ScalingLabelConfig>& labels) {
  if (labels.size() == currentLabels_.size()) {
    for (auto& label : currentLabels_) {
      const auto& entry = labels[static_cast<std::size_t>(label->tag())];
      label->setString(entry.value, entry.symbol);
    }
    return;
  }
  for (auto& label : currentLabels_) label->removeFromSuperview();
  currentLabels_.clear();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& entry = labels[i];
    auto label = ui::View::make<LabelWithSymbolView>(entry.textAlignment);
    label->setString(entry.value, entry.symbol);
    label->setFont(font);
    label->setTag(static_cast<int>(i));
    addSubview(label);
    auto* previous = i == 0 ? nullptr : currentLabels_.back().get();
    label->makeConstraints([&](layout::ConstraintMaker& make) {
      make.height.equalTo(kLabelHeight);
      make.centerY.equalToSuperview();
      if (previous)
        make.left.equalTo(previous->rightAnchor());
      else
        make.left.equalToSuperview();
      // No right edge: columns that add up to 100 end on the row's right edge.
      make.width.equalToSuperview().multipliedBy(entry.percent / 100.0);
    });
    currentLabels_.push_back(std::move(label));
  }
}

}  // namespace app
