#pragma once
// For end-to-end scripts: the cash tables the in-process room deals and their seats,
//   room.table <table id> <name>
//   room.seat <table id> <seat index> <stack> <name>   (one per seated player)
// so a script can hold what a table window shows against what the room holds. The room's own
// thread is asked and waited for (at most `wait` seconds; nothing when it does not answer).

#include <string>

namespace engine {
class LocalRoom;
}
namespace engine::room {
class Room;
}

namespace app {

std::string describeRoomSeats(engine::room::Room& room);
std::string describeRoomSeats(engine::LocalRoom& room, double wait = 2.0);

}  // namespace app
