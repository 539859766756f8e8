#pragma once
// Where the ten seat slots stand on the felt. The felt is laid out at a fixed 440 x 334 points
// (the game container is scaled as a whole), so each position is a fixed offset from the
// reference view's centre (the felt image, inset 16 from the container's edges).
//
// Positions run counter-clockwise on the screen from the bottom: 5 is the bottom centre (the
// user's seat), 6 to 9 climb the right side to the top right, 0 is the top centre and 1 to 4
// come down the left side to the bottom left. The side seats stand outside the felt, in the
// room the table screen leaves beside it (the felt with its seats is 720 points wide). A seat's chips lie between it
// and the board; its folded cards sit beside it on the side of the board.
//
//   PokerHorizontalLayout(cells, chips, folded, felt).setupAllPositions();

#include <array>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/viewlayer/GamePlayerCell.h"

namespace ui {
class View;
}

namespace viewlayer {

class PokerHorizontalLayout {
 public:
  static constexpr int kPositionCount = 10;
  static constexpr foundation::Size kFeltSize{440, 334};
  // The seat frame; its avatar stands on the top edge, up to 40 points above it.
  static constexpr foundation::Size kCellSize{91, 43};
  static constexpr foundation::Size kChipSize{64, 18};
  static constexpr foundation::Size kFoldedCardsSize{28, 22};

  // Positions 0..4 form the left half of the felt, 5..9 the right half; icons and card placement
  // mirror between the two.
  static bool isLeftSide(engine::CellPosition p) { return static_cast<int>(p) < 5; }

  // The views' centres as offsets from the reference view's centre, by position.
  static foundation::Point cellOffset(engine::CellPosition p);
  static foundation::Point chipOffset(engine::CellPosition p);
  static foundation::Point foldedCardsOffset(engine::CellPosition p);

  // Every view must share the reference view's superview (logged and left alone otherwise).
  PokerHorizontalLayout(std::vector<std::shared_ptr<Designable>> userCells,
                        std::vector<std::shared_ptr<Designable>> chipCells,
                        std::vector<std::shared_ptr<Designable>> foldedCards,
                        std::shared_ptr<ui::View> referenceImageView);

  // Replaces every slot view's constraints by its place (centre and size).
  void setupAllPositions();

 private:
  std::vector<std::shared_ptr<Designable>> userCells_;
  std::vector<std::shared_ptr<Designable>> chipCells_;
  std::vector<std::shared_ptr<Designable>> foldedCards_;
  std::shared_ptr<ui::View> reference_;
};

}  // namespace viewlayer
