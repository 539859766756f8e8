#pragma once
// One card as an item of a collection view (the hand history's rows, the portrait bottom
// strip): the face or the skin's back, a darkening overlay for a dissolved card, and a raised
// place for a raised card.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/table/TableTypes.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/viewlayer/BaseCollectionCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class PlayerCardCell : public viewlayer::BaseCollectionCell {
 public:
  static constexpr double kRaise = 5.8;

  using viewlayer::BaseCollectionCell::BaseCollectionCell;
  std::string typeName() const override { return "PlayerCardCell"; }

  double index = 0;
  std::optional<engine::Card> card;
  bool useBigCards = false;
  bool isBottomPortaitMode = false;
  std::shared_ptr<ui::ImageView> cardImageView;
  std::shared_ptr<ui::View> disolveOverlayView;

  void setupView() override;
  void refreshCard();
  // The layout's z-index orders overlapping cards.
  void applyLayoutAttributes(const ui::CollectionViewLayoutAttributes& attributes) override;
  // The picture's constraints in the portrait bottom strip.
  static void makeBottomPortraitImageConstraints(PlayerCardCell& cell);

  int zPosition() const { return zPosition_; }

 private:
  int zPosition_ = 0;
};

}  // namespace app
