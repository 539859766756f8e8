// The local room on a thread of its own, as the app runs it: the engine reaches it only through
// the transports, and the main thread does only the engine's part. The main loop stays on the
// virtual clock (transport latency is the main side's), the room's loop runs on the monotonic
// clock; the tests wait for the room's messages on the main loop with generous bounds, and never
// sleep.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

namespace p = protocol;
using foundation::Json;
constexpr double kBoundSeconds = 30;

class LocalRoomThreadTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    resetEngine();
    room::RoomConfig config;
    config.seed = 3;
    config.connectDelay = 0.01;
    config.lobbyUpdateInterval = 0.02;
    local_ = LocalRoom::start(config, std::nullopt, LocalRoom::Threading::ownThread);
    ASSERT_TRUE(local_->hasOwnThread());
  }
  void TearDown() override {
    local_.reset();
    resetEngine();
  }
  static void resetEngine() {
    Socket::shared().resetForTesting();
    ApiManager::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    LobbyManager::shared().resetForTesting();
  }

  // Runs the main queue until `done` holds, waiting for the room's messages in between.
  bool pumpUntil(const std::function<bool()>& done) {
    auto& main = runloop::RunLoop::main();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kBoundSeconds);
    main.runUntilIdle();
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      main.waitForWork(1.0);
      main.runUntilIdle();
    }
    return true;
  }
  // Runs fn on the room's thread and waits for what it returns.
  template <class F>
  auto onRoom(F fn) {
    using R = decltype(fn(std::declval<room::Room&>()));
    auto promise = std::make_shared<std::promise<R>>();
    auto result = promise->get_future();
    local_->post([promise, fn = std::move(fn)](room::Room& room) { promise->set_value(fn(room)); });
    EXPECT_EQ(result.wait_for(std::chrono::duration<double>(kBoundSeconds)), std::future_status::ready);
    return result.get();
  }

  std::shared_ptr<LocalRoom> local_;
};

TEST_F(LocalRoomThreadTest, TheEngineSignsInAndFollowsTheLobbyWhileTheRoomWorksOnItsOwnThread) {
  // The room's work runs on the room's thread, which its loop is bound to.
  auto [roomThread, bound] =
      onRoom([](room::Room& r) { return std::make_pair(std::this_thread::get_id(), r.loop().isMainThread()); });
  EXPECT_NE(roomThread, std::this_thread::get_id());
  EXPECT_TRUE(bound);
  EXPECT_FALSE(local_->loop().isMainThread());

  auto& socket = Socket::shared();
  socket.connect();
  ASSERT_TRUE(pumpUntil([&] { return socket.status() == ConnectionStatus::readyForLogin; }));
  socket.loginWithCredentials({local_->config().demoUser, local_->config().demoPassword}, true);
  ASSERT_TRUE(pumpUntil([&] { return socket.status() == ConnectionStatus::loggedIn; }));

  auto& store = LobbyManager::shared();
  socket.getLobbyTables(Json::object(), room::kAllKinds);
  ASSERT_TRUE(pumpUntil([&] { return store.sequence().has_value() && !store.isLoading(); }));
  const auto listed = *store.sequence();
  ASSERT_TRUE(pumpUntil([&] { return store.sequence() >= listed + 5; }));  // the room ticks on its own clock

  // The whole list as it is on the room's thread, which then waits until the comparison is
  // done: every delta sent before is already on its way to the main queue, and none can follow
  // (the tables and tournaments the room deals post their own deltas, ticker or not), so once
  // the queue is run the two lists agree.
  auto snapshot = std::make_shared<std::promise<Json>>();
  std::promise<void> resume;
  std::shared_future<void> resumed = resume.get_future().share();
  struct Resume {
    std::promise<void>& promise;
    ~Resume() { promise.set_value(); }
  } resumeOnExit{resume};
  local_->post([snapshot, resumed](room::Room& r) {
    snapshot->set_value(r.lobby().tablesJson(room::kAllKinds, r.now()));
    resumed.wait();
  });
  auto snapshotReady = snapshot->get_future();
  ASSERT_EQ(snapshotReady.wait_for(std::chrono::duration<double>(kBoundSeconds)), std::future_status::ready);
  Json whole = snapshotReady.get();
  runUntilIdle();
  ASSERT_EQ(store.size(), whole[p::field::kTables].size());
  auto expected = LobbyManager::decode(whole, now());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& got = *store.rows()[i];
    ASSERT_EQ(got.id, expected[i].id);
    EXPECT_EQ(got.seatedPlayers, expected[i].seatedPlayers) << got.id;
    EXPECT_EQ(got.averagePot, expected[i].averagePot) << got.id;
    EXPECT_EQ(got.status, expected[i].status) << got.id;
    EXPECT_EQ(got.registeredPlayersCount, expected[i].registeredPlayersCount) << got.id;
  }
}

TEST_F(LocalRoomThreadTest, TransportFaultsHoldWithTheRoomOnItsThread) {
  auto transport = local_->apiTransport();
  std::vector<RoomEvent> replies;
  transport->onEvent = [&](RoomEvent&& e) {
    if (e.kind == RoomEventKind::reply) replies.push_back(std::move(e));
  };
  transport->open();
  ASSERT_TRUE(pumpUntil([&] { return transport->state() == TransportState::open; }));
  ASSERT_TRUE(pumpUntil(
      [&] { return onRoom([](room::Room& r) { return r.connectionState() == room::Connection::State::connected; }); }));

  // Latency is the main side's clock: nothing reaches the room until it has passed, and the
  // answer waits as long again.
  transport->setLatency(1.0);
  RequestId late = transport->send(p::kGameSettings, Json::object());
  auto& main = runloop::RunLoop::main();
  advance(1.0);
  // The answer comes back to the main queue, where it waits out the latency.
  const auto waiting = main.pendingCount();
  ASSERT_TRUE(pumpUntil([&] { return main.pendingCount() > waiting; }));
  EXPECT_TRUE(replies.empty());
  advance(1.0);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].requestId, late);
  EXPECT_TRUE(replies[0].ok());
  transport->setLatency(0);

  // A silent transport loses the request: the next one's answer is the only one.
  transport->setSilent(true);
  transport->send(p::kGameSettings, Json::object());
  transport->setSilent(false);
  RequestId heard = transport->send(p::kGameSettings, Json::object());
  ASSERT_TRUE(pumpUntil([&] { return replies.size() >= 2; }));
  EXPECT_EQ(replies.back().requestId, heard);
  EXPECT_EQ(replies.size(), 2u);

  // A drop closes both ends.
  transport->drop();
  EXPECT_EQ(transport->state(), TransportState::closed);
  ASSERT_TRUE(pumpUntil([&] { return onRoom([](room::Room& r) { return r.connectionCount(); }) == 0u; }));

  // A room that refuses connections leaves the transport closed.
  transport->setRefusingConnections(true);
  transport->open();
  ASSERT_TRUE(pumpUntil([&] { return transport->state() == TransportState::closed; }));
  RequestId refused = transport->send(p::kGameSettings, Json::object());
  ASSERT_TRUE(pumpUntil([&] { return !replies.empty() && replies.back().requestId == refused; }));
  EXPECT_EQ(replies.back().error->code, p::error::kNotConnected);
}

TEST_F(LocalRoomThreadTest, TheRoomCanGoWhileItsAnswersAreOnTheirWay) {
  auto& socket = Socket::shared();
  socket.connect();
  ASSERT_TRUE(pumpUntil([&] { return socket.status() == ConnectionStatus::readyForLogin; }));
  socket.getLobbyTables(Json::object(), room::kAllKinds);
  for (int i = 0; i < 20; ++i) socket.getGameSettings();
  runUntilIdle();
  local_.reset();  // joins the room's thread; what it posted meanwhile is harmless
  runUntilIdle();
  advance(5);
  SUCCEED();
}

}  // namespace
}  // namespace engine
