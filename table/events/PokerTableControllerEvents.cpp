// The game events of the table window: the adoption guard and the handlers of the table's
// state. Every handler re-reads the engine's model, which holds the new state by then, and ends
// quietly where the table, its game, a seat or a needed member of the message is missing.

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Skin.h"
#include "platform/engine/GameSounds.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/PokerTableController.h"
#include "table/window/JumpToTable.h"

namespace app {

namespace {

// Raw value that potResults() casts to engine::PokerSound; it must stay a valid value of that
// enum.
constexpr int kWinSound = 7;
// Seconds from the bets leaving the seats to the pots being refilled. It equals
// GameContainerView::kChipFlightSeconds (0.5), so the pots change as the chips land; change the
// two together.
constexpr double kPotRefreshDelay = 0.5;

// A message without a playerID gives 0, the id that GameContainerView::cell() never matches
// against a cell's player.
int64_t jsonPlayer(const foundation::Json& data) { return foundation::jsonInt(data, "playerID", 0); }

}  // namespace

// Not a pure test: it also re-attaches the felt to the current table when the felt's weak
// reference has expired, whether or not the id then matches. Handlers therefore call it before
// they touch the felt, whose values are all read through that reference.
bool PokerTableController::isEventForThisTable(int64_t tableID) const {
  auto table = currentTable();
  if (!table) return false;
  // A replay answers only to the replayer's id; the table's own id is not compared, so live events
  // with that id are turned away.
  if (table->isReplay) return tableID == engine::kReplayerTableID;
  if (gameContainer_->tableData.expired()) {
    engine::debugPrintPretty("EVENT - TRIED UI CHANGE WHEN GAME CONTAINER TABLE WAS NULL.");
    gameContainer_->tableData = table;
  }
  return table->tableID == tableID;
}

// The engine hands this window the table-less events of its own table only.
std::optional<int64_t> PokerTableController::delegateTableID() const {
  if (!tableIDProvider_) return std::nullopt;
  auto table = currentTable();
  if (table && table->isReplay) return engine::kReplayerTableID;
  return tableIDProvider_->currentValue();
}

// Anything but a JSON object is refused before a key is looked up in it.
bool PokerTableController::isOwn(const foundation::Json& data) const {
  return data.is_object() && isEventForThisTable(foundation::jsonInt(data, "tableId"));
}

// Empty when there is no table or no game yet. Callers take an empty result as "nothing to show
// for this player" and skip the seat's part of their work.
std::optional<int> PokerTableController::seatOf(int64_t playerID) const {
  auto table = currentTable();
  if (!table || !table->game) return std::nullopt;
  return table->game->seatIndex(playerID);
}

// Goes from player to cell to seat index through the cell's tag, so it follows the felt's present
// mapping; a player without a cell is ignored.
void PokerTableController::reloadCellOf(int64_t playerID) {
  if (auto cell = gameContainer_->cell(playerID)) gameContainer_->reloadCell(cell->tag());
}

// Fills the pots from the model as it is now. Where chips fly into the pots, the time of this call
// decides when the new amounts appear, which is why betsCollected() delays it.
void PokerTableController::layoutPots() {
  auto table = currentTable();
  if (!table) return;
  gameContainer_->updatePots();
  setPotText();
}

void PokerTableController::setPotText() { gameContainer_->placePotAmountLabel(); }

void PokerTableController::clearRunningTurn() {
  engine::Loggers::log("Gonna clear cell", engine::Loggers::Category::network);
  // The old cell can only be found through the active index, so its clock is set to 0 before the
  // index is cleared. In the other order the cell would keep counting.
  if (auto index = gameContainer_->activeIndex())
    if (auto cell = gameContainer_->userCellWithTag(*index)) cell->setRemainingTimeToPlay(0);
  gameContainer_->setActiveIndex(std::nullopt);
}

// ---- Turn controls ----

void PokerTableController::refreshTurnState() {
  auto table = currentTable();
  // Replays have no turn for the user to play, so their controls and turn subscriptions are left
  // alone.
  if (!table || table->isReplay) return;
  // Reset comes before the refresh so that the controls are not drawn from the bet state of the
  // previous turn.
  if (const auto& manager = betManager()) manager->reset();
  refreshTurnControls();
  // Most events of a turn come while it runs; its clocks are followed already.
  if (!followsRunningTurnsOf(*table)) renewTurnSubscriptions();
}

void PokerTableController::refreshTurnControls() {
  // The callback holds the controller weakly, since the manager is itself held by the controller
  // and a strong capture would keep both alive. Setting it again on each refresh replaces the
  // earlier one.
  if (const auto& manager = preBetManager())
    manager->setOnChange([weak = weakSelf<PokerTableController>()] {
      auto self = weak.lock();
      if (!self || !self->preBetManager_) return;
      // The window's table id can change while a manager made for another table still reports;
      // such a report is dropped.
      if (self->preBetManager_->tableID() == self->tableIDProvider_->currentValue()) self->updatePreBettingView();
    });
  updatePreBettingView();
  if (auto table = currentTable()) screen_->showPulsing(*screen_->postBigBlindButton, table->canPostBigBlind());
  screen_->macBettingButtons->setHidden(false);
  screen_->macBettingButtons->refresh();
}

// Shows the row only when the manager belongs to this window's table, no draw round is running,
// and the data names both a turn and a player. Every other case hides it, so callers can run this
// at any time.
void PokerTableController::updatePreBettingView() {
  const auto& row = preBetting();
  if (!row) return;
  auto table = currentTable();
  const auto& manager = preBetManager();
  std::optional<betting::PreBetManager::EnabledData> data;
  if (table && manager && manager->tableID() == tableIDProvider_->currentValue() && !table->isDrawRound)
    data = manager->preBettingEnabledData();
  if (!data || !data->turn || !data->player) {
    row->view()->setHidden(true);
    return;
  }
  // The row hides its raise any away from fixed-limit tables itself, from its own table.
  row->update(*data->turn, *data->player);
  row->view()->setHidden(false);
}

void PokerTableController::resetSitoutButton() {
  auto table = currentTable();
  if (!table || table->isReplay) return;
  updateHUD();
}

// ---- Game events ----

void PokerTableController::updateHUD() {
  foundation::Signpost signpost("com.zarvo.uiSignPosts", "updateHUD");
  auto table = currentTable();
  if (!table) {
    engine::debugPrintPretty("[EVENT] - Tried updateHUD() without active table.");
    screen_->blindAndNameLabel->setText("");
    return;
  }
  gameContainer_->tableTextDetailLabel->setAlpha(table->showsDrawDetail() ? 1 : 0);
  // Hidden here and alpha in gameStatusChanged() are separate switches on the same label: it shows
  // only when the table wants a pot amount and the hand is not over. Setting one does not undo the
  // other.
  gameContainer_->potAmountlabel->setHidden(!table->showsPotAmount());
  screen_->applyVisibility(*table, preCheckDrawManager().shouldAutoDiscard());
  toggleBattleshipButton()->setHidden(!table->showsBattleshipToggle());
  // The betting bar follows the turn (refreshTurnControls()), not every refresh.
  updatePreBettingView();
  updateDrawState();
  screen_->hsLabelView->display(currentStrengthShowing_, *table);
  updateChatBadge();
  updateHUDValues();
  refreshSettingsMenu(*table);
  // Posted last, so observers find the HUD already refreshed. The early return without a table
  // posts nothing.
  engine::postNotification(NotificationNames::tableUpdated);
}

void PokerTableController::communityCardsChanged() {
  gameContainer_->populateCommunityCards();
  updateHUD();
}

void PokerTableController::potsLayoutChanged() {
  layoutPots();
  updateHUD();
}

void PokerTableController::potsLayoutChangedForTable(int64_t tableID) {
  if (!isEventForThisTable(tableID)) return;
  potsLayoutChanged();
}

void PokerTableController::chipsMovedToPlayer(const engine::ServerMsg& msg) {
  if (!msg.playerID) return;
  if (auto seat = seatOf(*msg.playerID)) {
    // The seat's chip is brought up to date before the flight starts, and the pots are refilled at
    // once rather than on landing.
    gameContainer_->updateChip(*seat);
    gameContainer_->moveChipsFromPot(*seat, msg.value);
    layoutPots();
  }
}

void PokerTableController::chipsMovedToPot(const engine::ServerMsg& msg) {
  if (!msg.playerID) return;
  if (auto seat = seatOf(*msg.playerID)) {
    gameContainer_->moveChipsToPot(*seat, msg.value);
    layoutPots();
  }
}

void PokerTableController::playerChanged(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  // Runs before the player is looked at, so a message that names no player, or one without a seat,
  // still refreshes the turn controls.
  refreshTurnState();
  if (!msg.playerID) return;
  if (auto seat = seatOf(*msg.playerID)) {
    gameContainer_->reloadCell(*seat);
    gameContainer_->updateChip(*seat);
    updateHUD();
  }
}

void PokerTableController::tableDataLoaded() {
  auto table = currentTable();
  if (!table) return;
  // A table can be known before its game is; until then only the HUD can be refreshed, as there
  // are no seats to map.
  if (table->game) {
    tableDataReceived(*table->game);
  } else {
    updateHUD();
  }
}

void PokerTableController::tableChanged() { updateHUD(); }

void PokerTableController::turnStarted(const engine::PlayerTurnChange& turn) {
  if (!isEventForThisTable(turn.tableID())) return;
  updateHUD();
  refreshTurnState();
  // Must come before setActive(), because it clears the active index. If seat 3 was acting and
  // seat 5 is next, this stops 3 and the next line starts 5; swapped, it would stop 5 at once.
  clearRunningTurn();
  if (auto seat = seatOf(turn.playerID())) gameContainer_->setActive(*seat, turn.totalTime());
  // Runs even when the player has no seat here, as it depends on the turn and not on the felt.
  jumpToTableForTurn(turn);
}

void PokerTableController::playerBid(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  // The user's own bet: the bar goes at once, whatever the refresh finds.
  const auto& user = engine::SessionManager::shared().currentUser();
  if (const auto& bar = bettingBar(); bar && user && msg.playerID && *msg.playerID == user->id) {
    bar->setActive(false);
    bar->updateActiveState();
  }
  updateHUD();
  auto bid = engine::bidTypeFromRaw(msg.code);
  // An unknown bid code ends here: the bar and the HUD are already refreshed, but no sound, cell
  // or chip update follows.
  if (!bid) return;
  engine::GameSounds::shared().playBidSoundForType(*bid);
  if (msg.playerID)
    if (auto seat = seatOf(*msg.playerID)) {
      gameContainer_->reloadCell(*seat);
      gameContainer_->updateChip(*seat);
    }
  if (auto index = gameContainer_->activeIndex())
    if (auto cell = gameContainer_->userCellWithTag(*index)) cell->showBid(*bid);
  setPotText();
}

void PokerTableController::playerUpdated(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  updateHUD();
  if (msg.playerID) reloadCellOf(*msg.playerID);
}

void PokerTableController::handReset(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  updateHUD();
  gameContainer_->totalBetAmounts.clear();
  // The model already holds the new hand, so pots and seats are simply read again; nothing flies.
  layoutPots();
  gameContainer_->reloadAllPlayersAndChips();
  updateDrawState();
}

void PokerTableController::betsCollected(const foundation::Json&, int64_t tableID) {
  if (!isEventForThisTable(tableID)) return;
  setPotText();
  // The seats' chips drop to 0 and fly at once, while the pots keep their old amounts until the
  // delayed refill below. If the window goes away within that half second, the weak reference
  // makes the refill do nothing.
  gameContainer_->moveAllBetsToPot();
  runloop::RunLoop::main().asyncAfter(kPotRefreshDelay, [weak = weakSelf<PokerTableController>()] {
    if (auto self = weak.lock()) self->layoutPots();
  });
}

void PokerTableController::playerStatusChanged(const foundation::Json& data) {
  if (!isOwn(data)) return;
  const int64_t player = jsonPlayer(data);
  if (engine::SessionManager::shared().isMyid(player)) {
    resetSitoutButton();
    updateHUD();
  }
  // Applies to the user's seat as well as to others; only the sit-out button and the HUD above are
  // for the user alone.
  if (auto seat = seatOf(player)) gameContainer_->reloadCell(*seat);
}

void PokerTableController::reconstructPlayersAndChips(const foundation::Json& data) {
  // This has to precede isOwn(), which is false without a table: the other way round, the window
  // of a vanished table would never be closed.
  if (!currentTable()) {
    // The table is gone: its window has nothing left to show.
    removeObserving();
    closeWindow();
    return;
  }
  if (!isOwn(data)) return;
  auto table = currentTable();
  if (!table || !table->game) return;
  const int64_t player = jsonPlayer(data);
  // The user's seat is always shown at position 5, so a change to the user can shift every seat
  // and needs the full mapping. For another player one cell is enough, and without a cell the
  // handler stops before the HUD.
  if (engine::SessionManager::shared().isMyid(player)) {
    resetSitoutButton();
    engine::Loggers::log("reconstructPlayersAndChips", engine::Loggers::Category::table);
    gameContainer_->performReloadAll();
  } else {
    auto cell = gameContainer_->cell(player);
    if (!cell) return;
    gameContainer_->reloadCell(cell->tag());
  }
  updateHUD();
}

void PokerTableController::playerCardsChanged(const foundation::Json& data) {
  if (!isOwn(data)) return;
  const int64_t player = jsonPlayer(data);
  if (engine::SessionManager::shared().isMyid(player)) {
    // The user's new cards (stud deals them street by street) are put in first, then turned.
    reloadCellOf(player);
    if (auto cell = gameContainer_->cell(player)) cell->resetCards();
  } else {
    reloadCellOf(player);
  }
}

void PokerTableController::playerSeatUpdated(const engine::ServerMsg& msg) {
  if (!isOwn(msg) || !msg.playerID) return;
  // A seat taken or given up may be one the felt has no cell for yet.
  if (gameContainer_->cell(*msg.playerID)) {
    reloadCellOf(*msg.playerID);
  } else {
    gameContainer_->reloadAllPlayersAndChips();
  }
}

void PokerTableController::playerDataChanged(const foundation::Json& data) {
  if (isOwn(data)) reloadCellOf(jsonPlayer(data));
}

void PokerTableController::playerDataUpdated(const foundation::Json& data) {
  if (isOwn(data)) reloadCellOf(jsonPlayer(data));
}

void PokerTableController::potResults(const engine::PotResult& result) {
  if (!isEventForThisTable(result.tableID)) return;
  // The turn is stopped and the seats and pots are read again before any winner's chip starts, so
  // the flights leave from a settled felt.
  clearRunningTurn();
  gameContainer_->reloadAllPlayersAndChips();
  layoutPots();
  auto table = currentTable();
  if (table && engine::EnginePreferences::standard().showWinningAnimation())
    winnerMessages_.show(*view(), result.winningMessage(), table->isReplay ? 1.0 : 2.0);
  bool userWon = false;
  // One flight per seated winner. With a pot of 300 and a winner's amount of 120, the chip carries
  // 300 if showsPotAmount is set and 120 if not. A winner without a seat gets no flight but still
  // counts for the win sound.
  for (const auto& winner : result.winners) {
    if (auto seat = seatOf(winner.playerID))
      gameContainer_->moveChipsToWinner(*seat, winner.showsPotAmount ? result.potAmount : winner.amount,
                                        result.isSecondBoard);
    userWon = userWon || engine::SessionManager::shared().isMyid(winner.playerID);
  }
  // Outside the loop, so the sound plays once even if the user is listed as a winner more than
  // once.
  if (userWon) engine::SoundManager::playSound(static_cast<engine::PokerSound>(kWinSound));
  gameContainer_->populateCommunityCards();
}

void PokerTableController::tableCleared(int64_t tableID) {
  if (!isEventForThisTable(tableID)) return;
  updateHUD();
  // Empties the board directly instead of reading it from the model as populateCommunityCards()
  // does.
  gameContainer_->communityCardsView->setCards({}, {}, {});
  gameContainer_->totalBetAmounts.clear();
  layoutPots();
  gameContainer_->reloadAllPlayersAndChips();
}

void PokerTableController::turnTimerStarted(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  // Comes before the player check, so a message without a player just stops the clock that is
  // running.
  clearRunningTurn();
  if (!msg.playerID) return;
  if (auto seat = seatOf(*msg.playerID)) gameContainer_->setActive(*seat, static_cast<double>(msg.value));
}

void PokerTableController::playerValueChanged(const engine::ServerMsg& msg) {
  if (!isOwn(msg) || !msg.playerID) return;
  auto table = currentTable();
  if (!table || !table->game) return;
  // Changes the engine's model only. No view is refreshed here, so the value appears when the seat
  // is next reloaded.
  if (auto* player = table->game->mutablePlayer(*msg.playerID)) player->setValue(msg.value);
}

void PokerTableController::gameStatusChanged(const engine::GameStatusChange& change) {
  if (!isEventForThisTable(change.tableID)) return;
  updateHUD();
  gameContainer_->tableTextDetailLabel->setText(engine::stringValue(change.status));
  gameContainer_->potAmountlabel->setAlpha(change.status == engine::GameStatusType::handOver ? 0 : 1);
  gameContainer_->populateCommunityCards();
  gameContainer_->updateAllFoldCards();
  const int status = static_cast<int>(change.status);
  // Tested first, so a finished hand only stops the turn, whatever its raw value. Of the other
  // statuses, raw 0 and 13 upwards close the card chooser, while 1 to 12 leave it as it is: 12
  // keeps an open chooser, 13 shuts it.
  if (change.status == engine::GameStatusType::handOver) {
    clearRunningTurn();
  } else if (status == 0 || status >= 13) {
    gameContainer_->openedTripleDraw = false;
    gameContainer_->updateTripleDrawSelection();
  }
}

void PokerTableController::showCardsQuestion(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  const auto& popup = askShowCardPopup();
  popup->seconds = static_cast<int>(msg.value);
  // Index 1 is the second button made in askShowCardPopup(), "yes"; reordering the buttons there
  // breaks this test. The popup is reused, so the action is set anew for each question and looks
  // up the table at the time of the tap.
  popup->actionCompletion = [weak = weakSelf<PokerTableController>()](int index) {
    auto self = weak.lock();
    if (!self || index != 1) return;
    if (auto table = self->currentTable()) table->showCards(true);
  };
  // A positive value is the countdown's length; with 0 or less the question is put without one.
  if (msg.value > 0) {
    popup->startCountdown(static_cast<int>(msg.value));
  } else {
    popup->show();
  }
}

// Made on first use and then kept, so its texts and parent view are those of that first call.
const std::shared_ptr<QuestionViewPopup>& PokerTableController::askShowCardPopup() {
  if (!askShowCardPopup_)
    askShowCardPopup_ = ui::View::make<QuestionViewPopup>(
        std::string(), engine::clean("LABEL.SHOWCARDS"),
        std::vector<std::string>{engine::clean("BUTTON.CANCEL"), engine::clean("TEXT.YES")}, view(), 240, 110);
  return askShowCardPopup_;
}

void PokerTableController::rebuyNeeded(const engine::ServerMsg& msg) {
  if (!msg.numbers || msg.numbers->empty() || !isOwn(msg) || *msg.tableID == engine::kReplayerTableID) return;
  const auto& session = engine::SessionManager::shared();
  if (!session.currentUser()) return;
  bool forUser = false;
  // The message carries its numbers as doubles, so each is cast back to an integer id before it is
  // compared.
  for (double id : *msg.numbers) forUser = forUser || session.isMyid(static_cast<int64_t>(id));
  if (!forUser) return;
  // Posted before any prompt, so that the table concerned is asked for first and the prompt
  // follows it.
  engine::postNotification(NotificationNames::jumpToTable, *msg.tableID);
  auto table = currentTable();
  if (!table) return;
  // Tournaments use their own rebuy popup; elsewhere the chips come from the user's funds, so
  // those must cover the minimum buy-in before the buy dialog is asked for.
  if (table->isTournament) {
    rebuyPopupView()->setType(AddonRebuyPopupView::Type::rebuy, table->summary);
    rebuyPopupView()->show();
    return;
  }
  if (affordsMinimumBuyIn(*table)) {
    if (onBuyChipsNeeded) onBuyChipsNeeded(true);
  } else {
    showNoFunds();
  }
}

void PokerTableController::buyChipsStatus(const foundation::Json& data) {
  if (!isOwn(data)) return;
  const auto& playerData = foundation::jsonObject(data, "PlayerData");
  const int64_t player = foundation::jsonInt(playerData, "Id", 0);
  updateHUD();
  auto table = currentTable();
  if (!table) return;
  if (engine::SessionManager::shared().isMyid(player)) {
    resetSitoutButton();
    if (table->isTournament) return;
    // The user is prompted to buy only when the status in the message itself is noChips and a
    // handler is set; the seats are reloaded either way.
    if (engine::playerStatusFromCode(static_cast<int>(foundation::jsonInt(playerData, "Status", 0))) ==
            engine::PlayerStatus::noChips &&
        onBuyChipsNeeded)
      onBuyChipsNeeded(false);
    gameContainer_->reloadAllPlayersAndChips();
    return;
  }
  // For other players the seat index comes from the message's "Value". A missing one becomes -1,
  // so it is not mistaken for seat 0.
  gameContainer_->reloadCell(static_cast<int>(foundation::jsonInt(data, "Value", -1)));
}

void PokerTableController::joinResult(bool accepted) {
  // A refused join is answered with the password prompt; an accepted one only asks the server for
  // the table's details, and the window fills when they arrive.
  if (!accepted) {
    showTablePasswordPrompt();
    return;
  }
  engine::Socket::shared().getTableDetails(tableIDProvider_->currentValue());
}

void PokerTableController::bettingControlsChanged(int64_t tableID) {
  if (isEventForThisTable(tableID)) refreshTurnControls();
}

void PokerTableController::cardsReturnTurnStarted(const engine::PlayerTurnCardsReturnChange& turn) {
  if (!isEventForThisTable(turn.tableID())) return;
  if (auto seat = seatOf(turn.playerID())) {
    // Uses the time still left, where turnStarted() uses the turn's total. Everything below
    // depends on the seat, so a player without one changes nothing.
    gameContainer_->setActive(*seat, turn.remainingTime());
    refreshTurnState();
    autoDiscardIfDue();
    updateHUD();
  }
}

// ---- Prompts ----

void PokerTableController::showNoFunds() {
  auto table = currentTable();
  if (!table) return;
  std::vector<viewlayer::QelAlertView::Button> buttons{{engine::clean("BUTTON.CLOSE"), true, {}}};
  // The deposit button needs the skin, the session and a handler to allow it; otherwise only the
  // close button is offered. The handler is checked again on the tap, as it may have been removed
  // while the alert was up.
  if (engine::Skin::shared().depositEnabled && engine::SessionManager::shared().depositInfo().depositEnabled &&
      onDepositRequested)
    buttons.push_back({engine::clean("BUTTON.DEPOSITNOW"), false, [weak = weakSelf<PokerTableController>()] {
                         if (auto self = weak.lock(); self && self->onDepositRequested) self->onDepositRequested();
                       }});
  auto alert = viewlayer::QelAlertView::create(engine::clean("LABEL.NOFUNDS"), table->noFundsText(), std::nullopt,
                                               std::move(buttons));
  // The alert goes over this table's window, or the main window if the view is not loaded or not
  // in one. The shared pointer `main` stays in scope to keep that window alive while the raw
  // pointer is used.
  ui::Window* window = isViewLoaded() ? view()->window() : nullptr;
  auto main = window ? nullptr : viewlayer::mainWindow();
  if (!window) window = main.get();
  if (window) alertManager().showAlertView(alert, window);
  noFundsAlert_ = alert;
}

}  // namespace app
