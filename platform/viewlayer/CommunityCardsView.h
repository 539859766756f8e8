#pragma once
// The board: the cards in the middle of the table. One row of up to five cards; when a hand is
// run twice, the first row holds the cards both runs share and the first run's, and a second
// row holds the second run's own cards under the places they take (a flop then two turns and
// rivers shows the first board above and the second run's turn and river in slots 4 and 5
// below). The room may send a run as that run's own cards or as its whole board starting with
// the shared cards: either way the shared cards show once. The second row takes no room
// without cards.
//
// Its height is its own (a band for the pot text, then the rows it shows at the design width);
// its width is given. The table lays its pot text over the board's top: the band keeps it off
// the cards.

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
  static constexpr int kRows = 2;
  static constexpr double kDesignWidth = 242;  // 0.55 of the felt's width
  static constexpr double kGap = 4;
  static constexpr double kCardAspect = 0.714;  // width / height of a card face
  static constexpr double kTextBand = 26;       // above the cards: one line of bold 12 with its padding

  void setCards(std::vector<engine::Card> publicCards, std::vector<engine::Card> communityT1Cards,
                std::vector<engine::Card> communityT2Cards);
  // What a row shows, in slot order (row 0: the board with the first run; 1: the second run's own).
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
  int firstSlot(int row) const { return row == 0 ? 0 : secondRunSlot_; }
  void showRow(int row);

  std::array<std::vector<engine::Card>, kRows> rows_;
  int secondRunSlot_ = 0;  // the slot of the second run's first own card
  std::array<std::array<std::shared_ptr<ui::ImageView>, kSlots>, kRows> slots_;
};

}  // namespace viewlayer
