#include "app/tour/DrawTour.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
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

std::shared_ptr<GameContainerView> feltIn(const std::shared_ptr<ui::View>& root) {
  if (auto felt = std::dynamic_pointer_cast<GameContainerView>(root)) return felt;
  for (const auto& sub : root->subviews())
    if (auto felt = feltIn(sub)) return felt;
  return nullptr;
}

// Triple draw 2-7, the first draw: the room does not deal draw games, so the table is the
// tour's own making.
bool drawShot(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  constexpr int64_t kTable = 4730, kUser = 4731;
  engine::UserModel user;
  user.id = kUser;
  user.userName = "demo";
  engine::SessionManager::shared().setUser(user);
  auto table = engine::TableManager::shared().openTable(kTable);
  table->summary.id = kTable;
  table->summary.name = "Lowball Lane 10/20";
  table->summary.variant = engine::serverNumber(engine::Variant2::tripleDraw);
  table->summary.limit = 4;
  table->summary.seatCount = 6;
  table->summary.seatPositions = {5, 8, 2, 0, 4, 6};
  table->isFixedLimit = true;
  table->isTripleDraw = true;
  table->isDrawRound = true;
  table->status = engine::GameStatusType::firstDraw;
  engine::TableGame game(kTable);
  game.handNumber = 12;
  game.previousHandNumber = 11;
  auto card = [](const char* c) { return engine::Card::fromString(c); };
  const std::optional<engine::Card> back;
  const std::vector<std::pair<const char*, std::vector<std::optional<engine::Card>>>> seats = {
      {"demo", {card("2C"), card("7D"), card("KS"), card("4H"), card("KD")}},
      {"Milo", {back, back, back, back, back}},
      {"Ines", {back, back, back, back, back}},
  };
  int64_t next = kUser;
  for (const auto& [name, cards] : seats) {
    engine::Player p;
    p.id = next++;
    p.name = name;
    p.chips = 580;
    p.cards = cards;
    p.hasCards = true;
    p.status = engine::PlayerStatus::playing;
    game.players.push_back(p);
  }
  game.players.resize(6);
  game.pots = {engine::PotDetail{60, false}};
  table->game = game;
  table->setCurrentCardsReturnTurn(std::make_shared<engine::PlayerTurnCardsReturnChange>(kTable, kUser, 15));
  tour::TourApplication app("zarvo-tour-draw");
  viewlayer::startSceneWith(kTable);
  loop.advance(0.5);
  auto window = tour::newestTableWindow(*app);
  auto felt = window ? feltIn(window) : nullptr;
  if (!felt) return false;
  engine::postNotification(engine::NotificationNames::reloadTable);
  loop.advance(0.5);
  // The user opens the chooser on the seat's cards and picks the two kings.
  felt->toggleTripleDraw();
  felt->cardSelectionView->toggleCard(2);
  felt->cardSelectionView->toggleCard(4);
  loop.advance(0.5);
  window->layoutPass();
  bool ok = shoot(*window, "table-draw");
  engine::TableManager::shared().clear();
  engine::SessionManager::shared().clear();
  return ok;
}

}  // namespace

bool tourDraw(const TourShot& shoot) {
  // In English whatever language an earlier picture left the texts in.
  auto& texts = engine::Localisation::shared();
  const std::string language = texts.currentLanguage();
  texts.setLanguage("en");
  foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
  bool ok = drawShot(shoot);
  foundation::Keychain::setSharedForTesting(nullptr);
  texts.setLanguage(language);
  return ok;
}

}  // namespace app
