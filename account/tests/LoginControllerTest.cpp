/*
 * Plays the player's part against the login screen and checks what comes of it: the navigation
 * stack, the requests recorded by the socket, the stored credentials and the texts on show. Most
 * tests start the local room, put the screen into a window with launch(), act through the form or
 * the event generator, and then step time forward before looking at the result. The engine objects
 * are process-wide singletons, so whatever a test sets on the skin, the preferences or a callback
 * outlives it unless the fixture or the test itself puts it back. Preferences that the screen
 * reads while it is built have to be set before launch(). Web pages run on a headless backend,
 * where the test itself finishes the load, follows links and posts the page's messages.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "account/LoginController.h"
#include "account/tests/support/LoginForm.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/Language.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/OrientationSetting.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/testing/HeadlessWebBackend.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/FullWindowLoader.h"
#include "ui/Presenters.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

using N = NotificationNames;
using S = engine::ConnectionStatus;

// The login screen on a navigation stack of its own, the engine's shared state fresh for every
// test, the local room started on demand. The shell's lobby root is a plain screen here.
class LoginControllerTest : public testing::ConfigDirTest {
 protected:
  // This static function hides the base class's function of the same name, so the base's suite
  // setup runs only because it is called here by hand.
  static void SetUpTestSuite() {
    // The variable is removed after this call so that a value inherited from the developer's shell
    // cannot influence tests that log in with kDefaultDemoPassword.
    ConfigDirTest::SetUpTestSuite();
    ::unsetenv("ZARVO_DEMO_PASSWORD");
  }

  // The in-memory keychain goes in first, so that nothing the later steps or the test store can
  // reach the keychain of the machine running the tests.
  void SetUp() override {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    resetEngine();
    engine::EnginePreferences::standard().appDefaults();
    engine::Localisation::shared().setLanguage("en");
    engine::Skin::shared().resetToDefault();
    // A copy by value, taken before the next statement replaces one of the presenters; TearDown
    // assigns it back whole.
    savedPresenters_ = Presenters::shared();
    // Keeps the controller it hands out, so a test can compare it with the top of the stack. A
    // null lobbyRoot_ means the factory was not asked.
    Presenters::shared().makeLobbyRoot = [this] {
      lobbyRoot_ = std::make_shared<ui::ViewController>();
      return lobbyRoot_;
    };
    window->makeKeyAndVisible();
  }

  // Runs from the outside in: the screen leaves the window and pending work drains while the room
  // and the engine are still there, then the room goes, and only then are the singletons reset.
  void TearDown() override {
    window->setRootViewController(nullptr);
    runUntilIdle();
    room_.reset();
    resetEngine();
    // The factory installed in SetUp captures this fixture, so it must be gone from the shared
    // presenters before the fixture is destroyed.
    Presenters::shared() = savedPresenters_;
    engine::Skin::shared().resetToDefault();
    foundation::Keychain::setSharedForTesting(nullptr);
  }

  // Covers only connection, session and table state. Preferences, skin, presenters and keychain
  // are left alone, which is why SetUp, TearDown and the looping keychain test deal with those
  // separately.
  static void resetEngine() {
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    engine::TableManager::shared().clear();
  }

  // The local room, connected and ready for a login.
  void startRoom() {
    // The room has to be running before the socket connects, and the second that follows gives the
    // connection time to become ready for a login.
    room_ = engine::LocalRoom::start(&foundation::Preferences::standard());
    engine::Socket::shared().connect();
    advance(1.0);
    // A failed ASSERT in a helper leaves only the helper. The calling test carries on with the
    // failure recorded, so look here first when later checks fail as well.
    ASSERT_EQ(engine::Socket::shared().status(), S::readyForLogin);
  }

  // Works with or without a running room. A further call puts a new stack in place of the window's
  // old root, which lets a test loop over cases with a new screen each time.
  std::shared_ptr<ui::NavigationController> launch() {
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<LoginController>());
    window->setRootViewController(nav);
    settle();
    return nav;
  }
  // Takes the bottom of the stack, so it still finds the login screen after the lobby was pushed
  // on top. The result is null if another kind of controller sits there.
  std::shared_ptr<LoginController> loginScreen(const std::shared_ptr<ui::NavigationController>& nav) {
    return std::dynamic_pointer_cast<LoginController>(nav->viewControllers().front());
  }

  // Through the form, as a player does it.
  void logInThroughTheForm(const std::string& user, const std::string& password) {
    testing::submitLoginForm(*window, user, password);
    advance(1.0);  // the room's key derivation and answer
    settle();
  }

  // Timers due within the next second fire first, then the work they queued runs, then the layout
  // catches up. A test that wants to see a state in between must call advance with a smaller step
  // instead.
  void settle() {
    advance(1.0);
    runUntilIdle();
    window->layoutPass();
  }

  // The presenters as they were before the test.
  Presenters savedPresenters_;
  // Null until the login screen asks for the lobby root.
  std::shared_ptr<ui::ViewController> lobbyRoot_;
  // Null until startRoom(). Resetting it drops the test's hold on the room.
  std::shared_ptr<engine::LocalRoom> room_;
  // Created along with the fixture, so it exists before SetUp makes it key and visible.
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1280, 800});
};

// The login screen stays at the bottom of the stack and the lobby goes on top, so a successful
// login leaves two controllers.
TEST_F(LoginControllerTest, LoggingInHandsOverToTheShellsLobbyRootOnce) {
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);

  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->viewControllers()[0], login);
  ASSERT_NE(lobbyRoot_, nullptr);
  EXPECT_EQ(nav->topViewController(), lobbyRoot_);
  EXPECT_FALSE(login->isLoggingIn());
  // The pair went to the keychain with remember-me.
  EXPECT_TRUE(engine::EnginePreferences::standard().credentials().has_value());
  EXPECT_TRUE(engine::EnginePreferences::standard().rememberMe());

  // A second login notification, posted by hand, must not push another lobby: the stack has to
  // stay at two.
  postNotification(N::loggedIn);
  settle();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// The login itself still succeeds on the socket. Only the hand-over is left out, so the stack
// keeps its single controller.
TEST_F(LoginControllerTest, WithoutALobbyRootTheLoginPushesNothing) {
  Presenters::shared().makeLobbyRoot = nullptr;
  startRoom();
  auto nav = launch();
  logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);
  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// After a refusal the name stays for another try, the screen accepts a new login and the rejected
// pair is not stored.
TEST_F(LoginControllerTest, AWrongPasswordShowsTheErrorAndPushesNothing) {
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  logInThroughTheForm("demo", "not-the-password");
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(login->errorLabel()->text(), engine::clean("TEXT.WRONGPASSWORD"));
  EXPECT_EQ(login->loginTextField()->text(), "demo");
  EXPECT_FALSE(login->isLoggingIn());
  EXPECT_FALSE(engine::EnginePreferences::standard().credentials().has_value());
}

TEST_F(LoginControllerTest, TheLoginTapFollowsTheConnectionState) {
  auto nav = launch();
  auto login = loginScreen(nav);
  login->loginTextField()->setText("demo");
  login->passwordTextField()->setText("x");

  // Not connected yet: nothing is sent and nothing is said.
  login->loginTapped();
  EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
  EXPECT_EQ(login->errorLabel()->text(), "");

  // Connected, then the connection closed: the connection problem, still nothing sent.
  startRoom();
  // Closing a connection that had been ready gives the disconnected state, which the screen
  // reports, unlike the silent state before the first connection.
  engine::Socket::shared().disconnect();
  advance(0.5);
  ASSERT_EQ(engine::Socket::shared().status(), S::disconnected);
  // Connecting may have left requests in the log. Emptying it makes the check below count only
  // what the tap adds.
  engine::Socket::shared().clearSentRequests();
  login->loginTapped();
  EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
  EXPECT_EQ(login->errorLabel()->text(), engine::clean("LABEL.CONNECTIONPROBLEM"));
  EXPECT_FALSE(login->isLoggingIn());
}

// Enabled state starts out true and is worked out from the two fields only after an edit: name
// alone gives off, name and password gives on, and an emptied password gives off again.
TEST_F(LoginControllerTest, TheLoginButtonNeedsBothFieldsOnceEditingStarted) {
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  // Before the first edit the button works and sends the empty pair.
  EXPECT_TRUE(login->loginButton()->isEnabled());
  // With the log emptied here, the tap that follows must account for exactly one request.
  engine::Socket::shared().clearSentRequests();
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(LoginController::kLoginButtonId));
  ASSERT_EQ(engine::Socket::shared().sentRequests().size(), 1u);
  EXPECT_EQ(foundation::jsonString(engine::Socket::shared().sentRequests()[0].payload, "username"), "");
  // Lets the room answer the empty login before typing starts, so its outcome does not mix with
  // the edits.
  settle();
  ASSERT_TRUE(gen.tapById(LoginController::kUserFieldId));
  gen.typeText("demo");
  EXPECT_FALSE(login->loginButton()->isEnabled());
  ASSERT_TRUE(gen.tapById(LoginController::kPasswordFieldId));
  gen.typeText("p");
  EXPECT_TRUE(login->loginButton()->isEnabled());
  // Deletes the single "p" typed above, which leaves the password empty while the name is still
  // there.
  gen.pressKey(ui::Key::backspace);
  EXPECT_FALSE(login->loginButton()->isEnabled());
}

TEST_F(LoginControllerTest, RememberedCredentialsFillTheFormOnlyWithRememberMe) {
  // Held by value, yet what is written through it shows up on the screen launched later, so the
  // object is a handle to shared storage and not a private snapshot.
  auto prefs = engine::EnginePreferences::standard();
  prefs.setCredentials({"demo", "secret"});
  struct Case {
    bool rememberMe;
    const char* user;
  };
  // The same pair stays stored in both rounds and only the flag changes. An empty form in the
  // second round therefore comes from the flag and not from missing credentials.
  for (Case c : {Case{true, "demo"}, Case{false, ""}}) {
    prefs.setRememberMe(c.rememberMe);
    auto nav = launch();
    EXPECT_EQ(loginScreen(nav)->loginTextField()->text(), c.user) << c.rememberMe;
    EXPECT_EQ(loginScreen(nav)->passwordTextField()->text(), c.rememberMe ? "secret" : "") << c.rememberMe;
  }
}

// A keychain that says it is the desktop's: what the screen sees when a keyring answered.
class DesktopKeychainStandIn : public foundation::MemoryKeychain {
 public:
  // Storage remains the in-memory one and only the reported kind differs, which is enough for the
  // screen to leave out its notice.
  const char* kind() const override { return "libsecret"; }
};

TEST_F(LoginControllerTest, TheRememberedPairLivesInTheKeychainNeverInThePreferencesFile) {
  startRoom();
  auto nav = launch();
  logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);
  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);

  auto& store = foundation::Preferences::standard();
  // Writes the preferences out first. Without this the file read below might lack the latest
  // values and the search would prove nothing.
  ASSERT_TRUE(store.synchronize());
  std::ifstream file(store.filePath());
  std::stringstream text;
  text << file.rdbuf();
  // Searches the whole text and not one key, so the password would be found under whatever name it
  // was stored. The file's content is printed on failure.
  EXPECT_EQ(text.str().find(engine::room::RoomConfig::kDefaultDemoPassword), std::string::npos) << text.str();
  auto stored = engine::EnginePreferences::standard().credentials();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, (engine::Credentials{"demo", engine::room::RoomConfig::kDefaultDemoPassword}));

  // The next login screen (a later launch, or after a logout) comes back filled in.
  window->setRootViewController(nullptr);
  // Lets the old screen go completely before the next launch, so the filled-in form can only come
  // from what was stored.
  runUntilIdle();
  auto again = loginScreen(launch());
  EXPECT_EQ(again->loginTextField()->text(), "demo");
  EXPECT_EQ(again->passwordTextField()->text(), engine::room::RoomConfig::kDefaultDemoPassword);
}

TEST_F(LoginControllerTest, WithoutAKeyringTheScreenSaysRememberMeLastsOnlyThisRun) {
  struct Case {
    std::shared_ptr<foundation::Keychain> keychain;
    bool notice;
  };
  // The plain in-memory keychain loses its content with the process, so the notice must show; the
  // one reporting another kind must leave the label hidden and its text empty.
  for (const Case& c : {Case{std::make_shared<foundation::MemoryKeychain>(), true},
                        Case{std::make_shared<DesktopKeychainStandIn>(), false}}) {
    SCOPED_TRACE(c.keychain->kind());
    // Replaced before launch, because the screen built on the next line is the one expected to
    // reflect this keychain.
    foundation::Keychain::setSharedForTesting(c.keychain);
    auto login = loginScreen(launch());
    EXPECT_EQ(login->noticeLabel()->isHidden(), !c.notice);
    EXPECT_EQ(login->noticeLabel()->text(), c.notice ? engine::clean("TEXT.REMEMBER_ME_THIS_RUN") : "");
  }
}

// A keychain that counts what is written to it.
class CountingKeychain : public foundation::MemoryKeychain {
 public:
  // Counts the call before passing it on, so an attempt counts whatever the base class returns.
  bool setPassword(const std::string& service, const std::string& account, const std::string& secret) override {
    ++writes;
    return MemoryKeychain::setPassword(service, account, secret);
  }
  // Calls to setPassword only; reads and removals are not counted.
  int writes = 0;
};

// A successful login writes the pair to the keychain once, whether remember-me was on (the
// socket stores it) or off (the screen does), over the socket and over HTTP.
TEST_F(LoginControllerTest, ALoginWritesTheKeychainOnce) {
  // Names one way of logging in; rest chooses HTTP over the socket.
  struct Case {
    const char* what;
    bool rememberMe;
    bool rest;
  };
  for (const Case& c : {Case{"socket, remember-me on", true, false}, Case{"socket, remember-me off", false, false},
                        Case{"HTTP, remember-me on", true, true}}) {
    SCOPED_TRACE(c.what);
    // A new keychain for each case starts the count at zero and holds no pair from the case
    // before.
    auto keychain = std::make_shared<CountingKeychain>();
    foundation::Keychain::setSharedForTesting(keychain);
    engine::EnginePreferences::standard().setLoginMethod(c.rest ? engine::LoginMethod::useRest
                                                                : engine::LoginMethod::useSocket);
    engine::EnginePreferences::standard().setRememberMe(c.rememberMe);
    startRoom();
    auto nav = launch();
    logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);
    ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
    EXPECT_EQ(keychain->writes, 1);
    // Compares the stored value with the expected pair, so a single write of the wrong credentials
    // fails here too.
    EXPECT_EQ(engine::EnginePreferences::standard().credentials(),
              (engine::Credentials{"demo", engine::room::RoomConfig::kDefaultDemoPassword}));
    // Ends the round in the same order as TearDown, since three logins share one test. The next
    // startRoom() needs a socket that is not still logged in from this round.
    window->setRootViewController(nullptr);
    runUntilIdle();
    room_.reset();
    resetEngine();
    engine::EnginePreferences::standard().appDefaults();
  }
}

// A remembered password is never shown by the eye; the first keystroke in the field replaces
// it, and from then on the eye shows what was typed.
TEST_F(LoginControllerTest, ARememberedPasswordCannotBeRevealed) {
  // The pair and the flag have to be stored before launch(), as the form is filled from them when
  // the screen comes up.
  auto prefs = engine::EnginePreferences::standard();
  prefs.setCredentials({"demo", "remembered-secret"});
  prefs.setRememberMe(true);
  auto login = loginScreen(launch());
  ASSERT_EQ(login->passwordTextField()->text(), "remembered-secret");
  EXPECT_TRUE(login->isPasswordRemembered());
  EXPECT_FALSE(login->showPasswordButton()->isEnabled());

  ui::testing::EventGenerator gen(*window);
  // The button is off, so the click must change nothing. The direct call after it checks that the
  // action itself refuses as well, and does not rely on the button's state.
  gen.click(*login->showPasswordButton());
  login->showPasswordToggled();  // also when the action is reached another way
  EXPECT_TRUE(login->hidePassword());
  EXPECT_TRUE(login->passwordTextField()->isSecureTextEntry());

  ASSERT_TRUE(gen.tapById(LoginController::kPasswordFieldId));
  gen.pressKey(ui::Key::backspace);  // a deletion, too, starts the password anew
  // An ordinary backspace would leave "remembered-secre". An empty field shows that the first key
  // dropped the remembered text as a whole.
  EXPECT_EQ(login->passwordTextField()->text(), "");
  EXPECT_FALSE(login->isPasswordRemembered());
  gen.typeText("new");
  EXPECT_EQ(login->passwordTextField()->text(), "new");
  EXPECT_TRUE(login->showPasswordButton()->isEnabled());
  // The same call that was refused above now works, because the field holds only what was typed
  // here.
  login->showPasswordToggled();
  EXPECT_FALSE(login->hidePassword());
  EXPECT_FALSE(login->passwordTextField()->isSecureTextEntry());

  // Shown again with the password revealed: the remembered one comes back hidden.
  login->viewWillAppear(false);
  EXPECT_TRUE(login->isPasswordRemembered());
  EXPECT_TRUE(login->hidePassword());
  EXPECT_TRUE(login->passwordTextField()->isSecureTextEntry());
}

// The shell's full-window loader covers the screen while a login is under way.
TEST_F(LoginControllerTest, TheFullWindowLoaderShowsWhileTheLoginIsUnderWay) {
  std::vector<std::string> loader;
  // The two callbacks are show and hide, in that order. Both write to the local vector, which then
  // gives the sequence of calls.
  FullWindowLoader::shared() = {[&] { loader.push_back("show"); }, [&] { loader.push_back("hide"); }};
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  login->loginTextField()->setText("demo");
  login->passwordTextField()->setText("not-the-password");
  login->loginTapped();
  // Checked before time moves on: the loader has to appear within the tap itself and not only when
  // the room answers.
  EXPECT_EQ(loader, std::vector<std::string>{"show"});
  settle();
  EXPECT_EQ(loader, (std::vector<std::string>{"show", "hide"})) << "a refusal hides it";
  loader.clear();
  login->passwordTextField()->setText(engine::room::RoomConfig::kDefaultDemoPassword);
  login->loginTapped();
  settle();
  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
  // On success only the first and the last entry are fixed, so further show and hide calls between
  // them are accepted. What counts is that the loader ends up hidden.
  ASSERT_FALSE(loader.empty());
  EXPECT_EQ(loader.front(), "show");
  EXPECT_EQ(loader.back(), "hide");
  // The callbacks refer to the local vector, so they must be removed before the test returns.
  FullWindowLoader::shared() = {};
}

TEST_F(LoginControllerTest, TheScreenKeepsTheSkinsOrientationSetting) {
  engine::Skin::shared().orientation = engine::SkinOrientation::landscape;
  launch();
  // Landscape in the skin is stored as 1 as soon as the screen has been launched; no login is
  // needed for it.
  EXPECT_EQ(engine::storedOrientation(), 1);
}

// Over HTTP the pair buys a token, and the socket logs in with the token.
TEST_F(LoginControllerTest, TheTokenPathLogsInOverHttpThenOnTheSocketWithTheToken) {
  // Set before the login, because this preference decides whether the pair goes out over HTTP or
  // directly on the socket.
  engine::EnginePreferences::standard().setLoginMethod(engine::LoginMethod::useRest);
  std::vector<engine::EngineMessage> popups;
  // Collects the popups in a local vector. This holds a reference to it, so the callback is
  // cleared at the end of the test.
  engine::UIMessageDisplayer::shared().display = [&](const engine::EngineMessage& m) { popups.push_back(m); };
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);

  // A refusal: the room's reason in a popup, nothing sent on the socket, the name kept.
  engine::Socket::shared().clearSentRequests();
  logInThroughTheForm("demo", "not-the-password");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, engine::clean("TEXT.ERROR"));
  EXPECT_EQ(popups[0].text, engine::clean("TEXT.WRONGPASSWORD"));
  // Without a token there is nothing to log in with, so a refusal over HTTP must leave the socket
  // untouched.
  EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
  EXPECT_EQ(login->loginTextField()->text(), "demo");
  EXPECT_FALSE(login->isLoggingIn());

  // The refused attempt left text in the form, so both fields are emptied before the helper fills
  // them in again.
  login->loginTextField()->setText("");
  login->passwordTextField()->setText("");
  logInThroughTheForm("demo", engine::room::RoomConfig::kDefaultDemoPassword);
  ASSERT_EQ(engine::Socket::shared().status(), S::loggedIn);
  ASSERT_FALSE(engine::Socket::shared().sentRequests().empty());
  // The log was emptied before the first attempt and the refusal added nothing, so entry 0 belongs
  // to the successful login.
  EXPECT_EQ(engine::Socket::shared().sentRequests()[0].name, engine::protocol::kLoginWithToken);
  EXPECT_FALSE(engine::SessionManager::shared().authToken().empty());
  EXPECT_EQ(nav->topViewController(), lobbyRoot_);
  // No second refusal (the room's own welcome may follow).
  EXPECT_EQ(
      std::count_if(popups.begin(), popups.end(), [](const auto& m) { return m.title == engine::clean("TEXT.ERROR"); }),
      1);
  engine::UIMessageDisplayer::shared().display = nullptr;
}

TEST_F(LoginControllerTest, TheRegisterButtonOpensTheRoomsSignUpPageAndTheNewNameComesBack) {
  startRoom();
  bool settings = false;
  // The room's settings are fetched before the screen is launched, and the flag proves that the
  // answer came back good. The test then requires the register button to be visible.
  engine::ApiManager::shared().updateGameSetting([&](bool ok) { settings = ok; });
  advance(1.0);
  ASSERT_TRUE(settings);
  // An old pair is stored on purpose, so that its removal after the registration can be seen.
  engine::EnginePreferences::standard().setCredentials({"demo", "old-secret"});
  auto nav = launch();
  auto login = loginScreen(nav);
  ASSERT_FALSE(login->registerButton()->isHidden());

  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(LoginController::kRegisterButtonId));
  settle();
  auto page = std::dynamic_pointer_cast<IFrameViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  // The expected address is taken from the running room, so it holds wherever the room happens to
  // serve its pages.
  EXPECT_EQ(page->url(), room_->pictures()->pageURL("signup"));
  EXPECT_TRUE(page->showNavBar());

  auto* backend = ui::testing::HeadlessWebBackend::of(*page->webView());
  ASSERT_TRUE(backend);
  backend->finishLoading();
  ::testing::internal::CaptureStdout();
  // Plays the part of the page's script, which reports the new name through the message handler.
  // Standard output is captured around this one call.
  EXPECT_TRUE(backend->postMessage(IFrameViewController::kMessageHandlerName, foundation::Json{{"Username", "nova"}}));
  ::testing::internal::GetCapturedStdout();
  // The steps sit on both sides of the half second: after 0.4 the screen is back but the name is
  // not yet there, and after 0.2 more, 0.6 in all, it is.
  advance(0.4);
  // Back on the login screen; the old pair is gone, the new name follows half a second later.
  EXPECT_EQ(nav->topViewController(), login);
  EXPECT_FALSE(engine::EnginePreferences::standard().credentials());
  EXPECT_NE(login->loginTextField()->text(), "nova");
  advance(0.2);
  EXPECT_EQ(login->loginTextField()->text(), "nova");
  EXPECT_EQ(login->passwordTextField()->text(), "");
}

TEST_F(LoginControllerTest, TheSkinDecidesTheRegisterAndForgottenPasswordButtonsAndTheLanguageSwitch) {
  struct Case {
    bool registration, forgotten;
    std::vector<std::string> languages;
    bool languageSwitch;
  };
  // The switch needs a choice to offer: two or three languages show it, one or none leave it out.
  // The two button flags run through all four combinations.
  for (const Case& c : {Case{true, false, {"en", "de"}, true}, Case{false, true, {"en"}, false},
                        Case{true, true, {}, false}, Case{false, false, {"de", "en", "fr"}, true}}) {
    // The list lengths 2, 1, 0 and 3 are all different, so the length alone identifies the failing
    // case.
    SCOPED_TRACE(c.languages.size());
    engine::Skin::shared().registrationEnabled = c.registration;
    engine::Skin::shared().forgotPasswordEnabled = c.forgotten;
    engine::Skin::shared().languages = c.languages;
    auto login = loginScreen(launch());
    EXPECT_EQ(login->registerButton()->isHidden(), !c.registration);
    EXPECT_EQ(login->forgotPassButton()->isHidden(), !c.forgotten);
    // An unwanted switch is absent from the view tree and not just hidden, so the test asks for
    // its superview.
    EXPECT_EQ(login->languageToggle()->superview() != nullptr, c.languageSwitch);
  }
}

// Picking a language re-applies every text of the screens on show at once, with one notice.
TEST_F(LoginControllerTest, PickingALanguageSwitchesEveryTextOfTheScreenAtOnce) {
  startRoom();
  auto nav = launch();
  auto login = loginScreen(nav);
  logInThroughTheForm("demo", "not-the-password");  // an error on show, to be said again
  ObservableClass listener;
  int posts = 0;
  // Counts the notifications, to show that one pick causes a single post however many texts
  // change.
  listener.addListener(N::languageChanged, [&](const Notification&) { ++posts; });

  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(LoginController::kLanguageToggleId));
  settle();
  ASSERT_TRUE(login->langView());
  // Kept for the rest of the test: the same list must move its tick from cell 1 to cell 2 without
  // being rebuilt.
  auto list = login->langView()->langSelectView;
  // The translators' language leads, then the skin's in its order, the current one ticked.
  EXPECT_EQ(LanguageSelectView::languageCodes(), (std::vector<std::string>{"zz", "en", "de"}));
  ASSERT_EQ(list->cells.size(), 3u);
  EXPECT_EQ(list->cells[1].text, "English");
  EXPECT_TRUE(list->cells[1].isOn);
  EXPECT_FALSE(list->cells[2].isOn);

  ASSERT_TRUE(gen.tapById("login.language.de"));
  settle();
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(engine::EnginePreferences::standard().currentLanguage(), "de");
  // Picking does not close the list, which is what allows the second tap on the same language
  // further down.
  EXPECT_TRUE(login->langView()->isShowing());
  EXPECT_TRUE(list->cells[2].isOn);
  EXPECT_FALSE(list->cells[1].isOn);
  struct Shown {
    const char* what;
    std::string text;
    std::string german;
  };
  // The texts are read after the switch. Of the version label only the first eight characters,
  // "Version:", are compared, so the number behind them may change freely.
  for (const Shown& s : {
           Shown{"user placeholder", login->loginTextField()->placeholder(), "Benutzername"},
           Shown{"password placeholder", login->passwordTextField()->placeholder(), "Passwort"},
           Shown{"login", login->loginButton()->currentTitle(), "Anmelden"},
           Shown{"register", login->registerButton()->currentTitle(), "Registrieren"},
           Shown{"forgotten password", login->forgotPassButton()->currentTitle(), "Passwort vergessen?"},
           Shown{"version", login->versionLabel()->text().substr(0, 8), "Version:"},
           Shown{"error", login->errorLabel()->text(), "Falsches Passwort"},
           Shown{"remember-me notice", login->noticeLabel()->text(), engine::clean("TEXT.REMEMBER_ME_THIS_RUN")},
           Shown{"switch", login->languageToggle()->currentAttributedTitle()->text, "SPRACHE\nDeutsch"},
       }) {
    EXPECT_EQ(s.text, s.german) << s.what;
  }
  // The notice was compared with a lookup in the current language, which would also agree if that
  // were still English. This word shows that the text really is German.
  EXPECT_NE(login->noticeLabel()->text().find("Schlüsselbund"), std::string::npos);

  // The same language again stores and tells again.
  ASSERT_TRUE(gen.tapById("login.language.de"));
  settle();
  EXPECT_EQ(posts, 2);
  // Leaves English in the shared preferences for whatever runs next in this process.
  engine::EnginePreferences::standard().setLanguage("en");
}

TEST_F(LoginControllerTest, TheLanguageSwitchShowsAnUnknownStoredCodeAsItIs) {
  engine::EnginePreferences::standard().setLanguage("xx-YY");
  auto login = loginScreen(launch());
  // The caption falls back to English, while the second line repeats the stored code because no
  // language name is known for it.
  EXPECT_EQ(login->languageToggle()->currentAttributedTitle()->text, "LANGUAGE\nxx-YY");
  engine::EnginePreferences::standard().setLanguage("en");
}

// The terms strip: its page loads, its scripts run after the load, tapped web links open in
// the browser sheet and nothing else opens.
TEST_F(LoginControllerTest, TheTermsStripRunsItsScriptsAndOpensWebLinksOnly) {
  // Quotes, a backslash and a line break are the characters that would end or break a script
  // string, so the address checks the escaping in the addUrl call below.
  engine::Skin::shared().termsLinkText = "https://zarvo.test/terms?a=\"b\"\\c\nd";
  auto nav = launch();
  auto login = loginScreen(nav);
  auto strip = login->termsWebView();
  ASSERT_TRUE(strip);
  EXPECT_FALSE(strip->isHidden());
  EXPECT_FALSE(strip->isOpaque());
  EXPECT_FALSE(strip->isScrollEnabled());
  EXPECT_EQ(strip->frame().height(), LoginController::kTermsHeight);
  auto* backend = ui::testing::HeadlessWebBackend::of(*strip);
  ASSERT_EQ(backend->loads().size(), 1u);
  // rfind with position 0 finds a match only at the very start, so this asks whether the address
  // begins with the file scheme.
  EXPECT_EQ(backend->loads()[0].url.rfind("file://", 0), 0u);
  EXPECT_NE(backend->loads()[0].url.find("TermsHtml.html"), std::string::npos);

  backend->finishLoading();
  // Nothing may run 0.05 seconds after the load, and all three scripts must have run by 0.15, in
  // the order listed.
  advance(0.05);
  EXPECT_TRUE(backend->evaluatedScripts().empty());
  advance(0.1);
  EXPECT_EQ(backend->evaluatedScripts(),
            (std::vector<std::string>{R"(addUrl("https://zarvo.test/terms?a=\"b\"\\c\nd"))",
                                      R"(updateColor("#ffffff"))", R"(updateFontSize("22"))"}));

  struct Case {
    std::string url;
    ui::NavigationType type;
    ui::NavigationPolicy policy;
    bool presented;
  };
  using T = ui::NavigationType;
  using P = ui::NavigationPolicy;
  // Several refused addresses contain "http" somewhere other than as their scheme, so a plain text
  // search would let them through. The last case is the strip's own page load, which is no tapped
  // link and has to be allowed.
  const std::vector<Case> cases = {
      {"https://zarvo.test/terms", T::linkActivated, P::cancel, true},
      {"http://127.0.0.1:8080/pages/terms", T::linkActivated, P::cancel, true},
      {"javascript:alert('http')", T::linkActivated, P::cancel, false},
      {"file:///etc/http/passwd", T::linkActivated, P::cancel, false},
      {"zarvo-http://open", T::linkActivated, P::cancel, false},
      {"mailto:http@zarvo.test", T::linkActivated, P::cancel, false},
      {"file:///resources/TermsHtml.html", T::other, P::allow, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(backend->navigate(c.url, c.type, false), c.policy);
    settle();
    auto sheet = std::dynamic_pointer_cast<ui::SafariViewController>(login->presentedViewController());
    EXPECT_EQ(sheet != nullptr, c.presented);
    // The sheet is dismissed before the next case; otherwise it would still count as presented
    // when a refused address is checked.
    if (sheet) {
      EXPECT_EQ(sheet->url().string(), c.url);
      login->dismiss(false);
      settle();
    }
  }
}

TEST_F(LoginControllerTest, WithoutATermsLinkTheStripStaysOutOfSight) {
  // Empties the optional setting, so the skin has no terms text at all.
  engine::Skin::shared().termsLinkText.reset();
  auto login = loginScreen(launch());
  EXPECT_TRUE(login->termsWebView()->isHidden());
  ui::testing::HeadlessWebBackend::of(*login->termsWebView())->finishLoading();
  // With a link the scripts run within 0.15 seconds of the load, so a full second without one
  // shows that none is waiting.
  advance(1.0);
  EXPECT_TRUE(ui::testing::HeadlessWebBackend::of(*login->termsWebView())->evaluatedScripts().empty());
}

TEST_F(LoginControllerTest, TheWelcomeTextsWebAddressesOpenOutsideTheClient) {
  engine::Setting setting;
  setting.welcomeText = "Welcome. Help: https://zarvo.test/help, or javascript:alert(1).";
  // The setting is stored before launch, and the notification posted afterwards tells the screen
  // that it has arrived.
  engine::SessionManager::shared().setSetting(setting);
  auto login = loginScreen(launch());
  postNotification(N::gameSettingsReceived);
  settle();
  const auto& text = login->welcomeMessageLabel()->txtValue();
  EXPECT_EQ(text.text, setting.welcomeText);
  std::vector<std::string> links;
  // Only the web address may become a link, without the comma that follows it in the sentence. The
  // script address has to remain plain text.
  for (const auto& run : text.runs)
    if (run.attributes.link) links.push_back(*run.attributes.link);
  EXPECT_EQ(links, std::vector<std::string>{"https://zarvo.test/help"});
  // Created here so that the addresses opened outside the client are recorded where the test can
  // read them.
  ui::Application app((testing::ConfigDirTest::configDir() / "app").string());
  login->welcomeMessageLabel()->didTapOnURL(*foundation::URL::parse("https://zarvo.test/help"));
  // The text offers no such link, but the tap handler has to refuse the scheme by itself too, so
  // just one address is recorded.
  login->welcomeMessageLabel()->didTapOnURL(*foundation::URL::parse("file:///etc/passwd"));
  ASSERT_EQ(app.openedURLs().size(), 1u);
  EXPECT_EQ(app.openedURLs()[0].string(), "https://zarvo.test/help");
}

}  // namespace
}  // namespace app
