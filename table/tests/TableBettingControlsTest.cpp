// The table window's side of the betting controls: it makes them through the installed maker,
// refreshes them with the table, offers the pre-action toggles only where the engine allows
// them, and sends the bar away on the user's own bet.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "betting/TableBettingControls.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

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

struct FakeRow : betting::PreBetting {
  std::shared_ptr<ui::View> v = ui::View::make<ui::View>();
  std::vector<int64_t> updatedFor;  // the turn's player of each update
  std::shared_ptr<ui::View> view() override { return v; }
  void update(const engine::PlayerTurnChange& turn, const engine::Player&) override {
    updatedFor.push_back(turn.playerID());
  }
};

struct FakeMaker : betting::TableBettingControls {
  std::shared_ptr<FakeBar> bar = std::make_shared<FakeBar>();
  std::shared_ptr<FakeRow> row = std::make_shared<FakeRow>();
  std::shared_ptr<engine::BetManager> manager;
  std::shared_ptr<betting::BottomBettingBar> makeBettingBar(std::shared_ptr<engine::CurrentTableProvider>,
                                                            std::shared_ptr<engine::BetManager> m) override {
    manager = m;
    return bar;
  }
  std::shared_ptr<betting::PreBetting> makePreBetting(std::shared_ptr<engine::CurrentTableProvider>) override {
    return row;
  }
};

class TableBettingControlsTest : public testing::OpenTablesTest {
 protected:
  TableBettingControlsTest() { betting::TableBettingControls::install(maker); }
  ~TableBettingControlsTest() override { betting::TableBettingControls::install(nullptr); }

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
  otherPlayersTurn(*table);
  table->isDrawRound = true;
  controller->updateHUD();
  EXPECT_TRUE(maker->row->v->isHidden());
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
  engine::ServerMsg mine = other;
  mine.playerID = kUserId;
  int updates = maker->bar->updates;
  controller->playerBid(mine);
  EXPECT_FALSE(maker->bar->isActive);
  EXPECT_EQ(maker->bar->updates, updates + 1);
}

TEST_F(TableBettingControlsTest, WithoutAMakerTheWindowHasNoControls) {
  betting::TableBettingControls::install(nullptr);
  openTable(7, "Aurora");
  auto controller = showTable(7);
  EXPECT_FALSE(controller->bettingBar());
  EXPECT_FALSE(controller->preBetting());
}

}  // namespace
}  // namespace app
