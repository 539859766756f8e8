#pragma once
// The board: the cards in the middle of the table. One row of up to five cards; when a hand is
// run twice, two more rows, one per run, hold each run's own cards in the places after the
// shared ones (a flop then two turns and rivers shows the flop above and each run's turn and
// river in slots 4 and 5 of its row). Rows without cards take no room, except the first.
//
// Its height is its own (the rows it shows at the design width); its width is given.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"

namespace ui {
class ImageView;
}

namespace viewlayer {

class CommunityCardsView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CommunityCardsView"; }

  static constexpr int kSlots = 5;
  static constexpr int kRows = 3;
  static constexpr double kDesignWidth = 242;  // 0.55 of the felt's width
  static constexpr double kGap = 4;
  static constexpr double kCardAspect = 0.714;  // width / height of a card face

  void setCards(std::vector<engine::Card> publicCards, std::vector<engine::Card> communityT1Cards,
                std::vector<engine::Card> communityT2Cards);
  // What a row shows, in slot order (row 0: the board; 1 and 2: the runs).
  const std::vector<engine::Card>& cards(int row) const { return rows_.at(row); }
  // The card image views of a row's slots: a slot without a card is hidden.
  const std::array<std::shared_ptr<ui::ImageView>, kSlots>& slotViews(int row) const { return slots_.at(row); }
  int visibleRowCount() const;

  foundation::Size intrinsicContentSize() const override;
  void layoutSubviews() override;
  void setupView() override;

 protected:
  std::string describeState() const override;

 private:
  // The first slot of a run's row that its cards fill.
  int firstSlot(int row) const;
  void showRow(int row);

  std::array<std::vector<engine::Card>, kRows> rows_;
  std::array<std::array<std::shared_ptr<ui::ImageView>, kSlots>, kRows> slots_;
};

}  // namespace viewlayer
