/*
 * Stages a four-player battleships tournament table and hands its window to the `shoot` callback
 * twice, before and after a click on the board toggle. The table is built by hand and put in the
 * shared table manager, and the scene is then started from its id alone. Time moves only by
 * explicit run loop advances between the steps. The result is false if the window or its
 * controller is absent or a shot fails.
 */
#include "app/tour/BattleshipToggleTour.h"

#include <string>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/room/Battleships.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/testing/EventGenerator.h"
#include "table/RootGameViewController.h"
#include "ui/platform/Engine.h"
#include "ui/platform/ViewLayer.h"

namespace app {

namespace {

constexpr int64_t kTournament = 3000077;
constexpr int64_t kTable = 4877;

engine::Player seated(int64_t id, const std::string& name, int64_t chips) {
  engine::Player p;
  p.id = id;
  p.name = name;
  p.chips = chips;
  return p;
}

// A final table of a battleships tournament: four players and the room's board with a few shots.
void openTable(int64_t userId) {
  engine::room::Battleships games(20240607);
  games.start(kTournament, kTable);
  foundation::Json board;
  // Each accepted shot replaces the board, so the last accepted one is kept; a refused shot leaves
  // the earlier board in place.
  for (int location : {3, 9, 16, 22}) {
    auto answer =
        games.hit(foundation::Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", location}});
    if (answer.ok()) board = answer.payload["game"];
  }
  engine::LobbyTable summary;
  summary.id = kTable;
  summary.name = "Battleships Bounty";
  summary.tournamentID = kTournament;
  summary.seatCount = 4;
  summary.seatPositions = {5, 8, 0, 2};
  auto table = engine::TableManager::shared().openTable(kTable, summary);
  table->isTournament = true;
  table->tournamentInfo.emplace();
  table->tournamentInfo->id = kTournament;
  table->tournamentInfo->battleship = engine::BattleshipHolder{board};
  engine::TableGame game(kTable);
  game.players = {seated(userId, "demo", 5400), seated(11, "Mira", 6100), seated(12, "Oskar", 3900),
                  seated(13, "Lena", 4600)};
  table->game = game;
}

}  // namespace

bool tourBattleshipToggle(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  const tour::TourUser user;
  const engine::UserModel& me = user.me;
  bool ok = true;
  {
    // The inner block destroys the application before the function returns, while `user`, declared
    // outside it, is still alive.
    tour::TourApplication app("zarvo-tour-battleships-toggle");
    openTable(me.id);
    viewlayer::startSceneWith(kTable);
    loop.advance(0.5);
    auto window = tour::newestTableWindow(*app);
    auto controller = window ? tour::tableControllerOf(*window) : nullptr;
    if (!window || !controller) {
      foundation::logError("tour", "the battleships table window did not open");
      ok = false;
    } else {
      controller->updateHUD();
      loop.advance(0.5);
      // `shoot` stands left of `&&` so that it runs even when `ok` is already false.
      ok = shoot(*window, "table-battleships-toggle") && ok;
      // A click on the toggle opens the board over the table.
      const auto& toggle = controller->toggleBattleshipButton();
      const ui::Rect frame = toggle->convertRectTo(toggle->bounds(), nullptr);
      ui::testing::EventGenerator(*window).click({frame.midX(), frame.midY()});
      loop.advance(0.6);
      ok = shoot(*window, "table-battleships-open") && ok;
    }
    // The table manager is shared and outlives this block, so the table is removed even when no
    // window opened.
    engine::TableManager::shared().removeTable(kTable);
  }
  return ok;
}

}  // namespace app
