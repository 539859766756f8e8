// What bounty spells change at a tournament table: a seat's time bank, chips moved from one
// stack to another between hands, and the news of a cast for every watcher.

#include "platform/engine/room/TableSession.h"

namespace engine::room {

bool TableSession::addTimeBank(std::int64_t playerId, double seconds) {
  int index = seatIndexOf(playerId);
  if (index < 0 || seconds <= 0) return false;
  Seat& s = seats_[static_cast<std::size_t>(index)];
  s.timeBank += seconds;
  return true;
}

bool TableSession::moveTournamentChips(std::int64_t from, std::int64_t to, poker::Chips chips) {
  int a = seatIndexOf(from), b = seatIndexOf(to);
  if (a < 0 || b < 0 || a == b || chips <= 0) return false;
  Seat& giver = seats_[static_cast<std::size_t>(a)];
  Seat& taker = seats_[static_cast<std::size_t>(b)];
  if (hand_ && (giver.view.dealtIn || taker.view.dealtIn)) return false;
  if (giver.stack < chips) return false;
  giver.stack -= chips;
  taker.stack += chips;
  emit("playerUpdated", message(from));
  emit("playerUpdated", message(to));
  return true;
}

void TableSession::pushToWatchers(
    const std::function<std::optional<RoomEvent>(std::optional<std::int64_t> account)>& eventFor) {
  for (const auto& w : watchers_) {
    auto event = eventFor(w.account);
    if (event) send(w.link.lock(), std::move(*event));
  }
}

}  // namespace engine::room
