/*
 * Drives the loading screen on a navigation stack of its own and checks its look, its opening
 * animation and its use of stored credentials. Statuses reach the screen in two ways: handed over
 * directly while the socket stays unconnected, or reported by a socket joined to a local room. In
 * the room tests the credentials and the room come first, then the screen, then connect(), so that
 * the screen is the socket's delegate before the connection starts. Engine objects are shared, so
 * they are reset around each test.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/LoginController.h"
#include "app/DialogFactory.h"
#include "app/LoadingUserController.h"
#include "ui/testing/ConfigDirTest.h"
#include "ui/testing/RecordingTransport.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

using S = engine::ConnectionStatus;

class LoadingUserControllerTest : public testing::ConfigDirTest {
 protected:
  // The good logins below use RoomConfig::kDefaultDemoPassword, so a password set in the caller's
  // environment must not reach this process.
  static void SetUpTestSuite() {
    ConfigDirTest::SetUpTestSuite();
    ::unsetenv("ZARVO_DEMO_PASSWORD");
  }

  void SetUp() override {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    resetEngine();
    engine::EnginePreferences::standard().appDefaults();
    window->makeKeyAndVisible();
  }
  // The screen leaves the window and the socket disconnects while the room still exists, and
  // runUntilIdle() works off what both have queued. Only then is the room released and the engine
  // reset. The fixture still holds screen and nav here, so they outlive this method.
  void TearDown() override {
    window->setRootViewController(nullptr);
    engine::Socket::shared().disconnect();
    runUntilIdle();
    room_.reset();
    resetEngine();
    foundation::Keychain::setSharedForTesting(nullptr);
  }
  // The singletons outlive a test, so this runs in SetUp, in TearDown and before each row of the
  // status table. The table's counts depend on it: a row expecting 2 logins is followed by one
  // expecting 0, which needs an empty request history.
  static void resetEngine() {
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    engine::TableManager::shared().clear();
  }

  // The room's transport is in the socket; connect() opens it.
  void startRoom() { room_ = engine::LocalRoom::start(&foundation::Preferences::standard()); }
  void storeCredentials(const std::string& user, const std::string& password) {
    engine::EnginePreferences::standard().setCredentials({user, password});
  }
  // The screen on a navigation stack of its own in the window.
  void showScreen() {
    screen = std::make_shared<LoadingUserController>();
    nav = std::make_shared<ui::NavigationController>(screen);
    window->setRootViewController(nav);
    runUntilIdle();
    window->layoutPass();
  }
  size_t loginsSent() const {
    size_t n = 0;
    for (const auto& r : engine::Socket::shared().sentRequests())
      if (r.name == engine::protocol::kLogin) ++n;
    return n;
  }
  // Advances in steps of 0.1 s, then runs what is left. The step count is truncated: 3.0 gives 30
  // steps, while 0.25 gives 2 and so only 0.2 s.
  void settle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) advance(0.1);
    runUntilIdle();
  }

  std::shared_ptr<engine::LocalRoom> room_;
  // The expected positions follow from this size: the centre is at x 640 and y 400.
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1280, 800});
  std::shared_ptr<LoadingUserController> screen;
  std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(LoadingUserControllerTest, TheScreenShowsTheSkinsBackgroundAndLogoWithLoadingAndTakesTheSocket) {
  showScreen();
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(engine::Socket::shared().connectionStatusDelegate(), screen);
  EXPECT_EQ(screen->mainLabel()->text(), "Loading");
  EXPECT_EQ(screen->mainBGImageView()->image(), ui::Image::named(engine::SkinImages::signUpBg()));
  EXPECT_EQ(screen->mainBGImageView()->contentMode(), ui::ContentMode::scaleAspectFill);
  EXPECT_EQ(screen->mainBGImageView()->frame(), screen->view()->bounds());
  EXPECT_EQ(screen->loadingImageView()->image(), ui::Image::named(engine::SkinImages::loginLogo()));
  EXPECT_EQ(screen->loadingImageView()->contentMode(), ui::ContentMode::scaleAspectFit);
  EXPECT_EQ(screen->loadingImageView()->frame().size, (ui::Size{90, 90}));
  EXPECT_DOUBLE_EQ(screen->mainLabel()->frame().y(), screen->loadingImageView()->frame().maxY() + 20);
  EXPECT_DOUBLE_EQ(screen->mainLabel()->frame().midX(), 640);
  EXPECT_FALSE(screen->isLoading());
  EXPECT_FALSE(screen->droppedFirst());
}

// presentedFrame() gives what is drawn, frame() the laid-out position. The logo starts centred at
// 400 and ends at 400 - 20 = 380. The checks fall at 0.45 s (still waiting), 0.65 s (on its way)
// and 0.85 s (arrived), so a change to the delay or duration has to move them too.
TEST_F(LoadingUserControllerTest, TheLogoRisesTwentyPointsHalfASecondAfterTheScreenAppeared) {
  showScreen();
  auto& logo = *screen->loadingImageView();
  // Appearing set the new offset at once; the move is drawn after the delay.
  EXPECT_DOUBLE_EQ(screen->constraint()->constant(), -20);
  EXPECT_DOUBLE_EQ(ui::presentedFrame(logo).midY(), 400);
  advance(0.45);
  EXPECT_DOUBLE_EQ(ui::presentedFrame(logo).midY(), 400);
  advance(0.2);
  EXPECT_LT(ui::presentedFrame(logo).midY(), 400);
  EXPECT_GT(ui::presentedFrame(logo).midY(), 380);
  advance(0.2);
  EXPECT_DOUBLE_EQ(ui::presentedFrame(logo).midY(), 380);
  EXPECT_DOUBLE_EQ(logo.frame().midY(), 380);
}

// Statuses handed to the screen one by one; a recording transport takes what is sent, the
// socket stays unconnected so that its own status does not change underneath.
TEST_F(LoadingUserControllerTest, StatusesDecideWhatIsSentAndWhenTheLoginScreenComes) {
  struct Case {
    const char* name;
    bool credentials;
    std::vector<S> statuses;
    size_t logins;
    size_t loginScreens;
  };
  // The first disconnected is ignored and each later one pushes a login screen, so three of them
  // give 3 - 1 = 2. Each readyForLogin sends the stored pair, even twice in a row; without a pair
  // it sends nothing and pushes nothing.
  const std::vector<Case> cases = {
      {"first fallback ignored, login, second fallback",
       true,
       {S::disconnected, S::readyForLogin, S::disconnected},
       1,
       1},
      {"ready twice", true, {S::readyForLogin, S::readyForLogin}, 2, 0},
      {"ready without credentials", false, {S::readyForLogin}, 0, 0},
      {"every later fallback pushes again", false, {S::disconnected, S::disconnected, S::disconnected}, 0, 2},
      {"other statuses do nothing",
       true,
       {S::connecting, S::connected, S::handshaking, S::loggedIn, S::reconnecting},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetEngine();
    // resetEngine() does not touch the stored credentials, so the pair of the row before has to be
    // removed here.
    engine::EnginePreferences::standard().removeCredentials();
    if (c.credentials) storeCredentials("demo", "demo1234");
    // What leaves the socket, secrets and all (its own history keeps none).
    auto wire = std::make_shared<testing::RecordingTransport>();
    engine::Socket::shared().setTransport(wire);
    showScreen();
    for (auto s : c.statuses) screen->connectionStatusChanged(s);
    settle(1.0);
    EXPECT_EQ(loginsSent(), c.logins);
    size_t loginScreens = 0;
    for (const auto& vc : nav->viewControllers())
      if (std::dynamic_pointer_cast<LoginController>(vc)) ++loginScreens;
    EXPECT_EQ(loginScreens, c.loginScreens);
    for (const auto& r : wire->sent) {
      if (r.name != engine::protocol::kLogin) continue;
      EXPECT_EQ(r.payload.value("username", ""), "demo");
      EXPECT_EQ(r.payload.value("password", ""), "demo1234");
    }
    // Takes this row's screen out of the window and finishes its work before the next row resets
    // the engine.
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
}

TEST_F(LoadingUserControllerTest, GoodStoredCredentialsLogInThroughTheLocalRoom) {
  storeCredentials("demo", engine::room::RoomConfig::kDefaultDemoPassword);
  startRoom();
  showScreen();
  // Must exist before connect(), since it is to catch a line logged during the login.
  foundation::LogCapture capture;
  // The loader shown while connecting goes once the login is reported.
  DialogFactory::shared().animateDialog(true);
  // Without this, the later check that no loader shows would also pass for a loader that never
  // appeared.
  ASSERT_TRUE(DialogFactory::shared().isShowing());

  engine::Socket::shared().connect();
  settle(3.0);
  EXPECT_EQ(engine::Socket::shared().status(), S::loggedIn);
  EXPECT_EQ(loginsSent(), 1u);
  EXPECT_TRUE(engine::SessionManager::shared().isLoggedIn());
  EXPECT_TRUE(engine::SkinControllerDataSource::shared().isSetUp());
  EXPECT_TRUE(capture.contains("debug", "Logged in, showing lobby.."));
  EXPECT_FALSE(DialogFactory::shared().isShowing());
  // The screen stays; nothing was pushed.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LoadingUserControllerTest, ARefusedStoredPairIsSentOnceNotOverAndOver) {
  storeCredentials("demo", "not-the-password");
  startRoom();
  showScreen();
  engine::Socket::shared().connect();
  settle(10.0);
  // Ten seconds pass and the socket stands at readyForLogin with one request sent. A second ready
  // status would send the pair again, as the table above shows, so the refusal must not bring the
  // screen another one.
  EXPECT_EQ(engine::Socket::shared().status(), S::readyForLogin);
  EXPECT_FALSE(engine::SessionManager::shared().isLoggedIn());
  EXPECT_EQ(loginsSent(), 1u);
  EXPECT_EQ(screen->mainLabel()->text(), "Loading");
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  // New credentials are tried at the next ready connection.
  storeCredentials("demo", engine::room::RoomConfig::kDefaultDemoPassword);
  // The new connection brings the next readyForLogin. The engine is not reset in between, so the
  // count goes from 1 to 2.
  engine::Socket::shared().reconnect();
  settle(3.0);
  EXPECT_EQ(loginsSent(), 2u);
  EXPECT_EQ(engine::Socket::shared().status(), S::loggedIn);
}

}  // namespace
}  // namespace app
