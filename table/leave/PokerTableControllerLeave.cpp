// Leaving a table: the leave request with its confirmation, and the one teardown every path
// (title bar, settings menu, password prompt's cancel, the window's closing) ends in.

#include "platform/engine/Loggers.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/SceneSession.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "table/PokerTableController.h"

namespace app {

LeaveTablePresenter& PokerTableController::leaveTablePresenter() {
  if (!leaveTablePresenter_) leaveTablePresenter_ = std::make_unique<LeaveTablePresenter>(view());
  return *leaveTablePresenter_;
}

void PokerTableController::leaveTableTapped() { leaveTable(false); }

void PokerTableController::leaveTableTappedInMenu() { leaveTable(true); }

void PokerTableController::leaveTable(bool fromMenu) {
  if (gameSettingMenu_ && gameSettingMenu_->isShowing()) gameSettingMenu_->hide(true);
  auto table = currentTable();
  // The menu's leave resets the replayer once the leave goes through (a cancelled confirmation
  // leaves it alone), before the table leaves the table manager.
  if (table && table->isReplay) {
    if (fromMenu) resetReplayer();
    closeFlaggedTableAndLeave();
    return;
  }
  if (!table || !table->isSeated()) {
    // A watcher goes at once; without its table the window still closes.
    if (fromMenu) resetReplayer();
    closeTableAndLeave();
    return;
  }
  auto weak = weakSelf<PokerTableController>();
  leaveTablePresenter().show(table->tableID, [weak, fromMenu] {
    auto self = weak.lock();
    if (!self) return;
    if (fromMenu) self->resetReplayer();
    self->closeTableAndLeave();
  });
}

void PokerTableController::backTapped() {
  cleanUpMemory();
  resetReplayer();
  BaseController::backTapped();
}

void PokerTableController::closeTableAndLeave() {
  auto table = currentTable();
  if (!table) {
    // The table went first (the room closed it, or it never came): nothing to tell anyone,
    // but the window still closes, once.
    if (left_) return;
    left_ = true;
    cleanUpMemory();
    closeTableScene();
    return;
  }
  engine::debugPrintPretty("Closing table and leave.");
  left_ = true;
  const int64_t tableId = table->tableID;
  auto& socket = engine::Socket::shared();
  if ((table->isTournament || table->isSpectatedTournament) && !table->isReplay && table->summary.tournamentID)
    socket.stopSpectating(*table->summary.tournamentID);
  if (!table->isReplay) {
    socket.leaveTable(tableId, false);
  } else if (const auto& replayer = engine::TableManager::shared().replayer()) {
    replayer->stop();
    engine::TableManager::shared().setReplayer(nullptr);
  }
  if (!table->isTournament && !table->isReplay) socket.subscribeToLiveLobbySelected(tableId, 0);
  engine::TableManager::shared().removeTable(tableId);
  if (leaveTablePresenter_) leaveTablePresenter_->mainView()->isShown = false;
  cleanUpMemory();
  closeTableScene();
}

void PokerTableController::closeFlaggedTableAndLeave() {
  auto table = currentTable();
  if (!table) return;
  const auto tables = engine::TableManager::shared().activeTables();
  const bool otherRealTable = std::any_of(tables.rbegin(), tables.rend(), [](const auto& t) { return !t->isReplay; });
  if (!otherRealTable || tables.size() < 2) {
    closeTableAndLeave();
    return;
  }
  left_ = true;
  if (const auto& replayer = engine::TableManager::shared().replayer()) {
    replayer->stop();
    engine::TableManager::shared().setReplayer(nullptr);
  }
  engine::TableManager::shared().removeTable(table->tableID);
  cleanUpMemory();
  closeTableScene();
}

void PokerTableController::closeTableScene() {
  auto* window = isViewLoaded() ? view()->window() : nullptr;
  if (window && ui::WindowScene::of(window)) foundation::printLine("🤡: Closing table scene manually (leave table)");
  closeWindow();
}

}  // namespace app
