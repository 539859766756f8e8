#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LoginController.h"
#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/ReachabilityManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/ReachabilityManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "settings/Countries.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;
using engine::ConnectionStatus;

// The launch against the engine's local room, on virtual time, with the environment, the
// preferences and the keychain of the test; every launch step leaves its name in `steps`.
class AppDelegateTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    // Each launch sets up the main scene as a new process would, whatever ran before.
    SceneDelegate::isMainSceneSetUp = false;
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::UIMessageDisplayer::shared().display = nullptr;
    settings::resetCountriesForTesting();
    dir_ = fs::temp_directory_path() /
           ("app-delegate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "app");
    store_ = std::make_unique<foundation::Preferences>((dir_ / "prefs").string());
  }

  void TearDown() override {
    application_.reset();
    SceneDelegate::isMainSceneSetUp = false;
    delegate_.reset();
    room_.reset();
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::UIMessageDisplayer::shared().display = nullptr;
    settings::resetCountriesForTesting();
    store_.reset();
    fs::remove_all(dir_);
  }

  engine::EnginePreferences prefs() { return engine::EnginePreferences(*store_, keychain_); }

  void startRoom() { room_ = engine::LocalRoom::start(store_.get(), prefs()); }

  std::shared_ptr<AppDelegate> makeDelegate() {
    AppDelegate::Environment env;
    env.variable = [this](const char* name) -> std::optional<std::string> {
      auto it = variables.find(name);
      if (it == variables.end()) return std::nullopt;
      return it->second;
    };
    env.preferences = store_.get();
    env.keychain = &keychain_;
    env.runInBackground = [this](std::function<void()> work) { background.push_back(std::move(work)); };
    env.showToast = [this](const std::string& message, double hideAfter) { toasts.push_back({message, hideAfter}); };
    env.record = [this](std::string_view step) { steps.emplace_back(step); };
    return std::make_shared<AppDelegate>(std::move(env));
  }

  // Launches an application on a headless host: the delegate's launch, then the first scene.
  void launch() {
    delegate_ = makeDelegate();
    application_ = std::make_unique<ui::Application>((dir_ / "app").string());
    application_->launch(host_, delegate_);
  }

  bool recorded(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }

  fs::path dir_;
  std::unique_ptr<foundation::Preferences> store_;
  foundation::MemoryKeychain keychain_;
  std::shared_ptr<engine::LocalRoom> room_;
  ui::HeadlessHost host_;
  std::unique_ptr<ui::Application> application_;
  std::shared_ptr<AppDelegate> delegate_;

  std::map<std::string, std::string> variables;
  Steps steps;
  std::vector<std::function<void()>> background;
  struct Toast {
    std::string message;
    double hideAfter;
  };
  std::vector<Toast> toasts;
};

TEST_F(AppDelegateTest, LaunchRunsEveryStepInOrder) {
  startRoom();
  testing::internal::CaptureStdout();
  launch();
  std::string printed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(steps, (Steps{"configureDesignSystem",
                          "preloadCardImages",
                          "loadCountries",
                          "updateGameSetting",
                          "uncaughtExceptionHandler",
                          "messageDisplayer",
                          "migrateUserDefaults",
                          "appLaunched",
                          "analytics",
                          "crashReporter",
                          "credentials",
                          "connectionStatusDelegate",
                          "skinControllerDataSource",
                          "killAllScenesForDelegate",
                          "clearAllButScene",
                          "reachabilityScheduled",
                          "appearance",
                          "keyboardManager",
                          "preloadSounds",
                          "pruneExpiredEntries",
                          "registerEngineListeners",
                          "versionCheckTask",
                          "appLaunchedPrinted",
                          "applyMinimumWindowSize"}));
  // The launch's own lines come first; the scene that connects after it prints its own.
  EXPECT_EQ(printed.rfind("AppIsReady: false\nReseting user defaults.\n", 0), 0u) << printed;

  // What the steps left behind.
  EXPECT_EQ(background.size(), 1u);  // the card warm-up was handed off, not run inline
  EXPECT_FALSE(settings::countries().empty());
  EXPECT_FALSE(AppIsReady());
  EXPECT_TRUE(engine::UIMessageDisplayer::shared().display);
  EXPECT_TRUE(prefs().appDefaultsUpdated());
  EXPECT_GE(prefs().launchCount(), 1);
  EXPECT_TRUE(engine::Analytics::shared().isStarted());
  EXPECT_EQ(engine::Socket::shared().connectionStatusDelegate().get(), delegate_.get());
  EXPECT_TRUE(ui::KeyboardManager::shared().enable);
  EXPECT_TRUE(engine::SoundManager::shared().isPreloaded());
  EXPECT_TRUE(engine::AppVersionCheck::isLoading == false);

  // The version check and the game settings answer on the main queue; the warm-up runs where
  // it was handed.
  testing::internal::CaptureStdout();
  advance(0.4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "AppIsReady: true\n");
  EXPECT_TRUE(AppIsReady());
  EXPECT_TRUE(recorded("checkAppVersion"));
  EXPECT_TRUE(recorded("versionUpToDate"));
  EXPECT_FALSE(engine::AppVersionCheck::isLoading);
  for (auto& work : background) work();
  EXPECT_TRUE(recorded("cardImagesPreloaded"));
}

TEST_F(AppDelegateTest, GameSettingsAreAnnouncedOnceTheAppIsReady) {
  startRoom();
  engine::ObservableClass listener;
  std::vector<bool> readyWhenPosted;
  listener.addListener(engine::NotificationNames::gameSettingsReceived,
                       [&](const engine::Notification&) { readyWhenPosted.push_back(AppIsReady()); });
  launch();
  advance(0.5);
  EXPECT_EQ(readyWhenPosted, std::vector<bool>{true});

  // Asked again (the global logout does): false until the answer, which is announced after it.
  delegate_->reloadGameSettings();
  EXPECT_FALSE(AppIsReady());
  advance(0.5);
  EXPECT_EQ(readyWhenPosted, (std::vector<bool>{true, true}));
}

TEST_F(AppDelegateTest, OnlyReachabilityWaitsHalfASecond) {
  startRoom();
  launch();
  auto scheduled = std::find(steps.begin(), steps.end(), "reachabilityScheduled");
  auto listeners = std::find(steps.begin(), steps.end(), "registerEngineListeners");
  for (const char* atOnce : {"appearance", "keyboardManager", "preloadSounds", "pruneExpiredEntries"}) {
    auto at = std::find(steps.begin(), steps.end(), atOnce);
    EXPECT_TRUE(at > scheduled && at < listeners) << atOnce;
  }
  advance(0.49);
  EXPECT_FALSE(recorded("reachability"));
  advance(0.01);
  EXPECT_TRUE(recorded("reachability"));
  EXPECT_TRUE(engine::ReachabilityManager::shared().isMonitoring());
}

TEST_F(AppDelegateTest, TestAndPreviewHostsStopAfterTheDesignSystem) {
  struct Case {
    std::map<std::string, std::string> variables;
    bool stops;
  };
  const Case cases[] = {
      {{{"XCTestConfigurationFilePath", ""}}, true},
      {{{"XCTestConfigurationFilePath", "/tmp/x.xctestconfiguration"}}, true},
      {{{"XCODE_RUNNING_FOR_PREVIEWS", "1"}}, true},
      {{{"XCODE_RUNNING_FOR_PREVIEWS", "0"}}, false},
      {{{"XCODE_RUNNING_FOR_PREVIEWS", ""}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables.empty() ? "none" : c.variables.begin()->first + "=" + c.variables.begin()->second);
    TearDown();
    SetUp();
    variables = c.variables;
    steps.clear();
    background.clear();
    auto delegate = makeDelegate();
    ui::Application app((dir_ / "app").string());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(delegate->didFinishLaunching(app, {}));
    std::string printed = testing::internal::GetCapturedStdout();
    if (c.stops) {
      EXPECT_EQ(steps, (Steps{"configureDesignSystem", "testHostStop"}));
      EXPECT_EQ(printed, "");
      EXPECT_TRUE(background.empty());
      EXPECT_FALSE(engine::UIMessageDisplayer::shared().display);
      EXPECT_EQ(engine::Socket::shared().connectionStatusDelegate(), nullptr);
      EXPECT_TRUE(settings::countries().empty());
      advance(1.0);
      EXPECT_EQ(steps.size(), 2u);  // no deferred reachability, no version check
    } else {
      EXPECT_EQ(steps.back(), "applyMinimumWindowSize");
      EXPECT_EQ(engine::Socket::shared().connectionStatusDelegate().get(), delegate.get());
    }
    runUntilIdle();
  }
}

TEST_F(AppDelegateTest, StoredStateIsMigratedAtLaunch) {
  struct Case {
    const char* what;
    bool defaultsUpdated;
    std::optional<std::string> theme;
    bool rememberMe;
    bool storedCredentials;
    // Expected after launch:
    std::optional<std::string> themeAfter;
    bool usingThemeAfter;
    bool credentialsKept;
    bool resetPrinted;
  };
  engine::Skin::shared().themes = {"Night", "Felt"};
  const Case cases[] = {
      {"first launch resets", false, std::nullopt, true, true, std::nullopt, false, false, true},
      {"unknown theme cleared", true, "Ocean", true, false, "", false, false, false},
      {"offered theme kept", true, "Felt", true, false, "Felt", true, false, false},
      {"theme differing in case is unknown", true, "felt", true, false, "", false, false, false},
      {"credentials without remember-me removed", true, std::nullopt, false, true, std::nullopt, true, false, false},
      {"credentials with remember-me kept", true, std::nullopt, true, true, std::nullopt, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto p = prefs();
    p.setAppDefaultsUpdated(c.defaultsUpdated);
    p.setIsUsingTheme(true);
    if (c.theme) p.setSelectedTheme(*c.theme);
    p.setRememberMe(c.rememberMe);
    if (c.storedCredentials) p.setCredentials({"demo", "secret"});
    auto delegate = makeDelegate();
    ui::Application app((dir_ / "app").string());
    testing::internal::CaptureStdout();
    delegate->didFinishLaunching(app, {});
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Reseting user defaults.") != std::string::npos, c.resetPrinted);
    EXPECT_EQ(p.selectedTheme(), c.themeAfter);
    if (c.defaultsUpdated) {
      EXPECT_EQ(p.isUsingTheme(), c.usingThemeAfter);
    }
    EXPECT_EQ(p.credentials().has_value(), c.credentialsKept);
    EXPECT_TRUE(p.appDefaultsUpdated());
    runUntilIdle();
  }
  engine::Skin::shared().themes.clear();
}

TEST_F(AppDelegateTest, UpdateRequiredIsPosted) {
  store_->set("room.minimum_version", std::string("2.0.0"));
  store_->set("room.current_version", std::string("2.1.0"));
  startRoom();
  engine::ObservableClass listener;
  int posts = 0;
  listener.addListener(engine::NotificationNames::updateRequired, [&](const engine::Notification&) { ++posts; });
  launch();
  advance(0.5);
  EXPECT_TRUE(recorded("updateRequired"));
  EXPECT_EQ(posts, 1);
  EXPECT_FALSE(engine::AppVersionCheck::isLoading);
}

TEST_F(AppDelegateTest, FailedVersionCheckShowsAnErrorAlert) {
  // No room: the request fails.
  launch();
  advance(0.5);
  EXPECT_TRUE(recorded("versionCheckFailed"));
  EXPECT_FALSE(engine::AppVersionCheck::isLoading);
  auto alerts = delegate_->mainAlertmanager().visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->titleLabel()->text(), "Error");
}

TEST_F(AppDelegateTest, ConnectionStatusShowsInTheToast) {
  struct Case {
    bool loggedIn;
    engine::LoginMethod method;
    ConnectionStatus status;
    double hideAfter;
  };
  const Case cases[] = {
      {true, engine::LoginMethod::useSocket, ConnectionStatus::loggedIn, 1.0},
      {true, engine::LoginMethod::useSocket, ConnectionStatus::readyForLogin, -1},
      {false, engine::LoginMethod::useSocket, ConnectionStatus::readyForLogin, 1.0},
      {false, engine::LoginMethod::useSocket, ConnectionStatus::loggedIn, -1},
      {false, engine::LoginMethod::useRest, ConnectionStatus::connected, 1.0},
      {false, engine::LoginMethod::useRest, ConnectionStatus::readyForLogin, -1},
      {false, engine::LoginMethod::useSocket, ConnectionStatus::reconnecting, -1},
  };
  auto delegate = makeDelegate();
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::toString(c.status));
    prefs().setAppStateLoggedIn(c.loggedIn);
    prefs().setLoginMethod(c.method);
    toasts.clear();
    delegate->connectionStatusChanged(c.status);
    EXPECT_TRUE(toasts.empty());  // shown on the main queue, not inside the callback
    runUntilIdle();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, engine::stringToShow(c.status));
    EXPECT_EQ(toasts[0].hideAfter, c.hideAfter);
  }
}

TEST_F(AppDelegateTest, MenuBarLosesItsEditingMenusOnly) {
  auto delegate = makeDelegate();
  ui::MenuBuilder main(ui::MenuSystem::main);
  delegate->buildMenu(main);
  using M = ui::MenuIdentifier;
  EXPECT_EQ(main.removedMenus(), (std::vector<M>{M::format, M::view, M::edit, M::help, M::file}));
  for (M gone : {M::file, M::edit, M::format, M::view, M::help}) EXPECT_FALSE(main.contains(gone));

  ui::MenuBuilder context(ui::MenuSystem::context);
  auto before = context.menus();
  delegate->buildMenu(context);
  EXPECT_EQ(context.menus(), before);
  EXPECT_TRUE(context.removedMenus().empty());
}

TEST_F(AppDelegateTest, OrientationLockFollowsTheSkin) {
  using O = ui::InterfaceOrientationMask;
  EXPECT_EQ(static_cast<unsigned>(AppDelegate::orientationMask(0)), 30u);
  EXPECT_EQ(static_cast<unsigned>(AppDelegate::orientationMask(1)), 24u);
  EXPECT_EQ(static_cast<unsigned>(AppDelegate::orientationMask(2)), 2u);
  auto saved = engine::Skin::shared().orientation;
  engine::Skin::shared().orientation = engine::SkinOrientation::landscape;
  auto delegate = makeDelegate();
  engine::Skin::shared().orientation = saved;
  ui::Application app((dir_ / "app").string());
  EXPECT_EQ(delegate->supportedInterfaceOrientations(app, nullptr), O::landscape);
}

TEST_F(AppDelegateTest, EngineMessagesWithoutAScreenBase) {
  // No application: no controller to show it on.
  auto lone = makeDelegate();
  testing::internal::CaptureStdout();
  lone->showEngineMessage({"Title", "Text", engine::EngineMessage::Single{{"OK", false, {}}, false}, std::nullopt});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot play message\n");

  // Over a plain controller (no screen base): a system alert, dismissed after its hide-after
  // time.
  startRoom();
  launch();
  advance(0.5);
  ASSERT_EQ(application_->windows().size(), 1u);
  application_->windows()[0]->setRootViewController(std::make_shared<ui::ViewController>());
  advance(0.5);
  struct Case {
    std::optional<int> hideAfter;
    bool dismissed;
  };
  for (const Case& c : {Case{3, true}, Case{0, false}, Case{-2, false}, Case{std::nullopt, false}}) {
    SCOPED_TRACE(c.hideAfter ? std::to_string(*c.hideAfter) : "none");
    bool tapped = false;
    engine::UIMessageDisplayer::shared().show(
        {"Table closed", "The table closes.",
         engine::EngineMessage::Single{{"Fine", false, [&] { tapped = true; }}, true}, c.hideAfter});
    advance(0.5);
    auto top = viewlayer::topMostController(viewlayer::mainController());
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(top);
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "Fine");
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertActionStyle::cancel);
    advance(3.0);
    bool stillShown = std::dynamic_pointer_cast<ui::AlertController>(
                          viewlayer::topMostController(viewlayer::mainController())) != nullptr;
    EXPECT_EQ(stillShown, !c.dismissed);
    if (stillShown) {
      alert->dismiss(false);
      advance(0.5);
    }
    EXPECT_FALSE(tapped);
  }
}

// Contrast of two opaque colours as the web's accessibility guidelines define it (1 to 21).
double contrastRatio(ui::Color a, ui::Color b) {
  auto luminance = [](ui::Color c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(AppDelegateTest, TheLoginFieldsShowTypedTextInTheSkinsPrimaryTextColour) {
  startRoom();
  launch();
  advance(1.0);
  auto window = viewlayer::mainWindow();
  ASSERT_TRUE(window);
  window->layoutPass();
  for (const char* id : {LoginController::kUserFieldId, LoginController::kPasswordFieldId}) {
    SCOPED_TRACE(id);
    auto field = std::dynamic_pointer_cast<ui::TextField>(window->findById(id));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->textColor(), design::Colors::primaryText());
    EXPECT_GE(contrastRatio(field->textColor(), field->backgroundColor()), 4.5);
    // The placeholder stands back from what the player types.
    EXPECT_LT(contrastRatio(field->placeholderColor(), field->backgroundColor()),
              contrastRatio(field->textColor(), field->backgroundColor()));
  }
}

// The language chosen in an earlier run is the one the first screen speaks.
TEST_F(AppDelegateTest, TheChosenLanguageIsRestoredAtLaunch) {
  prefs().setAppDefaultsUpdated(true);
  prefs().setLanguage("de");
  engine::Localisation::shared().setLanguage("en");  // a new process starts in English
  startRoom();
  launch();
  advance(1.0);
  EXPECT_EQ(engine::Localisation::shared().currentLanguage(), "de");
  auto window = viewlayer::mainWindow();
  ASSERT_TRUE(window);
  auto button = std::dynamic_pointer_cast<ui::Button>(window->findById(LoginController::kLoginButtonId));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "Anmelden");
  prefs().setLanguage("en");
}

TEST_F(AppDelegateTest, TheDesignSystemsDefaultColoursAreTheDefaultSkinsInTheSkinsOrder) {
  engine::Skin::shared().resetToDefault();
  EXPECT_EQ(design::ColorManager::defaultColors(), design::Colors::skinColorSet());
  EXPECT_EQ(design::ColorManager::defaultColors()[design::kPrimaryText], design::Colors::primaryText());
  EXPECT_EQ(design::ColorManager::defaultColors()[design::kInactiveText], design::Colors::inactiveText());
  EXPECT_EQ(design::ColorManager::defaultColors()[design::kLinesDividers], design::Colors::linesDividers());
}

}  // namespace
}  // namespace app
