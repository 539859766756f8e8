// The battleships board over a tournament table: filled from the board the table holds, it
// follows the boards the room sends, and its shot and close go where they belong.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/TournamentInfo.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using foundation::Json;
namespace b = engine::protocol::battleship;
namespace p = engine::protocol;

// Runs a real table controller over a table model whose tournament carries a battleships board,
// and checks what reaches the popover's view model and what goes out to the room. Boards come in
// through a pushed room event, through the delegate call battleshipBoardChanged or through a
// direct refresh; shots and closes go back through the view model's callbacks. The fixture
// prepares the tournament before it shows the table, since the load is what first fills the board.
// Cells are named by one running number across the rows.
constexpr int64_t kTable = 7, kTournament = 500;

// A 2 x 3 board; the cells listed are hit.
Json boardGame(const std::vector<int>& hits = {}) {
  Json rows = Json::array();
  for (int r = 0; r < 2; ++r) {
    Json row = Json::array();
    for (int c = 0; c < 3; ++c) {
      // Cells are numbered row by row: location 4 is row 1, column 1, because 1 * 3 + 1 = 4, and
      // the last cell of the board is 5.
      const int at = r * 3 + c;
      const bool hit = std::find(hits.begin(), hits.end(), at) != hits.end();
      // State 2 is what the view model reads back as hit, and 0 as notShot.
      row.push_back(Json{{b::kLocation, at}, {b::kState, hit ? 2 : 0}});
    }
    rows.push_back(row);
  }
  return Json{{b::kColumns, 3}, {b::kRows, rows}, {b::kShips, Json::array({Json{{b::kSize, 2}, {b::kSunk, false}}})}};
}

// A location the board does not hold also reads as notShot, so only an expectation of hit proves
// that the cell was found.
minigame::BlockState stateAt(const minigame::BattleshipViewModel& model, int location) {
  const auto* cell = minigame::blockAt(model.boardState.get(), location);
  return cell ? cell->state : minigame::BlockState::notShot;
}

class TableBattleshipsTest : public testing::OpenTablesTest {
 protected:
  void SetUp() override {
    table = openTable(kTable, "Final Table");
    seatUser(*table, {"AS", "KD"});
    table->isTournament = true;
    table->summary.tournamentID = kTournament;
    table->tournamentInfo.emplace();
    table->tournamentInfo->id = kTournament;
    // The table starts with cell 0 hit, which lets a test tell a board filled by the load from an
    // empty one.
    table->tournamentInfo->battleship = engine::BattleshipHolder{boardGame({0})};
    controller = showTable(kTable, *window);
    // Drops whatever showing the table sent, so that later checks see only the messages their own
    // test causes.
    takeSent();
  }
  void TearDown() override {
    // The window lets go of the controller first, then the queued work runs while the fixture's
    // table and window still exist.
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
  ui::Point centerOf(const ui::View& v) {
    window->layoutIfNeeded();
    // Converting to a null view gives window coordinates, the ones the event generator clicks in.
    const ui::Rect r = v.convertRectTo(v.bounds(), nullptr);
    return {r.midX(), r.midY()};
  }
  ui::Rect frameInWindow(const ui::View& v) {
    window->layoutIfNeeded();
    return v.convertRectTo(v.bounds(), nullptr);
  }
  // Dereferences the popover and its view model unchecked, so a test asserts that the popover
  // exists before it calls this.
  const minigame::BattleshipViewModel& model() const { return *controller->battleShipPopover()->viewModel(); }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<PokerTableController> controller;
  // Takes the place of the base fixture's window of the same name, which is why SetUp hands it to
  // showTable explicitly.
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{800, 600});
};

TEST_F(TableBattleshipsTest, TheBoardFollowsTheRoomsBoardsOfItsOwnTournamentOnly) {
  ASSERT_TRUE(controller->battleShipPopover());
  EXPECT_FALSE(controller->battleShipPopover()->isPopupVisible());
  // Filled when the table loaded.
  EXPECT_EQ(stateAt(model(), 0), minigame::BlockState::hit);
  EXPECT_EQ(stateAt(model(), 4), minigame::BlockState::notShot);

  // The room's next board for this table reaches the open board.
  transport->onEvent(engine::RoomEvent::push(p::kBattleshipBoard, Json{{p::field::kTournamentId, kTournament},
                                                                       {p::field::kTableId, kTable},
                                                                       {p::field::kGame, boardGame({0, 4})}}));
  // Runs the work the event queued before the board is read; the direct dispatches further down
  // are checked without this step.
  runUntilIdle();
  EXPECT_EQ(stateAt(model(), 4), minigame::BlockState::hit);

  // Another tournament's change leaves this board as it is, even when the table's board moved.
  table->tournamentInfo->battleship = engine::BattleshipHolder{boardGame({0, 4, 5})};
  // The table already holds the board with cell 5 hit, so a controller that skipped the tournament
  // check would pick it up here. The same call with the right number then does exactly that.
  engine::ServerMessageHandler::shared().dispatch(
      [](engine::PokerGameHandleDelegate& d) { d.battleshipBoardChanged(kTournament + 1); });
  EXPECT_EQ(stateAt(model(), 5), minigame::BlockState::notShot);
  engine::ServerMessageHandler::shared().dispatch(
      [](engine::PokerGameHandleDelegate& d) { d.battleshipBoardChanged(kTournament); });
  EXPECT_EQ(stateAt(model(), 5), minigame::BlockState::hit);

  // A board that cannot be read leaves the last one.
  table->tournamentInfo->battleship = engine::BattleshipHolder{Json{{b::kRows, "x"}}};
  controller->refreshBattleshipBoard();
  EXPECT_EQ(stateAt(model(), 5), minigame::BlockState::hit);
}

TEST_F(TableBattleshipsTest, TheToggleOpensTheBoardItsShotNamesTheTableAndItsCloseHidesIt) {
  controller->toggleTapped();
  auto popover = controller->battleShipPopover();
  EXPECT_TRUE(popover->isPopupVisible());
  EXPECT_EQ(popover->view()->superview(), controller->view().get());
  EXPECT_FALSE(popover->view()->isHidden());

  // Holding the view model here keeps its callbacks callable after the controller has been
  // released at the end of the test.
  auto shot = controller->battleShipPopover()->viewModel();
  // Cell 3 is still unshot on the fixture's board, where only cell 0 is hit, so the shot is
  // accepted.
  ASSERT_TRUE(shot->shoot(3));
  const Json hit{{p::field::kLocation, 3}, {p::field::kTableId, kTable}, {p::field::kTournamentId, kTournament}};
  // The whole list is compared, so exactly one message may go out, and its text must match the
  // dumped JSON in full.
  EXPECT_EQ(takeSent(), std::vector<std::string>({std::string(p::kBattleshipHit) + " " + hit.dump()}));
  shot->close();
  EXPECT_FALSE(popover->isPopupVisible());
  advance(1);
  // The next toggle shows the same board again.
  controller->toggleTapped();
  EXPECT_TRUE(popover->isPopupVisible());
  EXPECT_EQ(controller->battleShipPopover()->viewModel(), shot);

  // Once the engine lets the table go, a shot sends nothing; once the window's controller is
  // gone, neither callback reaches it.
  engine::TableManager::shared().clear();
  // Calls the callback itself instead of shoot, so a shot refused by the model cannot be the
  // reason that nothing is sent.
  shot->onShot(4);
  EXPECT_TRUE(takeSent().empty());
  window->setRootViewController(nullptr);
  // The window and the fixture each hold the controller, so both references have to go before the
  // callbacks can be tried without it.
  controller.reset();
  runUntilIdle();
  shot->onShot(4);
  shot->close();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableBattleshipsTest, TheToggleSitsAboveTheBottomLeftStackAfterEveryRebuildAndOpensTheBoard) {
  const auto& toggle = controller->toggleBattleshipButton();
  EXPECT_EQ(toggle->title(ui::ControlState::normal), engine::clean("BUTTON.BATTLESHIPS"));
  for (const char* when : {"after the load", "after a rebuild"}) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(toggle->isHidden());
    EXPECT_EQ(toggle->superview(), controller->containerView().get());
    // Both frames are taken in window coordinates, because the toggle and the stack need not share
    // a superview.
    const ui::Rect frame = frameInWindow(*toggle);
    const ui::Rect stack = frameInWindow(*controller->screen()->bottomLeftStackView);
    EXPECT_NEAR(frame.minX(), stack.minX(), 0.01);
    EXPECT_NEAR(frame.maxY(), stack.minY(), 0.01);
    EXPECT_NEAR(frame.height(), PokerTableController::kBattleshipToggleHeight, 0.01);
    EXPECT_GT(frame.width(), 0);
    // The rebuild ends each pass, so the first pass checks the state after the load and the second
    // the state after a rebuild. The rebuild that closes the second pass is followed by the click
    // below.
    controller->handleOrientationChange();
    runUntilIdle();
  }
  // A click on it opens the board, a second one closes it.
  ui::testing::EventGenerator input(*window);
  input.click(centerOf(*toggle));
  EXPECT_TRUE(controller->battleShipPopover()->isPopupVisible());
  advance(1);
  controller->toggleTapped();
  EXPECT_FALSE(controller->battleShipPopover()->isPopupVisible());
}

TEST_F(TableBattleshipsTest, TheToggleShowsOnlyAtATournamentTableWhoseTournamentHasABoard) {
  struct Case {
    const char* name;
    std::function<void(engine::ActiveTableModel&)> change;
    bool shown;
  };
  const std::vector<Case> cases{
      {"a tournament with a board", [](engine::ActiveTableModel&) {}, true},
      {"a tournament without a board", [](engine::ActiveTableModel& t) { t.tournamentInfo->battleship.reset(); },
       false},
      {"no tournament information", [](engine::ActiveTableModel& t) { t.tournamentInfo.reset(); }, false},
      {"a cash table", [](engine::ActiveTableModel& t) { t.isTournament = false; }, false},
      {"the replay of a hand", [](engine::ActiveTableModel& t) { t.isReplay = true; }, false},
  };
  // One controller serves all the cases, so each pass first restores every field that a case may
  // change. Without that, the replay flag or a removed board would carry over into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table->isTournament = true;
    table->isReplay = false;
    table->tournamentInfo.emplace();
    table->tournamentInfo->battleship = engine::BattleshipHolder{boardGame()};
    c.change(*table);
    controller->updateHUD();
    EXPECT_EQ(!controller->toggleBattleshipButton()->isHidden(), c.shown);
  }
}

}  // namespace
}  // namespace app
