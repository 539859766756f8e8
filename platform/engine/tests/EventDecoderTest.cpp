// The room's messages decoded on their way to the main thread: on a worker, from a room on a
// thread of its own, they land in the order sent; one that cannot be decoded goes alone; a
// transport that ends with messages still decoding leaves nothing behind. The main loop stays on
// the virtual clock; the tests wait for posted work with generous bounds and never sleep.

#include "platform/engine/EventDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/testing/DeepJson.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

namespace p = protocol;
namespace f = protocol::field;
using foundation::Json;
using Mode = EventDecoder::Mode;

constexpr double kBoundSeconds = 30;

class EventDecoderTest : public runloop::testing::VirtualTimeTest {
 protected:
  void TearDown() override {
    transport.reset();
    runUntilIdle();
  }
  void openWith(Mode mode, EventDecoder::Decode decode) {
    transport = std::make_shared<LocalTransport>(room, mode);
    transport->decode = std::move(decode);
    transport->onEvent = [this](RoomEvent&& e) { events.push_back(std::move(e)); };
    transport->open();
    runUntilIdle();
    ASSERT_EQ(transport->state(), TransportState::open);
  }
  // Sends from a thread of its own, as the room on its thread does.
  void sendFromRoomThread(std::function<void(RoomConnection&)> send) {
    std::shared_ptr<RoomConnection> c = room->connection();
    ASSERT_TRUE(c);
    std::thread roomThread([c, send = std::move(send)] { send(*c); });
    roomThread.join();
  }
  // Runs the main queue until done holds, waiting for posted work in between.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kBoundSeconds);
    runUntilIdle();
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      loop().waitForWork(1.0);
      runUntilIdle();
    }
    return true;
  }

  std::shared_ptr<testing::FakeRoom> room = std::make_shared<testing::FakeRoom>();
  std::shared_ptr<LocalTransport> transport;
  std::vector<RoomEvent> events;
};

// What the decode below makes of a message: its number, read off the main thread.
std::any numberOf(const RoomEvent& e) {
  if (foundation::jsonBool(e.payload, "broken")) throw std::runtime_error("no number in it");
  return foundation::jsonInt(e.payload, "n");
}

TEST_F(EventDecoderTest, MessagesLandInTheOrderSent) {
  for (Mode mode : {Mode::inlined, Mode::worker}) {
    SCOPED_TRACE(mode == Mode::worker ? "worker" : "inline");
    events.clear();
    openWith(mode, numberOf);
    constexpr int kCount = 3000;
    sendFromRoomThread([](RoomConnection& c) {
      for (int i = 0; i < kCount; ++i) {
        // Payloads of very different sizes, so that some take the worker longer than others.
        Json filler = Json::array();
        for (int k = 0; k < (i % 7) * 40; ++k) filler.push_back(k);
        c.send(RoomEvent::push(p::kServerMessage, Json{{"n", i}, {"filler", std::move(filler)}}));
      }
    });
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= std::size_t(kCount); }));
    ASSERT_EQ(events.size(), std::size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(foundation::jsonInt(events[i].payload, "n"), i);
      const auto* decoded = std::any_cast<std::int64_t>(&events[i].decoded);
      ASSERT_NE(decoded, nullptr) << "message " << i;
      ASSERT_EQ(*decoded, i);
    }
    transport->close();
  }
}

TEST_F(EventDecoderTest, AMessageThatCannotBeDecodedIsDroppedAndLoggedAndTheRestFollow) {
  for (Mode mode : {Mode::inlined, Mode::worker}) {
    SCOPED_TRACE(mode == Mode::worker ? "worker" : "inline");
    foundation::LogCapture log;
    events.clear();
    openWith(mode, numberOf);
    RequestId asked = transport->send(p::kGameSettings, Json::object());  // answered by the room on the clock
    sendFromRoomThread([](RoomConnection& c) {
      c.send(RoomEvent::push(p::kServerMessage, Json{{"n", 1}}));
      c.send(RoomEvent::push(p::kServerMessage, Json{{"broken", true}}));
      c.send(RoomEvent::push(p::kTableEvent, foundation::testing::nestedJson(foundation::testing::kHostileDepth)));
      c.send(RoomEvent::push(p::kServerMessage, Json{{"n", 2}}));
    });
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 3; }));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(foundation::jsonInt(events[0].payload, "n"), 1);
    EXPECT_EQ(foundation::jsonInt(events[1].payload, "n"), 2);
    EXPECT_EQ(events[2].requestId, asked);
    EXPECT_TRUE(events[2].ok());
    EXPECT_TRUE(log.contains("transport", "dropped a malformed"));
    EXPECT_TRUE(log.contains("transport", "nests deeper"));
    transport->close();
  }
}

// Through the socket: ten thousand rows' worth of numbered deltas, decoded on the worker, reach
// the lobby in order (a delta out of order would ask for the whole list again).
TEST_F(EventDecoderTest, LobbyDeltasDecodedOnTheWorkerApplyInOrder) {
  auto& socket = Socket::shared();
  auto& lobby = LobbyManager::shared();
  socket.resetForTesting();
  lobby.resetForTesting();
  room::RoomConfig c;
  c.seed = 9;
  c.cashTables = 200;
  c.sitAndGos = c.tournaments = c.spinAndGos = 0;
  room::Lobby rows(c, 1.7e9, 0);
  Json answer = rows.tablesJson(room::kAllKinds, 0);
  answer[f::kSeq] = 1;
  room->answers[p::kLobbyTables] = answer;
  transport = std::make_shared<LocalTransport>(room, Mode::worker);
  socket.setTransport(transport);
  socket.connect();
  ASSERT_TRUE(pumpUntil([&] { return socket.status() == ConnectionStatus::readyForLogin; }));
  socket.getLobbyTables(Json::object(), room::kAllKinds);
  ASSERT_TRUE(pumpUntil([&] { return !lobby.isLoading() && lobby.size() == 200; }));

  constexpr int kDeltas = 50;
  const Json& listed = answer[f::kTables];
  sendFromRoomThread([&](RoomConnection& conn) {
    for (int d = 0; d < kDeltas; ++d) {
      Json changed = Json::array();
      for (const Json& row : listed) {
        Json r = row;
        r[p::row::kName] = "delta " + std::to_string(d);
        changed.push_back(std::move(r));
      }
      conn.send(RoomEvent::push(p::kLobbyDelta, Json{{f::kSeq, 2 + d}, {f::kChanged, std::move(changed)}}));
    }
  });
  ASSERT_TRUE(pumpUntil([&] { return lobby.sequence().value_or(0) == 1 + kDeltas; }));
  EXPECT_EQ(room->sent(p::kLobbyTables).size(), 1u);  // never asked again
  for (const auto& t : lobby.rows()) EXPECT_EQ(t->name, "delta " + std::to_string(kDeltas - 1));
  socket.resetForTesting();
  lobby.resetForTesting();
}

// Ending the transport while the worker is still busy: what was not delivered is dropped,
// nothing arrives after, every decoded value is freed and the worker is gone.
TEST_F(EventDecoderTest, EndingWithMessagesInFlightLeavesNothingBehind) {
  std::mutex mutex;
  std::vector<std::weak_ptr<int>> made;
  std::promise<void> started, release;
  auto released = release.get_future().share();
  auto decode = [&, first = true](const RoomEvent& e) mutable -> std::any {
    if (first) {
      first = false;
      started.set_value();
      released.wait();
    }
    auto value = std::make_shared<int>(static_cast<int>(foundation::jsonInt(e.payload, "n")));
    std::lock_guard lock(mutex);
    made.push_back(value);
    return value;
  };
  openWith(Mode::worker, decode);
  int delivered = 0;
  transport->onEvent = [&](RoomEvent&&) { ++delivered; };
  sendFromRoomThread([](RoomConnection& c) {
    for (int i = 0; i < 2000; ++i) {
      Json rows = Json::array();
      for (int k = 0; k < 50; ++k) rows.push_back(Json{{"k", k}});
      c.send(RoomEvent::push(p::kServerMessage, Json{{"n", i}, {"rows", std::move(rows)}}));
    }
  });
  started.get_future().wait();
  release.set_value();
  transport.reset();  // stops the worker: the message under way is finished, the rest dropped
  runUntilIdle();
  advance(5);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(loop().pendingCount(), 0u);
  std::lock_guard lock(mutex);
  EXPECT_FALSE(made.empty());
  for (const auto& w : made) EXPECT_TRUE(w.expired());
}

}  // namespace
}  // namespace engine
