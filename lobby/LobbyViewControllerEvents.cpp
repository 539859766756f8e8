// The lobby screen's event side: the engine notifications it follows and the ways out of the
// lobby, into a table's window or a tournament's.

#include "lobby/LobbyViewController.h"

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/LiveLobbyUpdates.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/TableManager.h"
#include "platform/runloop/RunLoop.h"
#include "ui/platform/ViewLayer.h"

namespace app {

namespace {

// Ids come as int64_t, or as int when the socket narrowed them.
std::optional<int64_t> idOf(const Notification& n) {
  // Tries the 64-bit payload first and then widens a plain int, so callers handle one type. Any
  // other payload gives nullopt, which the callers treat as nothing to open.
  if (const auto* id = n.objectAs<int64_t>()) return *id;
  if (const auto* id = n.objectAs<int>()) return *id;
  return std::nullopt;
}

}  // namespace

// One opener shared by every lobby controller, created empty on first call. The reference lets it
// be assigned from outside, and openTournament tests it before calling, because invoking an empty
// std::function throws.
std::function<void(const engine::LobbyTable&)>& LobbyViewController::tournamentOpener() {
  static std::function<void(const engine::LobbyTable&)> opener;
  return opener;
}

std::function<void(const std::string&, double)>& LobbyViewController::toastPresenter() {
  static std::function<void(const std::string&, double)> presenter;
  return presenter;
}

// Ties each engine notification to its handler. A currency change and newly applied filters share
// one handler because both just filter the list again, while a change of the tables goes through
// refreshTables, which also updates the footer.
void LobbyViewController::addListeners() {
  using N = NotificationNames;
  using C = LobbyViewController;
  addListener(&C::handleOrientationChange, N::orientationChanged);
  addListener(&C::refreshTables, N::lobbyTablesChanged);
  addListener(&C::reloadDataWithFilterSettings, N::currencyChanged);
  addListener(&C::refreshActiveTables, N::activeTablesChanged);
  addListener(&C::reloadDataWithFilterSettings, N::lobbyFiltersApplied);
  addListener(&C::goToTournament, N::goToTournament);
  addListener(&C::openTable, N::openTable);
  addListener(&C::openTournamentInfo, N::openTournamentInfo);
  addListener(&C::liveLobbyTournamendUpdate, N::liveLobbyTournamentUpdated);
  addListener(&C::updateLiveLobbyRing, N::liveLobbyRingUpdated);
  addListener(&C::updateLiveLobbyRingSelected, N::liveLobbyRingSelectedUpdated);
  addListener(&C::loadPopupTournament, N::loadPopupTournament);
  addListener(&C::reloadLobbyView, N::reloadLobby);
  addListener(&C::recievedSkinSettings, N::skinSettingsReceived);
  addListener(&C::setupCasinoButton, N::casinosReceived);
}

void LobbyViewController::viewDidAppear(bool animated) {
  BaseController::viewDidAppear(animated);
  model_->lobbyDidAppear();
  // Otherwise run by the orientation notification; calling it here applies it on every appearance
  // without waiting for one.
  handleOrientationChange();
}

void LobbyViewController::viewDidDisappear(bool animated) {
  BaseController::viewDidDisappear(animated);
  model_->viewIsShown = false;
  engine::SoundManager::stopSound(engine::SoundManager::kLobbySound);
}

void LobbyViewController::refreshTables() {
  // The live updates of the same change that follow find the list filtered already.
  model_->refilterForStoreChange();
  // The footer can be null, as the tabbed layout has none.
  if (footer_) footer_->updateText();
}

void LobbyViewController::reloadDataWithFilterSettings(const Notification&) { model_->filterTables(); }

// Filters the list and refreshes the turn state at once, but leaves opening windows for merged
// tables to a delayed task.
void LobbyViewController::refreshActiveTables() {
  model_->filterTables();
  auto& tables = engine::TableManager::shared();
  tables.refreshTurnState();
  // Merged tables get a window of their own once the merge has settled.
  runloop::RunLoop::main().asyncAfter(kOpenDelay, [keep = sharedSelf<LobbyViewController>()] {
    // The active tables are read when the delay ends, not when it starts, so one closed meanwhile
    // is not opened. Tables that already have a scene are skipped, which keeps repeated
    // notifications from asking for a second window. With tables 11 and 12 active, only 12 merged
    // and neither in a window, only 12 gets one.
    for (const auto& table : engine::TableManager::shared().activeTables())
      if (table->mergeInfo && !sceneWith(TableId{table->tableID})) startSceneWith(table->tableID);
  });
}

// The toast appears even if the notification carries no usable id; the window opens only for a
// table the manager already holds.
void LobbyViewController::goToTournament(const Notification& notification) {
  if (auto& toast = toastPresenter()) toast(engine::clean("LABEL.TOURNAMENTSTARTED"), 2);
  auto tableId = idOf(notification);
  if (!tableId || !engine::TableManager::shared().hasTable(*tableId)) return;
  // The captured shared pointer keeps the controller alive until the delayed task has run.
  runloop::RunLoop::main().asyncAfter(
      kOpenDelay, [keep = sharedSelf<LobbyViewController>(), id = *tableId] { startSceneWith(id); });
}

void LobbyViewController::openTable(const Notification& notification) {
  auto tableId = idOf(notification);
  if (tableId && engine::TableManager::shared().hasTable(*tableId)) startSceneWith(*tableId);
}

void LobbyViewController::openTournamentInfo(const Notification& notification) {
  const auto* row = notification.objectAs<engine::LobbyTable>();
  if (!row) return;
  // Clears the id that loadPopupTournament stored when it requested the summary. A notification
  // without a row returns earlier and leaves that id in place.
  engine::EnginePreferences::standard().setIsOpeningTournamentSummaryId(std::nullopt);
  openTournament(*row);
}

void LobbyViewController::liveLobbyTournamendUpdate(const Notification& notification) {
  if (const auto* update = notification.objectAs<engine::LiveLobbyTournament>()) model_->updateTournamentRow(*update);
}

void LobbyViewController::updateLiveLobbyRing(const Notification& notification) {
  if (const auto* update = notification.objectAs<engine::LiveLobbyRing>()) model_->updateRingRow(*update);
}

void LobbyViewController::updateLiveLobbyRingSelected(const Notification& notification) {
  if (const auto* update = notification.objectAs<engine::LiveLobbyRingSelected>()) model_->updateSelectedRing(*update);
}

void LobbyViewController::loadPopupTournament(const Notification& notification) {
  auto id = idOf(notification);
  if (!id) return;
  // Stored before the request goes out, so the id is already in the preferences when an answer
  // arrives.
  engine::EnginePreferences::standard().setIsOpeningTournamentSummaryId(*id);
  engine::Socket::shared().getTournamentSummaryForID(*id);
}

void LobbyViewController::recievedSkinSettings() {
  // The section strip takes the skin's sections again once it is built from them.
  if (engine::SessionManager::shared().isLoggedIn()) localize();
}

void LobbyViewController::openLobbyTable(const engine::LobbyTable& row) {
  auto& tables = engine::TableManager::shared();
  if (!tables.hasTable(row.id)) {
    engine::Socket::shared().subscribeToLiveLobbySelected(row.id, 1);
    tables.openTable(row.id, row);
  }
  // Passes only the id, so a new table has to be registered above before its window is requested.
  startSceneWith(row.id);
}

// Looks the id up in the rows on show and uses the first match. An id that the current filter
// hides, or that has left the list, opens nothing.
void LobbyViewController::openShownRow(int64_t tableId) {
  auto found = LobbyModel::rows(tableId, model_->dataSourceToShow());
  if (!found.empty()) openLobbyTable(*found.front());
}

// The task captures a copy of the row, because the reference may point into a notification or the
// list and be gone by the time it runs.
void LobbyViewController::openTournament(const engine::LobbyTable& row) {
  // A task of its own, as the opener is reached after the current event.
  runloop::RunLoop::main().async([row] {
    if (auto& opener = tournamentOpener()) opener(row);
  });
}

void LobbyViewController::openTournamentOfShownRow(int64_t id) {
  auto found = LobbyModel::rows(id, model_->dataSourceToShow());
  if (!found.empty()) openTournament(*found.front());
}

void LobbyViewController::openPendingTournamentTable() {
  auto prefs = engine::EnginePreferences::standard();
  const int64_t tournament = prefs.openingTournamentId();
  // Zero means that no tournament is waiting.
  if (tournament == 0) return;
  if (auto table = engine::TableManager::shared().tableForTournament(tournament)) startSceneWith(table->tableID);
  // Reset whether or not a table was found, so a stored id gets a single attempt. With 5501 stored
  // and its table 88 active, 88 opens, zero is saved and the next call returns early.
  prefs.setOpeningTournamentId(0);
}

}  // namespace app
