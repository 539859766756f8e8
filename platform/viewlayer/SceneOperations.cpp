#include "platform/viewlayer/SceneOperations.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Scene.h"
#include "platform/ui/SceneDelegate.h"
#include "platform/ui/SceneSession.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace viewlayer {

namespace {

std::function<void()>& resetHandler() {
  static std::function<void()> handler;
  return handler;
}

const foundation::Json* info(const ui::SceneSession& session, const char* key) {
  const auto& userInfo = session.userInfo();
  if (!userInfo || !userInfo->is_object()) return nullptr;
  return foundation::jsonMember(*userInfo, key);
}

bool isMain(const ui::SceneSession& session) {
  const auto* v = info(session, kMainSceneKey);
  return v && v->is_boolean() && v->get<bool>();
}

std::optional<int64_t> tableIdOf(const ui::SceneSession& session) {
  const auto* v = info(session, kTableIdKey);
  if (!v) return std::nullopt;
  return foundation::jsonAsInt(*v);
}

std::string textOf(const ui::SceneSession& session, const char* key) {
  const auto* v = info(session, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::shared_ptr<ui::SceneSession> findSession(const std::function<bool(const ui::SceneSession&)>& test) {
  auto* app = ui::Application::current();
  if (!app) return nullptr;
  for (auto& s : app->openSessions()) {
    if (test(*s)) return s;
  }
  return nullptr;
}

// Sessions this process opened, by what they were opened for: the client's delegates may not
// copy the request into the session's user info (an auxiliary window's "type" is
// "application"), so the request is remembered here as well.
struct Opened {
  std::string key;
  std::weak_ptr<ui::SceneSession> session;
};

std::vector<Opened>& opened() {
  static std::vector<Opened> list;
  return list;
}

std::string tableKey(int64_t tableId) { return "table:" + std::to_string(tableId); }
std::string idKey(const std::string& id, const std::optional<std::string>& unique) {
  return "id:" + id + (unique ? "#" + *unique : std::string());
}

std::shared_ptr<ui::SceneSession> openedFor(const std::string& key) {
  auto* app = ui::Application::current();
  if (!app) return nullptr;
  for (const auto& o : opened()) {
    if (o.key != key) continue;
    auto session = o.session.lock();
    if (session && app->sessionWithIdentifier(session->persistentIdentifier()) == session) return session;
  }
  return nullptr;
}

void activate(std::shared_ptr<ui::SceneSession> session, std::optional<ui::UserActivity> activity);

void openNew(const std::string& key, ui::UserActivity activity) {
  auto* app = ui::Application::current();
  if (!app) return;
  const std::size_t before = app->openSessions().size();
  activate(nullptr, std::move(activity));
  auto sessions = app->openSessions();
  if (sessions.size() > before) {
    std::erase_if(opened(), [](const Opened& o) { return o.session.expired(); });
    opened().push_back({key, sessions.back()});
  }
}

void activate(std::shared_ptr<ui::SceneSession> session, std::optional<ui::UserActivity> activity) {
  auto* app = ui::Application::current();
  if (!app) return;
  app->requestSceneSessionActivation(std::move(session), std::move(activity), {}, [](const ui::SceneRequestError& e) {
    foundation::logWarning("viewlayer", "scene activation refused: {}", e.description);
  });
}

}  // namespace

std::shared_ptr<ui::Window> mainWindow(const char* file, const char* function, int line) {
  auto* app = ui::Application::current();
  std::shared_ptr<ui::Window> fallback;
  if (app) {
    for (auto& scene : app->connectedScenes()) {
      auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
      if (!windowScene || !windowScene->window()) continue;
      if (isMain(windowScene->session())) return windowScene->window();
      if (!fallback) fallback = windowScene->window();
    }
  }
  if (!fallback) foundation::logDebug("viewlayer", "no main window ({}:{} {})", file, line, function);
  return fallback;
}

std::shared_ptr<ui::ViewController> mainController() {
  auto window = mainWindow();
  return window ? window->rootViewController() : nullptr;
}

std::shared_ptr<ui::ViewController> topMostController(std::shared_ptr<ui::ViewController> controller) {
  return controller ? ui::topMostController(std::move(controller)) : nullptr;
}

std::shared_ptr<ui::ViewController> getCenterController() { return viewlayer::topMostController(mainController()); }

void startSceneWith(int64_t tableId) {
  auto session = findSession([tableId](const ui::SceneSession& s) { return tableIdOf(s) == tableId; });
  if (!session) session = openedFor(tableKey(tableId));
  if (session) {
    activate(session, std::nullopt);
    return;
  }
  ui::UserActivity activity(kGameActivityType);
  activity.userInfo[kTableIdKey] = tableId;
  openNew(tableKey(tableId), activity);
}

void startOrFocusSceneWithId(const std::string& id, const std::optional<std::string>& uniqueIdentifier,
                             const foundation::Json& data) {
  auto session = openedFor(idKey(id, uniqueIdentifier));
  if (!session && uniqueIdentifier) {
    session = findSession([&](const ui::SceneSession& s) { return textOf(s, kSceneIdKey) == *uniqueIdentifier; });
  }
  if (session) {
    activate(session, std::nullopt);
    return;
  }
  ui::UserActivity activity(id);
  if (data.is_object()) activity.userInfo = data;
  if (uniqueIdentifier) activity.userInfo[kSceneIdKey] = *uniqueIdentifier;
  openNew(idKey(id, uniqueIdentifier), activity);
}

std::shared_ptr<ui::Scene> sceneWith(TableId tableId) {
  auto* app = ui::Application::current();
  if (!app) return nullptr;
  for (auto& scene : app->connectedScenes()) {
    if (tableIdOf(scene->session()) == tableId.value) return scene;
  }
  return nullptr;
}

void updateTableId(ui::SceneSession& session, int64_t oldId, int64_t newId) {
  if (tableIdOf(session) != oldId) return;
  foundation::Json info = *session.userInfo();
  info[kTableIdKey] = newId;
  session.setUserInfo(std::move(info));
}

std::shared_ptr<ui::Scene> sceneWith(TournamentId tournamentId) {
  const std::string wanted = std::to_string(tournamentId.value);
  auto* app = ui::Application::current();
  if (!app) return nullptr;
  for (auto& scene : app->connectedScenes()) {
    if (textOf(scene->session(), kSceneIdKey) == wanted) return scene;
  }
  return nullptr;
}

void killSceneWith(const std::string& sceneId) {
  auto* app = ui::Application::current();
  if (!app || sceneId.empty()) return;
  for (auto& session : app->openSessions()) {
    if (textOf(*session, kSceneIdKey) == sceneId) app->requestSceneSessionDestruction(session);
  }
}

void focusScene(const std::shared_ptr<ui::SceneSession>& session) {
  if (session) activate(session, std::nullopt);
}

bool focusScene(const std::string& sceneName) {
  auto* app = ui::Application::current();
  if (!app) return false;
  for (auto& scene : app->connectedScenes()) {
    if (scene->title() == sceneName) {
      activate(scene->sessionPointer(), std::nullopt);
      return true;
    }
  }
  return false;
}

void killAllScenesForDelegate(const std::function<bool(const ui::SceneDelegate&)>& isOfType) {
  auto* app = ui::Application::current();
  if (!app) return;
  for (auto& scene : app->connectedScenes()) {
    if (scene->delegatePointer() && isOfType(*scene->delegatePointer()))
      app->requestSceneSessionDestruction(scene->sessionPointer());
  }
}

void clearAllButScene(const std::string& sceneName) {
  auto* app = ui::Application::current();
  if (!app) return;
  for (auto& session : app->openSessions()) {
    // A session restored from the last run has no scene yet; its remembered title tells.
    auto scene = session->scene();
    const std::string& title = scene ? scene->title() : session->lastTitle();
    if (title == sceneName) continue;
    app->requestSceneSessionDestruction(session);
  }
}

void resetAppState() {
  auto* app = ui::Application::current();
  if (app) {
    auto main = mainWindow();
    for (auto& session : app->openSessions()) {
      auto scene = std::dynamic_pointer_cast<ui::WindowScene>(session->scene());
      if (scene && main && scene->window() == main) continue;
      app->requestSceneSessionDestruction(session);
    }
  }
  if (resetHandler()) resetHandler()();
}

void setResetAppStateHandler(std::function<void()> handler) { resetHandler() = std::move(handler); }

}  // namespace viewlayer
