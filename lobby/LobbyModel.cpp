/*
 * Turns the engine's table list into the rows the lobby shows and keeps the selection and its live
 * subscription in step with them. filterTables builds loadedDataSource_ from the engine's list,
 * and applySearch narrows that to dataSourceToShow_ and signals a reload. Live updates run a new
 * pass only when the engine's list version has moved on, and otherwise redraw at most one row. The
 * cached searches and folded names refer to positions in loadedDataSource_, so they must be
 * dropped whenever that list is replaced. Delayed and subscribed work holds the model weakly, so
 * the model must be owned by a shared_ptr.
 */
#include "lobby/LobbyModel.h"

#include <algorithm>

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
#include "platform/foundation/TextCase.h"
#include "platform/webimage/ImageManager.h"

namespace app {

namespace {

engine::LobbyGameModel currentMode() { return engine::PokerFilters::shared().gameModel; }

}  // namespace

LobbyModel::LobbyModel() : popupModel(std::make_shared<InitialPopupModel>()) {}

void LobbyModel::setSelectedLobbyID(std::optional<int64_t> id) {
  auto old = selectedLobbyID_;
  selectedLobbyID_ = id;
  selectionChanged(old);
}

// Publishes even an unchanged value, but goes on to the preview and the socket only for a real
// change. Changing from 5 to an id 9 that is not shown publishes 9, then none, and unsubscribes 9
// and then 5.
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
  // Looks in the searched list, so a row hidden by the search cannot be newly selected.
  auto found = rows(*now, *dataSourceToShow_);
  if (found.empty()) {
    // An id the list does not show: the selection is cleared, and the missing id and the one
    // before are both let go.
    setSelectedLobbyID(std::nullopt);
    if (old) socket.subscribeToLiveLobbySelected(*old, 0);
    return;
  }
  if (updateSelectedTable) updateSelectedTable(found.front());
  // Only ring games subscribe to live seats. The flag remembers that such a subscription was made,
  // so the first row selected in another mode ends it, once.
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
  // The pass above still used the old sort, so a second one puts the rows back in default order.
  // The list is then reloaded twice.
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
  // Their positions index the list just replaced and would now point at other rows.
  searches_.clear();
  // Folded again by the first search that needs them: a pass without search text reads no names.
  foldedEnds_.clear();
  foldedNames_.clear();
  applySearch();
  // A selected row the room took away is let go, so the preview offers no table that is gone.
  // (A row only hidden by the search or a filter stays selected.)
  if (selectedLobbyID_ && !store.row(*selectedLobbyID_)) setSelectedLobbyID(std::nullopt);
}

// An empty coalesced_ equals no pair, so the first store change is not taken as covered. The mode
// is part of the pair because the same list version in another mode needs its own pass.
bool LobbyModel::coveredByLastPass() const {
  return coalesced_ == std::pair{engine::LobbyManager::shared().version(), currentMode()};
}

bool LobbyModel::refilterForStoreChange() {
  // If one change moves the version from 4 to 5 and posts three updates, the first filters and
  // records 5, and the other two stop here.
  if (coveredByLastPass()) return false;  // filtered for this change already
  filterTables();
  coalesced_ = std::pair{engine::LobbyManager::shared().version(), currentMode()};
  return true;
}

// Sends the row's index in the shown list, and nothing when the search or a filter hides the row.
void LobbyModel::reloadShownRow(int64_t id) {
  const auto& shown = *dataSourceToShow_;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i]->id == id) {
      reloadCellSubject.send(static_cast<int>(i));
      return;
    }
}

// Three outcomes: a list older than the store is filtered again, one already filtered for this
// change is left alone, and one brought up to date by an ordinary pass has just this row redrawn.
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

void LobbyModel::foldLoadedNames() {
  const auto& rows = *loadedDataSource_;
  foldedNames_.clear();
  foldedEnds_.clear();
  foldedEnds_.reserve(rows.size());
  // Names past this many distinct ones are folded again rather than kept.
  if (foldedByName_.size() > 2 * rows.size() + 64) foldedByName_.clear();
  for (const auto& row : rows) {
    const std::string& name = row->name;
    bool ascii = true;
    // The cast matters where char is signed: a byte of 0x80 or above would be negative there and
    // pass as ASCII.
    for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      for (char c : name) foldedNames_.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
    } else {
      auto it = foldedByName_.find(name);
      if (it == foldedByName_.end()) it = foldedByName_.emplace(name, foundation::caseFolded(name)).first;
      foldedNames_ += it->second;
    }
    foldedEnds_.push_back(static_cast<uint32_t>(foldedNames_.size()));
  }
}

// For the names "Ace" and "River" the buffer is "aceriver" and the ends are 3 and 8, so row 1 is
// the 5 bytes from 3. The view points into foldedNames_ and is valid only until that is cleared or
// rebuilt.
std::string_view LobbyModel::foldedName(std::size_t i) const {
  const uint32_t begin = i == 0 ? 0 : foldedEnds_[i - 1];
  return std::string_view(foldedNames_).substr(begin, foldedEnds_[i] - begin);
}

void LobbyModel::applySearch() {
  const std::string text = foundation::caseFolded(engine::PokerFilters::shared().tableSearchText.get());
  // Back to the longest earlier search this text still extends.
  while (!searches_.empty() && !text.starts_with(searches_.back().text)) searches_.pop_back();
  if (text.empty()) {
    searches_.clear();
    dataSourceToShow_ = loadedDataSource_;
  } else if (!searches_.empty() && searches_.back().text == text) {
    // After "a", "ab" and "abc", deleting back to "ab" drops only "abc" and lands here, with no
    // name compared.
    dataSourceToShow_ = searches_.back().rows;
  } else {
    const auto& loaded = *loadedDataSource_;
    // An empty foldedEnds_ is the sign that names must be folded. Only the size is compared, so a
    // new list of equal length would keep the old names if a pass did not clear them.
    if (foldedEnds_.size() != loaded.size()) foldLoadedNames();
    Search found{text, nullptr, {}};
    auto shown = std::make_shared<LobbyRows>();
    auto take = [&](std::size_t i) {
      if (foldedName(i).find(text) == std::string_view::npos) return;
      found.positions.push_back(static_cast<uint32_t>(i));
      shown->push_back(loaded[i]);
    };
    // A name that contains the longer text also contains its prefix, so rows the earlier search
    // rejected cannot match now. Positions are stored in ascending order, which keeps the list's
    // order.
    if (searches_.empty())
      for (std::size_t i = 0; i < loaded.size(); ++i) take(i);
    else
      for (uint32_t i : searches_.back().positions) take(i);
    found.rows = shown;
    dataSourceToShow_ = std::move(shown);
    // The oldest search has the shortest text, so the rest still form a chain of prefixes.
    // Deleting back past them costs a full scan.
    if (searches_.size() >= kSearchesKept) searches_.erase(searches_.begin());
    searches_.push_back(std::move(found));
  }
  ++filterPasses_;
  reloadTableSubject.send();
}

void LobbyModel::requestLobbyTables() {
  // Done while the old rows are still there, so the old row's subscription is ended before the
  // list goes.
  setSelectedLobbyID(std::nullopt);
  engine::TableManager::shared().clearLobbyTables();
  loadedDataSource_ = std::make_shared<const LobbyRows>();
  searches_.clear();
  foldedEnds_.clear();
  foldedNames_.clear();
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
  // Searches the loaded rows rather than the shown ones, so a selected table hidden by the search
  // still updates its preview.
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
  // The skin's starting mode applies once, on the first appearance, so later returns keep the
  // player's choice. An index that gives no mode leaves the current one.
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
    chat->start();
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
  // New search text only narrows the loaded rows, so it skips the full pass and keeps the folded
  // names. The other filters change which rows are loaded.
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
  // Set before true is reported, so a close made from within that callback is still reported as
  // false.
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
