#include "platform/engine/PokerFilters.h"

#include <algorithm>

#include "platform/engine/Notification.h"

namespace engine {

namespace {

template <class T>
bool listed(const std::vector<T>& choice, T value) {
  return choice.empty() || std::find(choice.begin(), choice.end(), value) != choice.end();
}

bool isSatellite(const LobbyTable& row) {
  std::string name = row.name;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("satellite") != std::string::npos;
}

}  // namespace

StakeLevel stakeLevelOf(const LobbyTable& row) {
  if (row.bigBlind <= 10) return StakeLevel::micro;
  if (row.bigBlind <= 100) return StakeLevel::low;
  if (row.bigBlind <= 1000) return StakeLevel::medium;
  return StakeLevel::high;
}

Occupancy occupancyOf(const LobbyTable& row) {
  if (row.seatedPlayers <= 0) return Occupancy::empty;
  if (row.seatCount > 0 && row.seatedPlayers >= row.seatCount) return Occupancy::full;
  return Occupancy::partial;
}

BuyInLevel buyInLevelOf(const LobbyTable& row) {
  const int64_t cost = row.buyIn + row.entryFee;
  if (cost <= 0) return BuyInLevel::freeroll;
  if (cost <= 1000) return BuyInLevel::low;
  if (cost <= 10000) return BuyInLevel::medium;
  return BuyInLevel::high;
}

PokerFilters& PokerFilters::shared() {
  static PokerFilters instance;
  return instance;
}

PokerFilters::PokerFilters() {
  // Every choice admits() reads moves the generation, so a list narrowed before is not reused.
  auto bump = [this] { ++generation_; };
  watches_.push_back(showOnlyMyTournaments.publisher().sink(bump));
  watches_.push_back(selectedTournamentShowComplete.publisher().sink(bump));
  watches_.push_back(selectedTournamentHideSatelites.publisher().sink(bump));
  watches_.push_back(selectedStakes.publisher().sink(bump));
  watches_.push_back(selectedOccupancy.publisher().sink(bump));
  watches_.push_back(selectedTournamentStatus.publisher().sink(bump));
  watches_.push_back(selectedTournamentBuyIn.publisher().sink(bump));
}

void PokerFilters::setFilter(const std::string& name, const std::string& value) {
  auto it = filters_.find(name);
  if (it != filters_.end() && it->second == value) return;
  filters_[name] = value;
  postNotification(NotificationNames::lobbyFiltersApplied);
}

void PokerFilters::removeFilter(const std::string& name) {
  if (filters_.erase(name) > 0) postNotification(NotificationNames::lobbyFiltersApplied);
}

bool PokerFilters::filtersApplied() const {
  for (const auto& [name, value] : filters_)
    if (name != "Currency" && !value.empty()) return true;
  // The search text narrows the list too, but it is no filter: the lobby words it apart.
  return false;
}

bool PokerFilters::admits(const LobbyTable& row) const {
  if (!row.isTournament()) {
    return listed(selectedStakes.get(), stakeLevelOf(row)) && listed(selectedOccupancy.get(), occupancyOf(row));
  }
  if (showOnlyMyTournaments.get() && !row.isRegistered) return false;
  const bool over = row.status == TournamentStatus::completed || row.status == TournamentStatus::canceled;
  if (over && !selectedTournamentShowComplete.get()) return false;
  if (selectedTournamentHideSatelites.get() && isSatellite(row)) return false;
  return listed(selectedTournamentStatus.get(), row.status) && listed(selectedTournamentBuyIn.get(), buyInLevelOf(row));
}

foundation::Json PokerFilters::toJson() const {
  foundation::Json j = foundation::Json::object();
  for (const auto& [name, value] : filters_) j[name] = value;
  j["gameModel"] = static_cast<int>(gameModel);
  if (!tableSearchText.get().empty()) j["search"] = tableSearchText.get();
  return j;
}

void PokerFilters::reset() {
  filters_.clear();
  gameModel = LobbyGameModel::ring;
  tableSearchText = std::string();
  sortHighToLowOverride = false;
  showOnlyMyTournaments = false;
  selectedTournamentShowComplete = false;
  selectedTournamentHideSatelites = false;
  selectedStakes = std::vector<StakeLevel>{};
  selectedOccupancy = std::vector<Occupancy>{};
  selectedTournamentStatus = std::vector<TournamentStatus>{};
  selectedTournamentBuyIn = std::vector<BuyInLevel>{};
  postNotification(NotificationNames::lobbyFiltersApplied);
}

}  // namespace engine
