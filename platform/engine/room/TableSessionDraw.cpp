// The draws of a triple-draw table. Between the betting rounds each player in the hand draws in
// turn on the turn clock: the drawer hears cardsReturnTurnStarted (state.cardsReturnTurn set,
// state.isDrawRound true for the drawer only) and answers "table.returnCards" {handNumber,
// cards: [positions]}; none stands pat, and so does a clock that runs out. Each draw goes out
// as playerCardsChanged with the seat's drawCounts grown by one (the drawer sees its new cards,
// the others as many face-down cards).

#include <algorithm>

#include "platform/engine/Protocol.h"
#include "platform/engine/poker/Bot.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/TableTypes.h"

namespace engine::room {

namespace p = engine::protocol;
using foundation::Json;

void TableSession::openDraw() {
  int seat = hand_->drawer();
  if (seat < 0) return;
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.leaving || (tournament_ && !s.bot && s.status == seat_status::sittingOut)) {
    applyDraw(seat, {}, true);
    return;
  }
  const DealerTiming& timing = *shared_.timing;
  std::uint64_t serial = ++turnSerial_;
  turnOpen_ = false;
  inTimeBank_ = false;
  drawOpen_ = true;
  turnStartedAt_ = now();
  turn_ = TurnSnapshot{s.playerId, timing.turnSeconds, std::nullopt, false, std::nullopt};
  setStatus(static_cast<GameStatusType>(static_cast<int>(GameStatusType::firstDraw) + hand_->drawNumber() - 1));
  emit("cardsReturnTurnStarted", Json(*turn_), TurnField::set);
  turnTimer_ = after(timing.turnSeconds, [serial](TableSession& t) { t.drawExpired(serial); });
  if (!s.bot || s.disconnectedUntil > now()) return;
  double think = random_.real(timing.botThinkMin, timing.botThinkMax);
  botTimer_ = after(think, [serial](TableSession& t) { t.botDraw(serial); });
}

void TableSession::drawExpired(std::uint64_t serial) {
  if (serial != turnSerial_ || !drawOpen_) return;
  applyDraw(hand_->drawer(), {}, true);
}

void TableSession::botDraw(std::uint64_t serial) {
  if (serial != turnSerial_ || !drawOpen_) return;
  int seat = hand_->drawer();
  const poker::SeatState* st = hand_->seat(seat);
  applyDraw(seat, st ? poker::botDrawPositions(st->cards, hand_->drawNumber()) : std::vector<int>{}, false);
}

poker::ActionResult TableSession::applyDraw(int seat, const std::vector<int>& positions, bool automatic) {
  poker::ActionResult r = hand_->draw(seat, positions, automatic);
  if (!r) return r;
  drawOpen_ = false;
  endTurn();
  return r;
}

double TableSession::publishDraw(const poker::event::CardsDrawn& drawn) {
  Seat& s = seats_[static_cast<std::size_t>(drawn.seat)];
  s.view.cards = drawn.cards;
  s.view.drawCounts.push_back(static_cast<int>(drawn.positions.size()));
  emit("playerCardsChanged", jsonEvent(s.playerId), TurnField::clear);
  return shared_.timing->collectPause;
}

RoomAnswer TableSession::returnCards(std::int64_t account, std::int64_t handNumber, const std::vector<int>& positions) {
  if (!seatOf(account)) return RoomAnswer::failure(p::error::kRefused, "not seated");
  int index = seatIndexOf(account);
  if (!hand_ || handNumber != handNumber_) return RoomAnswer::failure(p::error::kRefused, "not this hand");
  if (!drawOpen_ || hand_->drawer() != index) return RoomAnswer::failure(p::error::kRefused, "not your draw");
  poker::ActionResult r = applyDraw(index, positions, false);
  if (!r) return RoomAnswer::failure(p::error::kRefused, r.reason);
  return RoomAnswer::success();
}

}  // namespace engine::room
