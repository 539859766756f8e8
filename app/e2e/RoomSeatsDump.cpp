#include "app/e2e/RoomSeatsDump.h"

#include <chrono>
#include <future>
#include <memory>

#include <fmt/core.h>

#include "platform/engine/LocalRoom.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/Room.h"

namespace app {

std::string describeRoomSeats(engine::room::Room& room) {
  std::string out;
  auto& dealer = room.dealer();
  for (auto id : dealer.sessionIds()) {
    const auto* table = dealer.session(id);
    if (!table) continue;
    out += fmt::format("room.table {} {}\n", id, table->entry().name);
    const auto& seats = table->seats();
    for (std::size_t i = 0; i < seats.size(); ++i)
      if (!seats[i].free()) out += fmt::format("room.seat {} {} {} {}\n", id, i, seats[i].stack, seats[i].name);
  }
  return out;
}

std::string describeRoomSeats(engine::LocalRoom& room, double wait) {
  if (!room.hasOwnThread()) return room.room() ? describeRoomSeats(*room.room()) : std::string();
  // The promise outlives a late answer: the room's thread may still run after the wait ended.
  auto answer = std::make_shared<std::promise<std::string>>();
  auto future = answer->get_future();
  room.post([answer](engine::room::Room& r) { answer->set_value(describeRoomSeats(r)); });
  if (future.wait_for(std::chrono::duration<double>(wait)) != std::future_status::ready) return {};
  return future.get();
}

}  // namespace app
