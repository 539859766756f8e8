#include "app/tour/BettingTour.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PokerTableSceneDelegate.h"
#include "app/SceneDelegate.h"
#include "app/tour/SceneOnlyDelegate.h"
#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "betting/BottomBettingBarView.h"
#include "betting/PreBettingView.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {

namespace {

using tour::advanceUntil;
using tour::findView;
using tour::newestTableWindow;

// The user's turn with a raise sized on the bar, and the toggles while another player acts, at
// a live no-limit table: the user calls or checks through the bar until both are seen.
bool liveShots(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 515151;
  tour::LiveRoom live(config, "the live betting pictures");
  bool ok = live.loggedIn();
  std::optional<engine::room::LobbyEntry> entry;  // a copy: the lobby changes as the room runs
  for (const auto& e : live.room().lobby().entries())
    if (e.seats == 6 && e.variant == engine::room::variant::holdem && e.limit == engine::room::limit::noLimit &&
        engine::room::TableSession::deals(e) && e.minBuyIn > 0 && e.seated() < e.seats && e.seated() >= 2 &&
        e.password.empty()) {
      entry = e;
      break;
    }
  if (!ok || !entry) {
    foundation::logError("tour", "no live table to bet at");
    return false;
  }
  tour::TourApplication app("zarvo-tour-betting");
  const int64_t id = entry->id;
  tour::sitAtLiveTable(*entry);
  auto window = newestTableWindow(*app);
  auto bar = window ? findView<betting::BottomBettingBarView>(window) : nullptr;
  auto toggles = window ? findView<betting::PreBettingView>(window) : nullptr;
  if (!bar || !toggles) {
    foundation::logError("tour", "the table window has no betting bar");
    return false;
  }
  bool raiseShot = false, preActionShot = false;
  advanceUntil(
      [&] {
        auto table = engine::TableManager::shared().table(id);
        auto turn = table ? table->turnModel() : std::nullopt;
        if (!turn) return false;
        if (turn->isMine() && bar->active) {
          if (!raiseShot && turn->minRaise > 0 && turn->maxRaise > turn->minRaise) {
            bar->slider->setValue(35);
            bar->sliderValueChanged();
            loop.advance(0.3);
            window->layoutPass();
            raiseShot = shoot(*window, "betting-bar-raise");
          }
          bar->callTapped();
        } else if (!turn->isMine() && !toggles->isHidden() && !preActionShot) {
          toggles->checkCall->buttonTapped();
          engine::postNotification(engine::NotificationNames::reloadTable);
          loop.advance(0.3);
          window->layoutPass();
          preActionShot = shoot(*window, "betting-bar-preactions");
        }
        return raiseShot && preActionShot;
      },
      900);
  if (!raiseShot || !preActionShot) foundation::logError("tour", "the live betting pictures were not all taken");
  ok = raiseShot && preActionShot;
  return ok;
}

// Seven-card stud at a live table: the user calls through the bar until a fourth-street turn
// with an open pair showing offers the double bet, and the bar shows it on its C button.
bool studShot(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 727272;
  tour::LiveRoom live(config, "the live stud picture");
  tour::quickBots(live.room().dealer().timing());
  const auto entry = live.loggedIn() ? tour::dealtOpenTable(live.room(), engine::room::variant::stud) : std::nullopt;
  if (!entry) {
    foundation::logError("tour", "no live stud table");
    return false;
  }
  tour::TourApplication app("zarvo-tour-betting-stud");
  const int64_t id = entry->id;
  tour::sitAtLiveTable(*entry);
  auto window = newestTableWindow(*app);
  auto bar = window ? findView<betting::BottomBettingBarView>(window) : nullptr;
  if (!bar) {
    foundation::logError("tour", "the stud table window has no betting bar");
    return false;
  }
  bool shot = false;
  advanceUntil(
      [&] {
        auto table = engine::TableManager::shared().table(id);
        auto turn = table ? table->turnModel() : std::nullopt;
        if (!turn || !turn->isMine() || !bar->active) return false;
        if (turn->doubleBet > 0) {
          loop.advance(0.3);
          window->layoutPass();
          shot = shoot(*window, "betting-bar-stud-double");
          return true;
        }
        bar->callTapped();
        return false;
      },
      3600);
  if (!shot) foundation::logError("tour", "no double bet was offered at the live stud table");
  return shot;
}

}  // namespace

bool tourBetting(const TourShot& shoot) {
  bool ok = liveShots(shoot);
  ok = studShot(shoot) && ok;
  return ok;
}

}  // namespace app
