#pragma once
// The tables the player has open, by table id. A minimal model for now; the dealer's state
// joins it with the table itself.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/BattleShipAskPlayerHitData.h"
#include "foundation/Json.h"

namespace engine {

struct TableModel {
  int64_t tableId = 0;
  std::string name;
  std::string currency;
  std::optional<int64_t> tournamentId;
  bool isReplay = false;
  bool isSpectatedTournament = false;
  double houseFee = 0;
  foundation::Json raw = foundation::Json::object();
  std::optional<BattleshipState> battleship;
};

class TableManager {
 public:
  static TableManager& shared();

  void addTable(TableModel table);
  const TableModel* table(int64_t tableId) const;
  bool hasTable(int64_t tableId) const { return table(tableId) != nullptr; }
  const TableModel* tableForTournament(int64_t tournamentId) const;
  void removeTable(int64_t tableId);
  // False when the table is not held.
  bool setBattleship(int64_t tableId, BattleshipState state);
  std::vector<int64_t> tableIds() const;

  // The application went to the background, was away this many seconds, came back.
  void applicationDidEnterBackground() { inBackground_ = true; }
  void applicationWasAway(int seconds) { lastAwaySeconds_ = seconds; }
  void resume() { inBackground_ = false; }
  bool isInBackground() const { return inBackground_; }
  std::optional<int> lastAwaySeconds() const { return lastAwaySeconds_; }

  void clear();

 private:
  TableManager() = default;
  std::map<int64_t, TableModel> tables_;
  bool inBackground_ = false;
  std::optional<int> lastAwaySeconds_;
};

}  // namespace engine
