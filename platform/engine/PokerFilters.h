#pragma once
// The lobby's filters: named values ("Currency" = "EUR") that go with a lobby request, the
// lobby game mode, the search text, and the choices of the filter panel that narrow the rows
// the engine hands out (TableManager::lobbyTables) and set the default order (sortByFilter).
//
// The observable fields are published: a subscriber gets the current value at once, then
// every change. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/LobbyGameModel.h"
#include "platform/engine/LobbyTable.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/Published.h"

namespace engine {

// Cash tables by big blind, in the smallest currency unit: micro up to 10, low up to 100,
// medium up to 1,000, high above.
enum class StakeLevel : int { micro = 0, low = 1, medium = 2, high = 3 };
// Seated players against seats: none, some, every seat taken.
enum class Occupancy : int { empty = 0, partial = 1, full = 2 };
// Tournaments by buy-in plus fee: freeroll (nothing), low up to 1,000, medium up to 10,000,
// high above (smallest currency unit).
enum class BuyInLevel : int { freeroll = 0, low = 1, medium = 2, high = 3 };

StakeLevel stakeLevelOf(const LobbyTable& row);
Occupancy occupancyOf(const LobbyTable& row);
BuyInLevel buyInLevelOf(const LobbyTable& row);

class PokerFilters {
 public:
  static PokerFilters& shared();

  // Named values; a change posts lobbyFiltersApplied.
  void setFilter(const std::string& name, const std::string& value);
  void removeFilter(const std::string& name);
  const std::map<std::string, std::string>& filters() const { return filters_; }
  // True when any filter beyond the currency narrows the list; the search text does not count.
  bool filtersApplied() const;

  LobbyGameModel gameModel = LobbyGameModel::ring;
  // Stored lower-cased by whoever writes it (the filter panel); compared as stored.
  runloop::Published<std::string> tableSearchText;
  // The default order puts the highest stakes first.
  runloop::Published<bool> sortHighToLowOverride{false};
  // Tournaments the user is registered for only.
  runloop::Published<bool> showOnlyMyTournaments{false};
  // Completed and canceled tournaments are listed too.
  runloop::Published<bool> selectedTournamentShowComplete{false};
  // Satellites (tournaments whose prize is a seat in another) are left out.
  runloop::Published<bool> selectedTournamentHideSatelites{false};
  // Each list empty: no restriction; otherwise a row must be of one of the levels listed.
  runloop::Published<std::vector<StakeLevel>> selectedStakes;
  runloop::Published<std::vector<Occupancy>> selectedOccupancy;
  runloop::Published<std::vector<TournamentStatus>> selectedTournamentStatus;
  runloop::Published<std::vector<BuyInLevel>> selectedTournamentBuyIn;

  // Whether the panel's choices let the row through (the named values go to the room instead).
  bool admits(const LobbyTable& row) const;
  // Bumped by every change of a choice admits() reads, so a narrowed list can be kept.
  uint64_t generation() const { return generation_; }

  foundation::Json toJson() const;
  // Every filter and choice back to its start; posts lobbyFiltersApplied.
  void reset();

 private:
  PokerFilters();
  std::map<std::string, std::string> filters_;
  uint64_t generation_ = 0;
  std::vector<runloop::AnyCancellable> watches_;
};

}  // namespace engine
