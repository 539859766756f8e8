#pragma once
// The tables the player has open, each an ActiveTableModel, in the order they were opened,
// plus the hand replayer's table (id -11), which is not among the active tables. Posts
// activeTablesChanged when the set of open tables changes and when the tables at which it is
// the user's turn change. While tables are open it ticks once a second on the main run loop's
// clock: every open tournament table's break follows its tournament's clock, then tick is
// posted with that table's id (cash tables hear none). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/LobbyRows.h"
#include "platform/engine/LobbyTable.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace runloop {
class Timer;
}

namespace engine {

// The replayer's state as the table screens read it.
class HandReplayer {
 public:
  virtual ~HandReplayer() = default;
  bool isRunning = false;
  bool isPaused = false;
  virtual void reset() { isRunning = isPaused = false; }
  virtual void stop() { isRunning = false; }
};

class TableManager {
 public:
  static TableManager& shared();

  // The open table with this id (the replayer's for -11), or nullptr.
  std::shared_ptr<ActiveTableModel> table(int64_t tableID) const;
  bool hasTable(int64_t tableID) const { return table(tableID) != nullptr; }
  // Opens the table (or returns the one open); a lobby entry fills its summary. -11 opens the
  // replayer's table.
  std::shared_ptr<ActiveTableModel> openTable(int64_t tableID, const std::optional<LobbyTable>& summary = std::nullopt);
  void removeTable(int64_t tableID);
  // In opening order, without the replayer's table.
  std::vector<std::shared_ptr<ActiveTableModel>> activeTables() const;
  std::vector<int64_t> tableIds() const;
  std::shared_ptr<ActiveTableModel> tableForTournament(int64_t tournamentID) const;
  // The tables at which a turn of the user (to act or to return cards) runs, in opening order.
  std::vector<int64_t> myTurnTableIDs() const;
  // Posts activeTablesChanged when myTurnTableIDs changed since the last look.
  void refreshTurnState();

  const std::shared_ptr<HandReplayer>& replayer() const { return replayer_; }
  void setReplayer(std::shared_ptr<HandReplayer> replayer);

  // The application went to the background, was away this many seconds, came back.
  void applicationDidEnterBackground() { inBackground_ = true; }
  void applicationWasAway(int seconds) { lastAwaySeconds_ = seconds; }
  void resume() { inBackground_ = false; }
  bool isInBackground() const { return inBackground_; }
  std::optional<int> lastAwaySeconds() const { return lastAwaySeconds_; }

  void clear();

  // --- The lobby's rows ---
  // The rows last received for the lobby that the filter panel's choices admit
  // (PokerFilters::admits), in the room's order; valid until the next change of either.
  const LobbyRows& lobbyTables() const;
  // Empties the list of lobby rows; a new lobby request refills it.
  void clearLobbyTables();

 private:
  TableManager() = default;
  // The once-a-second tick runs while tables are open.
  void startTicking();
  void stopTicking();

  std::vector<std::shared_ptr<ActiveTableModel>> tables_;
  std::shared_ptr<ActiveTableModel> replayTable_;
  std::shared_ptr<HandReplayer> replayer_;
  std::vector<int64_t> lastTurnTables_;
  bool inBackground_ = false;
  std::optional<int> lastAwaySeconds_;
  // The admitted rows, kept while neither the rows nor the choices changed.
  mutable LobbyRows lobbyRows_;
  mutable uint64_t lobbyVersion_ = ~0ull, filtersGeneration_ = ~0ull;
  // The run loop keeps the timer alive; the manager only watches it.
  std::weak_ptr<runloop::Timer> ticker_;
};

}  // namespace engine
