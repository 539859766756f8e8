/*
 * Owns the models of the open tables and keeps a one-second timer running for them. Opening a
 * table adds it to the list and starts the timer; removing the last one stops it. The replayer's
 * model is held apart from the list, so ticks, turn checks and id lists pass it by. Turn changes
 * are found by comparing the current list of turn tables with the one remembered from the last
 * look. The filtered lobby rows are a cache, rebuilt on demand when the lobby or the filters have
 * moved on.
 */
#include "platform/engine/TableManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Notification.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace engine {

namespace {

constexpr double kTickInterval = 1.0;

// A tournament table's break counts down on its tournament's clock, as the room last gave it.
void followTournamentClock(ActiveTableModel& table, double now) {
  if (!table.summary.tournamentID) return;
  const LobbyTable* tournament = TournamentManager::shared().tournament(*table.summary.tournamentID);
  if (!tournament) return;
  table.summary.isOnBreak = tournament->isOnBreak;
  // Counted from the moment the details came, not decremented per tick, so late or missed ticks
  // add no drift. With 300 seconds left at 1000.0, a tick at 1012.7 gives 300 - 12 = 288; past the
  // end it stays 0, as it does when there is no break.
  int64_t left = 0;
  if (tournament->isOnBreak && tournament->breakSecondsLeft)
    left = std::max<int64_t>(
        0, *tournament->breakSecondsLeft - static_cast<int64_t>(std::floor(now - tournament->detailsReceivedAt)));
  table.breakSecondsLeft = static_cast<int>(left);
}

// Once a second: every open tournament table follows its clock, then its screens hear the tick
// with its id.
void tickTables(runloop::Timer& timer) {
  // A copy of the list, so a table opened or closed during the loop neither upsets the iteration
  // nor frees a model in use.
  const auto tables = TableManager::shared().activeTables();
  if (tables.empty()) {
    timer.invalidate();
    return;
  }
  const double now = runloop::RunLoop::main().now();
  for (const auto& table : tables) {
    if (!table->isTournament) continue;
    followTournamentClock(*table, now);
    postNotification(NotificationNames::tick, table->tableID);
  }
}

}  // namespace

void TableManager::startTicking() {
  // A timer still running is kept, so opening a second table does not double the ticks.
  if (auto timer = ticker_.lock(); timer && timer->isValid()) return;
  ticker_ = runloop::Timer::scheduledTimer(kTickInterval, true, tickTables);
}

void TableManager::stopTicking() {
  if (auto timer = ticker_.lock()) timer->invalidate();
  ticker_.reset();
}

TableManager& TableManager::shared() {
  static TableManager instance;
  return instance;
}

std::shared_ptr<ActiveTableModel> TableManager::table(int64_t tableID) const {
  if (tableID == kReplayerTableID) return replayTable_;
  for (const auto& t : tables_)
    if (t->tableID == tableID) return t;
  return nullptr;
}

std::shared_ptr<ActiveTableModel> TableManager::openTable(int64_t tableID, const std::optional<LobbyTable>& summary) {
  auto existing = table(tableID);
  if (existing) {
    // An open table takes the newer summary; the buy-in limits, currency and tournament flag set
    // at its opening stay as they were.
    if (summary) existing->summary = *summary;
    return existing;
  }
  auto model = std::make_shared<ActiveTableModel>(tableID);
  if (summary) {
    model->summary = *summary;
    // The id asked for wins over the one in the entry, so model and summary agree.
    model->summary.id = tableID;
    model->isTournament = summary->isTournament();
    model->minimumBuyIn = static_cast<double>(summary->minBuyIn);
    model->maximumBuyIn = static_cast<double>(summary->maxBuyIn);
    model->currency = Currency::withId(summary->currencyId);
  }
  // Returns before the list, the timer and the notification are touched: the replayer's table does
  // not count as open.
  if (tableID == kReplayerTableID) {
    replayTable_ = model;
    model->isReplay = true;
    return model;
  }
  tables_.push_back(model);
  startTicking();
  postNotification(NotificationNames::activeTablesChanged);
  return model;
}

void TableManager::removeTable(int64_t tableID) {
  if (tableID == kReplayerTableID) {
    if (replayTable_) {
      replayTable_.reset();
    }
    return;
  }
  auto it = std::find_if(tables_.begin(), tables_.end(), [tableID](const auto& t) { return t->tableID == tableID; });
  if (it == tables_.end()) return;
  // Its turns stop with it, even while a screen still holds the model for a moment.
  (*it)->setCurrentTurn(nullptr);
  (*it)->setCurrentCardsReturnTurn(nullptr);
  tables_.erase(it);
  if (tables_.empty()) stopTicking();
  // Forgetting the id here saves a second notification: with {5, 9} remembered and 5 removed, the
  // next refreshTurnState compares {9} with {9} and stays quiet.
  std::erase(lastTurnTables_, tableID);
  postNotification(NotificationNames::activeTablesChanged);
}

std::vector<std::shared_ptr<ActiveTableModel>> TableManager::activeTables() const { return tables_; }

std::vector<int64_t> TableManager::tableIds() const {
  std::vector<int64_t> ids;
  for (const auto& t : tables_) ids.push_back(t->tableID);
  return ids;
}

std::shared_ptr<ActiveTableModel> TableManager::tableForTournament(int64_t tournamentID) const {
  // An unset tournament id equals no number, so cash tables are passed over.
  for (const auto& t : tables_)
    if (t->summary.tournamentID == tournamentID) return t;
  return nullptr;
}

std::vector<int64_t> TableManager::myTurnTableIDs() const {
  std::vector<int64_t> ids;
  const auto& user = SessionManager::shared().currentUser();
  // Without a user, or with id 0, no turn counts as the user's, so a turn whose player id is 0
  // cannot match by accident.
  if (!user || user->id == 0) return ids;
  for (const auto& t : tables_) {
    bool mine = (t->currentTurn() && t->currentTurn()->playerID() == user->id) ||
                (t->currentCardsReturnTurn() && t->currentCardsReturnTurn()->playerID() == user->id);
    if (mine) ids.push_back(t->tableID);
  }
  return ids;
}

void TableManager::refreshTurnState() {
  auto ids = myTurnTableIDs();
  // The order counts as well as the ids; both lists follow the opening order, so equal sets
  // compare equal.
  if (ids == lastTurnTables_) return;
  lastTurnTables_ = std::move(ids);
  postNotification(NotificationNames::activeTablesChanged);
}

void TableManager::setReplayer(std::shared_ptr<HandReplayer> replayer) {
  // Setting the same replayer again does not interrupt it; another one, or null, stops the old one
  // first.
  if (replayer_ && replayer_ != replayer) replayer_->stop();
  replayer_ = std::move(replayer);
}

// Ends the turns before letting the models go, as removeTable does, but posts no notification.
void TableManager::clear() {
  for (auto& t : tables_) {
    t->setCurrentTurn(nullptr);
    t->setCurrentCardsReturnTurn(nullptr);
  }
  tables_.clear();
  stopTicking();
  replayTable_.reset();
  replayer_.reset();
  lastTurnTables_.clear();
  inBackground_ = false;
  lastAwaySeconds_.reset();
}

const LobbyRows& TableManager::lobbyTables() const {
  const auto& lobby = LobbyManager::shared();
  const auto& filters = PokerFilters::shared();
  // A change of either counter rebuilds the rows in place, so a reference returned earlier then
  // shows the new content. Both remembered values start at the largest number, which makes the
  // first call build the list.
  if (lobby.version() != lobbyVersion_ || filters.generation() != filtersGeneration_) {
    lobbyRows_.clear();
    lobbyRows_.reserve(lobby.size());
    for (const auto& row : lobby.rows())
      if (filters.admits(*row)) lobbyRows_.push_back(row);
    lobbyVersion_ = lobby.version();
    filtersGeneration_ = filters.generation();
  }
  return lobbyRows_;
}

void TableManager::clearLobbyTables() { LobbyManager::shared().clear(); }

}  // namespace engine
