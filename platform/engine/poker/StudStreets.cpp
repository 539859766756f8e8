// Seven-card stud's streets: antes and no blinds; third street two cards down and one up, the
// lowest up card posts the bring-in (by rank, then by suit: clubs, diamonds, hearts, spades), the
// action starts at its left and anybody may complete it to the small bet. Fourth to sixth street
// one card up each, seventh one down; from fourth street on the best hand showing acts first
// (ties: the first of them clockwise from the button's left). Fixed limit: the small bet on third
// and fourth street, the big bet after; on fourth street with an open pair a bet or raise may be
// of the big bet instead, and once one is, every raise on that street is. When the deck cannot
// give every player left a seventh-street card, one card is dealt face up to the middle and
// plays in every hand. Showdown: the best five of each player's cards.

#include <algorithm>

#include "platform/engine/poker/HandEngine.h"

namespace engine::poker {

void HandEngine::startStud() {
  int players = 0;
  for (const auto& s : seats_) players += s.dealtIn;
  sbSeat_ = bbSeat_ = -1;
  const Stakes& stakes = config_.stakes;
  int first = nextDealtIn(buttonIndex_);
  if (stakes.ante > 0)
    for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i)) postForced(i, stakes.ante, BlindType::Ante);

  for (int card = 0; card < 3; ++card)
    for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i)) {
      seats_[i].cards.push_back(deck_.deal());
      seats_[i].faceUp.push_back(card == 2);
    }
  for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i))
    events_.push_back(event::CardsDealt{seats_[i].seat, seats_[i].cards, seats_[i].faceUp, 0});

  street_ = Street::Preflop;
  round_ = 0;
  currentBet_ = 0;
  fullBet_ = 0;
  minRaise_ = stakes.fixedSmallBet();
  fullRaises_ = 0;

  // The bring-in: the lowest up card among the players with chips behind.
  int bringIn = -1;
  for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i)) {
    if (seats_[i].allIn) continue;
    if (bringIn < 0 || seats_[i].cards[2] < seats_[bringIn].cards[2]) bringIn = i;
  }
  if (bringIn < 0) {
    advance(buttonIndex_);  // everybody is all-in from the antes: the cards run out
    return;
  }
  Chips bringInAmount = std::min(stakes.studBringIn(), stakes.fixedSmallBet());
  if (askBringIn(bringIn, bringInAmount)) return;  // its turn: bring in or complete
  postForced(bringIn, bringInAmount, BlindType::BringIn);
  bringInSeat_ = seats_[bringIn].seat;
  currentBet_ = seats_[bringIn].bet;
  // Posting it was the bring-in's action: nobody completing, the round ends when it is called.
  actedAt_[bringIn] = fullRaises_;
  betWhenActed_[bringIn] = seats_[bringIn].bet;
  advance(bringIn);
}

void HandEngine::dealStudStreet() {
  if (round_ >= 4) {
    showdown();
    return;
  }
  ++round_;
  street_ = static_cast<Street>(std::min(round_, static_cast<int>(Street::River)));
  doubled_ = false;
  int inHand = countInHand();
  bool up = round_ < 4;
  // The burn only when every player still gets a card after it.
  if (deck_.remaining() > inHand) deck_.deal();
  if (deck_.remaining() < inHand) {
    // Too few cards for everybody: one up card in the middle plays in every hand.
    std::vector<Card> cards = deck_.deal(1);
    board_.insert(board_.end(), cards.begin(), cards.end());
    events_.push_back(event::BoardDealt{street_, std::move(cards)});
  } else {
    std::vector<int> dealt;
    for (int k = 0, i = nextIndex(buttonIndex_); k < static_cast<int>(seats_.size()); ++k, i = nextIndex(i)) {
      if (!seats_[i].inHand()) continue;
      seats_[i].cards.push_back(deck_.deal());
      seats_[i].faceUp.push_back(up);
      dealt.push_back(i);
    }
    for (int i : dealt) events_.push_back(event::CardsDealt{seats_[i].seat, seats_[i].cards, seats_[i].faceUp, round_});
  }
  startStreet();
}

int HandEngine::bestShowingIndex() const {
  int best = -1;
  HandValue bestValue;
  for (int k = 0, i = nextIndex(buttonIndex_); k < static_cast<int>(seats_.size()); ++k, i = nextIndex(i)) {
    if (!seats_[i].inHand()) continue;
    HandValue v = bestHand(seats_[i].upCards());
    if (best < 0 || v > bestValue) {
      best = i;
      bestValue = v;
    }
  }
  return best < 0 ? buttonIndex_ : best;
}

bool HandEngine::openPairShowing() const {
  for (const auto& s : seats_) {
    if (!s.inHand()) continue;
    std::vector<Card> up = s.upCards();
    for (std::size_t a = 0; a < up.size(); ++a)
      for (std::size_t b = a + 1; b < up.size(); ++b)
        if (up[a].rank == up[b].rank) return true;
  }
  return false;
}

Chips HandEngine::studBetSize() const {
  const Stakes& stakes = config_.stakes;
  if (round_ == 0) return stakes.fixedSmallBet();
  if (round_ == 1) return doubled_ ? stakes.fixedBigBet() : stakes.fixedSmallBet();
  return stakes.fixedBigBet();
}

Chips HandEngine::studDoubleTotal(int i, const LegalActions& legal) const {
  if (round_ != 1 || doubled_ || !openPairShowing()) return 0;
  Chips total = fullBet_ + config_.stakes.fixedBigBet();
  // Only with chips for it; a shorter stack has its all-in as the one total.
  if (total > seats_[i].bet + seats_[i].stack || total <= legal.maxTotal) return 0;
  return total;
}

}  // namespace engine::poker
