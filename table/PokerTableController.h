#pragma once
// The controller of one table shown in a game window. It never keeps its table: it holds the
// window's CurrentTableProvider and looks the table up in the engine's table manager at the
// moment it acts, so switching the window to another table only changes the provider's id and
// the controller reloads itself from the provider's changes. It listens to the engine and hears
// the game events of every table (keeping its own) for the whole life of its window, also in
// the background, and drops every registration in removeObserving(), which its release runs.

#include <functional>
#include <memory>
#include <string>

#include "betting/GameConfigurations.h"
#include "betting/TableBettingControls.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/ImageView.h"
#include "platform/viewlayer/LabelText.h"
#include "table/GameSettingsMenu.h"
#include "table/container/GameContainerView.h"
#include "ui/BaseController.h"
#include "ui/platform/Engine.h"
#include "ui/platform/Notifications.h"

namespace app {

class PokerTableController : public BaseController, public engine::PokerGameHandleDelegate {
 public:
  // Played when the window comes on screen at a table (not at the replayer's).
  static constexpr int kJoinSound = 16;

  PokerTableController(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                       std::function<void()> requestOpenReplayer = {});
  ~PokerTableController() override;

  const std::shared_ptr<engine::CurrentTableProvider>& tableIDProvider() const { return tableIDProvider_; }
  const betting::GameConfigurations& configurations() const { return configurations_; }

  // ---- Betting ----
  const std::shared_ptr<engine::BetManager>& betManager() const { return betManager_; }
  // Made with the view by the installed maker (betting/TableBettingControls.h); none without.
  const std::shared_ptr<betting::BottomBettingBar>& bettingBar() const { return bettingBar_; }
  const std::shared_ptr<betting::PreBetting>& preBetting() const { return preBetting_; }
  // The bar for the user's turn, the pre-action toggles while the user waits (hidden where the
  // engine offers no pre-actions, and in a draw round).
  void refreshBettingControls();
  static constexpr double kBettingBarWidth = 420;
  static constexpr double kBettingBarHeight = 150;
  static constexpr double kPreBettingHeight = 92;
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

  // Rebuilds the screen's views and shows the table's current state.
  void resetTableViews();
  void loadInitialTableState();
  void updateBackgroundImages();
  // The window's table (again) into the screen; the engine must hold it.
  void loadTable(const engine::ActiveTableModel& table);
  // The join decision of every appearance: the table's data loaded when it is there, else a join.
  void joinIfNeeded();

  // ---- Title bar and menu ----
  // The table's information; nothing at a table that has none to show yet.
  void showTableInfo();
  // Shows the in-table settings menu, or hides it (animated) while it shows.
  void toggleGameSettingsMenu();
  // The menu, made on first use and kept.
  const std::shared_ptr<GameSettingsMenu>& gameSettingMenu();
  bool hasGameSettingMenu() const { return gameSettingMenu_ != nullptr; }
  void leaveFromTitleBar();

  // Leaves the table for good and closes its window (a game pushed on the main window goes
  // back to the screen below it). Runs once: closing the window reaches here again through the
  // window's disconnection and the discarded session.
  void closeTableAndLeave();
  // The same for a table the engine flags (a replay): no spectating to stop.
  void closeFlaggedTableAndLeave();
  bool hasLeft() const { return left_; }

  // Drops the engine listeners, the game-event registration and the turn subscriptions.
  void removeObserving();
  // removeObserving(), and a paused replayer is reset.
  void cleanUpMemory();

  bool initialViewDidAppear() const { return initialViewDidAppear_; }
  const std::shared_ptr<viewlayer::LabelText>& blindAndNameLabel() const { return blindAndNameLabel_; }
  const std::shared_ptr<GameContainerView>& gameContainer() const { return gameContainer_; }

  // ---- Game events: the felt follows its own table's ----
  void updateHUD() override;
  void tableDataLoaded() override;
  void tableChanged() override;
  void communityCardsChanged() override;
  void potsLayoutChanged() override;
  void potsLayoutChangedForTable(int64_t tableID) override;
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
  void potResults(const engine::PotResult& result) override;
  void tableCleared(int64_t tableID) override;
  void turnTimerStarted(const engine::ServerMsg& msg) override;
  void gameStatusChanged(const engine::GameStatusChange& change) override;
  void cardsReturnTurnStarted(const engine::PlayerTurnCardsReturnChange& turn) override;

  // The event's table is the one the window shows (the replayer's table only for -11).
  bool isEventForThisTable(int64_t tableID) const;

 private:
  void tableDataReceived(const engine::TableGame& game);
  void joinRingTable();
  void joinTournamentTable();
  void reloadForProvider(int64_t tableId);
  void leave(bool stopSpectating);
  void closeWindow();
  // The seats, chips, board and pots again from the model; `remap` when seats may have moved.
  void reloadFelt(bool remap);
  void layoutPots();
  void restoreTurn(const engine::ActiveTableModel& table);
  bool isOwn(const engine::ServerMsg& msg) const { return msg.tableID && isEventForThisTable(*msg.tableID); }
  bool isOwn(const foundation::Json& data) const;

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::function<void()> requestOpenReplayer_;
  betting::GameConfigurations configurations_;
  std::shared_ptr<engine::BetManager> betManager_;
  std::shared_ptr<betting::BottomBettingBar> bettingBar_;
  std::shared_ptr<betting::PreBetting> preBetting_;
  void makeBettingControls();
  void placeBettingControls();
  // The height kept free for the betting bar under the felt, and the felt's area.
  double feltReserve() const;
  ui::Size feltArea() const;
  std::shared_ptr<GameSettingsMenu> gameSettingMenu_;
  std::shared_ptr<ui::ImageView> backgroundImageView_;
  std::shared_ptr<GameContainerView> gameContainer_;
  std::shared_ptr<viewlayer::LabelText> blindAndNameLabel_;
  runloop::AnyCancellable tableChange_;
  bool initialViewDidAppear_ = true;
  bool left_ = false;
  bool observing_ = false;
};

}  // namespace app
