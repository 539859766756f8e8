#include <algorithm>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/e2e/RoomSeatsDump.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/Room.h"

namespace app {
namespace {

using engine::LocalRoom;

class RoomSeatsDumpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    local.reset();
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
  }
  void start(LocalRoom::Threading threading) {
    engine::room::RoomConfig config;
    config.seed = 5;
    local = LocalRoom::start(config, std::nullopt, threading);
  }
  // Opens the first two dealt tables; their seats as the room holds them, in the dump's lines.
  static std::string openTables(engine::room::Room& room) {
    std::string expected;
    int opened = 0;
    for (const auto& e : room.lobby().entries()) {
      if (!engine::room::TableSession::deals(e) || opened == 2) continue;
      const auto* table = room.dealer().open(e.id);
      if (!table) continue;
      ++opened;
      expected += "room.table " + std::to_string(e.id) + " " + e.name + "\n";
      for (std::size_t i = 0; i < table->seats().size(); ++i) {
        const auto& s = table->seats()[i];
        if (!s.free())
          expected += "room.seat " + std::to_string(e.id) + " " + std::to_string(i) + " " + std::to_string(s.stack) +
                      " " + s.name + "\n";
      }
    }
    return expected;
  }
  std::shared_ptr<LocalRoom> local;
};

TEST_F(RoomSeatsDumpTest, EverySeatedPlayerOfTheDealtTablesIsOneLine) {
  start(LocalRoom::Threading::mainLoop);
  const std::string expected = openTables(*local->room());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(describeRoomSeats(*local), expected);
}

TEST_F(RoomSeatsDumpTest, ARoomOnItsOwnThreadIsAskedThereAndALateAnswerIsDropped) {
  start(LocalRoom::Threading::ownThread);
  ASSERT_TRUE(local->hasOwnThread());
  auto opened = std::make_shared<std::promise<std::string>>();
  local->post([opened](engine::room::Room& room) { opened->set_value(openTables(room)); });
  const std::string expected = opened->get_future().get();
  // The seats may change between the two looks only by a hand's end; both are whole lines.
  const std::string shown = describeRoomSeats(*local, 10);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), std::count(expected.begin(), expected.end(), '\n'));

  // The room is busy past the wait: nothing comes back, and the answer that comes later lands
  // in the promise the request keeps, not in this frame.
  auto release = std::make_shared<std::promise<void>>();
  auto busy = release->get_future().share();
  local->post([busy](engine::room::Room&) { busy.wait(); });
  EXPECT_EQ(describeRoomSeats(*local, 0.05), "");
  release->set_value();
  EXPECT_FALSE(describeRoomSeats(*local, 10).empty());
}

}  // namespace
}  // namespace app
