#pragma once
// A launched client shell for tests: the real application delegate on a headless host, on
// virtual time, with the standard preferences in a directory of the test binary's own and an
// in-memory keychain. The engine's socket and HTTP client talk to transports that take every
// request and answer none, so a test reads what was sent and the launch's version check never
// ends in an alert. The delegate's wall clock follows the run loop's clock and moves on alone
// while the machine sleeps (sleepMachine).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/NotificationDialogFactory.h"
#include "app/SceneDelegate.h"
#include "ui/platform/Platform.h"
#include "ui/testing/ConfigDirTest.h"
#include "ui/testing/RecordingTransport.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ReachabilityManager.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app::testing {

class LaunchedShell : public ConfigDirTest {
 protected:
  static void SetUpTestSuite() {
    ConfigDirTest::SetUpTestSuite();
    // One keychain for the whole binary: the delegate keeps a pointer to the shared one.
    static auto keychain = std::make_shared<foundation::MemoryKeychain>();
    foundation::Keychain::setSharedForTesting(keychain);
  }
  void SetUp() override {
    SceneDelegate::isMainSceneSetUp = false;
    NotificationDialogFactory::shared().resetForTesting();
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().resetForTesting();
    engine::AppVersionCheck::versionToUpdateTo.reset();
    engine::ReachabilityManager::shared().setReachable(true);
    engine::Localisation::shared().setLanguage("en");
    engine::UIMessageDisplayer::shared().display = nullptr;
    prefs().removeCredentials();
    prefs().setRememberMe(false);
    foundation::Preferences::standard().remove(kRemoveCredentialsKey);

    auto& socket = engine::Socket::shared();
    socket.resetForTesting();
    socket.requestTimeout = 0;
    socket.setTransport(socketTransport);
    auto& api = engine::ApiManager::shared();
    api.resetForTesting();
    api.requestTimeout = 0;
    api.setTransport(httpTransport);

    AppDelegate::Environment env;
    env.variable = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    env.preferences = &foundation::Preferences::standard();
    env.keychain = &foundation::Keychain::shared();
    env.runInBackground = [](std::function<void()>) {};
    env.currentDate = [this] { return foundation::Date{kWallClockAtStart + now() + slept_}; };
    delegate = std::make_shared<AppDelegate>(std::move(env));
    application = std::make_unique<ui::Application>((configDir() / ("app-" + testName())).string());
    application->setURLOpener([this](const foundation::URL& url, ui::Application::URLCompletion done) {
      opened.push_back(url.string());
      if (done) done(openAnswer);
    });
    application->launch(host, delegate);
    // Past the deferred set-up (reachability monitoring starts half a second in).
    settle();
    // The engine's popups land here instead of on screen.
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { messages.push_back(m); };
    socket.clearSentRequests();
  }

  void TearDown() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    application.reset();
    delegate.reset();
    runUntilIdle();
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().requestTimeout = 15.0;
    engine::ApiManager::shared().resetForTesting();
    engine::ApiManager::shared().requestTimeout = 15.0;
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().resetForTesting();
    engine::AppVersionCheck::versionToUpdateTo.reset();
    engine::ReachabilityManager::shared().setReachable(true);
    engine::Localisation::shared().setLanguage("en");
    SceneDelegate::isMainSceneSetUp = false;
  }

  static constexpr double kWallClockAtStart = 1.7e9;
  // Time passes on the wall clock only, as while the machine is asleep.
  void sleepMachine(double seconds) { slept_ += seconds; }

  static std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  static engine::EnginePreferences prefs() { return engine::EnginePreferences::standard(); }

  void settle() {
    advance(1.0);
    runUntilIdle();
    if (auto window = mainWindow()) window->layoutPass();
  }

  std::shared_ptr<ui::Window> mainWindow() const { return viewlayer::mainWindow(); }
  std::vector<std::shared_ptr<viewlayer::QelAlertView>> alerts() {
    return delegate->mainAlertmanager().visibleAlerts();
  }
  // Clicks a view of the main window at its centre.
  bool tap(const ui::View& view) {
    mainWindow()->layoutPass();
    ui::testing::EventGenerator gen(*mainWindow());
    return gen.click(view);
  }
  std::shared_ptr<ui::NavigationController> mainNavigation() const {
    auto window = mainWindow();
    return window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
  }

  std::vector<std::shared_ptr<ui::WindowScene>> scenes() const {
    std::vector<std::shared_ptr<ui::WindowScene>> out;
    for (auto& s : application->connectedScenes())
      if (auto w = std::dynamic_pointer_cast<ui::WindowScene>(s)) out.push_back(w);
    return out;
  }

  // The requests the socket sent with this name, oldest first.
  static std::vector<foundation::Json> sent(const std::string& name) {
    std::vector<foundation::Json> out;
    for (const auto& r : engine::Socket::shared().sentRequests())
      if (r.name == name) out.push_back(r.payload);
    return out;
  }
  // The paths of the HTTP requests sent so far.
  std::vector<std::string> httpPaths() const {
    std::vector<std::string> out;
    for (const auto& r : httpTransport->sent) out.push_back(r.payload.value("path", ""));
    return out;
  }

  std::shared_ptr<RecordingTransport> socketTransport = std::make_shared<RecordingTransport>();
  std::shared_ptr<RecordingTransport> httpTransport = std::make_shared<RecordingTransport>();
  ui::HeadlessHost host;
  std::unique_ptr<ui::Application> application;
  std::shared_ptr<AppDelegate> delegate;
  std::vector<engine::EngineMessage> messages;
  std::vector<std::string> opened;
  bool openAnswer = true;

 private:
  double slept_ = 0;
};

}  // namespace app::testing
