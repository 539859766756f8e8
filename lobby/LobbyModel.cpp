#include "lobby/LobbyModel.h"

#include <algorithm>
#include <cctype>

#include "lobby/InitialPopupModel.h"
#include "platform/engine/Filters.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/TableManager.h"
#include "platform/runloop/RunLoop.h"
#include "platform/webimage/ImageManager.h"

namespace app {

namespace {

bool nameContains(const std::string& name, const std::string& text) {
  // Lower-cased as it is compared: the search text is stored lower-cased already.
  auto it = std::search(name.begin(), name.end(), text.begin(), text.end(), [](char a, char b) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
  });
  return it != name.end();
}

engine::LobbyGameModel currentMode() { return engine::PokerFilters::shared().gameModel; }

}  // namespace

LobbyModel::LobbyModel() : popupModel(std::make_shared<InitialPopupModel>()) {}

void LobbyModel::setSelectedLobbyID(std::optional<int64_t> id) {
  auto old = selectedLobbyID_;
  selectedLobbyID_ = id;
  selectionChanged(old);
}

void LobbyModel::selectionChanged(std::optional<int64_t> old) {
  const auto now = selectedLobbyID_;
  tableSelectionSubject.send(now);
  if (now == old) return;
  auto& socket = engine::Socket::shared();
  if (!now) {
    if (updateSelectedTable) updateSelectedTable(nullptr);
    if (old) socket.subscribeToLiveLobbySelected(*old, 0);
    return;
  }
  auto found = rows(*now, *dataSourceToShow_);
  if (found.empty()) {
    // An id the list does not show: the selection is cleared, and the missing id and the one
    // before are both let go.
    setSelectedLobbyID(std::nullopt);
    if (old) socket.subscribeToLiveLobbySelected(*old, 0);
    return;
  }
  if (updateSelectedTable) updateSelectedTable(found.front());
  if (currentMode() == engine::LobbyGameModel::ring) {
    shouldDeselectOldValue = true;
    socket.subscribeToLiveLobbySelected(found.front()->id, 1);
  } else if (shouldDeselectOldValue) {
    shouldDeselectOldValue = false;
    if (old) socket.subscribeToLiveLobbySelected(*old, 0);
  }
}

void LobbyModel::selectVariant(engine::Variant2 variant) {
  selectedLimitType = engine::LimitType::all;
  selectedVariant = variant;
  if (onViewUpdate) onViewUpdate(ViewUpdate::updateVariantSelection(variant));
  filterTables();
  if (sortedBy != engine::FilterType::byDefault) {
    sortedBy = engine::FilterType::byDefault;
    filterTables();
  }
}

void LobbyModel::filterTables() {
  // Variant, limit, sort, search: in this order, always from the engine's whole list.
  auto& store = engine::LobbyManager::shared();
  const auto& all = engine::TableManager::shared().lobbyTables();
  passVersion_ = store.version();
  loadedDataSource_ = std::make_shared<const LobbyRows>(
      engine::sortByFilter(engine::filtered(all, selectedVariant, selectedLimitType), sortedBy));
  searches_.clear();
  applySearch();
  // A selected row the room took away is let go, so the preview offers no table that is gone.
  // (A row only hidden by the search or a filter stays selected.)
  if (selectedLobbyID_ && !store.row(*selectedLobbyID_)) setSelectedLobbyID(std::nullopt);
}

bool LobbyModel::coveredByLastPass() const {
  return coalesced_ == std::pair{engine::LobbyManager::shared().version(), currentMode()};
}

bool LobbyModel::refilterForStoreChange() {
  if (coveredByLastPass()) return false;  // filtered for this change already
  filterTables();
  coalesced_ = std::pair{engine::LobbyManager::shared().version(), currentMode()};
  return true;
}

void LobbyModel::reloadShownRow(int64_t id) {
  const auto& shown = *dataSourceToShow_;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i]->id == id) {
      reloadCellSubject.send(static_cast<int>(i));
      return;
    }
}

void LobbyModel::updateRingRow(const engine::LiveLobbyRing& update) {
  if (currentMode() != engine::LobbyGameModel::ring) return;
  // A row that changed since the last pass is redrawn by the pass; one the list already holds
  // as it is (posted again) is redrawn alone.
  if (passVersion_ != engine::LobbyManager::shared().version() || coveredByLastPass()) {
    refilterForStoreChange();
    return;
  }
  reloadShownRow(update.tableID);
}

void LobbyModel::applySearch() {
  const std::string& text = engine::PokerFilters::shared().tableSearchText.get();
  // Back to the longest earlier search this text still extends.
  while (!searches_.empty() && !text.starts_with(searches_.back().first)) searches_.pop_back();
  if (text.empty()) {
    searches_.clear();
    dataSourceToShow_ = loadedDataSource_;
  } else if (!searches_.empty() && searches_.back().first == text) {
    dataSourceToShow_ = searches_.back().second;
  } else {
    const LobbyRows& from = searches_.empty() ? *loadedDataSource_ : *searches_.back().second;
    auto shown = std::make_shared<LobbyRows>();
    for (const auto& row : from)
      if (nameContains(row->name, text)) shown->push_back(row);
    dataSourceToShow_ = shown;
    if (searches_.size() >= kSearchesKept) searches_.erase(searches_.begin());
    searches_.emplace_back(text, dataSourceToShow_);
  }
  ++filterPasses_;
  reloadTableSubject.send();
}

void LobbyModel::requestLobbyTables() {
  setSelectedLobbyID(std::nullopt);
  engine::TableManager::shared().clearLobbyTables();
  loadedDataSource_ = std::make_shared<const LobbyRows>();
  searches_.clear();
  applySearch();
  if (sortedBy != engine::FilterType::byDefault) {
    sortedBy = engine::FilterType::byDefault;
    filterTables();
  }
  auto filters = engine::Filters::createFilterObject();
  engine::Socket::shared().getLobbyTables(filters ? *filters : foundation::Json(), engine::gameTypeOf(currentMode()));
  reloadTableSubject.send();
}

void LobbyModel::updateSelectedRing(const engine::LiveLobbyRingSelected& update) {
  if (currentMode() != engine::LobbyGameModel::ring) return;
  refilterForStoreChange();
  auto found = rows(update.tableID, *loadedDataSource_);
  if (updateSelectedTable) updateSelectedTable(found.empty() ? nullptr : found.front());
}

void LobbyModel::updateTournamentRow(const engine::LiveLobbyTournament& update) {
  if (currentMode() == engine::LobbyGameModel::ring) return;
  if (passVersion_ != engine::LobbyManager::shared().version() || coveredByLastPass()) {
    refilterForStoreChange();
    return;
  }
  reloadShownRow(update.tournamentID);
}

void LobbyModel::lobbyWillAppear() {
  if (!didLoadLobby) {
    const auto& skin = engine::Skin::shared();
    if (!skin.useTabbedLayout)
      if (auto mode = engine::createFromIndex(skin.startingLobbyGameMode))
        engine::PokerFilters::shared().gameModel = *mode;
    didLoadLobby = true;
  }
  if (sortedBy != engine::FilterType::byDefault) {
    sortedBy = engine::FilterType::byDefault;
    filterTables();
  }
}

void LobbyModel::lobbyDidAppear() {
  viewIsShown = true;
  webimage::ImageManager::shared().memoryCache().clearMemory();
  observeFilterChanges();
  const auto& setting = engine::SessionManager::shared().setting();
  if (setting && setting->lobbyChatEnabled && engine::Socket::shared().status() == engine::ConnectionStatus::loggedIn)
    engine::Socket::shared().getChatLobby();
  engine::SoundManager::playSound(engine::SoundManager::kLobbySound, true);
  if (popupModel) popupModel->showInitialPopupIfNeeded();
  refilter_ = runloop::RunLoop::main().asyncAfter(kRefilterDelay, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->filterTables();
  });
}

void LobbyModel::observeFilterChanges() {
  // A new appearance replaces the subscriptions of the one before, so a change filters once.
  subscriptions_.clear();
  auto& filters = engine::PokerFilters::shared();
  auto weak = weak_from_this();
  auto search = [weak] {
    if (auto self = weak.lock()) self->applySearch();
  };
  auto refilter = [weak] {
    if (auto self = weak.lock()) self->filterTables();
  };
  subscriptions_.push_back(filters.tableSearchText.publisher().sink(search));
  subscriptions_.push_back(filters.sortHighToLowOverride.publisher().sink(refilter));
  subscriptions_.push_back(filters.showOnlyMyTournaments.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedStakes.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedOccupancy.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedTournamentStatus.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedTournamentBuyIn.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedTournamentShowComplete.publisher().sink(refilter));
  subscriptions_.push_back(filters.selectedTournamentHideSatelites.publisher().sink(refilter));
}

void LobbyModel::openCasinoSession(const foundation::URL& url) {
  casinoSessionModel->setUrl(url);
  casinoSessionModel->onClosedSession = [weak = weak_from_this()] {
    if (auto self = weak.lock())
      if (self->onActiveCasinoUrlChanged) self->onActiveCasinoUrlChanged(false);
  };
  if (onActiveCasinoUrlChanged) onActiveCasinoUrlChanged(true);
}

std::vector<engine::Banner> LobbyModel::lobbyBanners() const {
  std::vector<engine::Banner> out;
  for (const auto& banner : engine::BannerManager::shared().banners())
    if (banner.placementText() == "Lobby") out.push_back(banner);
  return out;
}

LobbyRows LobbyModel::rows(int64_t withID, const LobbyRows& in) {
  LobbyRows out;
  for (const auto& row : in)
    if (row->id == withID) out.push_back(row);
  return out;
}

}  // namespace app
