// Window scenes: the configuration choice, the main, table and auxiliary windows, what their
// closing does, and the session user info across a restart.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LobbyTableScenes.h"
#include "app/PokerTableSceneDelegate.h"
#include "app/SceneConfigurationChooser.h"
#include "app/SceneDelegate.h"
#include "app/UserActivity.h"
#include "ui/platform/Platform.h"
#include "ui/testing/RecordingTransport.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "table/RootGameViewController.h"
#include "table/TournamentOpener.h"
#include "tournaments/TournamentViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WindowScene.h"

namespace app {
namespace {

using foundation::Json;

// The application delegate's scene part, as the client's delegate forwards it.
class ScenesAppDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                    const ui::SceneConnectionOptions& options) override {
    return SceneConfigurationChooser::configurationForConnecting(app, session, options);
  }
  void didDiscardSceneSessions(ui::Application& app,
                               const std::vector<std::shared_ptr<ui::SceneSession>>& sessions) override {
    SceneConfigurationChooser::didDiscardSceneSessions(app, sessions);
  }
  // The launch's handling of the windows left from the last run, before any scene connects.
  bool didFinishLaunching(ui::Application&, const ui::LaunchOptions&) override {
    if (clearLeftOverWindows) {
      viewlayer::killAllScenesForDelegate<PokerTableSceneDelegate>();
      viewlayer::clearAllButScene(engine::Skin::shared().name);
    }
    return true;
  }
  static inline bool clearLeftOverWindows = false;
};

// Records the payloads of tournamentCleanup: an integer, or none.
class CleanupListener : public ObservableClass {
 public:
  CleanupListener() {
    addListener(NotificationNames::tournamentCleanup, [this](const Notification& n) {
      const int64_t* id = n.objectAs<int64_t>();
      posts.push_back(id ? std::optional<int64_t>(*id) : std::nullopt);
    });
  }
  std::vector<std::optional<int64_t>> posts;
};

class WindowScenesTest : public runloop::testing::VirtualTimeTest {
 protected:
  WindowScenesTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "window-scenes-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    SceneDelegate::isMainSceneSetUp = false;
    engine::TableManager::shared().clear();
    TournamentOpener::shared().setOpenningTournament(std::nullopt);
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(std::make_shared<testing::RecordingTransport>());
  }
  ~WindowScenesTest() override {
    app.reset();
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
    SceneDelegate::isMainSceneSetUp = false;
    std::filesystem::remove_all(dir_);
  }

  ui::Application& launch() {
    app.reset();
    app = std::make_unique<ui::Application>(dir_);
    app->exitHandler = [this](int status) { exits.push_back(status); };
    app->launch(*host, std::make_shared<ScenesAppDelegate>());
    return *app;
  }
  // A new process over the same session store.
  ui::Application& restart(bool clearLeftOverWindows = false) {
    app.reset();
    ScenesAppDelegate::clearLeftOverWindows = clearLeftOverWindows;
    host = std::make_unique<ui::HeadlessHost>();
    SceneDelegate::isMainSceneSetUp = false;
    auto& restarted = launch();
    ScenesAppDelegate::clearLeftOverWindows = false;
    return restarted;
  }

  std::vector<std::shared_ptr<ui::WindowScene>> scenes() const {
    std::vector<std::shared_ptr<ui::WindowScene>> out;
    for (auto& s : app->connectedScenes()) out.push_back(std::dynamic_pointer_cast<ui::WindowScene>(s));
    return out;
  }
  std::shared_ptr<ui::WindowScene> lastScene() const { return scenes().empty() ? nullptr : scenes().back(); }

  void openActivity(const ui::UserActivity& activity) { app->requestSceneSessionActivation(nullptr, activity); }

  static void addTable(int64_t id, std::string name, bool spectatedTournament = false, bool replay = false) {
    auto table = engine::TableManager::shared().openTable(id);
    table->summary.name = std::move(name);
    if (spectatedTournament) {
      table->summary.tournamentID = 900 + id;
      table->isSpectatedTournament = true;
    }
    table->isReplay = replay;
  }

  static std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& r : engine::Socket::shared().sentRequests()) out.push_back(r.name + " " + r.payload.dump());
    return out;
  }

  static std::shared_ptr<PokerTableController> tableControllerOf(const ui::WindowScene& scene) {
    if (!scene.window()) return nullptr;
    auto root = std::dynamic_pointer_cast<RootGameViewController>(scene.window()->rootViewController());
    return root ? root->activeGameViewController().tableController() : nullptr;
  }

  std::unique_ptr<ui::HeadlessHost> host = std::make_unique<ui::HeadlessHost>();
  std::unique_ptr<ui::Application> app;
  std::vector<int> exits;
  std::string dir_;
};

// ---- The configuration choice ----

TEST_F(WindowScenesTest, ConfigurationFollowsTheActivityAndTheConnectedScenes) {
  launch();                                // one scene connected: the main window
  ui::Application fresh(dir_ + "/fresh");  // none connected

  ui::UserActivity table(viewlayer::kGameActivityType);
  table.userInfo = Json{{"table_id", 7}};
  ui::UserActivity tableCallingItselfApplication(viewlayer::kGameActivityType);
  tableCallingItselfApplication.userInfo = Json{{"type", "application"}, {"table_id", 7}};
  ui::UserActivity tournament(SceneDelegate::kTournamentViewId);
  tournament.userInfo = Json{{"scene_id", "12"}};
  engine::LobbyTable entry;
  entry.id = 7;

  struct Case {
    const char* name;
    ui::Application* application;
    std::optional<ui::UserActivity> activity;
    const char* configuration;
    Json userInfo;
  };
  const std::vector<Case> cases = {
      {"table while none is connected", &fresh, table, "Default Configuration",
       Json{{"type", "application"}, {"table_id", 7}}},
      {"table", app.get(), table, "Game Configuration", Json{{"type", "game-activity"}, {"table_id", 7}}},
      {"the activity's type wins in the user info", app.get(), tableCallingItselfApplication, "Game Configuration",
       Json{{"type", "application"}, {"table_id", 7}}},
      {"no activity", app.get(), std::nullopt, "Default Configuration", Json{{"type", "application"}}},
      {"window by identifier", app.get(), tournament, "Default Configuration",
       Json{{"type", "application"}, {"scene_id", "12"}}},
      {"lobby entry's activity is no table", app.get(), openGameViaButtonActivity(entry), "Default Configuration",
       Json{{"type", "application"}, {"tableID", 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::SceneSession session("s", ui::SceneSessionRole::windowApplication, "");
    session.setUserInfo(Json{{"stale", true}});  // replaced, not merged
    ui::SceneConnectionOptions options;
    if (c.activity) options.userActivities.push_back(*c.activity);
    auto configuration = SceneConfigurationChooser::configurationForConnecting(*c.application, session, options);
    EXPECT_EQ(configuration.name, c.configuration);
    EXPECT_EQ(session.userInfo(), c.userInfo);
    ASSERT_TRUE(configuration.delegateFactory);
    auto delegate = configuration.delegateFactory();
    const bool isTable = std::string(c.configuration) == SceneConfigurationChooser::kGameConfiguration;
    EXPECT_EQ(dynamic_cast<PokerTableSceneDelegate*>(delegate.get()) != nullptr, isTable);
    EXPECT_EQ(dynamic_cast<SceneDelegate*>(delegate.get()) != nullptr, !isTable);
  }
}

TEST_F(WindowScenesTest, LobbyEntryActivitiesNameTheTable) {
  engine::LobbyTable entry;
  entry.id = 4711;
  EXPECT_EQ(sceneIdentifier(entry), "com.zarvo.table.sceneIdentifier-4711");
  EXPECT_EQ(tableUserInfo(entry), (Json{{"tableID", 4711}}));
  auto drag = openGameViaDragNDropActivity(entry);
  EXPECT_EQ(drag.activityType, UserActivity::openGameViaDragNDrop);
  EXPECT_EQ(drag.userInfo, tableUserInfo(entry));
  EXPECT_EQ(drag.targetContentIdentifier, sceneIdentifier(entry));
  EXPECT_EQ(openGameViaButtonActivity(entry).activityType, UserActivity::openGameViaButton);

  // Asked for, such an activity connects as an auxiliary scene and is closed at once.
  launch();
  openActivity(drag);
  EXPECT_EQ(scenes().size(), 1u);
  EXPECT_EQ(app->openSessions().size(), 1u);
}

// ---- The main window ----

TEST_F(WindowScenesTest, FirstSceneIsTheMainWindowAndASecondDefaultSceneIsClosed) {
  launch();
  ASSERT_EQ(scenes().size(), 1u);
  auto main = scenes()[0];
  EXPECT_EQ(main->title(), engine::Skin::shared().name);
  EXPECT_EQ(main->session().userInfo(), (Json{{"type", "application"}, {"main_scene", true}}));
  EXPECT_EQ(main->sizeRestrictions()->minimumSize(), (ui::Size{975, 699.375}));
  ASSERT_TRUE(main->window());
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(main->window()->rootViewController()));
  EXPECT_EQ(viewlayer::mainWindow(), main->window());
  EXPECT_TRUE(SceneDelegate::isMainSceneSetUp);

  openActivity(ui::UserActivity("application"));
  app->requestSceneSessionActivation(nullptr, std::nullopt);
  EXPECT_EQ(scenes().size(), 1u);
  EXPECT_EQ(app->openSessions().size(), 1u);
}

TEST_F(WindowScenesTest, FirstSceneOfAProcessBecomesTheMainWindowEvenForATable) {
  launch();
  host->closeWindow(*scenes()[0]);
  ASSERT_EQ(exits, (std::vector<int>{0}));
  ASSERT_TRUE(scenes().empty());
  SceneDelegate::isMainSceneSetUp = false;  // as in a new process

  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  ASSERT_EQ(scenes().size(), 1u);
  auto scene = scenes()[0];
  EXPECT_TRUE(dynamic_cast<SceneDelegate*>(scene->delegate()));
  EXPECT_EQ(scene->title(), engine::Skin::shared().name);
  EXPECT_EQ(scene->session().userInfo(), (Json{{"type", "application"}, {"table_id", 7}, {"main_scene", true}}));
  EXPECT_FALSE(tableControllerOf(*scene));
}

TEST_F(WindowScenesTest, ClosingTheMainWindowEndsTheProcessWithTablesOpen) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  ASSERT_EQ(scenes().size(), 2u);
  EXPECT_TRUE(exits.empty());
  host->closeWindow(*scenes()[0]);
  EXPECT_EQ(exits, (std::vector<int>{0}));
}

// ---- Table windows ----

TEST_F(WindowScenesTest, TableWindowOpensByIdWithTitleSizeAndModel) {
  struct Case {
    bool held;
    std::string title;
  };
  const std::string base = dir_;
  for (const auto& c : {Case{true, "Aurora 2/4"}, Case{false, "Game"}}) {
    SCOPED_TRACE(c.title);
    dir_ = base + "/" + c.title;  // a store of its own: no windows left from the other case
    launch();
    engine::TableManager::shared().clear();
    if (c.held) addTable(7, "Aurora 2/4");
    viewlayer::startSceneWith(7);
    ASSERT_EQ(scenes().size(), 2u);
    auto table = scenes()[1];
    EXPECT_TRUE(dynamic_cast<PokerTableSceneDelegate*>(table->delegate()));
    EXPECT_EQ(table->title(), c.title);
    EXPECT_EQ(table->sizeRestrictions()->minimumSize(), (ui::Size{675, 600}));
    EXPECT_EQ(table->session().userInfo(), (Json{{"type", "game-activity"}, {"table_id", 7}}));
    ASSERT_TRUE(table->window());
    EXPECT_EQ(app->keyWindow(), table->window());
    auto root = std::dynamic_pointer_cast<RootGameViewController>(table->window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->model()->game, GameModel::table(7));
    EXPECT_FALSE(root->model()->casinoGame->url());
    auto controller = root->activeGameViewController().tableController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->tableIDProvider()->currentValue(), 7);
    // Asked again, the open window comes to the front instead of a second one.
    viewlayer::startSceneWith(7);
    EXPECT_EQ(scenes().size(), 2u);
    app.reset();
    SceneDelegate::isMainSceneSetUp = false;
  }
  dir_ = base;
}

TEST_F(WindowScenesTest, TableActivityWithoutAnIntegerIdMakesNoWindow) {
  launch();
  for (Json info : {Json::object(), Json{{"table_id", "7"}}, Json{{"table_id", 7.5}}}) {
    SCOPED_TRACE(info.dump());
    ui::UserActivity activity(viewlayer::kGameActivityType);
    activity.userInfo = info;
    openActivity(activity);
    auto scene = lastScene();
    ASSERT_TRUE(dynamic_cast<PokerTableSceneDelegate*>(scene->delegate()));
    EXPECT_FALSE(scene->window());
    app->requestSceneSessionDestruction(scene->sessionPointer());
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(WindowScenesTest, ClosingATableWindowLeavesTheTableOnce) {
  launch();
  addTable(7, "Aurora");
  addTable(8, "Borealis", /*spectatedTournament=*/true);
  viewlayer::startSceneWith(7);
  viewlayer::startSceneWith(8);
  ASSERT_EQ(scenes().size(), 3u);
  engine::Socket::shared().clearSentRequests();  // the windows' joins
  auto controller = tableControllerOf(*scenes()[1]);
  ASSERT_TRUE(controller);

  host->closeWindow(*scenes()[1]);
  EXPECT_TRUE(controller->hasLeft());
  EXPECT_FALSE(engine::TableManager::shared().hasTable(7));
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(table.leave {"reasonWasChips":false,"tableId":7})",
                                              R"(lobby.subscribeSelected {"tableId":7,"value":0})"}));
  EXPECT_EQ(scenes().size(), 2u);
  EXPECT_EQ(app->openSessions().size(), 2u);
  EXPECT_TRUE(exits.empty());

  engine::Socket::shared().clearSentRequests();
  host->closeWindow(*scenes()[1]);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[0], R"(tournament.stopSpectating {"tournamentId":908})");
  EXPECT_EQ(sent()[1], R"(table.leave {"reasonWasChips":false,"tableId":8})");
}

TEST_F(WindowScenesTest, TableWindowLeavesNothingWhenTheTableIsGoneOrACasinoRuns) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  engine::Socket::shared().clearSentRequests();  // the window's join
  engine::TableManager::shared().removeTable(7);
  host->closeWindow(*scenes()[1]);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(scenes().size(), 1u);

  // A game window showing the casino.
  auto session = std::make_shared<ui::SceneSession>("casino", ui::SceneSessionRole::windowApplication, "");
  auto scene = std::make_shared<ui::WindowScene>(session, nullptr);
  auto window = scene->makeWindow();
  addTable(7, "Aurora");
  auto model = std::make_shared<GameModel>(
      nullptr, GameModel::casino(), nullptr, [](GameModel::DelegateEvent) {}, nullptr);
  window->setRootViewController(std::make_shared<RootGameViewController>(model));
  PokerTableSceneDelegate delegate;
  delegate.sceneDidDisconnect(*scene);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(engine::TableManager::shared().hasTable(7));
}

// What a window can leave behind: engine listeners of every case, work on the run loop (timers
// and animations) and game-event delegates.
struct Registrations {
  std::size_t listeners = 0;
  std::size_t pending = 0;
  std::size_t delegates = 0;
  friend bool operator==(const Registrations&, const Registrations&) = default;
};
std::ostream& operator<<(std::ostream& os, const Registrations& r) {
  return os << "{listeners " << r.listeners << ", pending " << r.pending << ", delegates " << r.delegates << "}";
}
Registrations registrations() {
  Registrations r;
  for (int i = 0; i < engine::kNotificationNamesCount; ++i)
    r.listeners += ObservableClass::listenerCount(static_cast<NotificationNames>(i));
  r.pending = runloop::RunLoop::main().pendingCount();
  r.delegates = engine::ServerMessageHandler::shared().delegateCount();
  return r;
}

TEST_F(WindowScenesTest, TwentyTableWindowsOpenedAndClosedLeaveNothingBehind) {
  // The joins are never answered here; their timeouts are no window's.
  engine::Socket::shared().requestTimeout = 0;
  launch();
  advance(1.0);
  const auto before = registrations();
  std::vector<std::weak_ptr<PokerTableController>> controllers;
  std::vector<std::weak_ptr<ui::Window>> windows;
  // Opened all together (each hears the others' tables in its strip), then one by one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "all open at once" : "one at a time");
    for (int i = 0; i < 10; ++i) {
      const int64_t id = 100 + round * 10 + i;
      addTable(id, "Table " + std::to_string(id));
      viewlayer::startSceneWith(id);
      advance(0.5);
      auto controller = tableControllerOf(*lastScene());
      ASSERT_TRUE(controller);
      controllers.push_back(controller);
      windows.push_back(lastScene()->window());
      if (round == 1) host->closeWindow(*lastScene());
    }
    while (scenes().size() > 1) host->closeWindow(*scenes().back());
    advance(1.0);
  }
  EXPECT_EQ(scenes().size(), 1u);
  EXPECT_TRUE(engine::TableManager::shared().activeTables().empty());
  for (const auto& c : controllers) EXPECT_TRUE(c.expired());
  for (const auto& w : windows) EXPECT_TRUE(w.expired());
  EXPECT_EQ(registrations(), before);
  engine::Socket::shared().requestTimeout = 15.0;
}

TEST_F(WindowScenesTest, ClosingATableWindowReturnsToTheMainWindowAsItWas) {
  launch();
  auto main = scenes()[0];
  auto mainWindow = main->window();
  auto mainRoot = mainWindow->rootViewController();
  const auto mainTitle = main->title();
  ASSERT_EQ(app->keyWindow(), mainWindow);

  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  ASSERT_EQ(scenes().size(), 2u);
  EXPECT_EQ(app->keyWindow(), scenes()[1]->window());
  // Leaving from the table's title bar closes its window only.
  auto root = std::dynamic_pointer_cast<RootGameViewController>(scenes()[1]->window()->rootViewController());
  ASSERT_TRUE(root);
  root->handleTitleBarAction(PokerTableNavigationBarView::UiEvent::titleViewLeaveTapped);
  advance(1.0);

  ASSERT_EQ(scenes().size(), 1u);
  EXPECT_EQ(scenes()[0], main);
  EXPECT_EQ(main->window(), mainWindow);
  EXPECT_EQ(mainWindow->rootViewController(), mainRoot);
  EXPECT_EQ(main->title(), mainTitle);
  EXPECT_EQ(app->keyWindow(), mainWindow);
  EXPECT_TRUE(exits.empty());
  EXPECT_FALSE(engine::TableManager::shared().hasTable(7));
}

TEST_F(WindowScenesTest, TheTableWindowsHomeButtonBringsTheMainWindowToTheFront) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  ASSERT_EQ(scenes().size(), 2u);
  auto root = std::dynamic_pointer_cast<RootGameViewController>(scenes()[1]->window()->rootViewController());
  ASSERT_TRUE(root);
  root->gameNavigationBarView()->homeButtonTapped();
  advance(0.5);
  EXPECT_EQ(app->keyWindow(), scenes()[0]->window());
  EXPECT_EQ(scenes().size(), 2u);
  EXPECT_TRUE(engine::TableManager::shared().hasTable(7));
}

TEST_F(WindowScenesTest, ReplayTableLeavesThroughTheFlaggedPath) {
  launch();
  addTable(9, "Replay", /*spectatedTournament=*/true, /*replay=*/true);
  viewlayer::startSceneWith(9);
  engine::Socket::shared().clearSentRequests();  // the window's join
  host->closeWindow(*scenes()[1]);
  // The replay's table is the client's own: the room hears nothing (no spectating to stop
  // either), the table goes.
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(engine::TableManager::shared().hasTable(9));
}

TEST_F(WindowScenesTest, DiscardHandlingStopsAtTheFirstSessionThatIsNoTableWindow) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  engine::Socket::shared().clearSentRequests();  // the window's join
  auto mainSession = scenes()[0]->sessionPointer();
  auto tableSession = scenes()[1]->sessionPointer();

  SceneConfigurationChooser::didDiscardSceneSessions(*app, {mainSession, tableSession});
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(engine::TableManager::shared().hasTable(7));

  SceneConfigurationChooser::didDiscardSceneSessions(*app, {tableSession, mainSession});
  EXPECT_FALSE(engine::TableManager::shared().hasTable(7));
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(scenes().size(), 1u);
}

// ---- Auxiliary windows ----

TEST_F(WindowScenesTest, ProfileSettingsWindowHasAFixedSizeAndPostsNothingOnClosing) {
  CleanupListener listener;
  launch();
  viewlayer::startOrFocusSceneWithId(SceneDelegate::kProfileSettingsId);
  ASSERT_EQ(scenes().size(), 2u);
  auto settings = scenes()[1];
  ASSERT_TRUE(settings->window());
  EXPECT_EQ(settings->sizeRestrictions()->minimumSize(), (ui::Size{420, 900}));
  EXPECT_EQ(settings->sizeRestrictions()->maximumSize(), (ui::Size{420, 900}));
  EXPECT_EQ(settings->titlebar()->titleVisibility(), ui::TitleVisibility::hidden);
  EXPECT_EQ(settings->session().userInfo(), (Json{{"type", "application"}}));
  host->closeWindow(*settings);
  EXPECT_TRUE(listener.posts.empty());
  EXPECT_TRUE(exits.empty());
}

TEST_F(WindowScenesTest, TournamentWindowTakesThePendingTournamentOnTheNextTurn) {
  CleanupListener listener;
  launch();
  engine::LobbyTable tournament;
  tournament.id = 1234;
  tournament.name = "Sunday Million";
  TournamentOpener::shared().open(tournament);
  ASSERT_EQ(scenes().size(), 2u);
  auto scene = scenes()[1];
  EXPECT_FALSE(scene->window());
  EXPECT_EQ(scene->session().userInfo(), (Json{{"type", "application"}, {"scene_id", "1234"}}));

  runUntilIdle();
  EXPECT_FALSE(TournamentOpener::shared().openningTournament());
  ASSERT_TRUE(scene->window());
  auto screen = std::dynamic_pointer_cast<TournamentViewController>(scene->window()->rootViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->tournament().id, 1234);
  EXPECT_EQ(scene->sizeRestrictions()->minimumSize(), (ui::Size{700, 800}));
  EXPECT_EQ(scene->titlebar()->titleVisibility(), ui::TitleVisibility::hidden);

  // Its closing reports the tournament, and the screen cleans up.
  host->closeWindow(*scene);
  EXPECT_EQ(listener.posts, (std::vector<std::optional<int64_t>>{1234}));
  EXPECT_TRUE(screen->isCleanedUp());

  // Without a pending tournament the window stays empty.
  viewlayer::startOrFocusSceneWithId(SceneDelegate::kTournamentViewId, "55");
  runUntilIdle();
  ASSERT_EQ(scenes().size(), 2u);
  EXPECT_FALSE(scenes()[1]->window());
}

TEST_F(WindowScenesTest, TournamentCleanupPayloadIsTheSceneIdReadAsADecimal) {
  struct Case {
    Json sceneId;
    std::vector<std::optional<int64_t>> posts;
  };
  const std::vector<Case> cases = {
      {"1234", {1234}},
      {"-12", {-12}},
      {"+12", {12}},
      {"12ab", {std::nullopt}},
      {"", {std::nullopt}},
      {"99999999999999999999", {std::nullopt}},
      {"++1", {std::nullopt}},
      {1234, {}},                       // not text: nothing posted
      {"5000000007", {5'000'000'007}},  // past 32 bits
  };
  launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sceneId.dump());
    CleanupListener listener;
    ui::UserActivity activity(SceneDelegate::kProfileSettingsId);
    activity.userInfo = Json{{"scene_id", c.sceneId}};
    openActivity(activity);
    host->closeWindow(*lastScene());
    EXPECT_EQ(listener.posts, c.posts);
  }
  // A screen for another tournament ignores the post.
  engine::LobbyTable other;
  other.id = 77;
  TournamentViewController screen(other);
  postNotification(NotificationNames::tournamentCleanup, int64_t{1234});
  postNotification(NotificationNames::tournamentCleanup);
  EXPECT_FALSE(screen.isCleanedUp());
}

// ---- Across a restart ----

TEST_F(WindowScenesTest, SessionUserInfoSurvivesARestart) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  viewlayer::startOrFocusSceneWithId(SceneDelegate::kTournamentViewId, "1234");
  ASSERT_EQ(app->openSessions().size(), 3u);

  restart();
  auto sessions = app->openSessions();
  ASSERT_GE(sessions.size(), 3u);
  EXPECT_EQ(sessions[0]->userInfo(), (Json{{"type", "application"}, {"main_scene", true}}));
  EXPECT_EQ(sessions[1]->userInfo(), (Json{{"type", "game-activity"}, {"table_id", 7}}));
  EXPECT_EQ(sessions[2]->userInfo(), (Json{{"type", "application"}, {"scene_id", "1234"}}));
  // The first session of the earlier run connects again, as the main window.
  ASSERT_EQ(scenes().size(), 1u);
  EXPECT_EQ(scenes()[0]->sessionPointer(), sessions[0]);
  EXPECT_EQ(scenes()[0]->title(), engine::Skin::shared().name);

  EXPECT_TRUE(exits.empty());
}

TEST_F(WindowScenesTest, LaunchDestroysLeftOverWindowsButKeepsTheMainSession) {
  launch();
  addTable(7, "Aurora");
  viewlayer::startSceneWith(7);
  viewlayer::startOrFocusSceneWithId(SceneDelegate::kTournamentViewId, "1234");
  auto mainId = app->openSessions()[0]->persistentIdentifier();

  // The launch clears before any scene of the restored sessions has connected again.
  restart(true);
  auto sessions = app->openSessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]->persistentIdentifier(), mainId);
  EXPECT_EQ(sessions[0]->userInfo(), (Json{{"type", "application"}, {"main_scene", true}}));
  ASSERT_EQ(scenes().size(), 1u);
  EXPECT_EQ(scenes()[0]->sessionPointer(), sessions[0]);
  EXPECT_EQ(scenes()[0]->title(), engine::Skin::shared().name);
  EXPECT_TRUE(exits.empty());
}

}  // namespace
}  // namespace app
