/*
 * Drives the engine's shared Socket, ApiManager, SessionManager and LobbyManager against an
 * in-process LocalRoom, covering connecting, login, reconnecting, timeouts, malformed events, a
 * tournament and the lobby list. A test calls the engine, moves virtual time with advance() so
 * that the room can answer, then compares the collected statuses, notifications and messages with
 * the state of the stores. Many tests also reach into the room itself, to drop connections, set up
 * refusals or inject events, and use its data as the expected values. The engine objects are
 * singletons shared by the whole process, so they are reset both before and after each test.
 * Connecting comes before logging in, and notes are usually cleared just before the step being
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/engine/ApiManager.h"
#include "platform/engine/AskQuestionDTO.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using S = ConnectionStatus;
using N = NotificationNames;
namespace p = protocol;

// Must differ from RoomConfig::kDefaultDemoPassword: the refused-login test uses that default as
// its wrong password.
constexpr const char* kSettingPassword = "tables-at-dawn";

// Keeps each reported status in order, so a test can compare the whole path and not just where it
// ended. A repeated or additional status shows up as a difference.
class StatusRecorder : public ConnectionStatusDelegate {
 public:
  void connectionStatusChanged(S s) override { statuses.push_back(s); }
  std::vector<S> statuses;
};

// The engine's shared socket, API client and stores against the local room, on virtual time.
class EngineRoomTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    ::unsetenv("ZARVO_DEMO_PASSWORD");
    ::unsetenv("ZARVO_ROOM_OUTBOX");
    // The singletons outlive a test, so this one must not start with a session, a connection or
    // lobby rows from whatever ran before it in the process.
    resetEngine();
    // Named after the running test, so tests do not share preferences or outbox. The name is the
    // same on each run, hence the removal first: files left by an interrupted run would otherwise
    // be read back.
    dir_ = std::filesystem::temp_directory_path() /
           ("engine-room-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<foundation::Preferences>(dir_.string());
    settings_->set("room.demo_password", std::string(kSettingPassword));
    settings_->set("room.seed", 11);
    EnginePreferences prefs(*settings_, keychain_);
    // With this on, a login that asks to be remembered stores its credentials. The login and
    // reconnect tests rely on finding them in prefs().
    prefs.setRememberMe(true);
    local_ = LocalRoom::start(settings_.get(), prefs);

    UIMessageDisplayer::shared().display = [this](const EngineMessage& m) { messages.push_back(m); };
    // In place before any test connects, so that the recorded path begins with S::connecting.
    Socket::shared().setConnectionStatusDelegate(recorder);
    // Listens to every notification there is except tick. Several tests compare posted() with an
    // exact list, and a periodic tick would land in it at arbitrary places.
    for (int i = 0; i < kNotificationNamesCount; ++i) {
      N n = *notificationNameAt(i);
      if (n == N::tick) continue;
      listener.addListener(n, [this](const Notification& note) { notes.push_back(note); });
    }
  }

  void TearDown() override {
    local_.reset();
    resetEngine();
    // The callback captured this fixture. The displayer lives on after the test, so leaving it set
    // would let a later message write into a destroyed object.
    UIMessageDisplayer::shared().display = nullptr;
    std::filesystem::remove_all(dir_);
  }

  static void resetEngine() {
    Socket::shared().resetForTesting();
    ApiManager::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    LobbyManager::shared().resetForTesting();
  }

  // A new object on each call, over the same settings and keychain as those given to the room.
  // Tests thereby read what the engine has stored, and what they write here is what the engine
  // finds.
  EnginePreferences prefs() { return EnginePreferences(*settings_, keychain_); }
  // Usable from the end of SetUp until TearDown releases the room; it dereferences without a
  // check.
  room::Room& room() { return *local_->room(); }

  // Expects a single virtual second to cover transport and handshake. The ASSERT leaves only this
  // helper, so a failure is recorded but the calling test carries on.
  void connect() {
    Socket::shared().connect();
    advance(1.0);
    ASSERT_EQ(Socket::shared().status(), S::readyForLogin);
  }
  // Checks nothing about the outcome, because tests of refused logins use it too. It asks to be
  // remembered, so a successful call also overwrites the stored credentials.
  void login(const std::string& password) {
    Socket::shared().loginWithCredentials({"demo", password}, true);
    advance(1.0);  // the key derivation is real, the time it takes is not on the clock
  }

  // The names alone, in the order they were posted since the last notes.clear().
  std::vector<N> posted() const {
    std::vector<N> out;
    for (const auto& n : notes) out.push_back(n.name);
    return out;
  }
  bool wasPosted(N name) const {
    auto names = posted();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Gives the newest notification of that name, or null if there is none. The result points into
  // notes, so it may dangle once another notification is posted or notes is cleared; use it before
  // advancing further.
  const Notification* last(N name) const {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  std::filesystem::path dir_;
  std::unique_ptr<foundation::Preferences> settings_;
  foundation::MemoryKeychain keychain_;
  std::shared_ptr<LocalRoom> local_;
  std::shared_ptr<StatusRecorder> recorder = std::make_shared<StatusRecorder>();
  ObservableClass listener;
  std::vector<Notification> notes;
  std::vector<EngineMessage> messages;
};

TEST_F(EngineRoomTest, ConnectsChecksTheVersionAndReceivesTheGameSettings) {
  // Shows that the password written to the preferences reached the room's configuration. The
  // logins in the other tests depend on it.
  EXPECT_EQ(room().config().demoPassword, kSettingPassword);
  connect();
  EXPECT_EQ(recorder->statuses, (std::vector<S>{S::connecting, S::connected, S::handshaking, S::readyForLogin}));
  EXPECT_TRUE(wasPosted(N::socketConnected));

  struct Case {
    const char* version;
    bool required;
  };
  // Both versions get a full answer with version and address; only the flag differs. 1.0.0 may go
  // on, while 0.9.4 is told that it has to update.
  for (Case c : {Case{"1.0.0", false}, Case{"0.9.4", true}}) {
    std::optional<VersionCheckResult> result;
    // Kept apart from result, because an empty result can mean either that the callback ran
    // without an answer or that it never ran.
    bool answered = false;
    // The callback refers to variables of this loop pass, so the answer has to arrive in the
    // advance() below, before they go out of scope.
    ApiManager::shared().checkVersion(c.version, "linux", "zarvo", [&](std::optional<VersionCheckResult> r) {
      answered = true;
      result = r;
    });
    advance(0.5);
    ASSERT_TRUE(answered) << c.version;
    ASSERT_TRUE(result.has_value()) << c.version;
    EXPECT_EQ(result->updateRequired, c.required) << c.version;
    EXPECT_EQ(result->versionToUpdateTo, room().config().currentVersion);
    EXPECT_EQ(result->url, room().config().updateUrl);
  }
  // The check also leaves the version in this static member, where code that did not make the
  // request can read it.
  ASSERT_TRUE(AppVersionCheck::versionToUpdateTo.has_value());

  bool ok = false;
  ApiManager::shared().updateGameSetting([&](bool success) { ok = success; });
  advance(0.5);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(wasPosted(N::gameSettingsReceived));
  const auto& setting = SessionManager::shared().setting();
  ASSERT_TRUE(setting.has_value());
  EXPECT_FALSE(setting->passwordPattern.empty());
  EXPECT_FALSE(setting->signUpUrl.empty());
  EXPECT_TRUE(setting->lobbyChatEnabled);
  ASSERT_TRUE(setting->ringLobbyInfo.has_value());
  EXPECT_FALSE(setting->ringLobbyInfo->imageNames.empty());
}

TEST_F(EngineRoomTest, DemoLogsInWithThePasswordFromTheSettings) {
  connect();
  // Drops what connecting posted, so the order checked below is that of the login alone.
  notes.clear();
  login(kSettingPassword);
  EXPECT_EQ(Socket::shared().status(), S::loggedIn);
  ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(SessionManager::shared().currentUser()->userName, "demo");
  EXPECT_TRUE(SessionManager::shared().currentUser()->isProfileComplete);
  EXPECT_FALSE(SessionManager::shared().authToken().empty());
  EXPECT_GT(SessionManager::shared().availableCurrencyFor("USD"), 0);
  // Logged in first, then the settings of the session.
  auto names = posted();
  auto in = std::find(names.begin(), names.end(), N::loggedIn);
  ASSERT_NE(in, names.end());
  // The search starts at the loggedIn entry, not at the beginning, so settings posted before the
  // login would not satisfy it.
  EXPECT_NE(std::find(in, names.end(), N::gameSettingsReceived), names.end());
  // Remember-me was on: the credentials went to the keychain, not the preferences file.
  ASSERT_TRUE(prefs().credentials().has_value());
  EXPECT_EQ(prefs().credentials()->password, kSettingPassword);

  // The room greets a fresh session through the message displayer.
  advance(1.5);
  // Exactly one message so far: nothing was displayed while connecting and logging in, apart from
  // this greeting.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(messages[0].title.empty());
  EXPECT_EQ(messages[0].hideAfter, 5);
  ASSERT_TRUE(std::holds_alternative<EngineMessage::Single>(messages[0].actions));
}

TEST_F(EngineRoomTest, RefusedLoginsStoreNothing) {
  connect();
  struct Case {
    const char* name;
    std::string password;
    bool unverified;
    N expected;
  };
  // The default demo password is wrong once the setting chose another.
  const Case cases[] = {{"default password", room::RoomConfig::kDefaultDemoPassword, false, N::wrongPassword},
                        {"empty password", "", false, N::wrongPassword},
                        {"not verified", kSettingPassword, true, N::notVerified}};
  for (const auto& c : cases) {
    // Set in each pass, so the flag of one case does not carry over into the next. The last case
    // sends the right password, which leaves the unverified account as the only reason to refuse
    // it.
    room().accounts().setVerified("demo", !c.unverified);
    notes.clear();
    login(c.password);
    // Compares the whole list: one notification per refusal, with nothing beside it that would
    // make the client act twice.
    EXPECT_EQ(posted(), std::vector<N>{c.expected}) << c.name;
    EXPECT_EQ(Socket::shared().status(), S::readyForLogin) << c.name;
    EXPECT_FALSE(SessionManager::shared().isLoggedIn()) << c.name;
    EXPECT_TRUE(SessionManager::shared().authToken().empty()) << c.name;
    EXPECT_FALSE(prefs().credentials().has_value()) << c.name;
  }
  // Counted in the room, not in the client: none of the three refusals left a usable token behind.
  EXPECT_EQ(room().accounts().liveTokenCount(), 0u);
}

TEST_F(EngineRoomTest, TokenLoginAndLogout) {
  connect();
  login(kSettingPassword);
  std::string token = SessionManager::shared().authToken();
  ASSERT_FALSE(token.empty());

  // A new connection with the session left behind: nothing logs in by itself.
  Socket::shared().disconnect();
  // Disconnecting alone would leave the session in the store. Clearing it means that the login
  // below can succeed only through the saved token.
  SessionManager::shared().clear();
  Socket::shared().connect();
  advance(2.0);
  ASSERT_EQ(Socket::shared().status(), S::readyForLogin);
  Socket::shared().loginWithAuthToken(token);
  advance(0.5);
  EXPECT_EQ(Socket::shared().status(), S::loggedIn);
  ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(SessionManager::shared().authToken(), token);

  Socket::shared().logout();
  // Checked before any time passes: logging out takes effect in the client at once and does not
  // wait for the room. The advance() that follows gives the room time to hear of it.
  EXPECT_FALSE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(Socket::shared().status(), S::readyForLogin);
  advance(0.5);
  // The room ended the token with the session.
  notes.clear();
  Socket::shared().loginWithAuthToken(token);
  advance(0.5);
  // A token that is turned down posts only hideLoader, not wrongPassword, since the player has not
  // typed a password.
  EXPECT_EQ(posted(), std::vector<N>{N::hideLoader});
  EXPECT_FALSE(SessionManager::shared().isLoggedIn());
}

TEST_F(EngineRoomTest, ADroppedConnectionReconnectsAndResumesTheSession) {
  connect();
  login(kSettingPassword);
  recorder->statuses.clear();
  notes.clear();
  room().dropConnections();
  // Long enough for the drop to be noticed and too short for the new attempt, so the state in
  // between can be seen.
  advance(0.01);
  EXPECT_EQ(Socket::shared().status(), S::reconnecting);
  // Adds up the waits in a row: the client's pause before it tries, then the room's delays for
  // connecting and reconnecting, with half a second left for handshake and login. Changing one of
  // these settings moves the wait along with it.
  advance(Socket::shared().reconnectDelay + room().config().connectDelay + room().config().reconnectDelay + 0.5);
  // A resumed connection passes through reconnecting instead of connecting, and goes on by itself
  // from readyForLogin to loggedIn.
  EXPECT_EQ(recorder->statuses, (std::vector<S>{S::reconnecting, S::connected, S::handshaking, S::readyForLogin,
                                                S::loggingIn, S::loggedIn}));
  ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(SessionManager::shared().currentUser()->userName, "demo");
  EXPECT_FALSE(wasPosted(N::reconnectionFailed));
}

TEST_F(EngineRoomTest, EveryConnectionThatAnswersPostsConnectResponse) {
  // Counts instead of merely searching, because the rule is one connectResponse per connection; a
  // second would go unnoticed with wasPosted().
  auto count = [this](N name) {
    auto names = posted();
    return std::count(names.begin(), names.end(), name);
  };
  Socket::shared().connect();
  advance(room().config().connectDelay / 2);  // the transport is open, the room still shaking hands
  EXPECT_EQ(count(N::socketConnected), 1);
  EXPECT_EQ(count(N::connectResponse), 0);
  advance(1.0);
  EXPECT_EQ(count(N::connectResponse), 1);
  login(kSettingPassword);

  // A drop: the new connection answers, then the session is resumed on it.
  notes.clear();
  room().dropConnections();
  advance(Socket::shared().reconnectDelay + room().config().connectDelay + room().config().reconnectDelay + 0.5);
  ASSERT_EQ(Socket::shared().status(), S::loggedIn);
  auto names = posted();
  auto connected = std::find(names.begin(), names.end(), N::socketConnected);
  auto answered = std::find(names.begin(), names.end(), N::connectResponse);
  ASSERT_NE(answered, names.end());
  // Iterators into the same vector, so less-than means posted earlier. Had socketConnected not
  // been posted, connected would be end() and the check would fail.
  EXPECT_LT(connected, answered);
  EXPECT_LT(answered, std::find(names.begin(), names.end(), N::loggedIn));
  // Notes were cleared before the drop, so this one belongs to the new connection.
  EXPECT_EQ(count(N::connectResponse), 1);
}

// Reads the logged-in state at the moment each status is reported.
class StateAtStatus : public ConnectionStatusDelegate {
 public:
  explicit StateAtStatus(EnginePreferences prefs) : prefs_(std::move(prefs)) {}
  // Reads the stored flag inside the callback, which is what reveals the order: had the engine
  // reported the status first and written the flag afterwards, the pair would hold the old value.
  // Reading it after advance() could not tell the two apart.
  void connectionStatusChanged(S s) override { seen.emplace_back(s, prefs_.appStateLoggedIn()); }
  std::vector<std::pair<S, bool>> seen;

 private:
  EnginePreferences prefs_;
};

TEST_F(EngineRoomTest, TheLoggedInStateRunsFromALoginToALogout) {
  // Left by a process that ended logged in: the next one starts without a session.
  prefs().setAppStateLoggedIn(true);
  // Handing over the preferences is what clears the flag; no connection is needed for it.
  Socket::shared().setPreferences(prefs());
  EXPECT_FALSE(prefs().appStateLoggedIn());

  auto states = std::make_shared<StateAtStatus>(prefs());
  Socket::shared().setConnectionStatusDelegate(states);
  connect();
  login(kSettingPassword);
  ASSERT_EQ(Socket::shared().status(), S::loggedIn);
  // Already true when the logged-in status is reported, so that status counts as the last.
  ASSERT_FALSE(states->seen.empty());
  EXPECT_EQ(states->seen.back(), std::make_pair(S::loggedIn, true));
  EXPECT_TRUE(prefs().appStateLoggedIn());

  // A lost connection resumed keeps it.
  room().dropConnections();
  advance(Socket::shared().reconnectDelay + room().config().connectDelay + room().config().reconnectDelay + 0.5);
  ASSERT_EQ(Socket::shared().status(), S::loggedIn);
  // Only the loggedIn status demands a true flag. The other statuses of the reconnect may come
  // with either value.
  for (const auto& [status, loggedIn] : states->seen) EXPECT_TRUE(loggedIn || status != S::loggedIn);
  EXPECT_TRUE(prefs().appStateLoggedIn());

  Socket::shared().logout();
  // The mirror of the login: by the time readyForLogin is reported, the flag is already down.
  EXPECT_EQ(states->seen.back(), std::make_pair(S::readyForLogin, false));
  EXPECT_FALSE(prefs().appStateLoggedIn());
}

// Each row sets whether the token is refused and which password is stored, then lists the login
// requests expected on the new connection in order. The token goes first; stored credentials are
// tried only after its refusal, and when those fail as well the session ends.
TEST_F(EngineRoomTest, AReconnectOnPurposeLogsTheSessionInAgainOrEndsIt) {
  struct Case {
    const char* what;
    bool refuseToken;
    std::optional<std::string> storedPassword;  // nothing: no stored credentials
    std::vector<std::string> logins;            // sent on the new connection
    bool loggedIn;
  };
  const Case cases[] = {
      {"with its token", false, kSettingPassword, {p::kLoginWithToken}, true},
      {"token refused: the stored credentials", true, kSettingPassword, {p::kLoginWithToken, p::kLogin}, true},
      {"token refused, nothing stored", true, std::nullopt, {p::kLoginWithToken}, false},
      {"token refused, stored password out of date", true, "stale", {p::kLoginWithToken, p::kLogin}, false},
  };
  // Taken through the same text lookup as the displayed message, so the comparison does not depend
  // on the wording.
  const std::string endedTitle = clean("TEXT.SESSION_ENDED.TITLE");
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that ended logged in hands its session to the next. After the third case there is
    // none, so the fourth logs in anew.
    if (!SessionManager::shared().isLoggedIn()) login(kSettingPassword);
    ASSERT_EQ(Socket::shared().status(), S::loggedIn);
    // Has to come after the login above, which stores the right password itself and would
    // overwrite the stale one.
    if (c.storedPassword) {
      prefs().setCredentials({"demo", *c.storedPassword});
    } else {
      prefs().removeCredentials();
    }
    // Refuses just the next token login. The count of 1 keeps the rule from reaching into later
    // cases.
    if (c.refuseToken) room().faults().refuse(p::kLoginWithToken, p::error::kRefused, 1);
    // Leaves only requests made by the reconnect in the record; the login that set up the case
    // would otherwise be counted.
    Socket::shared().clearSentRequests();
    notes.clear();
    messages.clear();

    Socket::shared().reconnect();
    advance(room().config().connectDelay + room().config().reconnectDelay + 2.0);

    std::vector<std::string> logins;
    for (const auto& r : Socket::shared().sentRequests())
      if (r.name == p::kLogin || r.name == p::kLoginWithToken) logins.push_back(r.name);
    EXPECT_EQ(logins, c.logins);
    EXPECT_EQ(Socket::shared().status(), c.loggedIn ? S::loggedIn : S::readyForLogin);
    EXPECT_EQ(SessionManager::shared().isLoggedIn(), c.loggedIn);
    EXPECT_EQ(prefs().appStateLoggedIn(), c.loggedIn);
    EXPECT_EQ(wasPosted(N::loggedIn), c.loggedIn);
    // An ended session takes the client back to its start with a message; the login screen's
    // own refusals are not posted.
    EXPECT_EQ(wasPosted(N::resetAppState), !c.loggedIn);
    EXPECT_FALSE(wasPosted(N::wrongPassword));
    const auto ended =
        std::count_if(messages.begin(), messages.end(), [&](const EngineMessage& m) { return m.title == endedTitle; });
    // Exactly one message for an ended session, even when two logins were refused on the way.
    EXPECT_EQ(ended, c.loggedIn ? 0 : 1);
    EXPECT_EQ(SessionManager::shared().authToken().empty(), !c.loggedIn);
  }
}

// Whether the room drops the connection or the client reopens it on purpose, the attempts run out
// in the same way: the session ends and the socket stays disconnected.
TEST_F(EngineRoomTest, ASessionWhoseConnectionCannotBeReopenedEnds) {
  struct Case {
    const char* what;
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"dropped by the room", [this] { room().dropConnections(); }},
      {"reopened on purpose", [] { Socket::shared().reconnect(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the refusal set by the previous case, without which the second case could not
    // connect.
    local_->socketTransport()->setRefusingConnections(false);
    Socket::shared().connect();
    advance(1.0);
    login(kSettingPassword);
    ASSERT_EQ(Socket::shared().status(), S::loggedIn);
    notes.clear();

    local_->socketTransport()->setRefusingConnections(true);
    c.lose();
    // Waits out all attempts with one delay and one second to spare. With 3 attempts and a delay
    // of 2 that would be (3 + 1) * 2 + 1 = 9 seconds.
    advance((Socket::shared().maxReconnectAttempts + 1) * Socket::shared().reconnectDelay + 1.0);
    EXPECT_EQ(Socket::shared().status(), S::disconnected);
    EXPECT_FALSE(SessionManager::shared().isLoggedIn());
    EXPECT_FALSE(prefs().appStateLoggedIn());
    // Back to the start first, so the connection problem is shown over the login screen.
    auto names = posted();
    auto reset = std::find(names.begin(), names.end(), N::resetAppState);
    auto failed = std::find(names.begin(), names.end(), N::reconnectionFailed);
    ASSERT_NE(reset, names.end());
    ASSERT_NE(failed, names.end());
    EXPECT_LT(reset, failed);
  }
}

TEST_F(EngineRoomTest, SilenceAndLateAnswersEndInATimeoutTheCallerSees) {
  connect();
  struct Case {
    const char* name;
    std::function<void(room::Faults&)> fault;
  };
  const Case cases[] = {
      {"silent", [](room::Faults& f) { f.staySilent(p::kLogin, 1); }},
      {"late", [](room::Faults& f) { f.answerLate(40, p::kLogin, 1); }},
  };
  for (const auto& c : cases) {
    // Created anew for each case, so the line looked for below cannot come from the case before.
    foundation::LogCapture log;
    c.fault(room().faults());
    notes.clear();
    Socket::shared().loginWithCredentials({"demo", kSettingPassword}, true);
    // Stops one second short of the limit, where the login must still be waiting; the two seconds
    // after it end one second past the limit. Together they pin the timeout from both sides.
    advance(Socket::shared().requestTimeout - 1);
    EXPECT_EQ(Socket::shared().status(), S::loggingIn) << c.name;
    advance(2);
    EXPECT_EQ(posted(), std::vector<N>{N::hideLoader}) << c.name;
    EXPECT_EQ(Socket::shared().status(), S::readyForLogin) << c.name;
    EXPECT_TRUE(log.contains("socket", "unanswered")) << c.name;
    // The late answer is due 40 seconds after the request. By the end of this wait requestTimeout
    // + 1 + 40 seconds have passed, so it has arrived and the checks below show that it changed
    // nothing.
    advance(40);  // a late answer finds nobody waiting
    EXPECT_FALSE(SessionManager::shared().isLoggedIn()) << c.name;
    EXPECT_FALSE(wasPosted(N::loggedIn)) << c.name;
  }

  // The API client times out too.
  room().faults().staySilent(p::kHttp, 1);
  // Empty until the callback runs, so a call that never reports back is told apart from one that
  // reports failure.
  std::optional<bool> ok;
  ApiManager::shared().updateGameSetting([&](bool success) { ok = success; });
  advance(ApiManager::shared().requestTimeout + 1);
  ASSERT_TRUE(ok.has_value());
  EXPECT_FALSE(*ok);
}

TEST_F(EngineRoomTest, RefusalsFailCleanly) {
  connect();
  // Each rule covers one request, the lobby over the socket and the settings over HTTP, so both
  // paths are refused once.
  room().faults().refuse(p::kLobbyTables, p::error::kRefused, 1);
  room().faults().refuse(p::kHttp, p::error::kRefused, 1);
  notes.clear();
  Socket::shared().getLobbyTables(Json::object(), room::kAllKinds);
  // The store is marked as loading as soon as the request is made. The refusal has to take the
  // mark off again, or the lobby would appear to load for good.
  EXPECT_TRUE(LobbyManager::shared().isLoading());
  std::optional<bool> ok;
  ApiManager::shared().updateGameSetting([&](bool success) { ok = success; });
  advance(0.5);
  EXPECT_FALSE(LobbyManager::shared().isLoading());
  EXPECT_EQ(LobbyManager::shared().size(), 0u);
  // No list arrived, so listeners are not told of a change either.
  EXPECT_FALSE(wasPosted(N::lobbyTablesChanged));
  ASSERT_TRUE(ok.has_value());
  EXPECT_FALSE(*ok);
  EXPECT_FALSE(SessionManager::shared().setting().has_value());

  // The rules were used up: the same calls now work.
  Socket::shared().getLobbyTables(Json::object(), room::kAllKinds);
  ApiManager::shared().updateGameSetting([&](bool success) { ok = success; });
  advance(0.5);
  EXPECT_EQ(LobbyManager::shared().size(), room().lobby().size());
  EXPECT_TRUE(*ok);
}

// Sends payloads with wrong types, absent fields and unknown names through the room. None may
// reach a listener, show a message or alter a lobby row, and the connection must still take a
// login afterwards.
TEST_F(EngineRoomTest, MalformedEventsAreLoggedAndIgnored) {
  connect();
  Socket::shared().getLobbyTables(Json::object(), room::kAllKinds);
  advance(0.5);
  // Rows are loaded first, so that a bad update has something it could damage; with an empty store
  // the later comparison would prove little.
  std::size_t rows = LobbyManager::shared().size();
  ASSERT_GT(rows, 0u);
  notes.clear();
  foundation::LogCapture log;
  const RoomEvent bad[] = {
      RoomEvent::push(p::kRingUpdated, Json{{p::field::kTables, 17}}),
      RoomEvent::push(p::kRingUpdated, Json{{p::field::kTables, Json::array({1, "x", Json::object()})}}),
      RoomEvent::push(p::kTournamentUpdated, nullptr),
      RoomEvent::push(p::kRingSelected, Json{{p::row::kSeats, "none"}}),
      RoomEvent::push(p::kServerMessage, Json::array({1, 2, 3})),
      RoomEvent::push(p::kAskQuestion, Json{{p::message::kText, "no id"}}),
      RoomEvent::push(p::kTableMerged, Json{{p::field::kFromTableId, "a"}, {p::field::kToTableId, 2}}),
      RoomEvent::push(p::kTournamentInfo, Json("x")),
      RoomEvent::push(p::kSpinDrawn, Json(3)),
      RoomEvent::push("", nullptr),
      RoomEvent::notify("noSuchNotification"),
  };
  // Injected back to back, so a bad event that stopped the handling of events would also keep the
  // later log lines from appearing.
  for (const auto& e : bad) room().inject(e);
  advance(0.1);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(LobbyManager::shared().size(), rows);
  for (const char* what :
       {"malformed ring update", "malformed live lobby row", "malformed server message", "malformed question.ask",
        "malformed tournament.tableMerged", "malformed tournament.info", "unknown notification"})
    EXPECT_TRUE(log.contains("", what)) << what;

  // A notification the room posts with a payload of the wrong type reaches listeners, who ignore it.
  room().inject(RoomEvent::notify(std::string(rawValue(N::lobbyTablesChanged)), Json("not rows")));
  advance(0.1);
  ASSERT_NE(last(N::lobbyTablesChanged), nullptr);
  // Asking for a type the payload does not hold gives null instead of a wrong reading. Listeners
  // depend on this and have to check the pointer.
  EXPECT_EQ(last(N::lobbyTablesChanged)->objectAs<int>(), nullptr);

  // Still sound: the session works.
  login(kSettingPassword);
  EXPECT_EQ(Socket::shared().status(), S::loggedIn);
}

// The counterpart of the malformed events: each push is decoded into its model and posted under
// the engine's own name, so that kTableMerged, for instance, arrives as mergeTable.
TEST_F(EngineRoomTest, WellFormedEventsBecomeTheirModels) {
  connect();
  room().inject(
      RoomEvent::push(p::kAskQuestion, Json{{p::message::kMessageID, 5}, {p::message::kText, "Stay seated?"}}));
  room().inject(RoomEvent::push(p::kTableMerged, Json{{p::field::kFromTableId, 31}, {p::field::kToTableId, 44}}));
  room().inject(RoomEvent::push(
      p::kSpinDrawn,
      Json{{p::message::kTableID, 9}, {p::message::kValue, 10}, {p::message::kNumbers, Json::array({2, 3, 5, 10})}}));
  room().inject(RoomEvent::push(
      p::kTournamentInfo,
      Json{{p::tournament::kId, 77},
           {p::tournament::kRegistered, 3},
           {p::tournament::kPlayers, Json::array({Json{{p::tournament::kId, 1}, {p::tournament::kChips, 900}},
                                                  Json{{p::tournament::kId, 2}, {p::tournament::kChips, 2100}},
                                                  Json{{p::tournament::kId, 3}, {p::tournament::kChips, 0}}})},
           {p::tournament::kPrizes, Json::array({Json{{p::tournament::kPlace, 1}, {p::tournament::kAmount, 6050}}})}}));
  advance(0.1);
  ASSERT_NE(last(N::askQuestion), nullptr);
  const auto* q = last(N::askQuestion)->objectAs<AskQuestionDTO>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->messageID, 5);
  EXPECT_EQ(q->text, "Stay seated?");
  const auto* merge = last(N::mergeTable)->objectAs<MTTTableAssigned>();
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->fromTableID, 31);
  EXPECT_EQ(merge->toTableID, 44);
  const auto* spin = last(N::showSpinNGo)->objectAs<ServerMsg>();
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->value, 10);
  ASSERT_TRUE(spin->numbers.has_value());
  EXPECT_EQ(spin->numbers->size(), 4u);
  // The payload named no player, and the model keeps that as an empty value instead of a made-up
  // number.
  EXPECT_FALSE(spin->playerID.has_value());
  const auto* info = last(N::tournamentInfoUpdated)->objectAs<TournamentInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->players.size(), 3u);
  EXPECT_EQ(info->lowestStack(), 900);  // a busted player holds no stack
  EXPECT_EQ(info->highestStack(), 2100);
  // Only the two players with chips count: (900 + 2100) / 2 = 1500. Including the busted one would
  // give 3000 / 3 = 1000.
  EXPECT_EQ(info->averageStack(), 1500);
  ASSERT_TRUE(info->prizes.has_value());
  EXPECT_EQ(info->prizes->front().amount, 6050);  // whole units of the currency
}

// A heads-up sit-and-go played through the socket: the room's pushes become the engine's
// notifications, and the balance follows the entry.
TEST_F(EngineRoomTest, ATournamentsPushesAndTheBalanceReachTheEngine) {
  connect();
  login(kSettingPassword);
  ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  const room::LobbyEntry* row = nullptr;
  // Looks for a two-seat sit-and-go in currency 1 which nobody has joined yet, so that the entry
  // below is the first and the whole registration phase is still ahead.
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::sitAndGo && e.maxPlayers == 2 && e.currencyId == 1 &&
        room().tournaments().find(e.id) && room().tournaments().find(e.id)->registeredCount() == 0) {
      row = &e;
      break;
    }
  ASSERT_NE(row, nullptr);
  // Copied out, so that the row pointer is not needed once time moves and the lobby may change.
  const int64_t id = row->id;
  const double before = SessionManager::shared().availableCurrencyFor("USD");
  // For example, a buy-in of 1000 and a fee of 100 make 1100 cents, or 11.00 dollars.
  const double cost = static_cast<double>(row->buyIn + row->fee) / 100;  // cents, shown in dollars
  Socket::shared().subscribeToTournament(id, std::nullopt, true);
  Socket::shared().toggleRegistrationForTournamentID(id, true, 100);
  advance(0.5);
  // The entry was taken, and the engine heard of it without asking.
  ASSERT_TRUE(wasPosted(N::balanceUpdated));
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor("USD"), before - cost);
  advance(1.5);
  const auto* info =
      last(N::tournamentInfoUpdated) ? last(N::tournamentInfoUpdated)->objectAs<TournamentInfo>() : nullptr;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->id, id);

  room::Tournament* t = room().tournaments().find(id);
  ASSERT_NE(t, nullptr);
  // Steps one second at a time and stops when the phase changes. The cap of 300 turns a tournament
  // that never starts into a failed assertion instead of an endless loop.
  for (int i = 0; i < 300 && t->phase() == room::TournamentPhase::registering; ++i) advance(1);
  ASSERT_EQ(t->phase(), room::TournamentPhase::running);
  advance(1.5);
  const Notification* seated = last(N::leaveAndOpenTable);
  ASSERT_NE(seated, nullptr);
  ASSERT_NE(seated->objectAs<int64_t>(), nullptr);
  // The payload is the tournament's id, held as int64_t; asking for another integer type would
  // give null.
  EXPECT_EQ(*seated->objectAs<int64_t>(), id);
  EXPECT_TRUE(wasPosted(N::liveLobbyTournamentUpdated));

  // The same bounded wait for the play itself. The seconds are virtual, so even a long game does
  // not take that long to test.
  for (int i = 0; i < 20000 && t->phase() == room::TournamentPhase::running; ++i) advance(1);
  ASSERT_EQ(t->phase(), room::TournamentPhase::finished);
  // The cleanup follows the finish only after a delay. The tournament pointer is not used past
  // this point, since the room may have let go of it by then.
  advance(room::TournamentDirector::kCleanupSeconds + 2);
  const Notification* cleanup = last(N::tournamentCleanup);
  ASSERT_NE(cleanup, nullptr);
  ASSERT_NE(cleanup->objectAs<int64_t>(), nullptr);
  EXPECT_EQ(*cleanup->objectAs<int64_t>(), id);
  // Won or lost, the balance the engine shows is the room's.
  const room::Account* demo = room().accounts().accountNamed("demo");
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor("USD"),
                   static_cast<double>(demo->balances["USD"].get<int64_t>()) / 100);
}

TEST_F(EngineRoomTest, LobbyAnswerAndLiveUpdatesFillTheStore) {
  connect();
  // Asks for cash tables only, which is why the store's size is compared with cashTables and not
  // with the whole lobby.
  Socket::shared().getLobbyTables(Json::object(), room::kCashMask);
  advance(0.5);
  ASSERT_TRUE(wasPosted(N::lobbyTablesChanged));
  auto& store = LobbyManager::shared();
  ASSERT_EQ(static_cast<int>(store.size()), room().config().cashTables);

  const room::LobbyEntry* cash = nullptr;
  // Takes a plain cash table, as the mixed ones are looked at separately at the end.
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::cash && e.variant != room::variant::mixed) {
      cash = &e;
      break;
    }
  ASSERT_NE(cash, nullptr);
  const LobbyTable* row = store.table(cash->id);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name, cash->name);
  EXPECT_EQ(row->bigBlind, cash->bigBlind);
  EXPECT_EQ(row->seatCount, cash->seats);
  EXPECT_EQ(row->seatedPlayers, cash->seated());
  EXPECT_EQ(row->waitingList, cash->waiting);
  EXPECT_FALSE(row->isTournament());
  // The list itself carries no live seats; they come only after the subscription below.
  EXPECT_FALSE(row->liveLobbyRingSelected.has_value());

  // The selected table's live seats.
  Socket::shared().subscribeToLiveLobbySelected(cash->id, 1);
  advance(0.5);
  ASSERT_NE(last(N::liveLobbyRingSelectedUpdated), nullptr);
  const auto* live = last(N::liveLobbyRingSelectedUpdated)->objectAs<LiveLobbyRingSelected>();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->tableID, cash->id);
  EXPECT_EQ(static_cast<int>(live->seats.size()), cash->seats);
  EXPECT_EQ(live->getTotalPlayersSitting(), cash->seated());
  // Looked up again by id instead of through row, because an update may have replaced the stored
  // row.
  ASSERT_TRUE(store.table(cash->id)->liveLobbyRingSelected.has_value());

  // Ticks of the room change rows; the store follows and keeps the live seats.
  notes.clear();
  // Five update intervals, enough for the room to change some rows by itself.
  advance(room().config().lobbyUpdateInterval * 5);
  EXPECT_TRUE(wasPosted(N::liveLobbyRingUpdated));
  for (const auto& e : room().lobby().entries()) {
    if (e.kind != room::GameKind::cash) continue;
    // Every cash row is compared, not just the selected one, so an update that reached only the
    // subscribed table would be noticed.
    ASSERT_NE(store.table(e.id), nullptr);
    EXPECT_EQ(store.table(e.id)->seatedPlayers, e.seated()) << e.id;
    EXPECT_EQ(store.table(e.id)->averagePot, e.averagePot) << e.id;
  }
  EXPECT_TRUE(store.table(cash->id)->liveLobbyRingSelected.has_value());

  // Mixed tables answer with their rotation.
  for (const auto& e : room().lobby().entries())
    if (e.variant == room::variant::mixed) {
      Socket::shared().getMixedDetailsForTableWithID(e.id);
      advance(0.5);
      ASSERT_NE(last(N::mixInfoReceived), nullptr);
      const auto* mix = last(N::mixInfoReceived)->objectAs<MixTablesDetails>();
      ASSERT_NE(mix, nullptr);
      EXPECT_EQ(mix->tableID, e.id);
      EXPECT_EQ(mix->rotation.size(), e.rotation.size());
      // The rotation is posted to listeners and also kept in the row, so a screen opened later can
      // still read it.
      ASSERT_TRUE(store.table(e.id)->mixedDetails.has_value());
      break;
    }
}

// What the lobby screen shows of a row, for comparing two lists.
std::vector<std::string> shown(const std::vector<LobbyTable>& tables);
// Copies the rows out of their pointers, so that the store's own list and a freshly decoded one go
// through the same formatting.
std::vector<std::string> shown(const LobbyRows& rows) {
  std::vector<LobbyTable> tables;
  for (const auto& row : rows) tables.push_back(*row);
  return shown(tables);
}
// Turns each row into one line, which makes a difference readable in a failed test. Fields not
// written here are not compared, so a new column on the screen has to be added by hand.
std::vector<std::string> shown(const std::vector<LobbyTable>& tables) {
  std::vector<std::string> out;
  for (const auto& t : tables)
    out.push_back(std::to_string(t.id) + " " + t.name + " seated " + std::to_string(t.seatedPlayers) + " pot " +
                  std::to_string(t.averagePot) + " status " + std::to_string(static_cast<int>(t.status)) + " waiting " +
                  std::to_string(t.waitingList.size()));
  return out;
}

TEST_F(EngineRoomTest, AfterTheWholeListOnlyDeltasComeAndTheyKeepItEqualToAWholeAnswer) {
  connect();
  std::vector<RoomEvent> lobbyEvents;
  auto transport = local_->socketTransport();
  auto forward = transport->onEvent;
  // Puts a recorder in front of the engine's handler. The event is copied before it is moved on,
  // and the earlier handler still gets every event. The lambda refers to locals of this test, so
  // it is valid only while the body runs.
  transport->onEvent = [&](RoomEvent&& e) {
    // True when the name begins with the prefix: rfind from position 0 can match nowhere else.
    if (e.name.rfind("lobby.", 0) == 0) lobbyEvents.push_back(e);
    forward(std::move(e));
  };
  Socket::shared().getLobbyTables(Json::object(), room::kAllKinds);
  advance(0.5);
  auto& store = LobbyManager::shared();
  ASSERT_EQ(store.size(), room().lobby().size());
  const auto first = store.sequence();
  ASSERT_TRUE(first.has_value());

  advance(room().config().lobbyUpdateInterval * 60);
  // One whole list, then deltas only, each carrying just what changed.
  ASSERT_FALSE(lobbyEvents.empty());
  EXPECT_EQ(lobbyEvents.front().name, p::kLobbyTables);
  std::size_t deltas = 0;
  for (std::size_t i = 1; i < lobbyEvents.size(); ++i) {
    // A whole list sent again would fail here, so this also proves that no delta was found unfit
    // along the way.
    ASSERT_EQ(lobbyEvents[i].name, p::kLobbyDelta);
    ++deltas;
    // Whole-number division: with 80 rows in the lobby, a delta must carry fewer than 20.
    EXPECT_LT(lobbyEvents[i].payload[p::field::kChanged].size(), room().lobby().size() / 4);
  }
  // Each delta raises the number by exactly one. Starting from 7, 58 deltas would end at 65, so a
  // skipped or doubly counted one would show.
  EXPECT_EQ(store.sequence(), *first + deltas);
  // Out of 60 intervals at least 50 must bring a delta, which leaves a little room for intervals
  // without one.
  EXPECT_GE(deltas, 50u);
  // The list built up from deltas must look like one the room would send whole at this moment.
  // Both sides use the same now(), so values that depend on the time agree.
  EXPECT_EQ(shown(store.rows()),
            shown(LobbyManager::decode(room().lobby().tablesJson(room::kAllKinds, now()), now())));
}

TEST_F(EngineRoomTest, ADeltaThatDoesNotFitBringsTheWholeListAgain) {
  connect();
  Socket::shared().getLobbyTables(Json::object(), room::kCashMask);
  advance(0.5);
  auto& store = LobbyManager::shared();
  ASSERT_EQ(static_cast<int>(store.size()), room().config().cashTables);
  notes.clear();
  // A row the list never held, numbered as the next delta would be.
  Json bogus = room().lobby().entries().front().toJson(now(), room().lobby().wallClockAtZero());
  bogus["id"] = 999999999;
  room().inject(RoomEvent::push(
      p::kLobbyDelta, Json{{p::field::kSeq, *store.sequence() + 1}, {p::field::kChanged, Json::array({bogus})}}));
  // Delivers the event without moving the clock. The answer to the new request needs time, so the
  // loading state can be seen before it arrives.
  runUntilIdle();
  EXPECT_EQ(store.table(999999999), nullptr);
  EXPECT_TRUE(store.isLoading());  // asked again, with the same kinds
  advance(0.5);
  EXPECT_FALSE(store.isLoading());
  EXPECT_TRUE(wasPosted(N::lobbyTablesChanged));
  EXPECT_EQ(shown(store.rows()),
            shown(LobbyManager::decode(room().lobby().tablesJson(room::kCashMask, now()), now())));
  // And the deltas after the new list apply again.
  const auto resynced = store.sequence();
  advance(room().config().lobbyUpdateInterval * 3);
  EXPECT_GT(store.sequence(), resynced);
  EXPECT_EQ(shown(store.rows()),
            shown(LobbyManager::decode(room().lobby().tablesJson(room::kCashMask, now()), now())));
}

TEST_F(EngineRoomTest, OnlyTheLatestLobbyRequestLandsAndBigAnswersLandOnTheMainThread) {
  connect();
  auto& store = LobbyManager::shared();
  // Lowered so that even a small list is decoded on a worker thread, the path otherwise kept for
  // big answers.
  store.workerThreshold = 1;  // every answer goes through a worker
  std::vector<bool> onMain;
  ObservableClass watcher;
  watcher.addListener(N::lobbyTablesChanged,
                      [&](const Notification&) { onMain.push_back(runloop::RunLoop::main().isMainThread()); });

  // Two requests with no time between them. The first answer is out of date before it arrives, and
  // showing it would put cash tables under a tournament filter.
  Socket::shared().getLobbyTables(Json::object(), room::kCashMask);
  Socket::shared().getLobbyTables(Json::object(), room::kTournamentMask);
  advance(0.5);
  // Workers are real threads that virtual time does not wait for. Joining them first makes sure
  // their results have been handed over, and running the loop afterwards lets those land on the
  // main thread; the other way round could leave a result behind.
  store.joinWorkersForTesting();
  runUntilIdle();
  // One entry that is true: a single list was posted, from the main thread. Two entries would mean
  // that the outdated answer landed as well.
  ASSERT_EQ(onMain, std::vector<bool>{true});
  EXPECT_EQ(static_cast<int>(store.size()), room().config().tournaments);
  for (const auto& t : store.rows()) {
    EXPECT_EQ(t->gameType, static_cast<int>(LobbyGameType::tournament));
    EXPECT_EQ(t->tournamentID, t->id);
  }
}

TEST_F(EngineRoomTest, AForgottenPasswordIsReplacedThroughAOneTimeCodeFromTheOutbox) {
  connect();
  const std::string email = room().config().demoEmail;
  // The address comes from the room's configuration, so it belongs to the demo account whatever
  // its value.
  Socket::shared().forgotPasswordForEmail(email);
  advance(0.5);
  EXPECT_TRUE(wasPosted(N::forgotPasswordCodeReceived));
  // The code is written where a person can read it: the outbox next to the preferences.
  auto outbox = dir_ / LocalRoom::kOutboxFileName;
  ASSERT_EQ(room().outbox().path(), outbox.string());
  std::ifstream in(outbox);
  std::string line;
  // The test's directory starts empty, so the first line of the outbox is the message for this
  // request: one JSON object per line, with the code in its own field.
  ASSERT_TRUE(std::getline(in, line));
  std::string code = foundation::jsonString(Json::parse(line), "code");
  ASSERT_EQ(code.size(), 6u);

  // The code takes the place of the password, and the email address that of the user name.
  Socket::shared().loginWithCredentials({email, code}, false);
  advance(0.5);
  ASSERT_EQ(Socket::shared().status(), S::loggedIn);
  // Logged in, but marked as having to choose a password. The mark goes away only once
  // resetPasswordTo() has been answered.
  EXPECT_TRUE(SessionManager::shared().currentUser()->mustReset);
  EXPECT_FALSE(prefs().credentials().has_value());  // a one-time code is never remembered

  notes.clear();
  Socket::shared().resetPasswordTo("a-new-secret");
  advance(1.0);
  EXPECT_TRUE(wasPosted(N::profileUpdated));
  EXPECT_FALSE(SessionManager::shared().currentUser()->mustReset);

  Socket::shared().logout();
  advance(0.5);
  // Logs in by user name this time, which shows that the new password belongs to the account and
  // not just to the session that set it.
  login("a-new-secret");
  EXPECT_EQ(Socket::shared().status(), S::loggedIn);
}

}  // namespace
}  // namespace engine
