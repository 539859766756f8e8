#include "app/tour/BettingTour.h"

#include <filesystem>
#include <functional>
#include <memory>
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
using tour::newestTableWindow;

template <typename T>
std::shared_ptr<T> findView(const std::shared_ptr<ui::View>& root) {
  if (!root) return nullptr;
  if (auto hit = std::dynamic_pointer_cast<T>(root)) return hit;
  for (const auto& sub : root->subviews())
    if (auto hit = findView<T>(sub)) return hit;
  return nullptr;
}

// The user's turn with a raise sized on the bar, and the toggles while another player acts, at
// a live no-limit table: the user calls or checks through the bar until both are seen.
bool liveShots(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 515151;
  tour::LiveRoom live(config, "the live betting pictures");
  auto& socket = engine::Socket::shared();
  bool ok = live.loggedIn();
  const engine::room::LobbyEntry* entry = nullptr;
  for (const auto& e : live.room().lobby().entries())
    if (e.seats == 6 && e.variant == engine::room::variant::holdem && e.limit == engine::room::limit::noLimit &&
        engine::room::TableSession::deals(e) && e.minBuyIn > 0 && e.seated() < e.seats && e.seated() >= 2 &&
        e.password.empty()) {
      entry = &e;
      break;
    }
  if (!ok || !entry) {
    foundation::logError("tour", "no live table to bet at");
    return false;
  }
  tour::TourApplication app("zarvo-tour-betting");
  const int64_t id = entry->id;
  engine::TableManager::shared().openTable(id)->summary.name = entry->name;
  viewlayer::startSceneWith(id);
  advanceUntil([&] { return engine::TableManager::shared().table(id)->game.has_value(); }, 5);
  if (auto table = engine::TableManager::shared().table(id); table && table->game)
    for (int seat = 0; seat < static_cast<int>(table->game->players.size()); ++seat)
      if (table->game->players[seat].isEmpty()) {
        socket.takeSeat(id, seat);
        break;
      }
  loop.advance(0.5);
  socket.buyChips(id, static_cast<double>(entry->maxBuyIn));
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

// Seven-card stud, fourth street: the user shows an open pair and may make the double bet.
bool studShot(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  constexpr int64_t kTable = 4720, kUser = 4721;
  engine::UserModel user;
  user.id = kUser;
  user.userName = "demo";
  engine::SessionManager::shared().setUser(user);
  auto table = engine::TableManager::shared().openTable(kTable);
  table->summary.id = kTable;
  table->summary.name = "Stud Stars 10/20";
  table->summary.variant = engine::serverNumber(engine::Variant2::stud);
  table->summary.limit = 4;
  table->summary.seatCount = 6;
  table->isFixedLimit = true;
  table->status = engine::GameStatusType::flop;
  engine::TableGame game(kTable);
  game.handNumber = 3;
  auto card = [](const char* c) { return engine::Card::fromString(c); };
  const std::vector<std::pair<const char*, std::vector<std::optional<engine::Card>>>> seats = {
      {"demo", {card("9H"), card("2C"), card("KS"), card("KD")}},
      {"Milo", {std::nullopt, std::nullopt, card("7C"), card("4D")}},
      {"Ines", {std::nullopt, std::nullopt, card("QH"), card("JH")}},
  };
  int64_t next = kUser;
  for (const auto& [name, cards] : seats) {
    engine::Player p;
    p.id = next++;
    p.name = name;
    p.chips = 640;
    p.cards = cards;
    p.hasCards = true;
    p.status = engine::PlayerStatus::playing;
    game.players.push_back(p);
  }
  game.players.resize(6);
  game.pots = {engine::PotDetail{90, false}};
  table->game = game;
  engine::TurnBetting b;
  b.pot = 90;
  b.minTotal = b.maxTotal = 10;
  b.doubleBet = 20;
  b.stack = 640;
  b.bigBlind = 10;
  b.smallBlind = 5;
  b.raiseSize = 10;
  b.potBet = 90;
  b.street = 1;
  auto turn = std::make_shared<engine::PlayerTurnChange>(kTable, kUser, 15, 15, false);
  turn->setBetting(b);
  table->setCurrentTurn(turn);
  tour::TourApplication app("zarvo-tour-betting-stud");
  viewlayer::startSceneWith(kTable);
  loop.advance(0.5);
  auto window = newestTableWindow(*app);
  if (!window) return false;
  engine::postNotification(engine::NotificationNames::reloadTable);
  loop.advance(0.5);
  window->layoutPass();
  bool ok = shoot(*window, "betting-bar-stud-double");
  engine::TableManager::shared().clear();
  engine::SessionManager::shared().clear();
  return ok;
}

}  // namespace

bool tourBetting(const TourShot& shoot) {
  bool ok = liveShots(shoot);
  foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
  ok = studShot(shoot) && ok;
  foundation::Keychain::setSharedForTesting(nullptr);
  return ok;
}

}  // namespace app
