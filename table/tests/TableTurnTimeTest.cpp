// The running turn's time on the active seat's bar: the window follows its table's turn clock
// on the run loop's clock, gives the time to the active seat's cell only (which repaints only
// its bar), and follows nothing once the turn is gone or the window has let go.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/table/PlayerTurn.h"
#include "platform/foundation/Log.h"
#include "table/PokerTableController.h"
#include "table/seat/PokerPlayerCell.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

constexpr int64_t kTable = 7, kOther = 8, kOskar = 903;

class TableTurnTimeTest : public testing::OpenTablesTest {
 protected:
  // Table 7: the user at seat 0, Oskar at seat 1.
  TableTurnTimeTest() {
    table = openTable(kTable, "Gamma");
    table->summary.seatCount = 2;
    table->summary.seatPositions = {5, 0};
    seatUser(*table, {"AS", "KD"});
    table->game->players[1].id = kOskar;
    table->game->players[1].name = "Oskar";
    controller = showTable(kTable, *window);
  }
  ~TableTurnTimeTest() override {
    for (auto& w : {window, otherWindow}) w->setRootViewController(nullptr);
    runUntilIdle();
  }

  std::shared_ptr<PokerPlayerCell> seat(int index) const {
    return std::dynamic_pointer_cast<PokerPlayerCell>(controller->gameContainer()->userCellWithTag(index));
  }
  // Oskar's turn of 20 s with `left` seconds left, heard by every window.
  void startOskarsTurn(double left, bool timeBank = false) {
    table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(kTable, kOskar, 20, left, timeBank));
    const auto turn = table->currentTurn();
    engine::ServerMessageHandler::shared().dispatch([&](engine::PokerGameHandleDelegate& d) { d.turnStarted(*turn); });
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<ui::Window> otherWindow = ui::View::make<ui::Window>(ui::Size{800, 600});
  std::shared_ptr<PokerTableController> controller;
};

TEST_F(TableTurnTimeTest, TheActiveSeatsBarCountsDownWithTheTurnAndNoOtherSeatOrWindowIsTouched) {
  openTable(kOther, "Delta");
  auto other = showTable(kOther, *otherWindow);
  startOskarsTurn(12, true);
  ASSERT_EQ(controller->gameContainer()->activeIndex(), 1);
  EXPECT_TRUE(controller->followsTurnTime());
  // A window whose table has no turn follows nothing.
  EXPECT_FALSE(other->followsTurnTime());
  // The turn starts showing its whole length; the clock's values then count it down.
  EXPECT_DOUBLE_EQ(seat(1)->remainingTimeToPlay(), 20);
  advance(0.55);
  EXPECT_NEAR(seat(1)->remainingTimeToPlay(), 11.5, 0.051);
  EXPECT_TRUE(seat(1)->isTimebank());
  ASSERT_TRUE(seat(1)->timebar->progress());
  EXPECT_NEAR(*seat(1)->timebar->progress(), 11.5 * 100 / 20, 0.3);
  EXPECT_DOUBLE_EQ(seat(0)->remainingTimeToPlay(), 0);
  EXPECT_FALSE(seat(0)->timebar->progress());

  // A tick repaints within the bar's rectangle and nothing else of the window. The bar's end
  // moves by well under a pixel a tick here (its width over 20 seconds, ten ticks a second), so
  // not every tick repaints, but the bar does within a second.
  window->layoutIfNeeded();
  const ui::Rect around = frameInWindow(*seat(1)->timebar).insetBy(-1, -1);
  int repainted = 0;
  for (int tick = 0; tick < 10; ++tick) {
    window->clearDirty();
    advance(0.1);
    const ui::Rect dirty = window->dirtyRegion();
    if (dirty.isEmpty()) continue;
    ++repainted;
    EXPECT_TRUE(around.united(dirty) == around) << "repainted " << dirty.origin.x << "," << dirty.origin.y << " "
                                                << dirty.size.width << "x" << dirty.size.height;
  }
  EXPECT_GE(repainted, 2);
  EXPECT_LT(repainted, 10);

  // The clock runs out: the bar clears.
  advance(12);
  EXPECT_DOUBLE_EQ(seat(1)->remainingTimeToPlay(), 0);
  EXPECT_FALSE(seat(1)->timebar->progress());
}

TEST_F(TableTurnTimeTest, ADrawTurnsClockReachesTheDrawingSeatWithoutTheTimeBank) {
  table->setCurrentTurn(nullptr);
  table->setCurrentCardsReturnTurn(std::make_shared<engine::PlayerTurnCardsReturnChange>(kTable, kOskar, 8));
  const auto turn = table->currentCardsReturnTurn();
  controller->cardsReturnTurnStarted(*turn);
  ASSERT_EQ(controller->gameContainer()->activeIndex(), 1);
  advance(1.05);
  EXPECT_NEAR(seat(1)->remainingTimeToPlay(), 7, 0.051);
  EXPECT_FALSE(seat(1)->isTimebank());
}

TEST_F(TableTurnTimeTest, ATurnForAnotherSeatThanTheActiveOneLeavesTheCellsAsTheyAre) {
  startOskarsTurn(15);
  // The felt marks the user's seat active while the clock still counts Oskar's turn.
  controller->gameContainer()->setActive(0, 5);
  foundation::LogCapture capture;
  advance(0.1);
  EXPECT_TRUE(capture.contains("", "Tried to set time to cell for wrong player 903"));
  EXPECT_DOUBLE_EQ(seat(0)->remainingTimeToPlay(), 5);
  EXPECT_DOUBLE_EQ(seat(1)->remainingTimeToPlay(), 0);
}

TEST_F(TableTurnTimeTest, FollowingStopsWhenTheTurnEndsAndWhenTheWindowGoes) {
  startOskarsTurn(15);
  ASSERT_TRUE(controller->followsTurnTime());
  // The hand ends: the room clears the turn, the next refresh of the turn state lets it go.
  table->setCurrentTurn(nullptr);
  engine::ServerMsg changed;
  changed.tableID = kTable;
  changed.playerID = kOskar;
  controller->playerChanged(changed);
  EXPECT_FALSE(controller->followsTurnTime());

  // The next turn is followed again, until the window's teardown drops it.
  startOskarsTurn(15);
  ASSERT_TRUE(controller->followsTurnTime());
  controller->removeObserving();
  EXPECT_FALSE(controller->followsTurnTime());
  // Released while it follows a turn: the clock ticks on and reaches nothing.
  controller->renewTurnSubscriptions();
  ASSERT_TRUE(controller->followsTurnTime());
  window->setRootViewController(nullptr);
  controller.reset();
  runUntilIdle();
  advance(1);
  EXPECT_TRUE(table->currentTurn()->isRunning());
}

TEST_F(TableTurnTimeTest, EventsDuringATurnKeepFollowingItAndTheSamePlayersNextTurnIsFollowedAnew) {
  startOskarsTurn(15);
  engine::ServerMsg changed;
  changed.tableID = kTable;
  changed.playerID = kOskar;
  // Seat changes while the turn runs: its clock goes on reaching the bar.
  for (int i = 0; i < 3; ++i) {
    controller->playerChanged(changed);
    advance(1.0);
  }
  EXPECT_NEAR(seat(1)->remainingTimeToPlay(), 12, 0.051);

  // Oskar acts again at once (the big blind's option, then first on the flop): a new turn at the
  // same seat, whose clock the bar follows from the next event on; the old one is stopped.
  table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(kTable, kOskar, 20, 9, false));
  controller->playerChanged(changed);
  advance(0.55);
  EXPECT_NEAR(seat(1)->remainingTimeToPlay(), 8.5, 0.051);
  advance(2.0);
  EXPECT_NEAR(seat(1)->remainingTimeToPlay(), 6.5, 0.051);
}

}  // namespace
}  // namespace app
