/*
 * Seats the user at a live six-seat cash table and takes two pictures there: the board after a
 * rabbit hunt, and the leave dialog. The user folds on each turn until the table offers the hunt,
 * which the controller then asks for. Once the offer has gone, the same controller is asked to
 * leave. The second picture thus depends on the first stage, and without an offer neither is
 * taken.
 */
#include "app/tour/TableChipsTour.h"

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"
#include "table/RootGameViewController.h"

namespace app {

bool tourTableChips(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  net::testing::MainContextPump pump;
  engine::room::RoomConfig config;
  config.seed = 515151;
  tour::LiveRoom live(config, "the table's chips");
  tour::TourApplication application("zarvo-tour-table-chips");
  if (!live.loggedIn()) return false;
  std::optional<engine::room::LobbyEntry> entry;  // a copy: the lobby changes as the room runs
  // Takes the first entry that fits: two to five of its six seats filled, so there is an opponent
  // and room for the user, with no password and a minimum buy-in above zero, which is also the
  // amount the user sits down with.
  for (const auto& e : live.room().lobby().entries())
    if (e.seats == 6 && engine::room::TableSession::deals(e) && e.minBuyIn > 0 && e.seated() >= 2 &&
        e.seated() < e.seats && e.password.empty()) {
      entry = e;
      break;
    }
  if (!entry) {
    foundation::logError("tour", "no dealt six-seat cash table for the chips pictures");
    return false;
  }
  const int64_t id = entry->id;
  auto& socket = engine::Socket::shared();
  tour::sitAtLiveTable(*entry, entry->minBuyIn);
  auto window = tour::newestTableWindow(*application);
  auto controller = window ? tour::tableControllerOf(*window) : nullptr;
  if (!controller) {
    foundation::logError("tour", "no table window for table {}", id);
    return false;
  }
  // The user folds every hand until one is won before the river: the rabbit hunt is offered.
  const auto& user = engine::SessionManager::shared().currentUser();
  // A table that cannot be found counts as not ready, so the wait goes on. The limit of 1800 is in
  // virtual seconds, polled every tenth.
  const bool offered = tour::advanceUntil(
      [&] {
        auto table = engine::TableManager::shared().table(id);
        if (!table) return false;
        if (const auto& turn = table->currentTurn(); turn && user && turn->playerID() == user->id)
          socket.sendTableAction(id, static_cast<int>(engine::BidType::fold), 0);
        return table->canAskRabbitHunting();
      },
      1800);
  if (!offered) {
    foundation::logError("tour", "table {} offered no rabbit hunt", id);
    return false;
  }
  controller->askRabbitTapped();
  loop.advance(0.4);  // the room's answer and the cards on the board
  // Waits until no image load is running, with a limit of 5, so the layout and picture that follow
  // can include the loaded images.
  pump.until([] { return webimage::ImageManager::shared().runningLoads() == 0; }, 5);
  window->layoutPass();
  bool ok = shoot(*window, "table-rabbit-hunt");
  // The next hand under way: the seated player asks to leave.
  tour::advanceUntil(
      [&] {
        // A hand number above zero alone would not do, as the hand just won may still have one;
        // the offer must be gone too. The result is not used, so after 10 seconds the tour goes on
        // to the dialog regardless.
        return engine::TableManager::shared().table(id)->game->handNumber > 0 &&
               !engine::TableManager::shared().table(id)->canAskRabbitHunting();
      },
      10);
  controller->leaveTableTapped();
  loop.advance(0.5);  // the panel scaled in
  window->layoutPass();
  ok = shoot(*window, "table-leave-dialog") && ok;
  return ok;
}

}  // namespace app
