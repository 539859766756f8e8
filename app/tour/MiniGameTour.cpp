#include "app/tour/MiniGameTour.h"

#include <memory>

#include "app/MiniGamePresenter.h"
#include "ui/platform/Engine.h"
#include "platform/design/Colors.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/room/Battleships.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/room/Battleships.h"
#include "platform/engine/room/Lobby.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoop.h"
#include "ui/platform/Engine.h"
#include "table/PokerTableController.h"
#include "tournaments/SpinNGo/SpinNGoView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr int64_t kTournament = 3000042;
constexpr int64_t kTable = 4242;

std::shared_ptr<ui::Window> screenWindow(std::shared_ptr<ui::ViewController> root) {
  auto window = ui::View::make<ui::Window>(ui::Size{1100, 800});
  root->view()->setBackgroundColor(design::Colors::primaryBackgroundColor());
  window->setRootViewController(std::move(root));
  window->makeKeyAndVisible();
  return window;
}

engine::BountySpellPlayerModel player(int64_t id, std::string name, int64_t chips) {
  engine::BountySpellPlayerModel p;
  p.id = id;
  p.name = std::move(name);
  p.chips = chips;
  return p;
}

}  // namespace

bool tourMiniGames(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  bool ok = true;

  // The board of a game under way: the room's own game with a few shots taken.
  {
    engine::room::Battleships games(20240601);
    games.start(kTournament, kTable);
    foundation::Json game;
    for (int location : {0, 7, 8, 14, 21, 27, 33}) {
      auto answer =
          games.hit(foundation::Json{{"tournamentId", kTournament}, {"tableId", kTable}, {"location", location}});
      if (answer.ok()) game = answer.payload["game"];
    }
    engine::LobbyTable summary;
    summary.tournamentID = kTournament;
    auto table = engine::TableManager::shared().openTable(kTable, summary);
    table->isTournament = true;
    table->tournamentInfo.emplace();
    table->tournamentInfo->id = kTournament;
    table->tournamentInfo->battleship = engine::BattleshipHolder{game};

    auto root = std::make_shared<ui::ViewController>();
    auto window = screenWindow(root);
    auto presenter = MiniGamePresenter::make();
    presenter->mainController = [root] { return root; };
    presenter->topMostController = [](std::shared_ptr<ui::ViewController> c) { return c; };
    presenter->showBattleshipBoard(
        {NotificationNames::battleshipBoard, engine::BattleShipAskPlayerHitData{1, kTournament, kTable}});
    loop.advance(0.5);
    ok = shoot(*window, "battleships-board") && ok;
    engine::TableManager::shared().removeTable(kTable);
  }

  // The Spin&Go reel, stopped on the drawn multiplier.
  {
    auto root = std::make_shared<ui::ViewController>();
    auto window = screenWindow(root);
    auto presenter = MiniGamePresenter::make();
    presenter->mainController = [root] { return root; };
    engine::ServerMsg message;
    message.tableID = kTable;
    message.value = 10;
    std::vector<double> numbers;
    for (const auto& m : engine::room::Lobby::spinMultipliers()) numbers.push_back(m.multiplier);
    message.numbers = numbers;
    presenter->showSpinNGo({NotificationNames::showSpinNGo, message});
    loop.advance(SpinNGoView::kSpinDuration + 0.2);
    ok = shoot(*window, "spin-reel") && ok;
    loop.advance(SpinNGoView::kHoldDuration + 0.5);
  }

  // The rob-a-player reel over a tournament's table window.
  {
    auto provider = std::make_shared<engine::CurrentTableProvider>(kTable);
    auto table = std::make_shared<PokerTableController>(provider);
    auto window = screenWindow(table);
    auto presenter = MiniGamePresenter::make();
    presenter->tableControllerOfTournament = [table](int64_t id) { return id == kTournament ? table : nullptr; };
    engine::RobAPlayerSpellUse use{
        player(1, "Mira", 5200),
        player(3, "Lena", 2350),
        {player(1, "Mira", 5200), player(2, "Oskar", 4100), player(3, "Lena", 2350), player(4, "Tomas", 6000)},
        650,
        kTournament};
    presenter->showRobAPlayer({NotificationNames::showRobAPlayer, use});
    loop.advance(SpinNGoView::kSpinDuration + 0.2);
    ok = shoot(*window, "rob-reel") && ok;
    loop.advance(SpinNGoView::kHoldDuration + 0.5);
  }
  return ok;
}

}  // namespace app
