/*
 * Turns the cards field into picture views of fixed size, laid edge to edge. Changing the field
 * alone leaves the row as it was until reloadCards replaces the views.
 */
#include "table/CardsHorizontalStackView.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

void CardsHorizontalStackView::didInit() {
  ui::StackView::didInit();
  setAxis(layout::Axis::horizontal);
  setDistribution(ui::StackDistribution::fill);
  setSpacing(0);
}

void CardsHorizontalStackView::reloadCards() {
  // Walks a copy, because each removal changes the list of arranged views. Leaving the arrangement
  // and leaving the view tree are separate steps.
  for (auto& view : std::vector<std::shared_ptr<ui::View>>(arrangedSubviews())) {
    removeArrangedSubview(view.get());
    view->removeFromSuperview();
  }
  for (const auto& card : cards) {
    auto cardView = ui::View::make<ui::ImageView>();
    cardView->setContentMode(ui::ContentMode::scaleAspectFit);
    if (card) cardView->setImage(ui::Image::named(card->getCardImage(false)));
    cardView->makeConstraints([](layout::ConstraintMaker& make) {
      make.width.equalTo(cardWidth);
      make.height.equalTo(cardHeight);
    });
    addArrangedSubview(cardView);
  }
}

}  // namespace app
