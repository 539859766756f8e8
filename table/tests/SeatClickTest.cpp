#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/testing/EventGenerator.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

// A six-seat table in a window of the desktop's size, the felt scaled to it: the user is not
// seated, seats 0 and 2 are taken.
class SeatClickTest : public testing::OpenTablesTest {
 protected:
  SeatClickTest() {
    signIn();
    engine::SessionManager::shared().setBalance("USD", 500000);
    table = openTable(7, "Aurora");
    table->summary.seatCount = 6;
    table->summary.seatPositions = {5, 6, 8, 0, 2, 4};
    table->currency.code = "USD";
    table->currency.divider = 100;
    table->minimumBuyIn = 2000;
    engine::TableGame game(7);
    game.players.assign(6, engine::Player::empty());
    for (int seat : {0, 2}) {
      game.players[seat].id = 900 + seat;
      game.players[seat].name = "Bot" + std::to_string(seat);
      game.players[seat].chips = 1000;
    }
    table->game = game;
    window = ui::View::make<ui::Window>(ui::Size{675, 600});
    controller = showTable(7, *window);
    takeSent();
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<PokerTableController> controller;
  std::shared_ptr<ui::Window> window;
};

// The cells are numbered by seat, which is not their place on the felt (seat 1 sits at place 6).
TEST_F(SeatClickTest, AClickOnAnEmptySeatAsksTheRoomForThatSeat) {
  ui::testing::EventGenerator events(*window);
  for (int seat : {1, 3, 5}) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    auto cell = events.findById("table.seat." + std::to_string(seat));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(events.click(*cell));
    advance(0.5);
    EXPECT_EQ(takeSent(),
              std::vector<std::string>{"table.takeSeat {\"seat\":" + std::to_string(seat) + ",\"tableId\":7}"});
  }
  // A taken seat is no seat request.
  ASSERT_TRUE(events.click(*events.findById("table.seat.2")));
  advance(0.5);
  for (const auto& sent : takeSent()) EXPECT_EQ(sent.rfind("table.takeSeat", 0), std::string::npos) << sent;
}

TEST_F(SeatClickTest, AfterTheScreenIsRebuiltAClickStillAsksOnce) {
  for (int flip = 0; flip < 2; ++flip) {
    controller->handleOrientationChange();
    runUntilIdle();
    window->layoutIfNeeded();
  }
  ui::testing::EventGenerator events(*window);
  auto cell = events.findById("table.seat.3");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->gestureRecognizers().size(), 1u);
  ASSERT_TRUE(events.click(*cell));
  advance(0.5);
  EXPECT_EQ(takeSent(), std::vector<std::string>{R"(table.takeSeat {"seat":3,"tableId":7})"});
}

}  // namespace
}  // namespace app
