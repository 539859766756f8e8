// The battleships board over a tournament table: filled from the board the table holds, it
// follows the boards the room sends, and its shot and close go where they belong.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Protocol.h"
#include "platform/engine/TournamentInfo.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using foundation::Json;
namespace b = engine::protocol::battleship;
namespace p = engine::protocol;

constexpr int64_t kTable = 7, kTournament = 500;

// A 2 x 3 board; the cells listed are hit.
Json boardGame(const std::vector<int>& hits = {}) {
  Json rows = Json::array();
  for (int r = 0; r < 2; ++r) {
    Json row = Json::array();
    for (int c = 0; c < 3; ++c) {
      const int at = r * 3 + c;
      const bool hit = std::find(hits.begin(), hits.end(), at) != hits.end();
      row.push_back(Json{{b::kLocation, at}, {b::kState, hit ? 2 : 0}});
    }
    rows.push_back(row);
  }
  return Json{{b::kColumns, 3}, {b::kRows, rows}, {b::kShips, Json::array({Json{{b::kSize, 2}, {b::kSunk, false}}})}};
}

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
    table->tournamentInfo->battleship = engine::BattleshipHolder{boardGame({0})};
    provider = std::make_shared<engine::CurrentTableProvider>(kTable);
    controller = std::make_shared<PokerTableController>(provider);
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutIfNeeded();
    takeSent();
  }
  void TearDown() override {
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
  const minigame::BattleshipViewModel& model() const { return *controller->battleShipPopover()->viewModel(); }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::shared_ptr<PokerTableController> controller;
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
  runUntilIdle();
  EXPECT_EQ(stateAt(model(), 4), minigame::BlockState::hit);

  // Another tournament's change leaves this board as it is, even when the table's board moved.
  table->tournamentInfo->battleship = engine::BattleshipHolder{boardGame({0, 4, 5})};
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

  auto shot = controller->battleShipPopover()->viewModel();
  ASSERT_TRUE(shot->shoot(3));
  const Json hit{{p::field::kLocation, 3}, {p::field::kTableId, kTable}, {p::field::kTournamentId, kTournament}};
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
  shot->onShot(4);
  EXPECT_TRUE(takeSent().empty());
  window->setRootViewController(nullptr);
  controller.reset();
  runUntilIdle();
  shot->onShot(4);
  shot->close();
  EXPECT_TRUE(takeSent().empty());
}

}  // namespace
}  // namespace app
