// Showdown choices of the seated players.

#include "platform/engine/room/TableSession.h"

namespace engine::room {

bool TableSession::mucksAtShowdown(int seat) const {
  if (!hand_ || !shared_.autoMucks) return false;
  const Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.bot || s.free()) return false;
  // A hand that takes any share of a pot (a low half among them) is shown.
  return hand_->result().wonBy(seat) == 0 && shared_.autoMucks(s.playerId);
}

}  // namespace engine::room
