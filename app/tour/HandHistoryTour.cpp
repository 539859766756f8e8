#include "app/tour/HandHistoryTour.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/HandHistoryFlow.h"
#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/SkinPieces.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {

namespace {

using tour::advanceUntil;

// Plays at the table until the history holds `hands` more of the user's hands (a check or a
// call, so that hands reach their boards), then leaves it. Calling every hand down loses a
// stack now and then: the user buys in again, as a player would, before the room gives the
// seat away.
bool playHands(engine::room::Room& room, const engine::room::LobbyEntry& entry, std::size_t hands) {
  auto& socket = engine::Socket::shared();
  auto& loop = runloop::RunLoop::main();
  const int64_t id = entry.id;
  socket.joinTable(id);
  loop.advance(0.5);
  auto* session = room.dealer().session(id);
  if (!session) return false;
  int seat = -1;
  for (int i = 0; i < static_cast<int>(session->seats().size()) && seat < 0; ++i)
    if (session->seats()[static_cast<std::size_t>(i)].free()) seat = i;
  if (seat < 0) return false;
  socket.takeSeat(id, seat);
  loop.advance(0.5);
  socket.buyChips(id, entry.maxBuyIn);
  loop.advance(0.5);
  const auto& mine = session->seats()[static_cast<std::size_t>(seat)];
  const int64_t me = mine.playerId;
  if (me == 0) return false;
  const std::size_t target = room.history().handCount() + hands;
  double boughtAt = loop.now();
  bool done = advanceUntil(
      [&] {
        if (mine.playerId != me) return true;
        if (mine.status == engine::room::seat_status::noChips && loop.now() - boughtAt > 5) {
          socket.buyChips(id, entry.maxBuyIn);
          boughtAt = loop.now();
        }
        if (session->turnOpen() && session->hand() && session->hand()->actor() == seat) {
          socket.sendTableAction(id, static_cast<int>(engine::BidType::check), 0);
          socket.sendTableAction(id, static_cast<int>(engine::BidType::call), 0);
        }
        return room.history().handCount() >= target;
      },
      1800);
  if (mine.playerId != me) {
    foundation::logError("tour", "the demo player lost the seat at table {}", id);
    return false;
  }
  socket.leaveTable(id);
  advanceUntil([&] { return mine.free(); }, 120);
  return done;
}

// The hand told again with the replayer's controls: started from the opening, twice as fast,
// paused and stepped back; then the same table with the four-colour deck.
bool shootReplayControls(ui::Window& replay, const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto player = std::dynamic_pointer_cast<engine::HandReplayPlayer>(engine::TableManager::shared().replayer());
  if (!player) {
    foundation::logError("tour", "the replay has no player");
    return false;
  }
  ui::testing::EventGenerator gen(replay);
  replay.layoutPass();
  bool ok = gen.tapById("table.replayer.startStop");
  ok = gen.tapById("table.replayer.speed") && ok;
  // To the flop's first bets, then held there and one step taken back.
  loop.advance(6.0);
  ok = gen.tapById("table.replayer.pause") && ok;
  ok = gen.tapById("table.replayer.stepBack") && ok;
  loop.advance(1.0);
  replay.layoutPass();
  ok = shoot(replay, "hand-replay-controls") && ok;

  // The four-colour deck, the hand shown to its end.
  engine::SkinPieces::tappedIndexPath({static_cast<int>(engine::SkinHeaderSection::deck), 1});
  player->stepBack();
  while (player->position() < player->frameCount()) player->skip();
  loop.advance(3.0);
  replay.layoutPass();
  ok = shoot(replay, "table-four-colour-deck") && ok;
  engine::SkinPieces::tappedIndexPath({static_cast<int>(engine::SkinHeaderSection::deck), 0});
  return ok;
}

}  // namespace

bool tourHandHistory(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 272727;
  config.cashTables = 8;
  config.sitAndGos = config.tournaments = config.spinAndGos = 0;
  tour::LiveRoom live(config, "the hand history");
  auto& room = live.room();
  auto& timing = room.dealer().timing();
  timing.botThinkMin = timing.botThinkMax = 0.2;
  timing.slowBotShare = 0;
  bool ok = live.loggedIn();
  auto savedDisplay = engine::UIMessageDisplayer::shared().display;
  engine::UIMessageDisplayer::shared().display = [](const engine::EngineMessage&) {};

  // Two stays at two tables: two sessions.
  // Chosen first: playing runs the room, whose lobby opens and closes tables meanwhile.
  std::vector<int64_t> candidates;
  for (const auto& e : room.lobby().entries())
    if (engine::room::TableSession::deals(e) && e.password.empty() && e.seated() < e.seats && e.seats >= 6 &&
        e.variant == engine::room::variant::holdem)
      candidates.push_back(e.id);
  int played = 0;
  for (int64_t id : candidates) {
    if (!ok || played == 2) break;
    const auto* found = room.lobby().find(id);
    if (!found || found->seated() >= found->seats) continue;
    const engine::room::LobbyEntry entry = *found;
    if (!playHands(room, entry, played == 0 ? 6 : 9)) {
      foundation::logError("tour", "the demo player played no hands at table {}", id);
      ok = false;
    }
    ++played;
  }
  engine::TableManager::shared().clear();

  {
    tour::TourApplication application("zarvo-tour-hand-history");
    // The sheet over a window of its own, as the main menu opens it.
    auto window = ui::View::make<ui::Window>(ui::Size{1000, 760});
    auto presenter = std::make_shared<ui::ViewController>();
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    loop.advance(0.2);
    openQuickHandReplay(presenter);
    loop.advance(1.0);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presenter->presentedViewController());
    const auto* newest = room.history().session(static_cast<int64_t>(room.history().sessionCount()));
    if (!nav || !newest || newest->hands.empty()) {
      foundation::logError("tour", "the quick hand replay did not open, or nothing was played");
      ok = false;
    } else {
      ui::testing::EventGenerator gen(*window);
      window->layoutPass();
      // Show games: the latest five cash sessions.
      ok = gen.tapByText("Show games") && ok;
      loop.advance(1.0);
      window->layoutPass();
      ok = shoot(*window, "hand-history-sessions") && ok;
      // The newest session's hands.
      ok = gen.tapByText("Table: " + newest->tableName) && ok;
      loop.advance(1.0);
      window->layoutPass();
      ok = shoot(*window, "hand-history-hands") && ok;
      // The newest hand, replayed at the replayer's table once the sheet has gone.
      const auto& hand = newest->hands.back();
      ok = gen.tapByText("# " + std::to_string(hand.id)) && ok;
      bool opened = advanceUntil([] { return engine::TableManager::shared().hasTable(engine::kReplayerTableID); }, 10);
      if (opened) viewlayer::startSceneWith(engine::kReplayerTableID);
      // The whole hand told, to its pots' results.
      loop.advance(2.0 + std::min<double>(40, static_cast<double>(hand.steps.size())));
      auto replay = tour::newestTableWindow(*application);
      if (!opened || !replay) {
        foundation::logError("tour", "the replay did not reach the replayer's table");
        ok = false;
      } else {
        replay->layoutPass();
        ok = shoot(*replay, "hand-replay") && ok;
        ok = shootReplayControls(*replay, shoot) && ok;
      }
    }
  }
  engine::UIMessageDisplayer::shared().display = savedDisplay;
  return ok;
}

}  // namespace app
