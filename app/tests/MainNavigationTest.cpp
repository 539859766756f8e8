/*
 * Exercises the main window's navigation from launch through login to the lobby root, then the
 * games pushed above it and the ways back. Tests act through the form, the title bar,
 * notifications or the LobbyModel and read the resulting stack. LobbyRootTest skips the login and
 * puts a counting root above a plain controller, so its stack is two deep before a game opens and
 * three after. Skin, filters, preferences and engine objects are shared, so SetUp resets them and
 * a test sets its skin options before the code that reads them runs.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "account/LoginController.h"
#include "account/tests/support/LoginForm.h"
#include "app/PokerNavigationController.h"
#include "app/RootViewController.h"
#include "app/TabBarViewController.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "lobby/LobbyViewController.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "table/RootGameViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

using N = NotificationNames;
using S = engine::ConnectionStatus;

// The engine's shared state and the standard stores, fresh for every test, on virtual time.
class MainNavigationTest : public runloop::testing::VirtualTimeTest {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: ctest runs the cases of this binary side by side.
    auto dir = std::filesystem::temp_directory_path() / ("zarvo-mainnav-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("ZARVO_CONFIG_DIR", dir.c_str(), 1);
    ::unsetenv("ZARVO_DEMO_PASSWORD");
  }
  // Nothing carries the path over from SetUpTestSuite(), so both build it from the process id and
  // must stay alike.
  static void TearDownTestSuite() {
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("zarvo-mainnav-test-" + std::to_string(::getpid())));
  }

  void SetUp() override {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    resetEngine();
    auto prefs = engine::EnginePreferences::standard();
    prefs.appDefaults();
    // The preferences folder is shared by the tests of one process and the orientation test writes
    // this key, so it is cleared before each test.
    prefs.store().remove(PokerNavigationController::kAutoRotateDisabledKey);
    installLobbyRootPresenter();  // as the launch does
    engine::Skin::shared().resetToDefault();
    engine::PokerFilters::shared().reset();
    window->makeKeyAndVisible();
  }

  // The screens go first, and their queued work runs while the room and the engine still stand.
  // The room is released before the socket and the managers are reset.
  void TearDown() override {
    window->setRootViewController(nullptr);
    runUntilIdle();
    room_.reset();
    resetEngine();
    engine::Skin::shared().resetToDefault();
    foundation::Keychain::setSharedForTesting(nullptr);
  }

  static void resetEngine() {
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    engine::TableManager::shared().clear();
  }

  // The local room, connected and ready for a login.
  void startRoom() {
    room_ = engine::LocalRoom::start(&foundation::Preferences::standard());
    engine::Socket::shared().connect();
    advance(1.0);
    // A fatal assertion in a helper ends only the helper, so the calling test would go on after a
    // failure here.
    ASSERT_EQ(engine::Socket::shared().status(), S::readyForLogin);
  }

  std::shared_ptr<PokerNavigationController> launch() {
    auto nav = PokerNavigationController::makeMainRoot();
    window->setRootViewController(nav);
    settle();
    return nav;
  }
  // Looks at the bottom of the stack, so it still finds the login screen once the lobby is above
  // it. The stack must not be empty; the result is null when another kind of controller is at the
  // bottom.
  std::shared_ptr<LoginController> loginScreen(const std::shared_ptr<PokerNavigationController>& nav) {
    return std::dynamic_pointer_cast<LoginController>(nav->viewControllers().front());
  }

  // Through the form, as a player does it.
  void logInThroughTheForm(const std::string& user, const std::string& password) {
    testing::submitLoginForm(*window, user, password);
    advance(1.0);  // the room's key derivation and answer
    settle();
  }

  // Uses up one second of virtual time on every call, which tests of delays have to subtract.
  void settle() {
    advance(1.0);
    runUntilIdle();
    window->layoutPass();
  }

  std::shared_ptr<engine::LocalRoom> room_;
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1280, 800});
};

TEST_F(MainNavigationTest, TheMainWindowStartsWithTheLoginScreenAloneOnItsStack) {
  auto nav = launch();
  ASSERT_EQ(nav->viewControllers().size(), 1u);
  auto login = loginScreen(nav);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(nav->topViewController(), login);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(login->view()->window() == window.get());
  EXPECT_FALSE(nav->navigationBar()->isTranslucent());
  // Texts from the string table.
  EXPECT_EQ(login->loginButton()->title(ui::ControlState::normal), engine::clean("BUTTON.LOGIN"));
  EXPECT_EQ(login->passwordTextField()->placeholder(), engine::clean("PLACEHOLDER.PASSWORD"));
  EXPECT_TRUE(login->passwordTextField()->isSecureTextEntry());
}

TEST_F(MainNavigationTest, TheMainWindowTitleIsTheSkinName) {
  EXPECT_EQ(PokerNavigationController::mainWindowTitle(), "Zarvo Poker");
  // The second title follows without any refresh, so the name has to be read from the skin at each
  // call.
  engine::Skin::shared().apply({{"name", "Harbour Cards"}});
  EXPECT_EQ(PokerNavigationController::mainWindowTitle(), "Harbour Cards");
}

TEST_F(MainNavigationTest, LoggingInAsDemoPushesTheLobbyRootAboveTheLoginScreen) {
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);

  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->viewControllers()[0], login);
  auto root = std::dynamic_pointer_cast<RootViewController>(nav->topViewController());
  ASSERT_NE(root, nullptr);
  auto lobby = std::dynamic_pointer_cast<LobbyViewController>(root->mainViewController());
  ASSERT_NE(lobby, nullptr);
  // Root and lobby share one model, so rows loaded through the one show in the other.
  EXPECT_EQ(lobby->model(), root->lobbyModel());
  EXPECT_EQ(lobby->parent(), root);
  EXPECT_TRUE(root->titleView()->window() == window.get());
  EXPECT_FALSE(login->isLoggingIn());
  // The lobby asked for its rows and shows them once they land.
  settle();
  EXPECT_FALSE(root->lobbyModel()->dataSourceToShow().empty());
  EXPECT_TRUE(lobby->lobbyTableView()->emptyView->isHidden());

  // The engine reporting a login again (a resumed session) does not stack a second lobby.
  postNotification(N::loggedIn);
  settle();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(MainNavigationTest, TheTabbedLayoutShowsTheLobbyUnderItsTabBar) {
  engine::Skin::shared().useTabbedLayout = true;
  auto nav = launch();
  // No room runs in this test: the notification alone is enough to push the lobby root.
  postNotification(N::loggedIn);
  settle();
  auto root = std::dynamic_pointer_cast<RootViewController>(nav->topViewController());
  ASSERT_NE(root, nullptr);
  auto tabs = std::dynamic_pointer_cast<TabBarViewController>(root->mainViewController());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->viewControllers().at(TabBarViewController::poker), tabs->lobbyViewController());
}

// ---- Orientation ----

TEST_F(MainNavigationTest, OrientationRulesFollowTheSkinSetting) {
  using M = ui::InterfaceOrientationMask;
  using O = ui::InterfaceOrientation;
  struct Case {
    engine::SkinOrientation setting;
    bool autoRotateDisabled;
    M supported;
    O preferred;
    bool autorotates;
  };
  // The first two rows differ only in the disabled flag, and only the last answer changes with it:
  // the mask stays at all. The two fixed skins refuse to autorotate even with the flag off, and
  // each narrows the mask and the preferred orientation to its own.
  const Case cases[] = {
      {engine::SkinOrientation::all, false, M::all, O::portrait, true},
      {engine::SkinOrientation::all, true, M::all, O::portrait, false},
      {engine::SkinOrientation::landscape, false, M::landscape, O::landscapeLeft, false},
      {engine::SkinOrientation::portrait, false, M::portrait, O::portrait, false},
  };
  // One controller serves all rows, so its answers must come from the skin and the preferences at
  // each call, not from its construction.
  PokerNavigationController nav;
  for (const auto& c : cases) {
    engine::Skin::shared().orientation = c.setting;
    foundation::Preferences::standard().set(PokerNavigationController::kAutoRotateDisabledKey, c.autoRotateDisabled);
    EXPECT_EQ(static_cast<unsigned>(nav.supportedInterfaceOrientations()), static_cast<unsigned>(c.supported));
    EXPECT_EQ(nav.preferredInterfaceOrientationForPresentation(), c.preferred);
    EXPECT_EQ(nav.shouldAutorotate(), c.autorotates);
  }
  // The masks are sets of bits: 24 is 16 + 8, and 30 is 24 + 2 + 4, so all contains both narrower
  // masks.
  EXPECT_EQ(static_cast<unsigned>(M::all), 30u);
  EXPECT_EQ(static_cast<unsigned>(M::landscape), 24u);
  EXPECT_EQ(static_cast<unsigned>(M::portrait), 2u);
}

// Counts orientation notifications from its construction on. The listener captures this, so the
// object must stay where it was made.
class OrientationCounter : public ObservableClass {
 public:
  OrientationCounter() {
    addListener(N::orientationChanged, [this](const Notification&) { ++count; });
  }
  int count = 0;
};

TEST_F(MainNavigationTest, WindowResizesRecordTheShapeAndTellTheScreens) {
  auto nav = launch();
  auto prefs = engine::EnginePreferences::standard();
  OrientationCounter counter;

  // Landscape to landscape: a resize, not an orientation change.
  prefs.setIsPortraitMode(true);
  // 1280 by 800 and 800 by 600 are both wide. The record was set to true against the window's
  // shape, so finding it still true shows that this resize did not write it.
  window->setSize({800, 600});
  EXPECT_TRUE(prefs.isPortraitMode());
  EXPECT_EQ(counter.count, 0);
  window->setSize({600, 800});
  EXPECT_TRUE(prefs.isPortraitMode());
  EXPECT_EQ(counter.count, 1);
  window->setSize({620, 900});
  EXPECT_EQ(counter.count, 1);
  window->setSize({900, 620});
  EXPECT_FALSE(prefs.isPortraitMode());
  EXPECT_EQ(counter.count, 2);
  // Ends tall with the record at true, so the wide resize under the landscape skin would show as
  // false, and as a fourth count, if it were recorded.
  window->setSize({600, 800});

  EXPECT_TRUE(prefs.isPortraitMode());
  EXPECT_EQ(counter.count, 3);

  // A landscape skin: resizes touch neither.
  engine::Skin::shared().orientation = engine::SkinOrientation::landscape;
  window->setSize({800, 600});
  EXPECT_TRUE(prefs.isPortraitMode());
  EXPECT_EQ(counter.count, 3);
}

TEST_F(MainNavigationTest, DeviceOrientationsSetThePortraitRecordExceptFlatOnes) {
  using D = DeviceOrientation;
  // Where a change is expected, before and after differ, so a call that did nothing would fail.
  struct Case {
    engine::SkinOrientation setting;
    D orientation;
    bool before, after;
  };
  // With the unrestricted skin, landscape gives false, while portraitUpsideDown and unknown give
  // true. faceUp and faceDown keep what was there, shown once from false and once from true. A
  // fixed skin overrules the device: portrait on a landscape skin records false.
  const Case cases[] = {
      {engine::SkinOrientation::all, D::landscapeLeft, true, false},
      {engine::SkinOrientation::all, D::landscapeRight, true, false},
      {engine::SkinOrientation::all, D::portraitUpsideDown, false, true},
      {engine::SkinOrientation::all, D::unknown, false, true},
      {engine::SkinOrientation::all, D::faceUp, false, false},
      {engine::SkinOrientation::all, D::faceDown, true, true},
      {engine::SkinOrientation::landscape, D::portrait, true, false},
      {engine::SkinOrientation::portrait, D::landscapeLeft, false, true},
  };
  PokerNavigationController nav;
  auto prefs = engine::EnginePreferences::standard();
  for (const auto& c : cases) {
    engine::Skin::shared().orientation = c.setting;
    prefs.setIsPortraitMode(c.before);
    nav.didReceiveRotateNotif(c.orientation);
    EXPECT_EQ(prefs.isPortraitMode(), c.after) << static_cast<int>(c.orientation);
  }
}

// ---- The lobby root ----

// Counts the feature announcements instead of showing them.
class CountingRoot : public RootViewController {
 public:
  using RootViewController::RootViewController;
  // Both the delayed announcement and the title bar's button end in this virtual call, so one
  // count covers both.
  void showFeatureBanner() override { ++banners; }
  int banners = 0;
};

class LobbyRootTest : public MainNavigationTest {
 protected:
  // Builds a new stack: a plain controller with the root above it. The default argument is
  // evaluated at each call, so each root gets a main controller of its own. The settle after the
  // push already uses up one second of any delay that begins when the root loads.
  void pushRoot(std::shared_ptr<ui::ViewController> main = std::make_shared<ui::ViewController>()) {
    nav = std::make_shared<PokerNavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    settle();
    model = std::make_shared<LobbyModel>();
    root = std::make_shared<CountingRoot>(model, std::move(main));
    nav->push(root, false);
    settle();
  }
  std::shared_ptr<PokerNavigationController> nav;
  std::shared_ptr<LobbyModel> model;
  std::shared_ptr<CountingRoot> root;
};

TEST_F(LobbyRootTest, TheRootHostsItsMainControllerUnderTheTitleBar) {
  auto main = std::make_shared<ui::ViewController>();
  pushRoot(main);
  EXPECT_EQ(main->parent(), root);
  EXPECT_EQ(main->view()->frame().y(), root->titleView()->frame().maxY());
  EXPECT_EQ(main->view()->frame().maxY(), root->view()->bounds().maxY());
  // Needed for the reset notification, which arrives while a game covers the root.
  EXPECT_FALSE(root->observesOnlyWhenVisible());
  EXPECT_FALSE(root->hasFiltersView());
  EXPECT_EQ(root->titleView()->lobbyTitleDelegate.lock(), root);
  EXPECT_EQ(root->titleView()->collection->activeDelegate.lock(), root);
}

TEST_F(LobbyRootTest, TheFeatureAnnouncementOpensTwoSecondsAfterLoadingOnlyWhenAsked) {
  for (bool show : {true, false}) {
    engine::EnginePreferences::standard().setShowRingInfoFeature(show);
    pushRoot();
    // With a delay of two seconds this advances 0.9 s and stands at 1.9 s after the load; the 0.2
    // s below goes on to 2.1 s.
    advance(RootViewController::kFeatureBannerDelay - 0.1 - 1.0);  // pushRoot settled 1 s after the load
    EXPECT_EQ(root->banners, 0) << show;
    advance(0.2);
    EXPECT_EQ(root->banners, show ? 1 : 0) << show;
    // The title bar's feature button shows it either way.
    ui::testing::EventGenerator gen(*window);
    ASSERT_TRUE(gen.tapById("lobby.featureInfo"));
    // The tap adds one to what the delay gave: 1 + 1 when asked for, 0 + 1 when not. Each pass has
    // a new root, so the count starts at zero.
    EXPECT_EQ(root->banners, show ? 2 : 1) << show;
  }
}

TEST_F(LobbyRootTest, CasinoSessionChangesReshapeTheTitleBar) {
  pushRoot();
  auto& bar = *root->titleView();
  // The false report hides the casino button and pushes nothing: the stack stays at two.
  model->onActiveCasinoUrlChanged(false);
  settle();
  EXPECT_TRUE(bar.casinoButton->isHidden());
  EXPECT_FALSE(bar.resizeWindowsButton->isHidden());
  EXPECT_TRUE(bar.filterButton->isHidden());
  EXPECT_TRUE(bar.variantButton->isHidden());
  EXPECT_EQ(nav->viewControllers().size(), 2u);

  model->openCasinoSession(*foundation::URL::parse("https://casino.zarvo.local/game"));
  settle();
  EXPECT_FALSE(bar.casinoButton->isHidden());
  ASSERT_EQ(nav->viewControllers().size(), 3u);
  auto game = std::dynamic_pointer_cast<RootGameViewController>(nav->topViewController());
  ASSERT_NE(game, nullptr);
  EXPECT_NE(std::get_if<GameModel::Casino>(&game->model()->game), nullptr);
  // The game works on the lobby model's own session object, not on a second one.
  EXPECT_EQ(game->model()->casinoGame, model->casinoSessionModel);
}

TEST_F(LobbyRootTest, LeavingAGameInTheMainWindowGoesBackToTheLobbyAndKeepsTheWindow) {
  // The table is in the manager before its game opens, so its removal on leaving can be checked.
  engine::TableManager::shared().openTable(42)->summary.name = "Aurora";
  pushRoot();
  model->onOpenGame(42);
  settle();
  auto game = std::dynamic_pointer_cast<RootGameViewController>(nav->topViewController());
  ASSERT_NE(game, nullptr);
  auto table = game->activeGameViewController().tableController();
  ASSERT_NE(table, nullptr);

  game->handleTitleBarAction(PokerTableNavigationBarView::UiEvent::titleViewLeaveTapped);
  settle();
  EXPECT_TRUE(table->hasLeft());
  EXPECT_FALSE(engine::TableManager::shared().hasTable(42));
  // The lobby is on top again in the same window; nothing closed it.
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->view()->window(), window.get());
}

TEST_F(LobbyRootTest, OpeningATablePushesItsGameAndResetReturnsToTheRoot) {
  pushRoot();
  model->onOpenGame(42);
  settle();
  ASSERT_EQ(nav->viewControllers().size(), 3u);
  auto game = std::dynamic_pointer_cast<RootGameViewController>(nav->topViewController());
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->model()->tableGame(), nullptr);
  EXPECT_EQ(game->model()->tableGame()->id, 42);

  // The game's deep link to the casino reaches the lobby model's callback.
  int casinoViews = 0;
  // Set after the game was pushed and still called, so the callback is looked up when the link
  // fires.
  model->onOpenCasinoView = [&] { ++casinoViews; };
  game->model()->onDelegate(GameModel::DelegateEvent::deeplinkToCasino);
  EXPECT_EQ(casinoViews, 1);

  postNotification(N::resetToLobby);  // heard while the root is covered
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(LobbyRootTest, ResetWithAPresentedScreenPopsOnlyAfterTheDismissal) {
  pushRoot();
  model->onOpenGame(7);
  settle();
  auto sheet = std::make_shared<ui::ViewController>();
  root->present(sheet, false);
  settle();
  ASSERT_EQ(root->presentedViewController(), sheet);

  // Returns with the game still on the stack: the sheet is dismissed first, and the pop follows
  // during settle().
  root->resetToLobby();
  EXPECT_EQ(nav->viewControllers().size(), 3u);  // still waiting for the dismissal
  settle();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(LobbyRootTest, ResetInTheTabbedLayoutEndsOnThePokerTab) {
  auto tabs = std::make_shared<ui::TabBarController>();
  // Three tabs, so that the expected index 1 is neither the first tab nor the last, which is
  // selected below. Leaving the selection alone or falling back to index 0 would both fail.
  tabs->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>(),
                            std::make_shared<ui::ViewController>()});
  pushRoot(tabs);
  tabs->setSelectedIndex(2);
  model->onOpenGame(7);
  settle();
  root->resetToLobby();
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(LobbyRootTest, PoppingToTheRootWithoutOneDoesNothing) {
  auto plain = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  // Neither controller is a RootViewController, so there is no target to pop to and both stay.
  plain->push(std::make_shared<ui::ViewController>(), false);
  popToRootViewController(*plain);
  EXPECT_EQ(plain->viewControllers().size(), 2u);
}

TEST_F(LobbyRootTest, TheCurrencyButtonSwitchesToTheFirstOtherCurrency) {
  pushRoot();
  auto& skin = engine::Skin::shared();
  skin.currentCurrency = "EUR";
  // The second field is compared with the current currency: EUR is skipped, USD is the first that
  // differs, and GBP is not reached. The filter gets the code, not the name.
  skin.currencies = {{"euro", "EUR"}, {"dollar", "USD"}, {"pound", "GBP"}};
  root->currencyTapped();
  EXPECT_EQ(engine::PokerFilters::shared().filters().at("Currency"), "USD");

  // Clears the USD filter set above, which would otherwise hide that a lone EUR entry sets none.
  engine::PokerFilters::shared().reset();
  skin.currencies = {{"euro", "EUR"}};
  root->currencyTapped();
  EXPECT_EQ(engine::PokerFilters::shared().filters().count("Currency"), 0u);
}

TEST_F(LobbyRootTest, TitleBarActionsReachTheModelAndTheFilterPanel) {
  pushRoot();
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById("lobby.variant"));
  EXPECT_EQ(model->selectedVariant, engine::Variant2::holdemGames);
  EXPECT_FALSE(root->hasFiltersView());
  ASSERT_TRUE(gen.tapById("lobby.filter"));
  ASSERT_TRUE(root->hasFiltersView());
  EXPECT_TRUE(root->filtersView()->isShowing());
  auto panel = root->filtersView();
  model->onViewActions(LobbyModel::UIViewAction::openFilters);
  EXPECT_EQ(root->filtersView(), panel);  // made once, kept

  // Put away so that it does not lie over the title bar when the table's button is tapped.
  panel->hide(false);
  int opened = 0;
  // Stands in for opening a game and adds up the ids, so 5 means one call with the right table;
  // two calls would give 10.
  model->onOpenActiveTable = [&](const ActiveTableModel& t) { opened += static_cast<int>(t.tableID); };
  engine::TableManager::shared().openTable(5)->summary.name = "Aurora";
  // The table was opened after the title bar was built, so the bar is told to reload before its
  // button, named after table 5, is tapped.
  root->titleView()->reloadActiveTables();
  settle();
  ASSERT_TRUE(gen.tapById("lobby.activeTable.5"));
  EXPECT_EQ(opened, 5);
}

}  // namespace
}  // namespace app
