#include "app/PokerTableSceneDelegate.h"

#include "chat/table/TableChatMaker.h"

#include "betting/BettingControls.h"

#include "ui/platform/Engine.h"
#include "ui/platform/ViewLayer.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "table/GameModel.h"
#include "table/RootGameViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/SceneConnectionOptions.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/OrientationCenter.h"

namespace app {

void PokerTableSceneDelegate::willConnect(ui::Scene& scene, ui::SceneSession&,
                                          const ui::SceneConnectionOptions& options) {
  auto* windowScene = dynamic_cast<ui::WindowScene*>(&scene);
  if (!windowScene || options.userActivities.empty()) {
    foundation::printLine("🤡: Started PokerTableSceneDelegate scene and will close it, no user activity");
    if (auto* app = ui::Application::current()) app->requestSceneSessionDestruction(scene.sessionPointer());
    return;
  }
  const auto& userInfo = options.userActivities.front().userInfo;
  const auto* idValue = userInfo.is_object() ? foundation::jsonMember(userInfo, viewlayer::kTableIdKey) : nullptr;
  const auto tableId = idValue ? foundation::jsonAsInt(*idValue) : std::nullopt;
  if (!tableId) return;

  // Every table window bets through the bottom bar and the pre-action toggles.
  betting::installBettingControls();
  chat::installTableChat();
  auto model = std::make_shared<GameModel>(
      nullptr, GameModel::table(*tableId), std::make_shared<ActiveCasinoSessionModel>(),
      [](GameModel::DelegateEvent) {}, nullptr);
  auto root = std::make_shared<RootGameViewController>(model);

  auto table = engine::TableManager::shared().table(*tableId);
  windowScene->setTitle(table ? table->summary.name : engine::clean("TITLE.GAME"));

  window = windowScene->makeWindow();
  viewlayer::OrientationCenter::follow(*window);
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  windowScene->sizeRestrictions()->setMinimumSize(kMinimumSize);
}

void PokerTableSceneDelegate::sceneDidDisconnect(ui::Scene& scene) {
  // The player comes back to the main window; the next turn, when this window is gone.
  runloop::RunLoop::main().async([] {
    auto* app = ui::Application::current();
    if (app && !app->keyWindow()) viewlayer::focusScene(engine::Skin::shared().name);
  });
  std::shared_ptr<RootGameViewController> root;
  if (auto* windowScene = dynamic_cast<ui::WindowScene*>(&scene)) {
    for (const auto& w : windowScene->windows()) {
      root = std::dynamic_pointer_cast<RootGameViewController>(w->rootViewController());
      if (root) break;
    }
  }
  if (!root) {
    foundation::printLine("Could not find root game view controller");
    return;
  }
  auto controller = root->activeGameViewController().tableController();
  if (!controller) return;
  auto table = engine::TableManager::shared().table(controller->tableIDProvider()->currentValue());
  if (!table) return;
  // A replay is left through its own path.
  if (table->isReplay) {
    controller->closeFlaggedTableAndLeave();
  } else {
    controller->closeTableAndLeave();
  }
}

}  // namespace app
