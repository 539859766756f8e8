/*
 * Shows one card picture with a darkening layer pinned to it. setupView() builds both views; after
 * that the owner sets the card and calls refreshCard(), which picks the picture, the overlay's
 * opacity and the picture's place. The overlay is tied to the picture, not to the cell, so it
 * follows when the picture moves.
 */
#include "table/seat/PlayerCardCell.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "table/container/CardCell.h"

namespace app {

void PlayerCardCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  cardImageView = ui::View::make<ui::ImageView>();
  cardImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  cardImageView->setCornerRadius(2);
  cardImageView->setClipsToBounds(true);
  addSubview(cardImageView);
  disolveOverlayView = ui::View::make<ui::View>();
  disolveOverlayView->setBackgroundColor(ui::Color::black().withAlpha(0.6));
  disolveOverlayView->setAlpha(0);
  disolveOverlayView->setCornerRadius(2);
  disolveOverlayView->setClipsToBounds(true);
  addSubview(disolveOverlayView);
  if (isBottomPortaitMode) {
    makeBottomPortraitImageConstraints(*this);
  } else {
    cardImageView->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalTo(this); });
  }
  disolveOverlayView->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalTo(cardImageView); });
}

void PlayerCardCell::refreshCard() {
  // Without a card the back is shown; an empty name clears the picture.
  std::string name = card ? card->getCardImage(useBigCards) : cardBackImageName();
  cardImageView->setImage(name.empty() ? nullptr : ui::Image::named(name));
  disolveOverlayView->setAlpha(card && card->isDissolved ? 1 : 0);
  bool raised = card && card->isRaised;
  // Remade on each refresh because the card may have been raised or lowered. A raised picture
  // keeps the cell's size and sticks out 5.8 points above its top.
  cardImageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    if (raised) {
      make.left.right.equalTo(this);
      make.height.equalTo(this);
      make.top.equalToSuperview().offset(-kRaise);
    } else {
      make.edges.equalTo(this);
    }
  });
}

void PlayerCardCell::applyLayoutAttributes(const ui::CollectionViewLayoutAttributes& attributes) {
  zPosition_ = attributes.zIndex;
}

void PlayerCardCell::makeBottomPortraitImageConstraints(PlayerCardCell& cell) {
  cell.cardImageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalTo(&cell);
    make.height.equalToSuperview();
    // The centre is measured from the cell's top: in a cell 100 points high the picture runs from
    // 10 to 110.
    make.centerY.equalTo(cell.topAnchor()).offset(60);
  });
}

}  // namespace app
