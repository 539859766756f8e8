#pragma once
// The felt of one table window: ten seat slots (a seat cell, its chip view and its
// folded-cards view, bound to one table position each), the felt and logo images, the board,
// the pot area, the table's labels and the draw-game card chooser. The table controller makes
// one, keeps it for the window's life and scales it as a whole: its own layout is a fixed
// 440 x 334 points.
//
// It keeps no game state: every value it shows is read from the engine's table model (held
// weakly in tableData) when it is shown. A slot's three views carry the seat index they show
// as their tag, or kUnusedSlotTag; look-ups by seat index go through the tags, look-ups by
// position through the slot's position. Position 5 is the user's seat (the engine's seat
// positions put it there); the card chooser stands above it.
//
// Use:
//   auto felt = ui::View::make<GameContainerView>();
//   felt->applyTableScale(windowSize);
//   felt->makeAllConstraints();          // after every rebuild of the table screen
//   felt->tableData = table;             // then, on every load of the table:
//   felt->performReloadAll();
//   felt->populateCommunityCards();
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/table/ActiveTableModel.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/CardSelectionView.h"
#include "platform/viewlayer/ChipView.h"
#include "platform/viewlayer/CommunityCardsView.h"
#include "platform/viewlayer/FoldCardsView.h"
#include "platform/viewlayer/GamePlayerCell.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "platform/viewlayer/PokerImageView.h"
#include "platform/viewlayer/PotsView.h"

namespace ui {
class StackView;
}

namespace app {

class GameContainerView : public viewlayer::BaseView {
 public:
  // Makes the seat cell of a position; the table's own seat cell (PokerPlayerCell) unless told
  // otherwise.
  using CellFactory = std::function<std::shared_ptr<viewlayer::GamePlayerCell>(engine::CellPosition)>;

  static constexpr int kUnusedSlotTag = 1001;
  static constexpr int kSlotCount = 10;
  static constexpr foundation::Size kFeltSize{440, 334};

  // Where the pot stack was last placed.
  enum class ChipPosition { unset, above, below, leftSide };

  explicit GameContainerView(Passkey key, CellFactory makeCell = {});
  ~GameContainerView() override;
  std::string typeName() const override { return "GameContainerView"; }

  // ---- Building (the table screen) ----
  void setupView() override;
  // The container's transform for a table window whose content area has this size.
  void applyTableScale(foundation::Size area);
  // Makes ten new slots (the old ones leave) and lays out every view; performReloadAll()
  // must follow before the seats show players again.
  void makeAllConstraints();

  // ---- Seats ----
  // Maps seats to slots and refreshes chips and cells: after a table load.
  void performReloadAll();
  // Refreshes every seat's chip and cell from the model without re-mapping.
  void reloadAllPlayersAndChips();
  void reloadCell(int seatIndex);
  void updateChip(int seatIndex);
  void updateFoldCards(const engine::Player& player, int seatIndex, bool isHeld);
  void updateAllFoldCards();
  // The seat to act; setting it moves the active mark from the old seat's cell to the new one's.
  const std::optional<int>& activeIndex() const { return activeIndex_; }
  void setActiveIndex(std::optional<int> index);
  // Makes the seat active with its remaining time, stopping the one acting before.
  void setActive(int seatIndex, double remainingTime);

  // ---- Look-ups ----
  // A player's seat cell: the first whose player id matches (never for id 0), else the cell of
  // the game's seat for that player.
  std::shared_ptr<viewlayer::GamePlayerCell> cell(int64_t playerID) const;
  // The first slot view tagged with that seat index.
  std::shared_ptr<viewlayer::GamePlayerCell> userCellWithTag(int seatIndex) const;
  std::shared_ptr<viewlayer::ChipViewProtocol> chipCellWithTag(int seatIndex) const;
  std::shared_ptr<viewlayer::FoldCardsView> foldCardsViewWithTag(int seatIndex) const;
  // The slot view bound to a position (present for every position once the slots exist).
  std::shared_ptr<viewlayer::GamePlayerCell> userCell(engine::CellPosition position) const;
  std::shared_ptr<viewlayer::ChipViewProtocol> chipCell(engine::CellPosition position) const;
  std::shared_ptr<viewlayer::FoldCardsView> foldCardsView(engine::CellPosition position) const;

  // ---- Pots ----
  // Places the pot stack for the table: below the board, or left of it when the table wants
  // its pots beside the board or shows the detailed hand strength. Re-laid out only when the
  // place changes.
  void layoutPots();
  // Places the pots, then fills them from the hand: the first run's pots, then the second's.
  void updatePots();

  // ---- Chips in flight (table/pots/GameContainerViewChips.cpp) ----
  // A chip of the table's currency for one flight (a pot-style chip at the first position); none
  // without a table.
  std::shared_ptr<viewlayer::ChipView> makeFlyingChip(int64_t amount) const;
  // Moves the chip from the centre of `from` to the centre of `to` over kChipFlightSeconds after
  // `delay`; kChipFadeDelay after landing it fades out and leaves, then completion runs.
  void flyChip(const std::shared_ptr<viewlayer::ChipView>& chip, ui::View& from, ui::View& to, double delay,
               std::function<void()> completion = {});
  // The same between two rectangles in the felt's space, as laid out now.
  void flyChip(const std::shared_ptr<viewlayer::ChipView>& chip, foundation::Rect from, foundation::Rect to,
               double delay, std::function<void()> completion = {});
  // Every seat's bet flies into the pots at once; the seats' chips show 0 from the start.
  void moveAllBetsToPot();
  // One amount from a seat to the pots (the seat keeps its bet), or from the pots to a seat
  // (after kChipFadeDelay; the seat's cell is set up again once the chip is gone).
  void moveChipsToPot(int seatIndex, int64_t amount);
  void moveChipsFromPot(int seatIndex, int64_t amount);
  // A pot's share to a winner: from the second run's pots when it is that run's share.
  void moveChipsToWinner(int seatIndex, int64_t amount, bool secondBoard);
  // The pot text's place once a table has loaded: centred, at the top of the board.
  void placePotAmountLabel();
  static constexpr double kChipFlightSeconds = 0.5;
  static constexpr double kChipFadeDelay = 0.3;

  // ---- Board and draw games ----
  void populateCommunityCards();
  // The user tapped their own cards at a draw table.
  void toggleTripleDraw();
  void updateTripleDrawSelection();

  // Only the slot views and the other views on the felt take touches; the bare felt lets them
  // through to what lies behind.
  std::shared_ptr<ui::View> hitTest(foundation::Point p) override;

  // ---- State the table controller reads and sets ----
  std::vector<std::shared_ptr<viewlayer::GamePlayerCell>> userCells;
  std::vector<std::shared_ptr<viewlayer::ChipView>> chipCells;
  std::vector<std::shared_ptr<viewlayer::FoldCardsView>> foldCardViews;
  bool isCastingSpell = false;  // the user is picking a spell's target
  std::function<void()> openSpellBook;
  bool openedTripleDraw = false;  // the card chooser is meant to be open
  std::weak_ptr<engine::ActiveTableModel> tableData;
  ChipPosition potCachedPosition = ChipPosition::unset;
  std::map<int, double> totalBetAmounts;  // emptied with each new hand; nothing reads it

  // ---- Views on the felt ----
  std::shared_ptr<viewlayer::LabelText> tableTextDetailLabel;
  std::shared_ptr<viewlayer::CommunityCardsView> communityCardsView;
  std::shared_ptr<viewlayer::CardSelectionView> cardSelectionView;
  std::shared_ptr<viewlayer::LabelText> blindAndNameLabel;
  std::shared_ptr<viewlayer::PokerImageView> backgroundImageView;
  std::shared_ptr<viewlayer::PokerImageView> logoImageView;
  std::shared_ptr<viewlayer::PotsView> firstPotChipView;
  std::shared_ptr<viewlayer::PotsView> r2tPotChipView;
  std::shared_ptr<viewlayer::PaddedLabel> potAmountlabel;
  // Made on first use: the main pots, then those of the second run, 8 apart.
  const std::shared_ptr<ui::StackView>& potsStackView();

 private:
  void generateCells();
  void removeAllSlots();
  void retagCells();
  void setupCell(viewlayer::GamePlayerCell& cell, int seatIndex);
  void layOutFixedViews();

  CellFactory makeCell_;
  std::optional<int> activeIndex_;
  std::shared_ptr<ui::StackView> potsStackView_;
};

}  // namespace app
