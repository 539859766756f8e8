// Joining, loading and merging a table, and asking for a seat.

#include "platform/engine/Loggers.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/SceneSession.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/PokerAlert.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/PokerTableController.h"
#include "ui/Loader.h"
#include "ui/SlidingMessage.h"

namespace app {

namespace {

constexpr double kMergeMessageSeconds = 1.0;

void showLoaderOnMainWindow() {
  if (auto window = viewlayer::mainWindow()) {
    Loader::shared().show(*window);
    return;
  }
  // No main window: the loader goes on a window of its own rather than nowhere.
  static std::shared_ptr<ui::Window> fallback = ui::View::make<ui::Window>(foundation::Size{});
  Loader::shared().show(*fallback);
}

}  // namespace

void PokerTableController::joinIfNeeded() {
  auto table = currentTable();
  if (!table) return;
  if (table->game) {
    tableDataReceived(*table->game);
    // A cash seat without chips: the player is asked to buy some.
    const engine::Player* me = table->game->userPlayer();
    if (!table->isTournament && me && me->chips == 0 && onBuyChipsNeeded) onBuyChipsNeeded(false);
    return;
  }
  if (table->summary.isPasswordProtected) {
    showTablePasswordPrompt();
  } else if (table->isTournament) {
    joinTournamentTable();
  } else {
    joinRingTable();
  }
}

void PokerTableController::showTablePasswordPrompt() {
  if (auto shown = passwordPrompt_.lock(); shown && shown->presentingViewController()) return;
  auto alert = viewlayer::PokerAlert::make(engine::clean("ALERT.TABLEPASSWORD"), std::nullopt);
  alert->addTextField([](ui::TextField& field) {
    field.setPlaceholder(engine::clean("PLACEHOLDER.ENTERAPASSWORD"));
    field.setSecureTextEntry(true);
  });
  auto weak = weakSelf<PokerTableController>();
  alert->addCancelAction(engine::clean("BUTTON.CANCEL"), [weak] {
    if (auto self = weak.lock()) self->closeTableAndLeave();
  });
  // The typed text comes with the press: the alert itself may be gone when the action runs.
  alert->addDefaultAction(engine::clean("TEXT.APPLY"), [weak](const std::string& password) {
    auto self = weak.lock();
    if (!self) return;
    // An empty password is never sent: the prompt comes back, empty. The alert is still
    // going away when its action runs, so the new one waits a turn of the loop.
    if (password.empty()) {
      runloop::RunLoop::main().async([weak] {
        if (auto again = weak.lock()) again->showTablePasswordPrompt();
      });
      return;
    }
    self->joinTable(self->tableIDProvider_->currentValue(), password);
  });
  passwordPrompt_ = alert;
  present(alert, true);
}

void PokerTableController::joinTable(int64_t tableID, const std::optional<std::string>& password) {
  engine::Socket::shared().joinTable(tableID, password);
  if (password) {
    Loader::shared().hide();
  } else {
    engine::Socket::shared().getTableDetails(tableID);
  }
  showLoaderOnMainWindow();
}

void PokerTableController::joinRingTable() {
  auto table = currentTable();
  if (!table) return;
  if (table->summary.isPasswordProtected) {
    showTablePasswordPrompt();
    return;
  }
  const int64_t id = tableIDProvider_->currentValue();
  engine::Socket::shared().joinTable(id);
  engine::Socket::shared().getTableDetails(id);
  showLoaderOnMainWindow();
}

void PokerTableController::joinTournamentTable() {
  auto table = currentTable();
  if (!table) return;
  engine::SessionManager::shared().currentTableiD = table->tableID;
  engine::Socket::shared().joinTable(table->tableID);
}

void PokerTableController::tableDataReceived(const engine::TableGame& game) {
  if (!isEventForThisTable(game.tableID)) return;
  Loader::shared().hide();
  auto table = currentTable();
  if (!table) return;
  loadTable(*table);
  if (engine::variant2FromServerNumber(table->summary.variant) == engine::Variant2::mixedGames &&
      !table->summary.mixedDetails)
    engine::Socket::shared().getMixedDetailsForTableWithID(table->tableID);
}

void PokerTableController::loadTable(const engine::ActiveTableModel&) {
  auto table = currentTable();
  if (!table) return;
  foundation::Signpost signpost("com.zarvo.uiSignPosts", "loadTable");
  table->onQuestionChanged = [weak = weakSelf<PokerTableController>()](const auto& question) {
    if (auto self = weak.lock()) self->showYesNoQuestion(question);
  };
  showYesNoQuestion(table->pendingQuestion());
  gameContainer_->tableData = table;
  gameContainer_->tableTextDetailLabel->setText(engine::stringValue(table->status));
  gameContainer_->potAmountlabel->setAlpha(table->status == engine::GameStatusType::handOver ? 0 : 1);
  gameContainer_->populateCommunityCards();
  gameContainer_->totalBetAmounts.clear();
  layoutPots();
  engine::Loggers::log("reconstructPlayersAndChips", engine::Loggers::Category::table);
  gameContainer_->performReloadAll();
  // The running turn comes back on its seat: a betting turn first, else a draw turn.
  if (table->game) {
    std::optional<int> seat;
    double remaining = 0;
    if (const auto& turn = table->currentTurn()) {
      seat = table->game->seatIndex(turn->playerID());
      remaining = turn->remainingTime();
    }
    if (!seat)
      if (const auto& turn = table->currentCardsReturnTurn()) {
        seat = table->game->seatIndex(turn->playerID());
        remaining = turn->remainingTime();
      }
    if (seat) gameContainer_->setActive(*seat, remaining);
  }
  refreshBattleshipBoard();
  if (!table->game) joinRingTable();
  resetReplayer();  // and the HUD with it
  refreshTurnControls();
  startStrengthTimer();
  renewTurnSubscriptions();
}

void PokerTableController::refreshEverything() {
  engine::Loggers::log("reconstructPlayersAndChips", engine::Loggers::Category::table);
  gameContainer_->performReloadAll();
  auto table = currentTable();
  if (table && table->game) tableDataReceived(*table->game);
}

void PokerTableController::reloadTableChange() {
  if (auto table = currentTable()) loadTable(*table);
}

void PokerTableController::takeSeat(int64_t tableID, int seatIndex) {
  auto table = currentTable();
  if (!table) return;
  if (table->game && table->game->isSeated()) return;
  engine::Socket::shared().takeSeat(tableID, seatIndex);
}

void PokerTableController::handleMergeTable(const engine::Notification& notification) {
  const auto* merge = notification.objectAs<engine::MTTTableAssigned>();
  if (!merge) return;
  const int64_t current = tableIDProvider_->currentValue();
  engine::Loggers::warning("PokerTableController::handleMergeTable - CurrentTableId: " + std::to_string(current),
                           engine::Loggers::Category::lobby);
  if (current != merge->fromTableID) {
    engine::Loggers::warning("PokerTableController::handleMergeTable - NOT Switching.",
                             engine::Loggers::Category::lobby);
    return;
  }
  // The window's session keeps naming the table it shows.
  auto* window = isViewLoaded() ? view()->window() : nullptr;
  if (auto* scene = window ? ui::WindowScene::of(window) : nullptr)
    viewlayer::updateTableId(scene->session(), current, merge->toTableID);
  engine::Loggers::warning(
      "PokerTableController::handleMergeTable - Switching to tableId " + std::to_string(merge->toTableID),
      engine::Loggers::Category::lobby);
  tableIDProvider_->set(merge->toTableID);
  showSlidingMessage(*view(), engine::clean("TEXT.MERGINGTABLE"), kMergeMessageSeconds);
}

// ---- Seat taps ----

bool PokerTableController::affordsMinimumBuyIn(const engine::ActiveTableModel& table) {
  // The model keeps the buy-in in the currency's smallest units, the balance comes divided.
  return table.currency.display(table.minimumBuyIn) <=
         engine::SessionManager::shared().availableCurrencyFor(table.currency);
}

void PokerTableController::installSeatTaps() {
  // The screen's one recognizer per seat cell passes the tapped cell's seat index.
  screen_->actions.didSelectPlayerCell = [weak = weakSelf<PokerTableController>()](int seatTag) {
    if (auto self = weak.lock()) self->didSelectPlayerCell(seatTag);
  };
}

void PokerTableController::didSelectPlayerCell(int seatTag) {
  if (seatTag == GameContainerView::kUnusedSlotTag) return;
  auto table = currentTable();
  if (!table) return;
  const engine::Player* player = table->player(seatTag);
  if (!player || player->id == 0) {
    tapEmptySeat(seatTag);
  } else {
    tapPlayer(player->id);
  }
}

void PokerTableController::tapEmptySeat(int seatIndex) {
  auto table = currentTable();
  if (!table || table->isSeated() || table->isTournament) return;
  if (!affordsMinimumBuyIn(*table)) {
    showNoFunds();
    return;
  }
  takeSeat(table->tableID, seatIndex);
}

void PokerTableController::tapPlayer(int64_t playerID) {
  auto table = currentTable();
  if (!table) return;
  if (castPendingSpellAt(playerID)) return;
  // The user's own seat at a draw table opens the card chooser; the rest (spells, notes) comes
  // with the spell menu and the player notes.
  if (engine::SessionManager::shared().isMyid(playerID) && table->isTripleDraw) {
    const engine::Player* me = table->myPlayer();
    if (!me || me->knownCards().empty()) {
      foundation::printLine("🎯 Triple draw blocked - no cards available");
      return;
    }
    gameContainer_->openedTripleDraw = !gameContainer_->openedTripleDraw;
    gameContainer_->updateTripleDrawSelection();
  }
}

}  // namespace app
