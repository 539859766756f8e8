#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/declarative/HostingView.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/minigame/BattleshipView.h"
#include "platform/minigame/BattleshipViewModel.h"
#include "platform/minigame/BoardBlockInfo.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace minigame {
namespace {

using foundation::Json;
namespace b = engine::protocol::battleship;

Json cell(int location, int state) { return Json{{b::kLocation, location}, {b::kState, state}}; }
// A 2 x 2 board: a miss at 1, a hit at 2, one ship of two.
Json smallGame() {
  return Json{{b::kColumns, 2},
              {b::kRows, Json::array({Json::array({cell(0, 0), cell(1, 1)}), Json::array({cell(2, 2), cell(3, 0)})})},
              {b::kShips, Json::array({Json{{b::kSize, 2}, {b::kSunk, false}}})},
              {b::kFinished, false}};
}

TEST(BattleshipGameTest, ReadsCellsShipsAndState) {
  auto game = BattleshipGame::fromJson(smallGame());
  ASSERT_TRUE(game);
  ASSERT_EQ(game->boardState.size(), 2u);
  EXPECT_EQ(game->boardState[0], (std::vector<BoardBlockInfo>{{0, BlockState::notShot}, {1, BlockState::miss}}));
  EXPECT_EQ(game->boardState[1], (std::vector<BoardBlockInfo>{{2, BlockState::hit}, {3, BlockState::notShot}}));
  EXPECT_EQ(game->ships, (std::vector<ShipInfo>{{2, false}}));
  EXPECT_FALSE(game->finished);
  ASSERT_NE(blockAt(game->boardState, 2), nullptr);
  EXPECT_EQ(blockAt(game->boardState, 2)->state, BlockState::hit);
  EXPECT_EQ(blockAt(game->boardState, 9), nullptr);
}

TEST(BattleshipGameTest, RefusesWhatIsNotABoard) {
  struct Case {
    const char* what;
    Json game;
  };
  std::vector<Case> cases{
      {"not an object", Json::array()},
      {"no rows", Json{{b::kColumns, 2}}},
      {"rows not a list", Json{{b::kRows, "x"}}},
      {"no cells", Json{{b::kRows, Json::array()}}},
      {"ragged rows",
       Json{{b::kRows, Json::array({Json::array({cell(0, 0), cell(1, 0)}), Json::array({cell(2, 0)})})}}},
      {"a row not a list", Json{{b::kRows, Json::array({Json::array({cell(0, 0)}), 7})}}},
      {"unknown state", Json{{b::kRows, Json::array({Json::array({cell(0, 4)})})}}},
      {"location off the grid", Json{{b::kRows, Json::array({Json::array({cell(1, 0)})})}}},
      {"location twice", Json{{b::kRows, Json::array({Json::array({cell(0, 0), cell(0, 1)})})}}},
      {"cell without state", Json{{b::kRows, Json::array({Json::array({Json{{b::kLocation, 0}}})})}}},
      {"state as text", Json{{b::kRows, Json::array({Json::array({Json{{b::kLocation, 0}, {b::kState, "hit"}}})})}}},
      {"ship without size",
       Json{{b::kRows, Json::array({Json::array({cell(0, 0)})})}, {b::kShips, Json::array({Json::object()})}}},
  };
  for (const auto& c : cases) EXPECT_FALSE(BattleshipGame::fromJson(c.game)) << c.what;
}

TEST(BattleshipViewModelTest, TakesOneShotAtACellNotShotBefore) {
  auto game = *BattleshipGame::fromJson(smallGame());
  auto model = std::make_shared<BattleshipViewModel>(game.boardState, game.ships);
  std::vector<int> shots;
  model->onShot = [&](int location) { shots.push_back(location); };
  EXPECT_FALSE(model->shoot(1));  // shot before
  EXPECT_FALSE(model->shoot(2));
  EXPECT_FALSE(model->shoot(42));  // not on the board
  EXPECT_TRUE(model->canShoot.get());
  EXPECT_TRUE(model->shoot(3));
  EXPECT_FALSE(model->shoot(0));  // the one shot is taken
  EXPECT_EQ(shots, std::vector<int>{3});
  EXPECT_EQ(model->pendingShot.get(), 3);
  EXPECT_STREQ(BattleshipView::statusKey(*model), "LABEL.BATTLESHIPS.FIRING");

  // The changed board answers the shot.
  Json changed = smallGame();
  changed[b::kRows][1][1] = cell(3, 3);
  changed[b::kRows][1][0] = cell(2, 3);
  changed[b::kShips][0][b::kSunk] = true;
  changed[b::kFinished] = true;
  model->apply(*BattleshipGame::fromJson(changed));
  EXPECT_EQ(model->pendingShot.get(), std::nullopt);
  EXPECT_EQ(model->lastResult.get(), BlockState::sunk);
  EXPECT_TRUE(model->ships.get()[0].sunk);
  EXPECT_STREQ(BattleshipView::statusKey(*model), "LABEL.BATTLESHIPS.FINISHED");
}

// The board against the local room: the ask, a tap on a cell, the shot through the engine and
// the changed board back on screen and on the engine's table.
class BattleshipRoomTest : public runloop::testing::VirtualTimeTest {
 protected:
  static constexpr int64_t kTournament = 3000001, kTable = 77, kPlayer = 5;

  void SetUp() override {
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
    engine::room::RoomConfig config;
    config.seed = 7;
    config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 0;  // no lobby needed
    local_ = engine::LocalRoom::start(config);
    engine::Socket::shared().connect();
    advance(1.0);
    engine::LobbyTable summary;
    summary.tournamentID = kTournament;
    auto table = engine::TableManager::shared().openTable(kTable, summary);
    table->isTournament = true;
    listener_.addListener(engine::NotificationNames::battleshipBoard, [this](const engine::Notification& n) {
      if (auto* d = n.objectAs<engine::BattleShipAskPlayerHitData>()) asks.push_back(*d);
    });
  }
  void TearDown() override {
    local_.reset();
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
  }

  std::shared_ptr<engine::LocalRoom> local_;
  engine::ObservableClass listener_;
  std::vector<engine::BattleShipAskPlayerHitData> asks;
};

TEST_F(BattleshipRoomTest, AShotChangesTheBoardOnScreenAndOnTheTable) {
  local_->room()->askBattleshipHit(kPlayer, kTournament, kTable);
  advance(0.5);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].playerId, kPlayer);
  EXPECT_EQ(asks[0].tournamentId, kTournament);
  EXPECT_EQ(asks[0].tableId, kTable);
  auto table = engine::TableManager::shared().tableForTournament(kTournament);
  ASSERT_TRUE(table && table->tournamentInfo && table->tournamentInfo->battleship);
  auto game = BattleshipGame::fromJson(table->tournamentInfo->battleship->board);
  ASSERT_TRUE(game);
  ASSERT_EQ(game->boardState.size(), 6u);
  EXPECT_EQ(game->ships.size(), 3u);

  auto model = std::make_shared<BattleshipViewModel>(game->boardState, game->ships);
  model->follow(kTable);
  model->onShot = [](int location) { engine::Socket::shared().hitBattleship(kTournament, kTable, location); };
  auto window = ui::View::make<ui::Window>(foundation::Size{600, 500});
  auto host = declarative::HostingView::make([view = BattleshipView(model)] { return view.body(); });
  host->setFrame({0, 0, 600, 500});
  window->addSubview(host);
  window->layoutPass();

  engine::Socket::shared().clearSentRequests();
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(BattleshipView::cellId(14)));
  const auto& sent = engine::Socket::shared().sentRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, engine::protocol::kBattleshipHit);
  EXPECT_EQ(sent[0].payload, (Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", 14}}));
  EXPECT_EQ(model->pendingShot.get(), 14);

  advance(1.0);
  window->layoutPass();
  EXPECT_EQ(model->pendingShot.get(), std::nullopt);
  ASSERT_TRUE(model->lastResult.get());
  BlockState found = *model->lastResult.get();
  EXPECT_NE(found, BlockState::notShot);
  EXPECT_EQ(blockAt(model->boardState.get(), 14)->state, found);
  // The engine's table holds the same changed board.
  EXPECT_EQ(blockAt(BattleshipGame::fromJson(table->tournamentInfo->battleship->board)->boardState, 14)->state, found);
  auto status = std::dynamic_pointer_cast<ui::Label>(host->findById(BattleshipView::kStatusId));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text(), engine::clean(BattleshipView::statusKey(*model)));

  // A second tap sends nothing: the room asked for one shot.
  engine::Socket::shared().clearSentRequests();
  gen.tapById(BattleshipView::cellId(0));
  EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
}

TEST_F(BattleshipRoomTest, TheRoomRefusesShotsThatCannotBeTaken) {
  local_->room()->askBattleshipHit(kPlayer, kTournament, kTable);
  advance(0.5);
  std::vector<std::string> errors;
  auto shoot = [&](Json payload) {
    engine::Socket::shared().request(
        engine::protocol::kBattleshipHit, std::move(payload),
        [&](engine::RoomEvent&& reply) { errors.push_back(reply.ok() ? "" : reply.error->code); });
    advance(0.5);
  };
  shoot(Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", 0}});
  shoot(Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", 0}});
  shoot(Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", 36}});
  shoot(Json{{"tournamentId", kTournament}, {"tableId", 1}, {"location", 1}});
  shoot(Json{{"tableId", kTable}, {"location", 1}});
  EXPECT_EQ(errors,
            (std::vector<std::string>{"", engine::protocol::error::kRefused, engine::protocol::error::kBadPayload,
                                      engine::protocol::error::kNotFound, engine::protocol::error::kBadPayload}));
}

}  // namespace
}  // namespace minigame
