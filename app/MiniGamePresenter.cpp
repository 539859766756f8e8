#include "app/MiniGamePresenter.h"

#include <cmath>
#include <limits>

#include "app/RootViewController.h"
#include "ui/platform/ViewLayer.h"
#include "bounty/BountyPlayer.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "table/PokerTableController.h"
#include "table/RootGameViewController.h"
#include "tournaments/SpinNGo/SpinNGoView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace app {

namespace {
constexpr const char* kSpinLog = "SpinAnimationLogger";
}

MiniGamePresenter::MiniGamePresenter()
    : mainController([] { return viewlayer::mainController(); }),
      topMostController(
          [](std::shared_ptr<ui::ViewController> c) { return viewlayer::topMostController(std::move(c)); }),
      tableControllerOfTournament(tableControllerOfTournamentWindow) {}

void MiniGamePresenter::registerListeners(engine::ObservableClass& owner) {
  std::weak_ptr<MiniGamePresenter> weak = weak_from_this();
  owner.addListener(NotificationNames::battleshipBoard, [weak](const engine::Notification& n) {
    if (auto self = weak.lock()) self->showBattleshipBoard(n);
  });
  owner.addListener(NotificationNames::showSpinNGo, [weak](const engine::Notification& n) {
    if (auto self = weak.lock()) self->showSpinNGo(n);
  });
  owner.addListener(NotificationNames::showRobAPlayer, [weak](const engine::Notification& n) {
    if (auto self = weak.lock()) self->showRobAPlayer(n);
  });
}

void MiniGamePresenter::showBattleshipBoard(const engine::Notification& notification) {
  const auto* data = notification.objectAs<engine::BattleShipAskPlayerHitData>();
  if (!data) return;
  auto table = engine::TableManager::shared().tableForTournament(data->tournamentId);
  if (!table || !table->tournamentInfo || !table->tournamentInfo->battleship) return;
  auto game = minigame::BattleshipGame::fromJson(table->tournamentInfo->battleship->board);
  if (!game) {
    foundation::logWarning("battleships", "the board of tournament {} cannot be read", data->tournamentId);
    return;
  }

  auto viewModel = std::make_shared<minigame::BattleshipViewModel>(game->boardState, game->ships);
  viewModel->finished = game->finished;
  viewModel->follow(data->tableId);
  auto popover = BattleshipPopover::make(viewModel, [](std::shared_ptr<minigame::BattleshipViewModel> model) {
    return minigame::BattleshipView(std::move(model));
  });
  int64_t tournamentId = data->tournamentId;
  int64_t tableId = data->tableId;
  viewModel->onShot = [tournamentId, tableId](int location) {
    engine::Socket::shared().hitBattleship(tournamentId, tableId, location);
  };
  std::weak_ptr<MiniGamePresenter> weak = weak_from_this();
  viewModel->onClose = [weak] {
    if (auto self = weak.lock()) self->closeBattleshipBoard();
  };
  battleShipPopover_ = popover;

  auto main = mainController ? mainController() : nullptr;
  auto top = main && topMostController ? topMostController(main) : nullptr;
  if (!top) return;
  top->view()->addSubview(popover->view());
  fillBackground(*popover->view(), 0.0);
  popover->togglePopup();
}

void MiniGamePresenter::closeBattleshipBoard() {
  if (battleShipPopover_) battleShipPopover_->togglePopup();
  std::weak_ptr<MiniGamePresenter> weak = weak_from_this();
  runloop::RunLoop::main().asyncAfter(kBoardRemovalDelay, [weak] {
    auto self = weak.lock();
    if (self && self->battleShipPopover_) self->battleShipPopover_->view()->removeFromSuperview();
  });
}

void MiniGamePresenter::showSpinNGo(const engine::Notification& notification) {
  foundation::logInfo(kSpinLog, "showSpinNGo(_:)");
  const auto* message = notification.objectAs<engine::ServerMsg>();
  if (!message || !message->tableID) {
    foundation::logInfo(kSpinLog, "Failed to parse spin n go message");
    return;
  }
  std::vector<int64_t> multipliers;
  for (double m : message->numbers.value_or(std::vector<double>{})) {
    // A multiplier that is no whole number of the integer range would draw a wrong prize: left out.
    if (!std::isfinite(m) || m < static_cast<double>(std::numeric_limits<int64_t>::min()) ||
        m >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
      foundation::logWarning(kSpinLog, "multiplier {} skipped", m);
      continue;
    }
    multipliers.push_back(static_cast<int64_t>(m));
  }

  auto main = mainController ? mainController() : nullptr;
  if (!main) {
    foundation::logInfo(kSpinLog, "Could not find root view controller");
    return;
  }
  // Over the lobby root when that is the top-most screen; over anything presented or pushed
  // above it, the reel goes on the main controller instead.
  std::shared_ptr<ui::ViewController> host = main;
  if (auto top = topMostController ? topMostController(main) : nullptr;
      std::dynamic_pointer_cast<RootViewController>(top))
    host = top;
  auto reel = ui::View::make<SpinNGoView>(host->view(), kReelWidth);
  std::vector<engine::SpinValue> values;
  for (int64_t m : multipliers) values.push_back({"X" + std::to_string(m), m});
  reel->configure(message->value, SpinNGoView::DataSource::spinValues(std::move(values)),
                  SpinNGoView::ViewType::spinNGo);
  foundation::logInfo(kSpinLog, "Showing spin n go");
}

void MiniGamePresenter::showRobAPlayer(const engine::Notification& notification) {
  const auto* use = notification.objectAs<engine::RobAPlayerSpellUse>();
  if (!use) return;
  auto table = tableControllerOfTournament ? tableControllerOfTournament(use->tournamentId) : nullptr;
  if (!table) return;
  auto reel = ui::View::make<SpinNGoView>(table->view(), kReelWidth);
  std::vector<BountyPlayer> players;
  for (const auto& p : use->players) players.push_back(makeBountyPlayer(p));
  reel->configure(use->target.id, SpinNGoView::DataSource::playerValues(std::move(players), use->caster, use->amount),
                  SpinNGoView::ViewType::normal);
}

std::shared_ptr<PokerTableController> tableControllerOfTournamentWindow(int64_t tournamentId) {
  // Table windows are marked with their table, not their tournament: the table each window
  // shows now (a merge moves a window to another table) tells which tournament it belongs to.
  auto* application = ui::Application::current();
  if (!application) return nullptr;
  for (const auto& scene : application->connectedScenes()) {
    auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
    if (!windowScene || windowScene->windows().empty()) continue;
    auto root = std::dynamic_pointer_cast<RootGameViewController>(windowScene->windows().front()->rootViewController());
    auto controller = root ? root->activeGameViewController().tableController() : nullptr;
    if (!controller) continue;
    auto table = engine::TableManager::shared().table(controller->tableIDProvider()->currentValue());
    if (table && table->summary.tournamentID == tournamentId) return controller;
  }
  return nullptr;
}

}  // namespace app
