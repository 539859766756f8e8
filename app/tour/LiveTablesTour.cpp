#include "app/tour/LiveTablesTour.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PokerTableSceneDelegate.h"
#include "app/SceneDelegate.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "app/tour/SceneOnlyDelegate.h"
#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"

namespace app {

namespace {

using tour::advanceUntil;
using tour::newestTableWindow;

constexpr ui::Size kPortraitSize{720, 1150};

// The board is out, the user holds cards and someone is to act.
bool inTheMiddleOfAHand(int64_t tableId) {
  auto table = engine::TableManager::shared().table(tableId);
  if (!table || !table->game || !table->currentTurn()) return false;
  const auto* me = table->myPlayer();
  return me && !me->isFolded && !table->game->myCards().empty() && table->game->publicCards.size() >= 3;
}

// Before the flop the user checks or calls (the room refuses whichever does not apply), so
// the hand carries on to a board with the user in it instead of folding on the timeout.
void playAlongUntilTheFlop(int64_t tableId) {
  auto table = engine::TableManager::shared().table(tableId);
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!table || !table->game || !user || table->game->publicCards.size() >= 3) return;
  const auto& turn = table->currentTurn();
  if (!turn || turn->playerID() != user->id) return;
  auto& socket = engine::Socket::shared();
  socket.sendTableAction(tableId, static_cast<int>(engine::BidType::check), 0);
  socket.sendTableAction(tableId, static_cast<int>(engine::BidType::call), 0);
}

// Hears the pot results of one table: the showdown's picture is taken while the winner's
// notice shows.
class ResultWatcher : public engine::PokerGameHandleDelegate {
 public:
  explicit ResultWatcher(int64_t tableId) : tableId_(tableId) {}
  void potResults(const engine::PotResult& result) override {
    if (result.tableID != tableId_) return;
    auto table = engine::TableManager::shared().table(tableId_);
    if (!table || !table->game) return;
    // A showdown: two hands or more turned face up.
    int shown = 0;
    for (const auto& p : table->game->players) shown += !p.isEmpty() && !p.isFolded && !p.knownCards().empty();
    if (shown >= 2) showdown = true;
  }
  bool showdown = false;

 private:
  int64_t tableId_;
};

}  // namespace

bool tourLiveTables(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  // The seats' avatars come over HTTP from the room's picture server, on the GLib context.
  net::testing::MainContextPump pump;
  engine::room::RoomConfig config;
  config.seed = 424242;
  tour::LiveRoom live(config, "the live tables");
  tour::TourApplication application("zarvo-tour-live-tables");
  const bool loggedIn = live.loggedIn();
  bool ok = loggedIn;
  struct Shot {
    int seats;
    const char* name;
  };
  for (const Shot& shot : {Shot{2, "table-heads-up"}, Shot{6, "table-6-max"}, Shot{9, "table-9-max"}}) {
    if (!loggedIn) break;
    std::optional<engine::room::LobbyEntry> entry;  // a copy: the lobby changes as the room runs
    for (const auto& e : live.room().lobby().entries())
      if (e.seats == shot.seats && engine::room::TableSession::deals(e) && e.minBuyIn > 0 && e.seated() < e.seats) {
        entry = e;
        break;
      }
    if (!entry) {
      foundation::logError("tour", "no dealt cash table of {} seats", shot.seats);
      ok = false;
      continue;
    }
    const int64_t id = entry->id;
    tour::sitAtLiveTable(*entry, entry->minBuyIn);
    auto window = newestTableWindow(*application);
    if (!window) foundation::logError("tour", "no window for table {}", id);
    if (!window || !advanceUntil(
                       [&] {
                         playAlongUntilTheFlop(id);
                         return inTheMiddleOfAHand(id);
                       },
                       600)) {
      foundation::logError("tour", "table {} did not reach the middle of a hand", id);
      ok = false;
      continue;
    }
    loop.advance(0.3);  // part of the turn gone
    pump.until([] { return webimage::ImageManager::shared().runningLoads() == 0; }, 5);
    window->layoutPass();
    ok = shoot(*window, shot.name) && ok;
    if (shot.seats != 6) continue;
    // The same table in a window turned upright: the screen is rebuilt for it.
    {
      const ui::Size landscape = window->bounds().size;
      window->setSize({kPortraitSize.width, kPortraitSize.height});
      loop.advance(0.1);
      window->layoutPass();
      ok = shoot(*window, "table-screen-portrait") && ok;
      window->setSize(landscape);
      loop.advance(0.1);
      window->layoutPass();
    }
    // The same table at its next showdown: the cards turned and the winner's notice.
    auto watcher = std::make_shared<ResultWatcher>(id);
    engine::ServerMessageHandler::shared().addDelegate(watcher);
    const bool reached = advanceUntil(
        [&] {
          playAlongUntilTheFlop(id);
          return watcher->showdown;
        },
        1200);
    engine::ServerMessageHandler::shared().removeDelegate(watcher.get());
    if (!reached) {
      foundation::logError("tour", "table {} reached no showdown", id);
      ok = false;
      continue;
    }
    loop.advance(0.6);  // the notice slid in
    window->layoutPass();
    ok = shoot(*window, "table-showdown") && ok;
  }

  // A private table: its window asks for the password before it joins.
  if (loggedIn) {
    const engine::room::LobbyEntry* locked = nullptr;
    for (const auto& e : live.room().lobby().entries())
      if (!e.password.empty() && engine::room::TableSession::deals(e)) {
        locked = &e;
        break;
      }
    if (!locked) {
      foundation::logError("tour", "no private table in the lobby");
      ok = false;
    } else {
      auto table = engine::TableManager::shared().openTable(locked->id);
      table->summary.name = locked->name;
      table->summary.isPasswordProtected = true;
      viewlayer::startSceneWith(locked->id);
      loop.advance(1.0);
      auto window = newestTableWindow(*application);
      if (!window) {
        foundation::logError("tour", "no window for the private table {}", locked->id);
        ok = false;
      } else {
        window->layoutPass();
        ok = shoot(*window, "table-join-password") && ok;
      }
    }
  }

  return ok;
}

}  // namespace app
