// The application delegate's engine-wide listeners and its life cycle, on a launched shell:
// what each notification's payload leads to, and the reconnect after a long absence.

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tournaments/SpinNGo/SpinNGoView.h"

#include "account/LoginController.h"
#include "app/DialogFactory.h"
#include "app/NoInternetController.h"
#include "app/NotificationDialogFactory.h"
#include "app/RootViewController.h"
#include "app/tests/support/LaunchedShell.h"
#include "platform/engine/AskQuestionDTO.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/Skin.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyViewController.h"
#include "tournaments/TournamentViewController.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

using foundation::Json;
using N = NotificationNames;
namespace p = engine::protocol;

// A lobby screen that counts the refreshes it is asked for.
class CountingLobby : public LobbyViewController {
 public:
  CountingLobby() : LobbyViewController(std::make_shared<LobbyModel>()) {}
  void handleOrientationChange() override { ++refreshes; }
  int refreshes = 0;
};

// Records the payloads of one notification: an integer, or none for anything else.
class PostRecorder : public ObservableClass {
 public:
  explicit PostRecorder(N name) {
    addListener(name, [this](const Notification& n) {
      const int64_t* value = n.objectAs<int64_t>();
      posts.push_back(value ? std::optional<int64_t>(*value) : std::nullopt);
    });
  }
  std::vector<std::optional<int64_t>> posts;
};

// A payload of a test case, described for the trace.
struct Payload {
  const char* what;
  std::any value;
};

class EngineListenersTest : public testing::LaunchedShell {
 protected:
  std::string captured(const std::function<void()>& run) {
    ::testing::internal::CaptureStdout();
    run();
    return ::testing::internal::GetCapturedStdout();
  }
  // The engine's debug output goes to the log, on standard error.
  std::string logged(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    run();
    return ::testing::internal::GetCapturedStderr();
  }

  // Waits until the toast is off screen again.
  void hideToastAndWait() {
    NotificationDialogFactory::shared().hide();
    advance(NotificationDialogFactory::kShowDuration + NotificationDialogFactory::kHideDuration + 0.1);
    NotificationDialogFactory::shared().hide();
    advance(NotificationDialogFactory::kHideDuration + 0.1);
  }
  static bool toastOnScreen() {
    auto& toast = NotificationDialogFactory::shared();
    return toast.isShowing() || toast.isVisible();
  }

  // Waits until the loader is gone.
  void hideLoaderAndWait() {
    DialogFactory::shared().hideLoader();
    advance(DialogFactory::kHideDuration + 0.1);
  }

  // The engine on a local room instead of the recording transports, logged in as the demo
  // player: the lobby is on screen and the credentials are stored, as after any login.
  std::shared_ptr<engine::LocalRoom> startRoomAndLogIn() {
    engine::room::RoomConfig config;
    config.seed = 5;
    config.passwordIterations = 1000;
    config.cashTables = 4;
    config.sitAndGos = config.tournaments = config.spinAndGos = 1;
    config.lobbyUpdateInterval = 1000;
    auto room = engine::LocalRoom::start(config, prefs());
    engine::Socket::shared().connect();
    settle();
    const engine::Credentials demo{"demo", engine::room::RoomConfig::kDefaultDemoPassword};
    prefs().setRememberMe(true);
    engine::Socket::shared().loginWithCredentials(demo, true);
    settle();
    settle();
    // The login screen stores what its fields hold; this test typed nothing there.
    prefs().setCredentials(demo);
    return room;
  }
  static bool showsLobby(const std::shared_ptr<ui::NavigationController>& nav) {
    return nav && std::dynamic_pointer_cast<RootViewController>(nav->topViewController()) != nullptr;
  }
  size_t messagesTitled(const std::string& title) const {
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                             [&](const engine::EngineMessage& m) { return m.title == title; }));
  }
};

// ---- Payload rules ----

TEST_F(EngineListenersTest, KeyboardAvoidanceFollowsOnlyABooleanPayload) {
  auto& keyboard = ui::KeyboardManager::shared();
  keyboard.enable = true;
  struct Case {
    Payload payload;
    bool enabledAfter;
  };
  const Case cases[] = {
      {{"false", false}, false}, {{"integer 1", 1}, false}, {{"text \"true\"", std::string("true")}, false},
      {{"none", {}}, false},     {{"true", true}, true},    {{"integer 0", 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.what);
    postNotification(N::keyboardStickChanged, c.payload.value);
    EXPECT_EQ(keyboard.enable, c.enabledAfter);
  }
}

TEST_F(EngineListenersTest, ToastNeedsATextMessageAndANumberHideAfter) {
  auto& toast = NotificationDialogFactory::shared();
  struct Case {
    Payload payload;
    bool shown;
  };
  const Case cases[] = {
      {{"both keys", Json{{"message", "Seat reserved"}, {"hideAfter", 2.0}}}, true},
      {{"integer hide-after", Json{{"message", "Seat reserved"}, {"hideAfter", 2}}}, true},
      {{"no hide-after", Json{{"message", "Seat reserved"}}}, false},
      {{"no message", Json{{"hideAfter", 2.0}}}, false},
      {{"message not text", Json{{"message", 5}, {"hideAfter", 2.0}}}, false},
      {{"hide-after as text", Json{{"message", "Seat reserved"}, {"hideAfter", "2"}}}, false},
      {{"array", Json::array({"Seat reserved", 2.0})}, false},
      {{"plain text", std::string("Seat reserved")}, false},
      {{"none", {}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.what);
    hideToastAndWait();
    toast.label()->setText("");
    ASSERT_FALSE(toastOnScreen());
    postNotification(N::showToast, c.payload.value);
    EXPECT_EQ(toastOnScreen(), c.shown);
    EXPECT_EQ(toast.label()->text(), c.shown ? "Seat reserved" : "");
    if (c.shown) {
      // Hides by itself after its two seconds (and the slide in and out).
      advance(NotificationDialogFactory::kShowDuration + 1.9);
      EXPECT_TRUE(toast.isVisible());
      advance(0.1 + NotificationDialogFactory::kHideDuration + 0.05);
      EXPECT_FALSE(toastOnScreen());
    }
  }

  // -1 keeps it until hideToast.
  hideToastAndWait();
  postNotification(N::showToast, std::any(Json{{"message", "Waiting for players"}, {"hideAfter", -1}}));
  advance(60);
  EXPECT_TRUE(toast.isVisible());
  EXPECT_EQ(toast.label()->text(), "Waiting for players");
  postNotification(N::hideToast);
  advance(NotificationDialogFactory::kHideDuration + 0.05);
  EXPECT_FALSE(toastOnScreen());
}

TEST_F(EngineListenersTest, JumpToTableOpensOrFocusesTheTablesWindowButNotTheReplayers) {
  engine::TableManager::shared().openTable(7)->summary.name = "Aurora";
  struct Case {
    Payload payload;
    const char* printed;
    size_t windows;
  };
  const Case cases[] = {
      {{"the replayer's table", int64_t{-11}}, "J2T: 'handleJumpToTable' recieved\n", 1},
      {{"id as text", std::string("7")}, "J2T: 'handleJumpToTable' recieved\n", 1},
      {{"none", {}}, "J2T: 'handleJumpToTable' recieved\n", 1},
      {{"table 7", int64_t{7}}, "J2T: 'handleJumpToTable' recieved\nJ2T: Handle Jump to Table 7\n", 2},
      // Already open: focused, not opened twice.
      {{"table 7 again", int64_t{7}}, "J2T: 'handleJumpToTable' recieved\nJ2T: Handle Jump to Table 7\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.what);
    if (scenes().size() > 1) application->windows()[0]->makeKeyAndVisible();
    // The window's own set-up prints after these lines.
    const std::string printed = captured([&] { postNotification(N::jumpToTable, c.payload.value); });
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    EXPECT_EQ(printed.find("J2T:", std::string(c.printed).size()), std::string::npos) << printed;
    ASSERT_EQ(scenes().size(), c.windows);
    if (c.windows == 2) {
      auto table = scenes()[1];
      EXPECT_EQ(table->session().userInfo()->value("table_id", 0), 7);
      EXPECT_EQ(application->keyWindow(), table->window());
    }
  }
}

// The id goes from the notification to the window's user info without passing through an int.
TEST_F(EngineListenersTest, JumpToTableKeepsAnIdPast32Bits) {
  constexpr int64_t kTable = 5'000'000'007;
  engine::TableManager::shared().openTable(kTable)->summary.name = "Borealis";
  captured([&] { postNotification(N::jumpToTable, kTable); });
  ASSERT_EQ(scenes().size(), 2u);
  EXPECT_EQ(scenes()[1]->session().userInfo()->value("table_id", int64_t{0}), kTable);
  EXPECT_EQ(scenes()[1]->title(), "Borealis");
}

TEST_F(EngineListenersTest, TournamentPopupRequestIsPostedAgainAsLoadPopupTournament) {
  struct Case {
    Payload payload;
    std::vector<std::optional<int64_t>> reposted;
  };
  const Case cases[] = {
      {{"integer", int64_t{42}}, {42}},
      {{"negative integer", int64_t{-3}}, {-3}},
      {{"text", std::string("42")}, {}},
      {{"floating point", 42.0}, {}},
      {{"none", {}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.what);
    PostRecorder loads(N::loadPopupTournament);
    postNotification(N::tournamentPopupRequested, c.payload.value);
    EXPECT_EQ(loads.posts, c.reposted);
  }
}

TEST_F(EngineListenersTest, PayloadsOfAnotherTypeAreIgnored) {
  const N names[] = {
      N::askQuestion,         N::openUrl,         N::openUrlOutside, N::playSameTournamentAgain, N::updateRequired,
      N::handReplayerUpdated, N::battleshipBoard, N::showSpinNGo,    N::showRobAPlayer};
  const Payload payloads[] = {{"none", {}},
                              {"integer", 7},
                              {"json object", Json{{"text", "x"}}},
                              {"not an address", std::string("not an address")}};
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  const auto stack = nav->viewControllers().size();
  for (N name : names) {
    for (const auto& payload : payloads) {
      SCOPED_TRACE(std::string(engine::rawValue(name)) + " / " + payload.what);
      postNotification(name, payload.value);
      runUntilIdle();
      EXPECT_TRUE(alerts().empty());
      EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(nav->viewControllers().size(), stack);
      EXPECT_EQ(nav->presentedViewController(), nullptr);
      EXPECT_EQ(scenes().size(), 1u);
    }
  }
}

// ---- Life cycle ----

TEST_F(EngineListenersTest, BackFromTheBackgroundReconnectsOnlyFrom301WholeSeconds) {
  enum class Top { lobby, tournament };
  struct Case {
    const char* what;
    Top top;
    double away;
    bool reconnects;
  };
  const Case cases[] = {
      {"lobby, 300 s", Top::lobby, 300, false},          {"lobby, 300.9 s counts as 300", Top::lobby, 300.9, false},
      {"lobby, 301 s", Top::lobby, 301, true},           {"tournament, 300 s", Top::tournament, 300, false},
      {"tournament, 301 s", Top::tournament, 301, true},
  };
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  auto& tables = engine::TableManager::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tables.clear();
    auto lobby = std::make_shared<CountingLobby>();
    engine::LobbyTable entry;
    entry.id = 321;
    auto tournament = std::make_shared<TournamentViewController>(entry);
    nav->push(c.top == Top::lobby ? std::static_pointer_cast<ui::ViewController>(lobby) : tournament, false);
    runUntilIdle();
    lobby->refreshes = 0;  // the lobby's own appearance lays it out too
    engine::Socket::shared().clearSentRequests();
    const int opensBefore = socketTransport->opens;

    delegate->willResignActive(*application);
    EXPECT_TRUE(tables.isInBackground());
    ASSERT_TRUE(delegate->dateEnteredBackground().has_value());
    advance(c.away);
    delegate->didBecomeActive(*application);

    EXPECT_EQ(socketTransport->opens - opensBefore, c.reconnects ? 1 : 0);
    const auto subscriptions = sent(p::kSubscribeTournament);
    if (c.reconnects) {
      // The handler ends there: the tables stay in the background, the date is kept and
      // neither screen is refreshed.
      EXPECT_TRUE(tables.isInBackground());
      EXPECT_FALSE(tables.lastAwaySeconds().has_value());
      EXPECT_TRUE(delegate->dateEnteredBackground().has_value());
      EXPECT_EQ(lobby->refreshes, 0);
      EXPECT_TRUE(subscriptions.empty());
    } else {
      EXPECT_FALSE(tables.isInBackground());
      EXPECT_EQ(tables.lastAwaySeconds(), 300);
      EXPECT_FALSE(delegate->dateEnteredBackground().has_value());
      EXPECT_EQ(lobby->refreshes, c.top == Top::lobby ? 1 : 0);
      if (c.top == Top::tournament) {
        ASSERT_EQ(subscriptions.size(), 1u);
        EXPECT_EQ(subscriptions[0], (Json{{"tournamentId", 321}, {"password", nullptr}, {"subscribe", true}}));
      } else {
        EXPECT_TRUE(subscriptions.empty());
      }
    }
    delegate->dateEnteredBackground().reset();
    nav->pop(false);
    runUntilIdle();
  }
}

TEST_F(EngineListenersTest, TimeAwayIsMeasuredOnTheWallClockWhichGoesOnWhileTheMachineSleeps) {
  struct Case {
    const char* what;
    double awake;   // on both clocks
    double asleep;  // on the wall clock only
    bool reconnects;
  };
  const Case cases[] = {
      {"asleep 400 s", 0, 400, true},
      {"awake 100 s, then asleep 201 s", 100, 201, true},
      {"awake 100 s, then asleep 200 s", 100, 200, false},
  };
  auto& tables = engine::TableManager::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int opensBefore = socketTransport->opens;
    delegate->willResignActive(*application);
    advance(c.awake);
    sleepMachine(c.asleep);
    delegate->didBecomeActive(*application);
    EXPECT_EQ(socketTransport->opens - opensBefore, c.reconnects ? 1 : 0);
    if (!c.reconnects) {
      EXPECT_EQ(tables.lastAwaySeconds(), 300);
    }
    delegate->dateEnteredBackground().reset();
  }
}

TEST_F(EngineListenersTest, BecomingActiveWithoutAStoredDateSkipsTheTablesButRefreshesTheScreens) {
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  auto& tables = engine::TableManager::shared();
  auto lobby = std::make_shared<CountingLobby>();
  nav->push(lobby, false);
  runUntilIdle();
  lobby->refreshes = 0;  // the lobby's own appearance lays it out too
  tables.applicationDidEnterBackground();
  const int opensBefore = socketTransport->opens;

  delegate->didBecomeActive(*application);
  EXPECT_EQ(socketTransport->opens, opensBefore);
  EXPECT_TRUE(tables.isInBackground());  // not resumed
  EXPECT_FALSE(tables.lastAwaySeconds().has_value());
  EXPECT_EQ(lobby->refreshes, 1);

  engine::LobbyTable entry;
  entry.id = 55;
  nav->push(std::make_shared<TournamentViewController>(entry), false);
  runUntilIdle();
  engine::Socket::shared().clearSentRequests();
  delegate->didBecomeActive(*application);
  EXPECT_EQ(sent(p::kSubscribeTournament).size(), 1u);
  EXPECT_EQ(lobby->refreshes, 1);
}

TEST_F(EngineListenersTest, LifeCycleLinesArePrinted) {
  EXPECT_NE(logged([&] { delegate->willResignActive(*application); }).find("applicationWillResignActive"),
            std::string::npos);
  EXPECT_NE(logged([&] { delegate->willEnterForeground(*application); }).find("applicationWillEnterForeground"),
            std::string::npos);
  EXPECT_NE(logged([&] { delegate->didBecomeActive(*application); }).find("applicationDidBecomeActive"),
            std::string::npos);
}

// ---- Connection ----

TEST_F(EngineListenersTest, TheLoaderStaysAfterConnectingOnlyWithStoredCredentials) {
  auto& loader = DialogFactory::shared();
  struct Case {
    const char* what;
    bool credentials;
    std::optional<N> then;  // what comes after socketConnected
    bool upAfterConnected;
  };
  const Case cases[] = {
      {"no credentials", false, std::nullopt, false},
      {"credentials, then the connect response", true, N::connectResponse, true},
      {"credentials, then a disconnection", true, N::socketDisconnected, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hideLoaderAndWait();
    if (c.credentials) {
      prefs().setCredentials({"demo", "demo1234"});
    } else {
      prefs().removeCredentials();
    }
    postNotification(N::socketConnecting);
    advance(DialogFactory::kShowDuration);
    EXPECT_TRUE(loader.isShowing());
    postNotification(N::socketConnected);
    advance(DialogFactory::kHideDuration + 0.1);
    EXPECT_EQ(loader.isShowing(), c.upAfterConnected);
    if (c.then) {
      advance(30);
      EXPECT_TRUE(loader.isShowing());
      postNotification(*c.then);
      advance(DialogFactory::kHideDuration + 0.1);
      EXPECT_FALSE(loader.isShowing());
    }
  }
  prefs().removeCredentials();
}

TEST_F(EngineListenersTest, FailedReconnectionShowsTheConnectionProblemOnlyWhileReachable) {
  auto& reachability = engine::ReachabilityManager::shared();
  reachability.setReachable(false);
  settle();
  messages.clear();
  postNotification(N::reconnectionFailed);
  runUntilIdle();
  EXPECT_TRUE(messages.empty());

  reachability.setReachable(true);
  settle();
  messages.clear();
  postNotification(N::reconnectionFailed);
  advance(DialogFactory::kHideDuration + 0.1);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EngineListenersTest, NoInternetScreenIsPresentedOnceAndDismissedOnce) {
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  auto top = nav->topViewController();
  auto& reachability = engine::ReachabilityManager::shared();
  ASSERT_TRUE(reachability.isMonitoring());

  // Reachable while nothing is presented: nothing happens.
  postNotification(N::internetChanged);
  settle();
  EXPECT_EQ(top->presentedViewController(), nullptr);

  // Two changes while unreachable: one presentation over the top-most screen.
  reachability.setReachable(false);  // posts the first
  settle();
  auto screen = delegate->internetController();
  ASSERT_TRUE(screen->presented());
  EXPECT_EQ(top->presentedViewController(), screen);
  EXPECT_EQ(screen->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
  postNotification(N::internetChanged);
  settle();
  EXPECT_EQ(top->presentedViewController(), screen);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(viewlayer::topMostController(nav), screen);

  // Back: dismissed once; a second change while reachable leaves a later presentation alone.
  reachability.setReachable(true);
  EXPECT_FALSE(screen->presented());
  settle();
  EXPECT_EQ(top->presentedViewController(), nullptr);
  EXPECT_EQ(screen->presentingViewController(), nullptr);
  auto other = std::make_shared<ui::ViewController>();
  top->present(other, false);
  settle();
  postNotification(N::internetChanged);
  settle();
  EXPECT_EQ(top->presentedViewController(), other);

  // The same screen serves the next loss.
  other->dismiss(false);
  settle();
  reachability.setReachable(false);
  settle();
  EXPECT_EQ(delegate->internetController(), screen);
  EXPECT_EQ(top->presentedViewController(), screen);
  reachability.setReachable(true);
  settle();
}

// ---- Links ----

TEST_F(EngineListenersTest, LinkInTheClientGoesWhereTheSkinSays) {
  auto& skin = engine::Skin::shared();
  const bool savedFlag = skin.useInAppWebScreen;
  auto& presenters = Presenters::shared();
  auto savedMaker = presenters.makeWebScreen;
  std::vector<std::string> made;
  presenters.makeWebScreen = [&](const foundation::URL& url) {
    made.push_back(url.string());
    return std::make_shared<ui::ViewController>();
  };
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  auto top = nav->topViewController();
  const auto stack = nav->viewControllers().size();
  const std::string address = "https://help.zarvo.example/rules";

  // In-app: pushed on the top-most screen's navigation controller.
  skin.useInAppWebScreen = true;
  postNotification(N::openUrl, address);
  settle();
  EXPECT_EQ(made, (std::vector<std::string>{address}));
  ASSERT_EQ(nav->viewControllers().size(), stack + 1);
  nav->pop(false);
  settle();

  // In-app with the top-most screen outside a navigation controller: nothing.
  made.clear();
  auto loose = std::make_shared<ui::ViewController>();
  top->present(loose, false);
  settle();
  postNotification(N::openUrl, address);
  settle();
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(loose->presentedViewController(), nullptr);
  EXPECT_EQ(nav->viewControllers().size(), stack);

  // Otherwise the platform's browser sheet over the top-most screen.
  skin.useInAppWebScreen = false;
  postNotification(N::openUrl, address);
  settle();
  auto sheet = std::dynamic_pointer_cast<ui::SafariViewController>(loose->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->url().string(), address);
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(opened.empty());

  skin.useInAppWebScreen = savedFlag;
  presenters.makeWebScreen = savedMaker;
}

TEST_F(EngineListenersTest, LinkOutsideTheClientPrintsThePlatformsAnswer) {
  const auto promo = *foundation::URL::parse("https://zarvo.example/promo");
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    opened.clear();
    openAnswer = answer;
    std::string printed = captured([&] {
      postNotification(N::openUrlOutside, promo);
      runUntilIdle();
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"https://zarvo.example/promo"}));
    EXPECT_NE(printed.find(answer ? "Result: true\n" : "Result: false\n"), std::string::npos) << printed;
  }
}

TEST_F(EngineListenersTest, ALinkTheRoomSendsToOpenOutsideArrivesAsAnAddress) {
  struct Case {
    const char* what;
    Json payload;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"an address", "https://zarvo.example/promo", {"https://zarvo.example/promo"}},
      {"text that is no address", "not an address", {}},
      {"a number", 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    socketTransport->onEvent(engine::RoomEvent::notify(std::string(engine::rawValue(N::openUrlOutside)), c.payload));
    runUntilIdle();
    EXPECT_EQ(opened, c.opened);
  }
}

// ---- Alerts ----

TEST_F(EngineListenersTest, UpdateAlertOnlyWithAPendingUpdate) {
  for (const auto& payload :
       {Payload{"none", {}}, Payload{"text", std::string("2.1.0")}, Payload{"json", Json{{"version", "2.1.0"}}}}) {
    SCOPED_TRACE(payload.what);
    postNotification(N::updateRequired, payload.value);
    EXPECT_TRUE(alerts().empty());
  }

  engine::AppVersionCheck::versionToUpdateTo = engine::VersionCheckResult{true, "2.1.0", "https://zarvo.example/get"};
  postNotification(N::updateRequired, 5);  // the payload is not read
  ASSERT_EQ(alerts().size(), 1u);
  auto alert = alerts()[0];
  EXPECT_EQ(alert->titleLabel()->text(), "Update Required");
  EXPECT_EQ(alert->descriptionLabel()->text(), "A new version (2.1.0) is available. Please update.");
  EXPECT_FALSE(alert->duration().has_value());
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(alert->buttons()[0]->currentTitle(), "Update");
  ASSERT_TRUE(tap(*alert->buttons()[0]));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://zarvo.example/get"}));
}

TEST_F(EngineListenersTest, QuestionAlertSendsTheFieldsTextAsTheAnswer) {
  struct Case {
    const char* what;
    std::optional<std::string> typed;  // nothing: cancelled
    std::vector<Json> answers;
  };
  const Case cases[] = {
      {"empty field confirmed", "", {Json{{"messageID", 77}, {"answer", ""}}}},
      {"typed answer", "Rex", {Json{{"messageID", 77}, {"answer", "Rex"}}}},
      {"cancelled", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Socket::shared().clearSentRequests();
    postNotification(N::askQuestion, engine::AskQuestionDTO{77, "Name of your first pet?"});
    ASSERT_EQ(alerts().size(), 1u);
    auto alert = alerts()[0];
    EXPECT_EQ(alert->titleLabel()->text(), "Name of your first pet?");
    EXPECT_EQ(alert->descriptionLabel()->text(), "");
    EXPECT_FALSE(alert->duration().has_value());
    ASSERT_EQ(alert->textfields().size(), 1u);
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[0]->currentTitle(), "Confirm");
    EXPECT_EQ(alert->buttons()[1]->currentTitle(), "Cancel");
    if (c.typed) {
      if (!c.typed->empty()) {
        ASSERT_TRUE(tap(*alert->textfields()[0]));
        ui::testing::EventGenerator(*mainWindow()).typeText(*c.typed);
        EXPECT_EQ(alert->textfields()[0]->text(), *c.typed);
      }
      ASSERT_TRUE(tap(*alert->buttons()[0]));
    } else {
      ASSERT_TRUE(tap(*alert->buttons()[1]));
    }
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(sent(p::kAnswerQuestion), c.answers);
  }
}

TEST_F(EngineListenersTest, PlayAgainPromptNamesTheBuyInAndTheBalanceOnThreeLines) {
  auto table = engine::TableManager::shared().openTable(12);
  table->summary.tournamentID = 900;
  table->summary.entryFee = 50;  // the house fee
  table->currency = engine::Currency{1, "EUR", 100};
  engine::SessionManager::shared().setBalance("EUR", 123450);  // cents
  engine::ServerMsg message;
  message.tournamentID = 900;
  message.id = 901;
  message.entryFee = 1000;

  postNotification(N::playSameTournamentAgain, message);
  ASSERT_EQ(alerts().size(), 1u);
  auto alert = alerts()[0];
  EXPECT_EQ(alert->titleLabel()->text(), "Register");
  EXPECT_EQ(alert->descriptionLabel()->text(),
            "Play the same tournament again for 10 EUR + 0.50 EUR?\n\nYour Balance: 1,234.50 EUR");
  EXPECT_FALSE(alert->duration().has_value());
  ASSERT_EQ(alert->buttons().size(), 2u);
  EXPECT_EQ(alert->buttons()[0]->currentTitle(), "No");
  EXPECT_EQ(alert->buttons()[1]->currentTitle(), "Yes");

  // "No" only closes it; "Yes" registers with the message's own id.
  ASSERT_TRUE(tap(*alert->buttons()[0]));
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(engine::Socket::shared().sentRequests().empty());
  postNotification(N::playSameTournamentAgain, message);
  ASSERT_EQ(alerts().size(), 1u);
  ASSERT_TRUE(tap(*alerts()[0]->buttons()[1]));
  EXPECT_EQ(sent(p::kRegisterViaAsk), (std::vector<Json>{Json{{"tournamentId", 901}}}));

  // No table of the tournament, no tournament at all, or a fee that is no number: nothing.
  struct Case {
    const char* what;
    std::optional<int64_t> tournament;
    double fee;
  };
  const Case cases[] = {
      {"another tournament", 901, 1000},
      {"no tournament", std::nullopt, 1000},
      {"fee not a number", 900, std::nan("")},
      {"fee infinite", 900, std::numeric_limits<double>::infinity()},
      {"fee just past the integer range", 900, 0x1p63},
      {"fee just below the integer range", 900, -0x1p64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delegate->mainAlertmanager().hideAll();
    engine::ServerMsg other = message;
    other.tournamentID = c.tournament;
    other.entryFee = c.fee;
    postNotification(N::playSameTournamentAgain, other);
    EXPECT_TRUE(alerts().empty());
  }
}

// ---- Logout and reset ----

TEST_F(EngineListenersTest, ADrawnSpinValuePutsTheReelOverTheMainWindow) {
  engine::ServerMsg message;
  message.tableID = 7;
  message.value = 5;
  message.numbers = std::vector<double>{2.0, 5.0, 10.0};
  postNotification(N::showSpinNGo, std::string("not a message"));
  settle();
  EXPECT_EQ(mainWindow()->findById(SpinNGoView::kReelId), nullptr);
  postNotification(N::showSpinNGo, message);
  settle();
  EXPECT_NE(mainWindow()->findById(SpinNGoView::kReelId), nullptr);
}

TEST_F(EngineListenersTest, LogoutNotificationLogsOutWithTheServer) {
  postNotification(N::logout);
  EXPECT_EQ(sent(p::kLogout).size(), 1u);
  EXPECT_FALSE(AppIsReady());
}

TEST_F(EngineListenersTest, ResetAppStatePutsTheMainWindowBackOnItsFirstScreen) {
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  auto first = nav->viewControllers().front();
  nav->push(std::make_shared<ui::ViewController>(), false);
  settle();
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  postNotification(N::resetAppState);
  settle();
  auto now = mainNavigation();
  ASSERT_TRUE(now);
  ASSERT_EQ(now->viewControllers().size(), 1u);
  EXPECT_NE(now->viewControllers().front(), first);  // a fresh login screen
}

// ---- Mini-game presentations ----

TEST_F(EngineListenersTest, TheRobReelRunsOverTheTableWindowOfTheSpellsTournament) {
  auto table = engine::TableManager::shared().openTable(12);
  table->summary.tournamentID = 900;
  table->summary.name = "Final table";
  postNotification(N::jumpToTable, int64_t{12});
  settle();
  ASSERT_EQ(scenes().size(), 2u);
  auto tableWindow = scenes()[1]->window();
  ASSERT_TRUE(tableWindow);

  auto player = [](int64_t id, std::string name) {
    engine::BountySpellPlayerModel p;
    p.id = id;
    p.name = std::move(name);
    return p;
  };
  engine::RobAPlayerSpellUse use{
      player(1, "Mira"), player(2, "Oskar"), {player(1, "Mira"), player(2, "Oskar")}, 150, 901};
  postNotification(N::showRobAPlayer, use);  // a tournament without a table window
  settle();
  EXPECT_EQ(tableWindow->findById(SpinNGoView::kReelId), nullptr);
  EXPECT_EQ(mainWindow()->findById(SpinNGoView::kReelId), nullptr);

  use.tournamentId = 900;
  postNotification(N::showRobAPlayer, use);
  settle();
  EXPECT_NE(tableWindow->findById(SpinNGoView::kReelId), nullptr);
  EXPECT_EQ(mainWindow()->findById(SpinNGoView::kReelId), nullptr);
}

// ---- Against the local room ----

TEST_F(EngineListenersTest, AfterADropTheLoaderGoesOnceTheNewConnectionAnswers) {
  auto room = startRoomAndLogIn();
  auto& socket = engine::Socket::shared();
  ASSERT_EQ(socket.status(), engine::ConnectionStatus::loggedIn);
  auto& loader = DialogFactory::shared();
  hideLoaderAndWait();

  room->room()->dropConnections();
  advance(socket.reconnectDelay + 0.1);  // connected again; the room is still restoring the session
  EXPECT_TRUE(loader.isShowing());
  advance(room->room()->config().connectDelay + room->room()->config().reconnectDelay + 1.0);
  EXPECT_EQ(socket.status(), engine::ConnectionStatus::loggedIn);
  EXPECT_FALSE(loader.isShowing());
  EXPECT_EQ(loader.backgroundView()->superview(), nullptr);
  EXPECT_TRUE(showsLobby(mainNavigation()));
}

TEST_F(EngineListenersTest, TheLoggedInToastHidesAfterItsSecond) {
  auto room = startRoomAndLogIn();
  ASSERT_EQ(engine::Socket::shared().status(), engine::ConnectionStatus::loggedIn);
  advance(1.0 + NotificationDialogFactory::kShowDuration + NotificationDialogFactory::kHideDuration + 0.1);
  EXPECT_EQ(NotificationDialogFactory::shared().label()->text(), "Logged in");
  EXPECT_FALSE(toastOnScreen());
}

TEST_F(EngineListenersTest, AReconnectAfterALongAbsenceLogsTheSessionInAgain) {
  auto room = startRoomAndLogIn();
  ASSERT_TRUE(showsLobby(mainNavigation()));
  delegate->willResignActive(*application);
  sleepMachine(400);
  delegate->didBecomeActive(*application);
  advance(5.0);
  EXPECT_EQ(engine::Socket::shared().status(), engine::ConnectionStatus::loggedIn);
  EXPECT_TRUE(engine::SessionManager::shared().isLoggedIn());
  EXPECT_TRUE(showsLobby(mainNavigation()));
  EXPECT_EQ(messagesTitled(engine::clean("TEXT.SESSION_ENDED.TITLE")), 0u);
}

TEST_F(EngineListenersTest, AReconnectAfterALongAbsenceThatCannotLogInGoesBackToTheLoginScreen) {
  auto room = startRoomAndLogIn();
  ASSERT_TRUE(showsLobby(mainNavigation()));
  room->room()->faults().refuse(p::kLoginWithToken, p::error::kRefused, 1);
  room->room()->faults().refuse(p::kLogin, p::error::kRefused, 1);
  messages.clear();
  delegate->willResignActive(*application);
  sleepMachine(400);
  delegate->didBecomeActive(*application);
  advance(5.0);
  EXPECT_EQ(engine::Socket::shared().status(), engine::ConnectionStatus::readyForLogin);
  EXPECT_FALSE(engine::SessionManager::shared().isLoggedIn());
  auto nav = mainNavigation();
  ASSERT_TRUE(nav);
  ASSERT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginController>(nav->topViewController()));
  EXPECT_EQ(messagesTitled("Logged out"), 1u);
}

}  // namespace
}  // namespace app
