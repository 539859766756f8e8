// 2-7 triple draw's streets: blinds and five cards down as in hold'em, then three draws, each
// between two betting rounds (four in all; fixed limit: the small bet in the first two, the big
// bet in the last two). At each draw every player still in the hand, all-in players too, changes
// any of its cards for new ones from the deck, clockwise from the button's left; the betting
// after it starts left of the button. When the deck runs out, the cards out of play (thrown,
// folded) are shuffled into a new stub; a player never gets back a card it holds or throws in
// the same draw. Showdown: the lowest hand by deuce-to-seven (HandEvaluator's deuceToSevenLow).

#include <algorithm>

#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/Random.h"

namespace engine::poker {

void HandEngine::startDraw() {
  if (round_ >= 3) {
    showdown();
    return;
  }
  ++drawNumber_;
  actor_ = -1;
  drawer_ = -1;
  for (int k = 0, i = nextIndex(buttonIndex_); k < static_cast<int>(seats_.size()); ++k, i = nextIndex(i))
    if (seats_[i].inHand()) {
      drawer_ = i;
      break;
    }
  if (drawer_ < 0) finishDraw();
}

ActionResult HandEngine::draw(int seatNumber, const std::vector<int>& positions, bool automatic) {
  auto refuse = [](ActionError error, std::string reason) { return ActionResult{false, error, std::move(reason)}; };
  if (over_) return refuse(ActionError::HandOver, "the hand is over");
  if (drawer_ < 0 || seats_[drawer_].seat != seatNumber)
    return refuse(ActionError::NotYourTurn, "seat " + std::to_string(seatNumber) + " is not the one to draw");
  SeatState& s = seats_[drawer_];
  std::vector<int> sorted = positions;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    return refuse(ActionError::NotAllowed, "a card is named twice");
  for (int p : sorted)
    if (p < 0 || p >= static_cast<int>(s.cards.size()))
      return refuse(ActionError::NotAllowed, "no card at position " + std::to_string(p));

  // The new cards first, while the thrown ones still count as held.
  std::vector<Card> fresh;
  for (std::size_t k = 0; k < sorted.size(); ++k) fresh.push_back(drawCard(fresh));
  event::CardsDrawn e{s.seat, drawNumber_, sorted, {}, {}, automatic};
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    auto p = static_cast<std::size_t>(sorted[k]);
    e.thrown.push_back(s.cards[p]);
    s.cards[p] = fresh[k];
  }
  s.drawCounts.push_back(static_cast<int>(sorted.size()));
  e.cards = s.cards;
  events_.push_back(std::move(e));

  // The next player in the hand, up to the button.
  int next = -1;
  for (int i = drawer_; i != buttonIndex_;) {
    i = nextIndex(i);
    if (seats_[i].inHand()) {
      next = i;
      break;
    }
  }
  drawer_ = next;
  if (drawer_ < 0) finishDraw();
  return {};
}

void HandEngine::finishDraw() {
  drawer_ = -1;
  ++round_;
  street_ = static_cast<Street>(std::min(round_, static_cast<int>(Street::River)));
  startStreet();
}

Chips HandEngine::drawBetSize() const {
  return round_ <= 1 ? config_.stakes.fixedSmallBet() : config_.stakes.fixedBigBet();
}

Card HandEngine::drawCard(const std::vector<Card>& pending) {
  if (deck_.remaining() > 0) return deck_.deal();
  if (restub_.empty()) {
    // Every card neither in a live hand nor just dealt to the drawer.
    std::uint64_t out = 0;
    for (const auto& s : seats_)
      if (s.inHand())
        for (Card c : s.cards) out |= 1ull << c.index();
    for (Card c : pending) out |= 1ull << c.index();
    for (int i = 0; i < 52; ++i)
      if (!((out >> i) & 1)) restub_.push_back(Card::fromIndex(i));
    engine::room::Random random(config_.seed ^ (0x5d7a11ull * static_cast<std::uint64_t>(drawNumber_ + 1)));
    for (std::size_t k = restub_.size(); k > 1; --k)
      std::swap(restub_[k - 1], restub_[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(k) - 1))]);
  }
  Card c = restub_.back();
  restub_.pop_back();
  return c;
}

}  // namespace engine::poker
