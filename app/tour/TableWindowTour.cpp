/*
 * Runs an application on a headless host and opens a table's window in it, for pictures. The
 * constructor clears the store folder, opens the table in the shared manager, launches the
 * application and only then asks for the table's scene. openMoreTables() adds two tables to that
 * manager, and tableWindow() finds the window among the connected scenes. The destructor takes all
 * of it down again.
 */
#include "app/tour/TableWindowTour.h"

#include <filesystem>

#include "app/PokerTableSceneDelegate.h"
#include "ui/platform/Engine.h"
#include "ui/platform/ViewLayer.h"
#include "platform/ui/Application.h"
#include "app/tour/SceneOnlyDelegate.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/WindowScene.h"

namespace app {

namespace {}  // namespace

TableWindowTour::TableWindowTour(const std::string& storeDirectory, int64_t tableId, const std::string& tableName)
    : storeDirectory_(storeDirectory), tableId_(tableId), tableName_(tableName) {
  std::error_code ec;
  std::filesystem::remove_all(storeDirectory_, ec);
  std::filesystem::create_directories(storeDirectory_, ec);
  engine::TableManager::shared().openTable(tableId)->summary.name = tableName;

  host_ = std::make_unique<ui::HeadlessHost>();
  application_ = std::make_unique<ui::Application>(storeDirectory_);
  // An empty handler, so a call to it does nothing to the process running the tour.
  application_->exitHandler = [](int) {};
  application_->launch(*host_, std::make_shared<SceneOnlyDelegate>());
  viewlayer::startSceneWith(tableId);
}

TableWindowTour::~TableWindowTour() {
  // The application was launched on a reference to the host, so it goes first. The store folder is
  // deleted last, when the application over it is gone.
  application_.reset();
  host_.reset();
  engine::TableManager::shared().removeTable(tableId_);
  for (auto id : moreTables_) engine::TableManager::shared().removeTable(id);
  std::error_code ec;
  std::filesystem::remove_all(storeDirectory_, ec);
}

void TableWindowTour::openMoreTables() {
  auto& tables = engine::TableManager::shared();
  // No room stands behind the tour's table window, so its join was refused and the engine let
  // the table go; the strip is drawn from the engine's list, where the shown table comes first.
  if (!tables.table(tableId_)) tables.openTable(tableId_)->summary.name = tableName_;
  // Zero stands for nobody signed in: both tables are still opened, but without the user's cards
  // or turn.
  const int64_t user =
      engine::SessionManager::shared().currentUser() ? engine::SessionManager::shared().currentUser()->id : 0;
  auto borealis = tables.openTable(tableId_ + 1);
  borealis->summary.name = "Borealis 1/2";
  if (user != 0) {
    engine::TableGame game(borealis->tableID);
    engine::Player me;
    me.id = user;
    me.cards = std::vector<std::optional<engine::Card>>{engine::Card::fromString("AH"), engine::Card::fromString("KH")};
    me.hasCards = true;
    game.players = {me};
    borealis->game = game;
  }
  auto carina = tables.openTable(tableId_ + 2);
  carina->summary.name = "Carina 5/10 Deep Stack Turbo";
  if (user != 0)
    carina->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(carina->tableID, user, 15, 15, false));
  // Kept for the destructor, which closes them. With the shown table at 100 they are 101 and 102.
  moreTables_ = {borealis->tableID, carina->tableID};
  // Posted once both tables are filled in, so listeners find the names, cards and turn in place.
  engine::postNotification(engine::NotificationNames::activeTablesChanged);
}

std::shared_ptr<ui::Window> TableWindowTour::tableWindow() const {
  for (const auto& scene : application_->connectedScenes()) {
    if (!dynamic_cast<PokerTableSceneDelegate*>(scene->delegate())) continue;
    if (auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene)) return windowScene->window();
  }
  return nullptr;
}

}  // namespace app
