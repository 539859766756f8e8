// Stud's bring-in as a choice: who is asked, the bots' answer and the answer of nobody.

#include <algorithm>

#include "platform/engine/room/TableSession.h"

namespace engine::room {

void TableSession::chooseBringIns(poker::HandConfig& config) const {
  if (config.variant != poker::Variant::Stud) return;
  for (const auto& sc : config.seats) {
    const Seat& s = seats_[static_cast<std::size_t>(sc.seat)];
    bool posts = !s.bot && shared_.autoBringsIn && shared_.autoBringsIn(s.playerId);
    if (!posts) config.bringInChoiceSeats.push_back(sc.seat);
  }
}

void TableSession::scheduleBotBringIn(std::uint64_t serial) {
  const DealerTiming& timing = *shared_.timing;
  double think = bringInRandom_.real(timing.botThinkMin, timing.botThinkMax);
  botTimer_ = after(think, [serial](TableSession& t) { t.botBringIn(serial); });
}

void TableSession::botBringIn(std::uint64_t serial) {
  if (serial != turnSerial_ || !turnOpen_ || !hand_->awaitsBringIn()) return;
  int seat = hand_->actor();
  poker::LegalActions legal = hand_->legalActions();
  // Completes with a pair or three to a flush in its three cards, now and then without.
  const auto& cards = hand_->seat(seat)->cards;
  bool strong = false;
  for (std::size_t a = 0; a < cards.size(); ++a)
    for (std::size_t b = a + 1; b < cards.size(); ++b) strong = strong || cards[a].rank == cards[b].rank;
  strong = strong || (cards.size() == 3 && cards[0].suit == cards[1].suit && cards[1].suit == cards[2].suit);
  bool complete = strong || bringInRandom_.chance(shared_.timing->botCompleteChance);
  apply(seat, poker::Action::bet(complete ? legal.minTotal : legal.bringInTotal), false);
}

poker::Action TableSession::owedOr(poker::Action action) const {
  if (!hand_ || !hand_->awaitsBringIn()) return action;
  return poker::Action::bet(hand_->legalActions().bringInTotal);
}

}  // namespace engine::room
