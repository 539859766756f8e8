#include "app/tour/StudBringInTour.h"

#include <memory>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "betting/BottomBettingBarView.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace app {

namespace {

std::shared_ptr<betting::BottomBettingBarView> findBar(const std::shared_ptr<ui::View>& root) {
  if (!root) return nullptr;
  if (auto hit = std::dynamic_pointer_cast<betting::BottomBettingBarView>(root)) return hit;
  for (const auto& sub : root->subviews())
    if (auto hit = findBar(sub)) return hit;
  return nullptr;
}

}  // namespace

// The user, whose "Always Bring-in" is off, calls through the bar until the bring-in is its own.
bool tourStudBringIn(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 262626;
  tour::LiveRoom live(config, "the live stud bring-in picture");
  tour::quickBots(live.room().dealer().timing());
  const auto entry = live.loggedIn() ? tour::dealtOpenTable(live.room(), engine::room::variant::stud) : std::nullopt;
  if (!entry) {
    foundation::logError("tour", "no live stud table");
    return false;
  }
  tour::TourApplication app("zarvo-tour-stud-bring-in");
  const int64_t id = entry->id;
  tour::sitAtLiveTable(*entry);
  auto window = tour::newestTableWindow(*app);
  auto bar = window ? findBar(window) : nullptr;
  if (!bar) {
    foundation::logError("tour", "the stud table window has no betting bar");
    return false;
  }
  bool shot = false;
  tour::advanceUntil(
      [&] {
        auto table = engine::TableManager::shared().table(id);
        auto turn = table ? table->turnModel() : std::nullopt;
        if (!turn || !turn->isMine() || !bar->active) return false;
        if (turn->bringIn > 0) {
          loop.advance(0.3);
          window->layoutPass();
          shot = shoot(*window, "table-stud-bring-in");
          return true;
        }
        bar->callTapped();
        return false;
      },
      3600);
  if (!shot) foundation::logError("tour", "the user never had the bring-in at the live stud table");
  return shot;
}

}  // namespace app
