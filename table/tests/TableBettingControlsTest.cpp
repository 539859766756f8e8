// The table window's side of the betting controls: it makes them through the installed maker,
// refreshes them with the table, offers the pre-action toggles only where the engine allows
// them, and sends the bar away on the user's own bet.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "betting/TableBettingControls.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

// Replaces the betting bar, the pre-action row and the pre-action manager with fakes that record
// what the table window does to them. The fixture installs a maker that hands out these fakes, so
// a controller shown afterwards picks them up while the test keeps its own references. Tests then
// change the table model, call a controller event or the manager's change callback, and read
// visibility, refresh counts and recorded turns. The table must be open and the user seated before
// the controller is shown, and a turn must be set before turnStarted is given it.
struct FakeBar : betting::BottomBettingBar {
  std::shared_ptr<ui::View> v = ui::View::make<ui::View>();
  int refreshes = 0;
  bool isActive = true;
  int updates = 0;
  std::shared_ptr<ui::View> view() override { return v; }
  void refresh() override { ++refreshes; }
  bool active() const override { return isActive; }
  void setActive(bool a) override { isActive = a; }
  void updateActiveState() override { ++updates; }
};

// Keeps one entry for each update, so a test can check both how often the row was updated and for
// whose turn. Its view's visibility is left to the window.
struct FakeRow : betting::PreBetting {
  std::shared_ptr<ui::View> v = ui::View::make<ui::View>();
  std::vector<int64_t> updatedFor;  // the turn's player of each update
  std::shared_ptr<ui::View> view() override { return v; }
  void update(const engine::PlayerTurnChange& turn, const engine::Player&) override {
    updatedFor.push_back(turn.playerID());
  }
};

// Offers pre-actions by the engine's rule; the table it follows can be set apart from the
// window's.
struct FakePreBetManager : betting::PreBetManager {
  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::optional<int64_t> followed;
  std::function<void()> onChange;
  // The provider is read even when followed is set, because value_or evaluates its argument first.
  // The maker must therefore have handed over the provider before this is called.
  int64_t tableID() const override { return followed.value_or(provider->currentValue()); }
  void setOnChange(std::function<void()> change) override { onChange = std::move(change); }
  std::optional<EnabledData> preBettingEnabledData() const override {
    // Looks up the provider's table and ignores followed. With followed set to 8 an offer for
    // table 7 still exists, so only the window's own comparison of table numbers can hold the
    // toggles back.
    auto table = engine::TableManager::shared().table(provider->currentValue());
    const engine::Player* me = table ? table->preBetOfferPlayer() : nullptr;
    // A table that is gone and a table without an offer end the same way, with no data.
    if (!me) return std::nullopt;
    return EnabledData{table->turn(), me};
  }
};

struct FakeMaker : betting::TableBettingControls {
  std::shared_ptr<FakeBar> bar = std::make_shared<FakeBar>();
  std::shared_ptr<FakeRow> row = std::make_shared<FakeRow>();
  std::shared_ptr<FakePreBetManager> preBets = std::make_shared<FakePreBetManager>();
  std::shared_ptr<engine::BetManager> manager;
  std::shared_ptr<betting::BottomBettingBar> makeBettingBar(std::shared_ptr<engine::CurrentTableProvider>,
                                                            std::shared_ptr<engine::BetManager> m) override {
    // Kept so that a test can compare it with the window's own bet manager.
    manager = m;
    return bar;
  }
  std::shared_ptr<betting::PreBetting> makePreBetting(std::shared_ptr<engine::CurrentTableProvider>) override {
    return row;
  }
  std::shared_ptr<betting::PreBetManager> makePreBetManager(
      std::shared_ptr<engine::CurrentTableProvider> provider) override {
    // The same manager is returned on every call, so a later controller replaces the provider of
    // an earlier one.
    preBets->provider = std::move(provider);
    return preBets;
  }
};

class TableBettingControlsTest : public testing::OpenTablesTest {
 protected:
  // The maker member is initialised before this body runs, although it is declared further down,
  // so install receives a finished object.
  TableBettingControlsTest() { betting::TableBettingControls::install(maker); }
  // The installed maker outlives a single test, so it is taken out again to keep these fakes from
  // reaching other fixtures.
  ~TableBettingControlsTest() override { betting::TableBettingControls::install(nullptr); }

  // Puts player 99 in the second seat and gives them the turn. The user stays in players[0], which
  // is the state in which pre-actions are offered.
  void otherPlayersTurn(engine::ActiveTableModel& table) {
    engine::Player bot;
    bot.id = 99;
    bot.chips = 500;
    table.game->players[1] = bot;
    table.setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(table.tableID, 99, 15, 15, false));
  }

  std::shared_ptr<FakeMaker> maker = std::make_shared<FakeMaker>();
};

TEST_F(TableBettingControlsTest, TheWindowPlacesTheControlsAndOffersPreActionsOnlyWhileTheUserWaits) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = showTable(7);
  ASSERT_EQ(controller->bettingBar(), maker->bar);
  EXPECT_EQ(maker->manager, controller->betManager()) << "the bar acts through the window's bet manager";
  ASSERT_TRUE(maker->bar->v->superview());
  // Converted to window coordinates, so that the right edge can be compared with the window's
  // width less its margin of 8.
  ui::Rect frame = maker->bar->v->convertRectTo(maker->bar->v->bounds(), nullptr);
  EXPECT_EQ(frame.height(), PokerTableController::kBettingBarHeight);
  EXPECT_EQ(frame.maxX(), window->bounds().width() - 8);
  EXPECT_GT(maker->bar->refreshes, 0);
  EXPECT_TRUE(maker->row->v->isHidden()) << "no turn runs";

  otherPlayersTurn(*table);
  controller->turnStarted(*table->turn());
  EXPECT_FALSE(maker->row->v->isHidden());
  EXPECT_EQ(maker->row->updatedFor.back(), 99);

  // Where the engine offers nothing: the user's own turn, a folded hand, a draw round.
  startUserTurn(*table);
  controller->turnStarted(*table->turn());
  EXPECT_TRUE(maker->row->v->isHidden());
  // Gives the turn back to the other player, so that the draw round alone can be what hides the
  // row.
  otherPlayersTurn(*table);
  table->isDrawRound = true;
  controller->updateHUD();
  EXPECT_TRUE(maker->row->v->isHidden());
  // The draw round is cleared before the fold for the same reason: each check has a single cause.
  table->isDrawRound = false;
  table->game->players[0].isFolded = true;
  controller->updateHUD();
  EXPECT_TRUE(maker->row->v->isHidden());
}

TEST_F(TableBettingControlsTest, TheUsersOwnBetSendsTheBarAway) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = showTable(7);
  engine::ServerMsg other;
  other.tableID = 7;
  other.playerID = 99;
  controller->playerBid(other);
  EXPECT_TRUE(maker->bar->isActive);
  // A copy that differs only in the player, so the different outcome can come from nothing but
  // whose bet it is.
  engine::ServerMsg mine = other;
  mine.playerID = kUserId;
  // Counted after the other player's bet, so the expected difference of one belongs to the user's
  // own bet.
  int updates = maker->bar->updates;
  controller->playerBid(mine);
  EXPECT_FALSE(maker->bar->isActive);
  EXPECT_EQ(maker->bar->updates, updates + 1);
}

TEST_F(TableBettingControlsTest, WithoutAMakerTheWindowHasNoControls) {
  // Has to happen before showTable, because the controller takes its controls from the maker
  // installed when it is shown.
  betting::TableBettingControls::install(nullptr);
  openTable(7, "Aurora");
  auto controller = showTable(7);
  EXPECT_FALSE(controller->bettingBar());
  EXPECT_FALSE(controller->preBetting());
}

TEST_F(TableBettingControlsTest, ThePreActionsFollowTheOfferRuleForEachState) {
  struct Case {
    const char* name;
    std::function<void(engine::ActiveTableModel&)> set;
    bool shown;
  };
  const std::vector<Case> cases{
      {"another player's turn", [this](engine::ActiveTableModel& table) { otherPlayersTurn(table); }, true},
      {"no turn runs", [](engine::ActiveTableModel& table) { table.setCurrentTurn(nullptr); }, false},
      {"the user's own turn", [](engine::ActiveTableModel& table) { startUserTurn(table); }, false},
      {"a draw round",
       [this](engine::ActiveTableModel& table) {
         otherPlayersTurn(table);
         table.isDrawRound = true;
       },
       false},
      {"the user folded",
       [this](engine::ActiveTableModel& table) {
         otherPlayersTurn(table);
         table.game->players[0].isFolded = true;
       },
       false},
      {"the manager follows another table",
       [this](engine::ActiveTableModel& table) {
         otherPlayersTurn(table);
         // The turn itself would allow an offer, so this case fails unless the window compares the
         // manager's table, 8, with its own, 7.
         maker->preBets->followed = 8;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = openTable(7, "Aurora");
    seatUser(*table, {"AS", "KD"});
    auto controller = showTable(7);
    c.set(*table);
    // Counted after the load and the case's change, so only the updateHUD below can add an entry.
    // A hidden row must get no update at all, not merely stay out of sight.
    const std::size_t updates = maker->row->updatedFor.size();
    controller->updateHUD();
    EXPECT_EQ(maker->row->v->isHidden(), !c.shown);
    EXPECT_EQ(maker->row->updatedFor.size(), updates + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(maker->row->updatedFor.back(), 99);
    }
    // Each case opens table 7 anew, so the window, the manager's table and the open tables are
    // cleared before the next pass. A followed left at 8 would suppress the offer in any case
    // added after it.
    window->setRootViewController(nullptr);
    maker->preBets->followed.reset();
    reset();
  }
}

TEST_F(TableBettingControlsTest, AChangeTheManagerReportsShowsThePreActionsAgainForTheWindowsTableOnly) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = showTable(7);
  ASSERT_TRUE(maker->preBets->onChange) << "the table load hands the manager its callback";
  ASSERT_TRUE(maker->row->v->isHidden());

  // The turn moved on without an event of this window: the manager's change brings it in.
  otherPlayersTurn(*table);
  // Calls the callback as the manager would; no controller event is sent, so the row can appear
  // only through this path.
  maker->preBets->onChange();
  EXPECT_FALSE(maker->row->v->isHidden());
  EXPECT_EQ(maker->row->updatedFor.back(), 99);

  // A change while the manager follows another table leaves the toggles as they are.
  table->setCurrentTurn(nullptr);
  maker->preBets->followed = 8;
  const std::size_t updates = maker->row->updatedFor.size();
  maker->preBets->onChange();
  EXPECT_FALSE(maker->row->v->isHidden());
  EXPECT_EQ(maker->row->updatedFor.size(), updates);
  maker->preBets->followed.reset();
  maker->preBets->onChange();
  EXPECT_TRUE(maker->row->v->isHidden());

  // Once the window is gone its callback reaches nothing.
  window->setRootViewController(nullptr);
  // Watches the controller without holding it. The manager still keeps the callback, so expiry
  // also proves that the callback does not own the controller.
  std::weak_ptr<PokerTableController> gone = controller;
  controller.reset();
  runUntilIdle();
  ASSERT_TRUE(gone.expired());
  // Restores a turn that would be offered, so a callback that still reached a window would add an
  // entry to updatedFor.
  otherPlayersTurn(*table);
  maker->preBets->onChange();
  EXPECT_EQ(maker->row->updatedFor.size(), updates);
}

TEST_F(TableBettingControlsTest, ThePostBigBlindButtonShowsWhileTheSeatedUserWaitsForTheBigBlind) {
  using engine::PlayerStatus;
  struct Case {
    const char* name;
    bool seated;
    std::optional<PlayerStatus> status;
    bool posted;
    bool shown;
  };
  const std::vector<Case> cases{
      {"waiting for the big blind", true, PlayerStatus::waitingForBigBlind, false, true},
      {"posted already", true, PlayerStatus::waitingForBigBlind, true, false},
      {"playing", true, PlayerStatus::playing, false, false},
      {"no status", true, std::nullopt, false, false},
      {"watching only", false, PlayerStatus::waitingForBigBlind, false, false},
  };
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = showTable(7);
  const auto& button = controller->screen()->postBigBlindButton;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Giving the first seat another id leaves the user without a seat, while the status and the
    // posted flag stay as the case sets them.
    table->game->players[0].id = c.seated ? kUserId : 5;
    table->playerStatus = c.status;
    table->bigBlindPosted = c.posted;
    // Starts the button in the opposite of the expected state: a case that should show it begins
    // hidden. A call that leaves the button alone therefore fails every case.
    button->setHidden(c.shown);
    controller->bettingControlsChanged(7);
    EXPECT_EQ(button->isHidden(), !c.shown);
  }
  // The event of another table, and a window whose table is gone, leave the button as it is.
  table->game->players[0].id = kUserId;
  table->playerStatus = PlayerStatus::waitingForBigBlind;
  table->bigBlindPosted = false;
  // All the conditions for showing the button now hold, so if it stays hidden the event was
  // ignored, not answered with the same result.
  button->setHidden(true);
  controller->bettingControlsChanged(8);
  EXPECT_TRUE(button->isHidden());
  // The controller outlives its table here, so refreshTurnControls has to cope with a lookup that
  // finds nothing.
  engine::TableManager::shared().removeTable(7);
  controller->refreshTurnControls();
  EXPECT_TRUE(button->isHidden());
}

TEST_F(TableBettingControlsTest, TheBarIsRefreshedOnceForEachTurnAndNotByOtherRefreshes) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = showTable(7);
  auto& bar = *maker->bar;
  // The load refreshes the bar too, so the later counts are measured from this value instead of
  // from zero.
  const int loaded = bar.refreshes;
  controller->updateHUD();
  controller->tableChanged();
  EXPECT_EQ(bar.refreshes, loaded) << "the HUD leaves the bar to the turn";

  startUserTurn(*table);
  controller->turnStarted(*table->turn());
  EXPECT_EQ(bar.refreshes, loaded + 1);

  // The room's word that the controls changed: the slot shows and the bar reads the table again.
  controller->screen()->macBettingButtons->setHidden(true);
  controller->bettingControlsChanged(8);
  EXPECT_EQ(bar.refreshes, loaded + 1);
  controller->bettingControlsChanged(7);
  EXPECT_EQ(bar.refreshes, loaded + 2);
  EXPECT_FALSE(controller->screen()->macBettingButtons->isHidden());
}

}  // namespace
}  // namespace app
