/*
 * Runs through a chain of early exits, the user and the setting before the scene lookup, and asks
 * for focus only when none of them applies.
 */
#include "table/window/JumpToTable.h"

#include "platform/engine/SessionManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {

bool jumpToTableForTurn(const engine::PlayerTurnChange& turn) {
  if (!engine::SessionManager::shared().isMyid(turn.playerID())) return false;
  if (!engine::TablePreferences::standard().jumpToTableEnabled()) return false;
  auto scene = viewlayer::sceneWith(viewlayer::TableId{turn.tableID()});
  if (!scene) return false;
  auto* app = ui::Application::current();
  auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
  // Without an application, a WindowScene or its window there is nothing to compare with the key
  // window, so the focus request still goes out.
  if (app && windowScene && windowScene->window() && app->keyWindow() == windowScene->window()) return false;
  viewlayer::focusScene(scene->sessionPointer());
  return true;
}

}  // namespace app
