/*
 * Drives the shared socket through connecting, logging in, losing the connection and getting it
 * back, against a small in-process room on a virtual clock. Requests travel through the local
 * transport to the room, which notes their names and answers them. The results are read from the
 * statuses the delegate hears, the notifications the listener collects, and the session's state.
 * Socket and session outlive a single test, so the fixture resets them before wiring in its own
 * transport and delegate. Messages move only as the loop runs, so the tests run it before they
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/LocalTransport.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/testing/DeepJson.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using S = ConnectionStatus;
using N = NotificationNames;

// A room that answers hello and logins, and can be told to refuse.
class TinyRoom : public RoomEndpoint {
 public:
  // Kept so that a test can act as the server: push events down the connection or close it.
  void connectionOpened(const std::shared_ptr<RoomConnection>& c) override { connection = c; }
  void requestReceived(const std::shared_ptr<RoomConnection>& c, RoomRequest r) override {
    // Noted before any decision, so refused and unknown requests are in the list too. Every path
    // below then sends exactly one answer.
    received.push_back(r.name);
    if (r.name == protocol::kLogin) {
      if (foundation::jsonString(r.payload, "password") == "deep") {
        Json answer = Json::object();
        answer["user"] = foundation::testing::nestedJson(foundation::testing::kHostileDepth);  // moved, not copied
        c->send(RoomEvent::reply(r, std::move(answer)));
        return;
      }
      // The password alone picks the outcome and the user name is not looked at: "deep" gets an
      // oversized answer, "right" a user, anything else this failure.
      if (foundation::jsonString(r.payload, "password") != "right") {
        c->send(RoomEvent::failure(r, protocol::error::kWrongPassword));
        return;
      }
      c->send(RoomEvent::reply(r, Json{{"user", {{"id", 7}, {"userName", "alice"}}}, {"balances", {{"EUR", 1250}}}}));
      return;
    }
    if (r.name == protocol::kHello) {
      c->send(RoomEvent::reply(r, Json::object()));
      return;
    }
    // The game settings request made after a login ends here as well, and its failure leaves the
    // login standing.
    c->send(RoomEvent::failure(r, "unknown_request"));
  }
  // From here the pointer is null until another connection opens.
  void connectionClosed(const std::shared_ptr<RoomConnection>&) override { connection.reset(); }

  std::shared_ptr<RoomConnection> connection;
  std::vector<std::string> received;
};

class Recorder : public ConnectionStatusDelegate {
 public:
  // Keeps the whole sequence, so a test can check the steps passed through and not just the last
  // one.
  void connectionStatusChanged(S s) override { statuses.push_back(s); }
  std::vector<S> statuses;
};

class SocketStatusTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    // The reset has to come before the new transport and delegate are set. Both are in place
    // before a test connects, so the first status is caught.
    Socket::shared().resetForTesting();
    SessionManager::shared().clear();
    room = std::make_shared<TinyRoom>();
    transport = std::make_shared<LocalTransport>(room);
    Socket::shared().setTransport(transport);
    Socket::shared().setConnectionStatusDelegate(recorder);
    // All six names feed one list, which makes their relative order testable. Each lambda copies
    // its own n, since the loop variable is gone by the time a notification arrives.
    for (N n : {N::socketConnecting, N::socketConnected, N::socketDisconnected, N::reconnectionFailed, N::loggedIn,
                N::wrongPassword})
      listener.addListener(n, [this, n](const Notification&) { posts.push_back(n); });
  }
  // Runs while the room, transport and recorder still exist, as the fixture's members are
  // destroyed after it.
  void TearDown() override { Socket::shared().resetForTesting(); }

  std::shared_ptr<TinyRoom> room;
  std::shared_ptr<LocalTransport> transport;
  // The socket holds its delegate weakly, so this pointer is what keeps the recorder alive.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  ObservableClass listener;
  std::vector<N> posts;
};

TEST_F(SocketStatusTest, ConnectAndLoginWalkTheStatusesInOrder) {
  Socket::shared().connect();
  runUntilIdle();
  // Connecting goes on to the hello and its answer without help from the test, and stops where a
  // login is possible.
  EXPECT_EQ(recorder->statuses, (std::vector<S>{S::connecting, S::connected, S::handshaking, S::readyForLogin}));
  // The number is fixed as well as the name, so inserting or reordering a status shows up here.
  EXPECT_EQ(static_cast<int>(Socket::shared().status()), 6);

  Socket::shared().loginWithCredentials({"alice", "wrong"}, true);
  runUntilIdle();
  // A wrong password falls back to the state before the login, which lets the next attempt use the
  // same connection.
  EXPECT_EQ(Socket::shared().status(), S::readyForLogin);
  Socket::shared().loginWithCredentials({"alice", "right"}, true);
  runUntilIdle();
  EXPECT_EQ(static_cast<int>(Socket::shared().status()), 8);
  EXPECT_TRUE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(SessionManager::shared().currentUser()->userName, "alice");
  EXPECT_EQ(SessionManager::shared().balanceUnits("EUR"), 1250);
  EXPECT_EQ(posts, (std::vector<N>{N::socketConnecting, N::socketConnected, N::wrongPassword, N::loggedIn}));
  // A login is followed by the game settings.
  EXPECT_EQ(room->received,
            (std::vector<std::string>{protocol::kHello, protocol::kLogin, protocol::kLogin, protocol::kGameSettings}));
}

// The room gets the secrets (a login with "right" succeeds); the socket's history keeps none.
TEST_F(SocketStatusTest, TheSentHistoryKeepsRequestsWithoutTheirSecrets) {
  Socket::shared().connect();
  runUntilIdle();
  auto& socket = Socket::shared();
  // Drops the hello sent on connecting, so the history begins with the login.
  socket.clearSentRequests();
  socket.loginWithCredentials({"alice", "right"}, true);
  runUntilIdle();
  EXPECT_EQ(socket.status(), S::loggedIn);
  // These calls matter only for what the history keeps. The loop is not run again, so their
  // outcome plays no part.
  socket.loginWithCredentials({"alice@x.example", "123456"}, false);
  socket.loginWithAuthToken("tok-abc");
  socket.resetPasswordTo("n3w-secret");
  socket.joinTable(7, std::string("table-pw"));
  socket.joinTable(8);
  socket.subscribeToTournament(3, std::nullopt, true);
  TableManager::shared().clear();  // the joins opened their tables
  // The secret sits in an object inside an array, so withholding has to reach into nested values
  // and leave the neighbouring "n" alone.
  socket.request("custom", Json{{"list", Json::array({Json{{"token", "deep"}, {"n", 1}}})}});
  std::vector<Json> kept;
  for (const auto& r : socket.sentRequests())
    if (r.name != protocol::kGameSettings) kept.push_back(r.payload);
  const std::string w = Socket::kWithheld;
  // Only a secret that is there is replaced. A table joined without a password has no such key,
  // and a tournament without one keeps its null.
  EXPECT_EQ(kept, (std::vector<Json>{
                      Json{{"username", "alice"}, {"password", w}},
                      Json{{"email", "alice@x.example"}, {"code", w}},
                      Json{{"token", w}},
                      Json{{"password", w}},
                      Json{{"tableId", 7}, {"password", w}},
                      Json{{"tableId", 8}},
                      Json{{"tournamentId", 3}, {"password", nullptr}, {"subscribe", true}},  // none to keep out
                      Json{{"list", Json::array({Json{{"token", w}, {"n", 1}}})}},
                  }));
  // Searches the raw text of the whole history, game settings included, so a secret kept under an
  // unexpected key is found too.
  std::string dump;
  for (const auto& r : socket.sentRequests()) dump += r.payload.dump();
  for (const char* secret : {"right", "123456", "tok-abc", "n3w-secret", "table-pw", "deep"})
    EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
}

TEST_F(SocketStatusTest, LostConnectionReconnectsThenGivesUp) {
  Socket::shared().maxReconnectAttempts = 2;
  Socket::shared().reconnectDelay = 1.0;
  Socket::shared().connect();
  runUntilIdle();
  recorder->statuses.clear();
  posts.clear();

  // Set before the connection drops; otherwise the first attempt would succeed and there would be
  // nothing to give up on.
  transport->setRefusingConnections(true);
  room->connection->close();  // the server drops us
  runUntilIdle();
  // Going idle does not bring on the first attempt, which waits for the one-second delay.
  EXPECT_EQ(recorder->statuses, (std::vector<S>{S::reconnecting}));
  advance(1.0);  // first attempt, refused
  advance(1.0);  // second attempt, refused: give up
  EXPECT_EQ(recorder->statuses.back(), S::disconnected);
  EXPECT_EQ(posts.back(), N::reconnectionFailed);

  transport->setRefusingConnections(false);
  // After giving up, the socket needs this explicit call. It goes through the handshake again and
  // ends ready for a login.
  Socket::shared().reconnect();
  runUntilIdle();
  EXPECT_EQ(Socket::shared().status(), S::readyForLogin);
}

TEST_F(SocketStatusTest, PurposefulDisconnectDoesNotReconnect) {
  Socket::shared().connect();
  runUntilIdle();
  Socket::shared().disconnect();
  // Leaves time for a delayed attempt to show itself, if one had been scheduled.
  advance(10);
  EXPECT_EQ(Socket::shared().status(), S::disconnected);
  EXPECT_EQ(posts.back(), N::socketDisconnected);
  EXPECT_EQ(std::count(posts.begin(), posts.end(), N::reconnectionFailed), 0);
}

TEST_F(SocketStatusTest, DelegateIsWeakAndReplaceable) {
  auto second = std::make_shared<Recorder>();
  Socket::shared().setConnectionStatusDelegate(second);
  Socket::shared().connect();
  runUntilIdle();
  // The first recorder was replaced before connecting, so it hears nothing although it is still
  // alive.
  EXPECT_TRUE(recorder->statuses.empty());
  EXPECT_EQ(second->statuses.back(), S::readyForLogin);
  // The test held the only strong reference, so the socket's delegate is gone at once without
  // being unset.
  second.reset();
  EXPECT_EQ(Socket::shared().connectionStatusDelegate(), nullptr);
  Socket::shared().disconnect();  // no delegate: nothing to call, nothing breaks
  runUntilIdle();
  EXPECT_EQ(Socket::shared().status(), S::disconnected);
}

TEST_F(SocketStatusTest, RoomNotificationsArePostedWithTheirPayload) {
  Socket::shared().connect();
  runUntilIdle();
  std::vector<int64_t> tables;
  listener.addListener<int64_t>(N::jumpToTable, [&](const int64_t& id) { tables.push_back(id); });
  room->connection->send(RoomEvent::notify("jumpToTable", 12));
  room->connection->send(RoomEvent::notify("jumpToTable", "not a number"));
  room->connection->send(RoomEvent::notify("noSuchNotification", 1));
  runUntilIdle();
  // The text payload is dropped, not delivered as 0, and the unknown name is passed over.
  EXPECT_EQ(tables, (std::vector<int64_t>{12}));
}

// An id past 32 bits reaches the listener whole, not cut down to an int.
TEST_F(SocketStatusTest, RoomNotificationIntegersKeepTheir64Bits) {
  Socket::shared().connect();
  runUntilIdle();
  std::vector<int64_t> tables;
  listener.addListener<int64_t>(N::jumpToTable, [&](const int64_t& id) { tables.push_back(id); });
  // Cut to 32 bits, 5,000,000,007 would arrive as 705,032,711. The negative twin checks that the
  // sign survives as well.
  room->connection->send(RoomEvent::notify("jumpToTable", int64_t{5'000'000'007}));
  room->connection->send(RoomEvent::notify("jumpToTable", int64_t{-5'000'000'007}));
  runUntilIdle();
  EXPECT_EQ(tables, (std::vector<int64_t>{5'000'000'007, -5'000'000'007}));
}

TEST_F(SocketStatusTest, DeepAnswersAndMessagesFromTheRoomAreRefused) {
  Socket::shared().connect();
  runUntilIdle();
  foundation::LogCapture log;
  Socket::shared().loginWithCredentials({"alice", "deep"}, true);
  // One oversized message of each of five kinds, sent while the login is still under way, so all
  // are handled in the same run of the loop.
  for (const char* name : {protocol::kServerMessage, protocol::kRingUpdated, protocol::kTournamentUpdated,
                           protocol::kTableEvent, protocol::kTableOpened})
    room->connection->send(RoomEvent::push(name, foundation::testing::nestedJson(foundation::testing::kHostileDepth)));
  runUntilIdle();
  // The unreadable answer ends the attempt as a failed login, so the status does not hang halfway.
  EXPECT_EQ(Socket::shared().status(), S::readyForLogin);
  EXPECT_FALSE(SessionManager::shared().isLoggedIn());
  EXPECT_EQ(std::count(posts.begin(), posts.end(), N::loggedIn), 0);

  // The same room accepts a login with no new call to connect, so the refused messages did no
  // lasting harm.
  Socket::shared().loginWithCredentials({"alice", "right"}, true);
  runUntilIdle();
  EXPECT_EQ(Socket::shared().status(), S::loggedIn);
}

TEST_F(SocketStatusTest, StatusTextsAreLocalised) {
  EXPECT_EQ(stringToShow(S::connecting), "Connecting...");
  EXPECT_EQ(stringToShow(S::loggedIn), "Logged in");
}

}  // namespace
}  // namespace engine
