// The running turn's time on the active seat's bar. The window follows the clocks of its table's
// running turn and running draw turn (the engine's, one per table, ticking on the run loop);
// only the active seat's cell is given the time, and only its time bar repaints. A window
// whose table has no running turn follows nothing.

#include <string>

#include "platform/engine/Loggers.h"
#include "table/PokerTableController.h"

namespace app {

namespace {

constexpr double kTurnTimeEnded = 1e-6;

// The clock's value at subscription is the one the caller is about to show (the turn's start,
// or the seat's configuration at the load); the cell takes every value after it.
template <typename Turn>
runloop::AnyCancellable follow(const std::shared_ptr<Turn>& turn, std::weak_ptr<PokerTableController> weak) {
  if (!turn) return {};
  return turn->timePublisher().dropFirst().sink([weak](const double&) {
    if (auto self = weak.lock()) self->applyTurnTimeToActiveCell();
  });
}

}  // namespace

void PokerTableController::renewTurnSubscriptions() {
  auto table = currentTable();
  if (!table) {
    turnsSubscription_ = {};
    returnCardTurnSubscription_ = {};
    followedTurn_.reset();
    followedCardsReturnTurn_.reset();
    return;
  }
  auto weak = weakSelf<PokerTableController>();
  turnsSubscription_ = follow(table->currentTurn(), weak);
  returnCardTurnSubscription_ = follow(table->currentCardsReturnTurn(), weak);
  followedTurn_ = table->currentTurn();
  followedCardsReturnTurn_ = table->currentCardsReturnTurn();
}

// The table replaces its turn objects at every turn, also when the same player acts again (the
// big blind's option, then the first to act on the flop): the objects tell the turns apart.
bool PokerTableController::followsRunningTurnsOf(const engine::ActiveTableModel& table) const {
  const auto& turn = table.currentTurn();
  const auto& draw = table.currentCardsReturnTurn();
  return followedTurn_.lock() == turn && static_cast<bool>(turnsSubscription_) == static_cast<bool>(turn) &&
         followedCardsReturnTurn_.lock() == draw &&
         static_cast<bool>(returnCardTurnSubscription_) == static_cast<bool>(draw);
}

void PokerTableController::applyTurnTimeToActiveCell() {
  auto table = currentTable();
  if (!table) return;
  double remaining = 0;
  bool timeBank = false;
  int64_t playerID = 0;
  int64_t tableID = 0;
  if (const auto& turn = table->currentTurn()) {
    remaining = turn->remainingTime();
    timeBank = turn->isTimeBank();
    playerID = turn->playerID();
    tableID = turn->tableID();
  } else if (const auto& draw = table->currentCardsReturnTurn()) {
    remaining = draw->remainingTime();
    playerID = draw->playerID();
    tableID = draw->tableID();
  } else {
    return;
  }
  if (!isEventForThisTable(tableID)) return;
  // The clock ends a turn whose time is within a nanosecond of its end (its last value is 0),
  // while remainingTime() can still give that rounding rest: the bar must clear, not keep a
  // sliver.
  if (remaining < kTurnTimeEnded) remaining = 0;
  const auto active = gameContainer_->activeIndex();
  const std::optional<int> seat = table->game ? table->game->seatIndex(playerID) : std::nullopt;
  if (active != seat) {
    engine::Loggers::warning("Tried to set time to cell for wrong player " + std::to_string(playerID));
    return;
  }
  if (!active) return;
  if (auto cell = gameContainer_->userCellWithTag(*active)) {
    cell->setIsTimebank(timeBank);
    cell->setRemainingTimeToPlay(remaining);
  }
}

}  // namespace app
