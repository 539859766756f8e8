#pragma once
// The controller of one table shown in a game window. It never keeps its table: it holds the
// window's CurrentTableProvider and looks the table up in the engine's table manager at the
// moment it acts, so switching the window to another table only changes the provider's id and
// the controller reloads itself from the provider's changes. It listens to the engine and hears
// the game events of every table (keeping its own) for the whole life of its window, also in
// the background, and drops every registration in removeObserving(), which its release runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "betting/GameConfigurations.h"
#include "betting/TableBettingControls.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/minigame/BattleshipView.h"
#include "platform/minigame/BattleshipViewModel.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/QelAlertView.h"
#include "bounty/TableSpellMenu.h"
#include "table/GameSettingsMenu.h"
#include "table/container/GameContainerView.h"
#include "table/pots/AddonRebuyPopupView.h"
#include "table/pots/JackpotPopup.h"
#include "table/pots/WinnerMessages.h"
#include "table/leave/LeaveTableView.h"
#include "table/questions/AskQuestionPromptYesNoView.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableTopButtons.h"
#include "ui/BaseController.h"
#include "ui/QuestionViewPopup.h"
#include "ui/SwiftUIPopupWrapper.h"
#include "ui/platform/Engine.h"
#include "ui/platform/Notifications.h"

namespace app {

class PokerTableController : public BaseController,
                             public engine::PokerGameHandleDelegate,
                             public TripleDrawActionDelegate {
 public:
  // Played when the window comes on screen at a table (not at the replayer's).
  static constexpr int kJoinSound = 16;

  PokerTableController(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                       std::function<void()> requestOpenReplayer = {});
  ~PokerTableController() override;

  const std::shared_ptr<engine::CurrentTableProvider>& tableIDProvider() const { return tableIDProvider_; }
  const betting::GameConfigurations& configurations() const { return configurations_; }

  // ---- Betting ----
  // The screen's slots hold the controls the installed maker made (betting/TableBettingControls.h);
  // none without a maker.
  const std::shared_ptr<engine::BetManager>& betManager() const;
  const std::shared_ptr<betting::BottomBettingBar>& bettingBar() const;
  const std::shared_ptr<betting::PreBetting>& preBetting() const;
  // Whether pre-actions may be offered, made on first use (none without a maker).
  const std::shared_ptr<betting::PreBetManager>& preBetManager();
  static constexpr double kBettingBarHeight = 150;
  // The table the window shows, when the engine holds it.
  std::shared_ptr<engine::ActiveTableModel> currentTable() const;

  // ---- BaseController ----
  bool observesOnlyWhenVisible() const override { return false; }
  void addListeners() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  // The felt keeps its own size and is scaled as a whole to the screen.
  void viewDidLayoutSubviews() override;
  // The screen is rebuilt on the next turn of the main queue, when the window has its new shape.
  void handleOrientationChange() override;

  // Rebuilds the screen's views and shows the table's current state.
  void resetTableViews();
  void loadInitialTableState();
  void updateBackgroundImages();
  // ---- Joining and loading (table/window/PokerTableControllerJoin.cpp) ----
  // The window's table (again) into the screen; the engine must hold it.
  void loadTable(const engine::ActiveTableModel& table);
  // The join decision of every appearance: the table's data loaded when it is there, else a
  // join (asking for the password of a private table).
  void joinIfNeeded();
  // Asks for the table's password; cancel leaves the table, an empty answer asks again.
  void showTablePasswordPrompt();
  // The prompt on screen, while it shows.
  std::shared_ptr<ui::AlertController> tablePasswordPrompt() const { return passwordPrompt_.lock(); }
  void joinTable(int64_t tableID, const std::optional<std::string>& password);
  // The table's data arrived: loaded when it is this window's table.
  void tableDataReceived(const engine::TableGame& game);
  // Listener of currencyChanged: seats again, then the table's data.
  void refreshEverything();
  // Listener of reloadTable.
  void reloadTableChange();
  // Asks for the seat, unless the user already sits here.
  void takeSeat(int64_t tableID, int seatIndex);
  // Listener of mergeTable: the window follows the player to the table it was moved to.
  void handleMergeTable(const engine::Notification& notification);
  // A tap on the seat cell tagged `seatTag`: an empty seat is asked for, else the player tapped.
  void didSelectPlayerCell(int seatTag);
  void tapEmptySeat(int seatIndex);
  void tapPlayer(int64_t playerID);
  // Fires when the user is asked to buy chips (the buy-chips popup is the cashier's); the
  // argument says whether it is a rebuy after busting.
  std::function<void(bool isRebuy)> onBuyChipsNeeded;

  // ---- Title bar and menu ----
  // The table's information: at a tournament table its tournament (as the info top button);
  // nothing at other tables yet.
  void showTableInfo();
  // Shows the in-table settings menu, or hides it (animated) while it shows.
  void toggleGameSettingsMenu();
  // The menu, made on first use and kept.
  const std::shared_ptr<GameSettingsMenu>& gameSettingMenu();
  bool hasGameSettingMenu() const { return gameSettingMenu_ != nullptr; }
  void leaveFromTitleBar();

  // ---- Leaving (table/leave/PokerTableControllerLeave.cpp) ----
  // The leave request: a seated user confirms (or only gives up the seat, or sits out); a
  // watcher leaves at once; the replay's table closes without telling the room.
  void leaveTableTapped();
  // The same from the in-table settings menu: a leave that goes through also resets the
  // replayer controls first, while the table is still held.
  void leaveTableTappedInMenu();
  // The window's back action: the registrations go and the replayer is reset; the table is
  // not left.
  void backTapped() override;
  // The one teardown: the room told, the live-lobby subscription ended (cash tables), the
  // table out of the table manager, the observers dropped and the window closed. Once the
  // table manager no longer holds the table nothing is sent: the window closes, once.
  void closeTableAndLeave();
  // The replay's table: the replayer stops and the window closes; when no other real table is
  // open it is the teardown above.
  void closeFlaggedTableAndLeave();
  void closeTableScene();
  bool hasLeft() const { return left_; }
  // The confirmation, made on first use.
  LeaveTablePresenter& leaveTablePresenter();
  bool hasLeaveTablePresenter() const { return leaveTablePresenter_ != nullptr; }

  // ---- Chips and hand actions (table/chips/PokerTableControllerChips.cpp) ----
  void buyChipsTapped();
  void addAvailableBalance();
  void buyAddon();
  void buyRebuy();
  void buyDoubleRebuy();
  void showReEntryQuestion();
  void askRabbitTapped();
  void postBigBlindTapped();
  std::shared_ptr<viewlayer::QelAlertView> reEntryAlert() const { return reEntryAlert_.lock(); }

  // Drops the engine listeners, the game-event registration and the turn subscriptions.
  void removeObserving();
  // removeObserving(), and a paused replayer is reset.
  void cleanUpMemory();

  bool initialViewDidAppear() const { return initialViewDidAppear_; }
  const std::shared_ptr<viewlayer::LabelText>& blindAndNameLabel() const { return screen_->blindAndNameLabel; }
  const std::shared_ptr<GameContainerView>& gameContainer() const { return gameContainer_; }
  // The chrome around the felt: its buttons, labels and panels (made with the controller).
  const std::shared_ptr<TableScreen>& screen() const { return screen_; }

  // ---- Engine listeners (table/window/PokerTableControllerListeners.cpp) ----
  // The window switched to another table: loaded when the engine holds it.
  void tableIDChanged(int64_t tableID);
  void reloadReplayTable();
  void endSpellCasting();
  // The spell menu (PokerTableControllerSpells.cpp): made on first use through the installed
  // factory, reloaded when the table's tournament changes, casting what the user uses.
  void setupSpellMenu();
  void toggleSpellMenu();
  void reloadSpellMenu();
  // The user's spells in this tournament changed: the menu (once made) shows them, when it is
  // this table's tournament.
  void refreshSpellMenu(int64_t tournamentID);
  const std::shared_ptr<TableSpellMenu>& spellMenu();
  // The spell that needs a target waits for a tap on another player's seat; true when the tap
  // cast it.
  bool castPendingSpellAt(int64_t playerID);
  std::optional<int> pendingSpell() const { return pendingSpell_; }
  // The fold question of the window's table: "Yes" folds through the table's bet manager.
  void showFoldQuestion(const engine::Notification& notification);
  // Made on first use.
  const std::shared_ptr<QuestionViewPopup>& foldPopup();
  void updateWaitingList(const engine::Notification& notification);
  // The engine's tick of the window's table: the tournament break notice counts on.
  void tick(const engine::Notification& notification);
  void themeChange();
  void showPasswordPopupNotification() { showTablePasswordPrompt(); }

  // ---- Game events (table/events/PokerTableControllerEvents.cpp) ----
  void updateHUD() override;
  void tableDataLoaded() override;
  std::optional<int64_t> delegateTableID() const override;
  void tableChanged() override;
  void communityCardsChanged() override;
  void potsLayoutChanged() override;
  void potsLayoutChangedForTable(int64_t tableID) override;
  void chipsMovedToPlayer(const engine::ServerMsg& msg) override;
  void chipsMovedToPot(const engine::ServerMsg& msg) override;
  void playerChanged(const engine::ServerMsg& msg) override;
  void turnStarted(const engine::PlayerTurnChange& turn) override;
  void playerBid(const engine::ServerMsg& msg) override;
  void playerUpdated(const engine::ServerMsg& msg) override;
  void handReset(const engine::ServerMsg& msg) override;
  void betsCollected(const foundation::Json& details, int64_t tableID) override;
  void playerStatusChanged(const foundation::Json& data) override;
  void reconstructPlayersAndChips(const foundation::Json& data) override;
  void playerCardsChanged(const foundation::Json& data) override;
  void playerSeatUpdated(const engine::ServerMsg& msg) override;
  void playerDataChanged(const foundation::Json& data) override;
  void playerDataUpdated(const foundation::Json& data) override;
  void potResults(const engine::PotResult& result) override;
  void tableCleared(int64_t tableID) override;
  void turnTimerStarted(const engine::ServerMsg& msg) override;
  void playerValueChanged(const engine::ServerMsg& msg) override;
  void gameStatusChanged(const engine::GameStatusChange& change) override;
  void showCardsQuestion(const engine::ServerMsg& msg) override;
  void rebuyNeeded(const engine::ServerMsg& msg) override;
  void buyChipsStatus(const foundation::Json& data) override;
  void joinResult(bool accepted) override;
  void bettingControlsChanged(int64_t tableID) override;
  void cardsReturnTurnStarted(const engine::PlayerTurnCardsReturnChange& turn) override;
  // ---- Chat (table/window/PokerTableControllerChat.cpp) ----
  // The panel's close and the chat button: the panel hides and shows again.
  void installChat();
  void setChatOpened(bool opened);
  bool isChatOpened() const { return !screen_->chatClosed; }
  // The chat button's badge: the table's unread lines while the panel is closed.
  void updateChatBadge();
  // A line of the table's chat: the panel reads the table again, the seat shows the line.
  void chatMessageReceived(const engine::ServerMsg& msg) override;

  // ---- Results, questions and offers (table/pots/PokerTableControllerOffers.cpp) ----
  void jackpotWon(const engine::JackpotWinInfo& info) override;
  void rabbitHuntingRequested(const engine::ServerMsg& msg) override;
  void addonOffered(const engine::ServerMsg& msg) override;
  void reEntryOffered(const engine::ServerMsg& msg) override;
  void tournamentEnded(int64_t tournamentID) override;
  void tournamentFinishedForPlayer(const engine::TournamentFinishInfo& info) override;
  void rabbitHuntingPriceChanged(int64_t tableID) override;
  void rabbitHuntingAvailabilityChanged(int64_t tableID) override;
  void breakStateChanged() override;
  void mixedVariantChanged(const engine::ServerMsg& msg) override;
  // The tournament's rebuy or add-on offer and the jackpot's winners, made on first use.
  const std::shared_ptr<AddonRebuyPopupView>& rebuyPopupView();
  const std::shared_ptr<JackpotPopup>& jackpotWinnerPopup();
  // The last tournament result shown to the user, until the next or the table's end.
  const std::shared_ptr<QuestionViewPopup>& tournamentEndPopup() const { return tournamentEndPopup_; }
  // The rabbit-hunting button's title for the room's current price.
  static std::string rabbitHuntingTitle();
  // Fires when the room offers the user to enter the tournament again.
  std::function<void()> onReEntryOffered;
  // The questions and offers on screen go, with their countdowns.
  void dismissTableQuestions();

  // The event's table is the one the window shows (the replayer's window: only -11). A felt
  // that lost its table is attached again while the engine holds it.
  bool isEventForThisTable(int64_t tableID) const;

  // ---- Prompts ----
  // "Do you want to show your cards?", made on first use.
  const std::shared_ptr<QuestionViewPopup>& askShowCardPopup();
  // "Not enough funds", with "Deposit now" where deposits are open and the window can take one.
  void showNoFunds();
  std::shared_ptr<viewlayer::QelAlertView> noFundsAlert() const { return noFundsAlert_.lock(); }
  std::function<void()> onDepositRequested;
  // The table's yes/no question at the foot of the window (table/questions/); none takes the
  // one shown away. A new question replaces the view.
  void showYesNoQuestion(const std::shared_ptr<engine::AskQuestionPromptYesNoViewModel>& question);
  const std::shared_ptr<AskQuestionPromptYesNoView>& currentYesNoQuestionView() const {
    return currentYesNoQuestionView_;
  }

  // ---- HUD texts and draw controls (table/hud/PokerTableControllerHud.cpp) ----
  // The texts and values of the chrome: the sit-out button's title, the bounty, the blinds
  // labels, hand strength, run it twice, the hand numbers.
  void updateHUDValues();
  // "R2T?" while the choice is asked each time, else "R2T", in the state's colour: the table's
  // state, else the user's default, else off.
  void updateR2TLabel(std::optional<engine::R2TState> tableState, std::optional<engine::R2TState> userPreference);
  // The running hand's number (hidden when none or 0) and the previous one's badge (hidden
  // when none, 0, or `hidePrevious`).
  void updateHandLabels(std::optional<int64_t> currentHandID, std::optional<int64_t> previousHandID, bool hidePrevious);
  // The replayer controls from the replayer's state; at a live table a replay that plays on
  // (not paused) is reset, at the replay's table the previous-hand badge goes.
  void resetReplayer();
  void preCheckToggled(bool on);
  // The chooser's picks became these card positions.
  void drawSelectionChanged(const std::vector<int>& indexes);
  // TripleDrawActionDelegate: the user's draw answer (no card, or the chooser's picks).
  void standPat() override;
  void drawSelectedCards() override;

  // ---- Hand-strength timer (table/hud/PokerTableControllerStrength.cpp) ----
  // Every kStrengthInterval seconds on the run loop's clock the hand-strength label shows the
  // text and the cards while the user holds a live hand, and nothing otherwise. One timer per
  // window: a start while it runs does nothing; it stops in removeObserving() and at the first
  // tick that finds the table gone.
  static constexpr double kStrengthInterval = 2.0;
  void startStrengthTimer();
  void strengthTimerTick();
  bool strengthTimerRunning() const { return timerRunning_; }
  engine::StrenghShowType currentStrengthShowing() const { return currentStrengthShowing_; }
  // The draw pre-check of this window, made on first use: its selection callback refreshes the
  // draw controls, its toggle callback also closes the card chooser.
  engine::PreCheckDrawManager& preCheckDrawManager();
  // The user's own draw began with a pre-check standing: the chosen cards go without asking.
  // True when they went.
  bool autoDiscardIfDue();

  // ---- Turn controls ----
  // Follows the running turn's and the running draw turn's clocks (table/hud/TurnTime.cpp):
  // each value after the first goes to the active seat's cell. No running turn, no
  // subscription; removeObserving() drops both.
  void renewTurnSubscriptions();
  void applyTurnTimeToActiveCell();
  bool followsTurnTime() const {
    return static_cast<bool>(turnsSubscription_) || static_cast<bool>(returnCardTurnSubscription_);
  }
  // A turn began or a seat changed: the bet manager starts afresh, the turn controls follow and
  // the turn clocks are followed (again only when the running turns are other ones).
  void refreshTurnState();
  // The pre-actions (also after each change the pre-actions' manager reports), the post-big-blind
  // button and the betting bar.
  void refreshTurnControls();
  // The pre-action toggles with the turn and the user's player while the manager offers them for
  // the window's table outside a draw round; hidden otherwise.
  void updatePreBettingView();
  void resetSitoutButton();
  void updateDrawState();
  // Ends the running turn on the felt: the active seat's clock stops.
  void clearRunningTurn();

  // The battleships board over the table, filled from the table's tournament board.
  using BattleshipPopover =
      SwiftUIPopupWrapper<minigame::BattleshipView, std::shared_ptr<minigame::BattleshipViewModel>>;
  void setupBattleshipPopover();
  void toggleTapped();
  void refreshBattleshipBoard();
  void battleshipBoardChanged(int64_t tournamentID) override;
  const std::shared_ptr<BattleshipPopover>& battleShipPopover() const { return battleShipPopover_; }
  // The toggle above the bottom-left stack, made on first use; the HUD shows it at a table
  // whose tournament has a board.
  static constexpr double kBattleshipToggleHeight = 40;
  const std::shared_ptr<viewlayer::ZarvoButton>& toggleBattleshipButton();

  // ---- Top buttons of the wide arrangement (table/screen/TableTopButtons.h) ----
  // The HUD sets one "info" button at a tournament table, none elsewhere.
  const TableTopButtons& landscapeVM() const { return landscapeVM_; }
  // The info button's action: the table's tournament in the tournament window.
  void showTournamentInfo();

 private:
  void joinRingTable();
  void joinTournamentTable();
  void installSeatTaps();
  void installDrawControls();
  // The settings menu's buy-chips entry and cells follow the table (once the menu is made).
  void refreshSettingsMenu(const engine::ActiveTableModel& table);
  // Sends the draw of these card positions while the user draws at this table.
  void answerDraw(std::vector<int> indexes);
  void setPotText();
  std::optional<int> seatOf(int64_t playerID) const;
  // The user's balance covers the table's minimum buy-in (both in the currency's display units).
  static bool affordsMinimumBuyIn(const engine::ActiveTableModel& table);
  void reloadCellOf(int64_t playerID);
  void closeWindow();
  void installChipActions();
  void showAddonRebuyOffer(bool addon);
  void rebuy(int count);
  // The pots under the board and the pot text from the model.
  void layoutPots();
  bool isOwn(const engine::ServerMsg& msg) const { return msg.tableID && isEventForThisTable(*msg.tableID); }
  bool isOwn(const foundation::Json& data) const;

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::function<void()> requestOpenReplayer_;
  betting::GameConfigurations configurations_;
  std::shared_ptr<GameSettingsMenu> gameSettingMenu_;
  std::shared_ptr<TableSpellMenu> spellMenu_;
  std::optional<int> pendingSpell_;  // a spell id waiting for its target
  std::shared_ptr<GameContainerView> gameContainer_;
  std::shared_ptr<TableScreen> screen_;
  runloop::AnyCancellable tableChange_;
  std::weak_ptr<ui::AlertController> passwordPrompt_;
  std::weak_ptr<viewlayer::QelAlertView> noFundsAlert_;
  std::shared_ptr<QuestionViewPopup> askShowCardPopup_;
  std::shared_ptr<QuestionViewPopup> foldPopup_;
  std::shared_ptr<QuestionViewPopup> tournamentEndPopup_;
  std::shared_ptr<AddonRebuyPopupView> rebuyPopupView_;
  std::shared_ptr<JackpotPopup> jackpotWinnerPopup_;
  WinnerMessages winnerMessages_;
  std::shared_ptr<BattleshipPopover> battleShipPopover_;
  std::shared_ptr<viewlayer::ZarvoButton> toggleBattleshipButton_;
  void placeBattleshipToggle();
  TableTopButtons landscapeVM_;
  std::shared_ptr<TableTopButtonsView> topButtonsView_;
  // The strip goes beside the top-right stack after every rebuild; it shows while the window is
  // wider than tall.
  void placeTopButtons();
  void refreshTopButtons(const engine::ActiveTableModel& table);
  void showTopButtons();
  runloop::AnyCancellable turnsSubscription_;
  runloop::AnyCancellable returnCardTurnSubscription_;
  // The turns the subscriptions follow, to know a running turn from the next one.
  std::weak_ptr<engine::PlayerTurnChange> followedTurn_;
  std::weak_ptr<engine::PlayerTurnCardsReturnChange> followedCardsReturnTurn_;
  bool followsRunningTurnsOf(const engine::ActiveTableModel& table) const;
  std::shared_ptr<betting::PreBetManager> preBetManager_;
  void leaveTable(bool fromMenu);
  std::shared_ptr<AskQuestionPromptYesNoView> currentYesNoQuestionView_;
  std::unique_ptr<LeaveTablePresenter> leaveTablePresenter_;
  std::weak_ptr<viewlayer::QelAlertView> reEntryAlert_;
  void stopStrengthTimer();
  std::shared_ptr<runloop::Timer> strengthTimer_;
  bool timerRunning_ = false;
  engine::StrenghShowType currentStrengthShowing_ = engine::StrenghShowType::hidden;
  std::unique_ptr<engine::PreCheckDrawManager> preCheckDrawManager_;
  bool initialViewDidAppear_ = true;
  bool left_ = false;
  bool observing_ = false;
};

}  // namespace app
