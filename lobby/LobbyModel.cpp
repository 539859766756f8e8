#include "lobby/LobbyModel.h"

#include <algorithm>
#include <cctype>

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

LobbyModel::LobbyModel() = default;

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
  auto found = rows(*now, dataSourceToShow_);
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
  const auto& all = engine::TableManager::shared().lobbyTables();
  auto rows = engine::filtered(all, selectedVariant);
  rows = engine::filtered(rows, selectedLimitType);
  loadedDataSource_ = engine::sortByFilter(rows, sortedBy);
  applySearch();
  // A selected row the room took away is let go, so the preview offers no table that is gone.
  // (A row only hidden by the search or a filter stays selected.)
  if (selectedLobbyID_ && !engine::LobbyManager::shared().row(*selectedLobbyID_)) setSelectedLobbyID(std::nullopt);
}

void LobbyModel::applySearch() {
  const std::string& text = engine::PokerFilters::shared().tableSearchText.get();
  if (text.empty()) {
    dataSourceToShow_ = loadedDataSource_;
  } else {
    LobbyRows shown;
    for (const auto& row : loadedDataSource_)
      if (nameContains(row->name, text)) shown.push_back(row);
    dataSourceToShow_ = std::move(shown);
  }
  reloadTableSubject.send();
}

void LobbyModel::requestLobbyTables() {
  setSelectedLobbyID(std::nullopt);
  engine::TableManager::shared().clearLobbyTables();
  loadedDataSource_.clear();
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
  filterTables();
  auto found = rows(update.tableID, loadedDataSource_);
  if (updateSelectedTable) updateSelectedTable(found.empty() ? nullptr : found.front());
}

void LobbyModel::updateTournamentRow(const engine::LiveLobbyTournament& update) {
  if (currentMode() == engine::LobbyGameModel::ring) return;
  filterTables();
  for (std::size_t i = 0; i < dataSourceToShow_.size(); ++i) {
    if (dataSourceToShow_[i]->id == update.tournamentID) {
      reloadCellSubject.send(static_cast<int>(i));
      return;
    }
  }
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
