#include "platform/viewlayer/RebuyUsedIconView.h"

#include <string>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/viewlayer/LayoutHelpers.h"

namespace viewlayer {

void RebuyUsedIconView::setupView() {
  setUserInteractionEnabled(false);
  setCornerRadius(9);
  setBorder(1, ui::Color::white().withAlpha(0.7));
  label->setFont(design::customBoldFont(8));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::center);
  addSubview(label);
  viewlayer::fillBackground(*label);
  setAmount(0, false);
}

void RebuyUsedIconView::setAmount(int amount, bool isThreshold) {
  amount_ = amount;
  threshold_ = isThreshold;
  setHidden(amount <= 0);
  label->setText(amount > 0 ? "R" + std::to_string(amount) : "");
  setBackgroundColor(isThreshold ? design::Colors::accentText() : ui::Color::black().withAlpha(0.65));
  label->setTextColor(isThreshold ? ui::Color::black() : ui::Color::white());
}

}  // namespace viewlayer
