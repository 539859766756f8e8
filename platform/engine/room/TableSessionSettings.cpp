// The seated player's choices for one table: run it twice and straddling.

#include "platform/engine/Protocol.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

namespace p = protocol;

RoomAnswer TableSession::setRunItTwice(std::int64_t account, int menuValue) {
  if (!entry_.runItTwice) return RoomAnswer::failure(p::error::kRefused, "Run it twice is not played at this table.");
  if (menuValue < 0 || menuValue > 2) return RoomAnswer::failure(p::error::kBadPayload, "value out of range");
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "Take a seat to choose run it twice.");
  // The menu's values (1 on, 0 off) against the seat's (0 agrees, 1 declines); 2 asks in both.
  s->r2t = menuValue == 1 ? 0 : menuValue == 0 ? 1 : 2;
  emit("playerUpdated", message(account));
  return RoomAnswer::success(foundation::Json{{p::table::kValue, menuValue}});
}

RoomAnswer TableSession::setStraddle(std::int64_t account, bool on) {
  if (!entry_.straddle || tournament_)
    return RoomAnswer::failure(p::error::kRefused, "Straddling is not allowed at this table.");
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "Take a seat to straddle.");
  s->straddle = on;
  return RoomAnswer::success(foundation::Json{{p::table::kValue, on}});
}

}  // namespace engine::room
