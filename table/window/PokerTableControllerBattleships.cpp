// The table's battleships board: a popover over the table that the toggle opens and closes, its
// board following the tournament board the table holds, its shot sent for this table.

#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Log.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "table/PokerTableController.h"

namespace app {

void PokerTableController::setupBattleshipPopover() {
  if (battleShipPopover_) return;
  auto model = std::make_shared<minigame::BattleshipViewModel>(minigame::BoardState{});
  auto popover = BattleshipPopover::make(
      model, [](std::shared_ptr<minigame::BattleshipViewModel> m) { return minigame::BattleshipView(std::move(m)); });
  auto weak = weakSelf<PokerTableController>();
  model->onShot = [weak](int location) {
    auto self = weak.lock();
    if (!self) return;
    // A table the engine no longer holds takes no shot.
    auto table = self->currentTable();
    if (!table) return;
    engine::Socket::shared().hitBattleship(table->summary.tournamentID.value_or(0), table->tableID, location);
  };
  model->onClose = [weak] {
    if (auto self = weak.lock(); self && self->battleShipPopover_) self->battleShipPopover_->togglePopup();
  };
  battleShipPopover_ = std::move(popover);
}

void PokerTableController::toggleTapped() {
  if (!battleShipPopover_) return;
  // Over the whole table while it shows.
  if (battleShipPopover_->view()->superview() != view().get()) {
    view()->addSubview(battleShipPopover_->view());
    viewlayer::fillBackground(*battleShipPopover_->view(), 0.0);
  }
  battleShipPopover_->togglePopup();
}

void PokerTableController::refreshBattleshipBoard() {
  auto table = currentTable();
  if (!table || !battleShipPopover_ || !table->tournamentInfo || !table->tournamentInfo->battleship) return;
  auto game = minigame::BattleshipGame::fromJson(table->tournamentInfo->battleship->board);
  if (!game) {
    foundation::logWarning("battleships", "the board of table {} cannot be read", table->tableID);
    return;
  }
  battleShipPopover_->viewModel()->apply(*game);
}

void PokerTableController::battleshipBoardChanged(int64_t tournamentID) {
  auto table = currentTable();
  if (!table || !table->isTournament || table->summary.tournamentID != tournamentID) return;
  refreshBattleshipBoard();
}

}  // namespace app
