#include "app/tour/PotsTour.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneDelegate.h"
#include "app/tour/LiveRoom.h"
#include "app/tour/PrivateStores.h"
#include "app/tour/TableWindowTour.h"
#include "app/tour/TableWindows.h"
#include "table/RootGameViewController.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/SeatPositions.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/RunLoop.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"

namespace app {

namespace {

using tour::advanceUntil;
using tour::newestTableWindow;

// Hears the pot results of one table.
class PotResultWatcher : public engine::PokerGameHandleDelegate {
 public:
  explicit PotResultWatcher(int64_t tableId) : tableId_(tableId) {}
  void potResults(const engine::PotResult& result) override {
    if (result.tableID != tableId_) return;
    ++results;
    secondBoard = secondBoard || result.isSecondBoard;
  }
  int results = 0;
  bool secondBoard = false;

 private:
  int64_t tableId_;
};

// A hold'em cash table the room has not dealt yet, with or without run it twice.
const engine::room::LobbyEntry* freshHoldemTable(engine::room::Room& room, bool runItTwice) {
  for (const auto& e : room.lobby().entries())
    if (e.kind == engine::room::GameKind::cash && e.variant == engine::room::variant::holdem &&
        e.limit == engine::room::limit::noLimit && e.password.empty() && e.ante == 0 && !e.dealt && e.seats >= 6 &&
        e.runItTwice == runItTwice && engine::room::TableSession::deals(e))
      return &e;
  return nullptr;
}

// Bots with short stacks of different sizes: all-ins of several sizes come often.
void shortStacks(engine::room::Room& room, int64_t tableId) {
  auto* entry = room.lobby().mutableEntry(tableId);
  const int64_t bb = entry->bigBlind;
  entry->minBuyIn = 2 * bb;
  entry->maxBuyIn = 12 * bb;
  const int64_t stacks[] = {2, 3, 5, 8, 12, 20, 4, 6, 9, 15};
  for (std::size_t i = 0; i < entry->seatList.size(); ++i) {
    auto& seat = entry->seatList[i];
    seat.occupied = i < 6;
    if (seat.name.empty()) seat.name = "Player " + std::to_string(i + 1);
    seat.chips = stacks[i % 10] * bb;
  }
}

// Four players with stacks of 5, 15, 30 and 100 big blinds, who all shove: three all-ins of
// different sizes and a caller make a main pot and two side pots in the first hand.
void sidePotStacks(engine::room::Room& room, int64_t tableId) {
  auto* entry = room.lobby().mutableEntry(tableId);
  const int64_t bb = entry->bigBlind;
  entry->minBuyIn = 5 * bb;
  entry->maxBuyIn = 100 * bb;
  const int64_t stacks[] = {5, 15, 30, 100};
  if (entry->seatList.size() < 4) entry->seatList.resize(4);
  for (std::size_t i = 0; i < entry->seatList.size(); ++i) {
    auto& seat = entry->seatList[i];
    seat.occupied = i < 4;
    if (seat.name.empty()) seat.name = "Player " + std::to_string(i + 1);
    seat.chips = i < 4 ? stacks[i] * bb : 0;
  }
}

std::shared_ptr<ui::Window> watchTable(ui::Application& application, int64_t id, const std::string& name) {
  engine::TableManager::shared().openTable(id)->summary.name = name;
  viewlayer::startSceneWith(id);
  advanceUntil([&] { return engine::TableManager::shared().table(id)->game.has_value(); }, 5);
  return newestTableWindow(application);
}

bool liveShots(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  net::testing::MainContextPump pump;
  engine::room::RoomConfig config;
  config.seed = 31337;
  tour::LiveRoom live(config, "the pots tour");
  tour::TourApplication application("zarvo-tour-pots");
  if (!live.loggedIn()) return false;
  auto& timing = live.room().dealer().timing();
  timing.botRunTwiceShare = 1;
  timing.botJoinChance = 0;
  timing.botDisconnectChance = 0;
  bool ok = true;

  // A showdown with the main pot and two side pots in the middle.
  if (const auto* entry = freshHoldemTable(live.room(), false)) {
    const int64_t id = entry->id;
    sidePotStacks(live.room(), id);
    timing.botsShove = true;
    // Dealt at once from the stacks above, before the lobby's own coming and going changes them.
    live.room().dealer().open(id);
    auto window = watchTable(*application, id, entry->name);
    // The river is out and no pot is paid yet: the first pot's result follows the showdown at
    // once, so the showdown itself already shows one pot less.
    auto threePots = [&] {
      auto table = engine::TableManager::shared().table(id);
      if (!table || !table->game || table->game->publicCards.size() < 5) return false;
      const auto& pots = table->game->pots;
      int live = 0;
      for (const auto& p : pots) live += !p.isR2T && p.amount > 0;
      return live >= 3;
    };
    if (!window || !advanceUntil(threePots, 120)) {
      int seated = 0;
      if (auto* session = live.room().dealer().session(id))
        for (const auto& seat : session->seats()) seated += !seat.free();
      foundation::logError("tour", "table {} reached no showdown with two side pots ({} seated, {} hands)", id, seated,
                           live.room().dealer().session(id) ? live.room().dealer().session(id)->handsPlayed() : -1);
      ok = false;
    } else {
      loop.advance(0.2);
      pump.until([] { return webimage::ImageManager::shared().runningLoads() == 0; }, 5);
      window->layoutPass();
      ok = shoot(*window, "table-side-pots") && ok;
    }
    timing.botsShove = false;
  } else {
    foundation::logError("tour", "no fresh hold'em table for the side pots");
    ok = false;
  }

  // A board run twice, the second run's pot on its way to its winner.
  if (const auto* entry = freshHoldemTable(live.room(), true)) {
    const int64_t id = entry->id;
    shortStacks(live.room(), id);
    auto window = watchTable(*application, id, entry->name);
    auto watcher = std::make_shared<PotResultWatcher>(id);
    engine::ServerMessageHandler::shared().addDelegate(watcher);
    const bool reached = window && advanceUntil(
                                       [&] {
                                         auto table = engine::TableManager::shared().table(id);
                                         return watcher->secondBoard && table && table->game &&
                                                table->game->communityT2Cards.size() == 5;
                                       },
                                       3000);
    engine::ServerMessageHandler::shared().removeDelegate(watcher.get());
    if (!reached) {
      foundation::logError("tour", "table {} ran no board twice", id);
      ok = false;
    } else {
      loop.advance(0.15);  // the chip on its way to its winner
      pump.until([] { return webimage::ImageManager::shared().runningLoads() == 0; }, 5);
      window->layoutPass();
      ok = shoot(*window, "table-run-it-twice") && ok;
    }
  } else {
    foundation::logError("tour", "no fresh run-it-twice table");
    ok = false;
  }
  return ok;
}

// A rebuy tournament's table where the user just lost the last chip: the offer with its price.
bool rebuyOfferShot(const TourShot& shoot) {
  constexpr int64_t kTableId = 4811;
  // A fresh application: its first scene is the main window again, the table's window beside it.
  SceneDelegate::isMainSceneSetUp = false;
  TableWindowTour tables(tour::makeRunFolder("zarvo-tour-rebuy").string(), kTableId, "Sunday Rebuy");
  tour::advanceUntil([&] { return tables.tableWindow() != nullptr; }, 3);
  auto window = tables.tableWindow();
  // No room stands behind this window: its join was refused and the engine let the table go.
  auto table = engine::TableManager::shared().table(kTableId);
  if (!table) table = engine::TableManager::shared().openTable(kTableId);
  table->summary.name = "Sunday Rebuy";
  if (!engine::SessionManager::shared().currentUser()) {
    engine::UserModel demo;
    demo.id = 77;
    demo.userName = "demo";
    engine::SessionManager::shared().setUser(demo);
  }
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!window || !table) {
    foundation::logError("tour", "the rebuy table's window did not open");
    return false;
  }
  // The refused join lets the table go once its request times out: past that, the table stays.
  runloop::RunLoop::main().advance(20);
  table = engine::TableManager::shared().table(kTableId);
  if (!table) table = engine::TableManager::shared().openTable(kTableId);
  table->summary.name = "Sunday Rebuy";
  // Six seats: the user out of chips at the bottom, five players with their stacks.
  table->summary.seatCount = 6;
  table->summary.seatPositions = engine::seatPositionsFor(6, 0);
  engine::TableGame game(kTableId);
  const char* names[] = {"demo", "Marta", "Bjorn", "Lucia", "Kenji", "Amara"};
  const double stacks[] = {0, 4200, 1350, 2800, 6100, 950};
  for (int seat = 0; seat < 6; ++seat) {
    engine::Player p;
    p.id = seat == 0 ? user->id : 5100 + seat;
    p.name = names[seat];
    p.chips = stacks[seat];
    p.status = seat == 0 ? engine::PlayerStatus::noChips : engine::PlayerStatus::playing;
    game.players.push_back(p);
  }
  table->game = game;
  engine::ServerMessageHandler::shared().dispatch([](engine::PokerGameHandleDelegate& d) { d.tableDataLoaded(); });
  runloop::RunLoop::main().advance(0.2);
  table->isTournament = true;
  table->summary.tournamentID = 9100;
  table->summary.rebuy = true;
  table->summary.rebuysAllowed = 3;
  table->summary.rebuysUsed = 1;
  table->summary.rebuyCost = 500;
  table->summary.rebuyChips = 1500;
  engine::ServerMsg msg;
  msg.tableID = kTableId;
  msg.numbers = std::vector<double>{static_cast<double>(user ? user->id : 0)};
  // The window's controller stopped listening when its join was refused: it hears this one directly.
  auto root = std::dynamic_pointer_cast<RootGameViewController>(window->rootViewController());
  if (auto controller = root ? root->activeGameViewController().tableController() : nullptr) {
    controller->tableDataLoaded();
    controller->rebuyNeeded(msg);
    foundation::logInfo("tour", "rebuy offer showing: {}, in window: {}, own: {}, left: {}, user: {}, table: {}",
                        controller->rebuyPopupView()->isShowing(),
                        controller->rebuyPopupView()->window() == window.get(),
                        controller->isEventForThisTable(kTableId), controller->hasLeft(), user ? user->id : -1,
                        engine::TableManager::shared().table(kTableId) == table);
  } else {
    foundation::logError("tour", "the rebuy table's window has no table controller");
    engine::ServerMessageHandler::shared().dispatch([&](engine::PokerGameHandleDelegate& d) { d.rebuyNeeded(msg); });
  }
  runloop::RunLoop::main().advance(0.6);
  window->layoutPass();
  const bool ok = shoot(*window, "table-rebuy-offer");
  engine::SessionManager::shared().clear();
  return ok;
}

}  // namespace

bool tourPots(const TourShot& shoot) {
  bool ok = liveShots(shoot);
  ok = rebuyOfferShot(shoot) && ok;
  return ok;
}

}  // namespace app
