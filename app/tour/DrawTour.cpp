#include "app/tour/DrawTour.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "betting/BottomBettingBarView.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/RunLoop.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/container/GameContainerView.h"

namespace app {

namespace {

// Triple draw 2-7 at a live table: the user calls through the bar until its first draw, opens
// the chooser on its cards and picks the two highest.
bool drawShot(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 737373;
  tour::LiveRoom live(config, "the live draw picture");
  tour::quickBots(live.room().dealer().timing());
  const auto entry =
      live.loggedIn() ? tour::dealtOpenTable(live.room(), engine::room::variant::tripleDraw) : std::nullopt;
  if (!entry) {
    foundation::logError("tour", "no live triple-draw table");
    return false;
  }
  tour::TourApplication app("zarvo-tour-draw");
  const int64_t id = entry->id;
  tour::sitAtLiveTable(*entry);
  auto window = tour::newestTableWindow(*app);
  auto felt = window ? tour::findView<GameContainerView>(window) : nullptr;
  auto bar = window ? tour::findView<betting::BottomBettingBarView>(window) : nullptr;
  if (!felt || !bar) {
    foundation::logError("tour", "the draw table window has no felt or bar");
    return false;
  }
  bool shot = false;
  tour::advanceUntil(
      [&] {
        auto table = engine::TableManager::shared().table(id);
        if (!table) return false;
        if (table->isDrawRound && table->myPlayer() && table->myPlayer()->cards) {
          // The two highest cards go.
          const auto& cards = *table->myPlayer()->cards;
          std::vector<int> order;
          for (int k = 0; k < static_cast<int>(cards.size()); ++k) order.push_back(k);
          auto rank = [&](int k) {
            return cards[k] ? std::string_view("23456789TJQKA").find(cards[k]->rank) : std::string_view::npos;
          };
          std::sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) > rank(b); });
          loop.advance(0.3);
          felt->toggleTripleDraw();
          felt->cardSelectionView->toggleCard(order[0]);
          felt->cardSelectionView->toggleCard(order[1]);
          loop.advance(0.5);
          window->layoutPass();
          shot = shoot(*window, "table-draw");
          return true;
        }
        auto turn = table->turnModel();
        if (turn && turn->isMine() && bar->active) bar->callTapped();
        return false;
      },
      1800);
  if (!shot) foundation::logError("tour", "the user never drew at the live triple-draw table");
  return shot;
}

}  // namespace

bool tourDraw(const TourShot& shoot) {
  // In English whatever language an earlier picture left the texts in.
  auto& texts = engine::Localisation::shared();
  const std::string language = texts.currentLanguage();
  texts.setLanguage("en");
  bool ok = drawShot(shoot);
  texts.setLanguage(language);
  return ok;
}

}  // namespace app
