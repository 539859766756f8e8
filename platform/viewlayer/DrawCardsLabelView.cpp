#include "platform/viewlayer/DrawCardsLabelView.h"

#include "platform/design/Fonts.h"

namespace viewlayer {

std::shared_ptr<LabelText> DrawCardsLabelView::makeView() {
  auto label = ui::View::make<LabelText>();
  label->setFont(design::customBoldFont(8));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::center);
  label->setBackgroundColor(ui::Color::black().withAlpha(0.7));
  label->setCornerRadius(4);
  label->setNumberOfLines(1);
  label->setAlpha(0);
  return label;
}

}  // namespace viewlayer
