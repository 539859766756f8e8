#pragma once
// One playing card at a seat: the face, or the skin's card back when the card is unknown,
// darkened under an overlay while it is marked (dissolved) or selected, and turned from its
// back to its face with a flip and its sound.

#include <optional>
#include <string>

#include "platform/engine/table/TableTypes.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class CardCell : public BaseView {
 public:
  static constexpr double kFlipDuration = 0.65;
  static constexpr double kFlipGrowth = 1.3;
  static constexpr int kFlipSound = 14;

  using BaseView::BaseView;
  std::string typeName() const override { return "CardCell"; }

  std::shared_ptr<BaseView> disolveOverlayView = ui::View::make<BaseView>();
  std::shared_ptr<PokerImageView> imageV = ui::View::make<PokerImageView>();
  bool isSelected = false;
  std::optional<engine::Card> card;  // none shows the back
  std::optional<engine::Card> animatingFlipCard;

  void setupView() override;
  // Shows the card (or the back) at once. A running flip of the same card is left alone.
  void refresh();
  // Shows `card` as a new cell would, unselected: for a cell handed on to another hand.
  void showAnew(std::optional<engine::Card> card);
  // Turns the picture to the card's face: grows to 1.3 times from its top-left corner and back,
  // at half alpha halfway, while it turns over from the left.
  void flip(const engine::Card& to);

  // The image name shown now (empty when none).
  const std::string& shownImageName() const { return shownImage_; }
  // Shows the picture at once, ending what the picture was animating.
  void showImageQuietly(const std::string& name);

 protected:
  std::string describeState() const override;

 private:
  std::string shownImage_;
};

// The skin's card back; empty when the skin has none.
std::string cardBackImageName();
// Width over height of the card back, 0 without one.
double cardBackAspectRatio();

}  // namespace app
