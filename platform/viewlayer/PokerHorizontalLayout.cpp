#include "platform/viewlayer/PokerHorizontalLayout.h"

#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/View.h"

namespace viewlayer {

namespace {

using foundation::Point;
using foundation::Size;

// Offsets from the felt image's centre (the 440 x 334 container inset 16 on each side).
constexpr std::array<Point, PokerHorizontalLayout::kPositionCount> kCells{{
    {0, -112},     // 0 top centre
    {-130, -104},  // 1 top left
    {-222, -30},   // 2 left, high
    {-222, 62},    // 3 left, low
    {-140, 128},   // 4 bottom left
    {0, 140},      // 5 bottom centre: the user
    {140, 128},    // 6 bottom right
    {222, 62},     // 7 right, low
    {222, -30},    // 8 right, high
    {130, -104},   // 9 top right
}};

// Between each seat and the board, clear of the seat's avatar and of its neighbours' chips.
constexpr std::array<Point, PokerHorizontalLayout::kPositionCount> kChips{{
    {0, -70},
    {-92, -64},
    {-142, -30},
    {-142, 50},
    {-130, 86},
    {-56, 88},
    {130, 86},
    {142, 50},
    {142, -30},
    {92, -64},
}};

int index(engine::CellPosition p) {
  int i = static_cast<int>(p);
  return i >= 0 && i < PokerHorizontalLayout::kPositionCount ? i : 5;
}

void place(ui::View& view, ui::View& reference, Point offset, Size size) {
  view.remakeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalTo(reference.centerXAnchor()).offset(offset.x);
    make.centerY.equalTo(reference.centerYAnchor()).offset(offset.y);
    make.width.equalTo(size.width);
    make.height.equalTo(size.height);
  });
}

}  // namespace

Point PokerHorizontalLayout::cellOffset(engine::CellPosition p) { return kCells[index(p)]; }

Point PokerHorizontalLayout::chipOffset(engine::CellPosition p) { return kChips[index(p)]; }

Point PokerHorizontalLayout::foldedCardsOffset(engine::CellPosition p) {
  // Beside the seat, towards the board: right of the left-hand seats, left of the right-hand
  // ones; at the right of the two centre seats, on the board's side of their frames.
  Point c = cellOffset(p);
  const double side = kCellSize.width / 2 + kFoldedCardsSize.width / 2 - 6;
  switch (index(p)) {
    case 0:
      return {c.x + side, c.y + 8};
    case 5:
      return {c.x + side, c.y - 8};
    default:
      return {isLeftSide(p) ? c.x + side : c.x - side, c.y};
  }
}

PokerHorizontalLayout::PokerHorizontalLayout(std::vector<std::shared_ptr<Designable>> userCells,
                                             std::vector<std::shared_ptr<Designable>> chipCells,
                                             std::vector<std::shared_ptr<Designable>> foldedCards,
                                             std::shared_ptr<ui::View> referenceImageView)
    : userCells_(std::move(userCells)),
      chipCells_(std::move(chipCells)),
      foldedCards_(std::move(foldedCards)),
      reference_(std::move(referenceImageView)) {}

void PokerHorizontalLayout::setupAllPositions() {
  if (!reference_) {
    foundation::logError("viewlayer", "PokerHorizontalLayout: no reference view");
    return;
  }
  auto layOut = [&](const std::vector<std::shared_ptr<Designable>>& views, Point (*offset)(engine::CellPosition),
                    Size size) {
    for (const auto& d : views) {
      if (!d) continue;
      ui::View& v = d->view();
      if (v.superview() != reference_->superview() || !v.superview()) {
        foundation::logError("viewlayer",
                             "PokerHorizontalLayout: a slot view of position {} is not beside the reference",
                             static_cast<int>(d->cellPosition()));
        continue;
      }
      place(v, *reference_, offset(d->cellPosition()), size);
    }
  };
  layOut(userCells_, &cellOffset, kCellSize);
  layOut(chipCells_, &chipOffset, kChipSize);
  layOut(foldedCards_, &foldedCardsOffset, kFoldedCardsSize);
}

}  // namespace viewlayer
