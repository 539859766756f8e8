#include "platform/engine/poker/HandEngine.h"

#include <algorithm>

namespace engine::poker {

bool isDealtIn(const SeatConfig& seat) { return !seat.sittingOut && seat.stack > 0; }

std::vector<Card> SeatState::upCards() const {
  std::vector<Card> up;
  for (std::size_t k = 0; k < cards.size() && k < faceUp.size(); ++k)
    if (faceUp[k]) up.push_back(cards[k]);
  return up;
}

int nextButton(int previousButton, const std::vector<SeatConfig>& seats, int tableSize) {
  if (tableSize <= 0) return -1;
  std::vector<bool> in(static_cast<std::size_t>(tableSize), false);
  for (const auto& s : seats)
    if (s.seat >= 0 && s.seat < tableSize && isDealtIn(s)) in[s.seat] = true;
  int start = previousButton < 0 ? 0 : (previousButton + 1) % tableSize;
  for (int k = 0; k < tableSize; ++k) {
    int seat = (start + k) % tableSize;
    if (in[seat]) return seat;
  }
  return -1;
}

const char* streetName(Street street) {
  switch (street) {
    case Street::Preflop:
      return "preflop";
    case Street::Flop:
      return "flop";
    case Street::Turn:
      return "turn";
    case Street::River:
      return "river";
    case Street::Showdown:
      return "showdown";
  }
  return "";
}

Chips HandResult::wonBy(int seat) const {
  Chips total = 0;
  for (const auto& pot : pots)
    for (const auto& share : pot.shares)
      if (share.seat == seat) total += share.amount;
  return total;
}

bool HandEngine::canDeal(const HandConfig& config) {
  if (config.tableSize <= 0) return false;
  std::vector<bool> used(static_cast<std::size_t>(config.tableSize), false);
  int dealt = 0;
  for (const auto& s : config.seats) {
    if (s.seat < 0 || s.seat >= config.tableSize || used[s.seat]) return false;
    used[s.seat] = true;
    dealt += isDealtIn(s);
  }
  return dealt >= 2 && dealt <= maxPlayers(config.variant) && config.stakes.bigBlind > 0 &&
         config.stakes.smallBlind >= 0 && config.stakes.ante >= 0;
}

int HandEngine::maxPlayers(Variant variant) {
  // Stud: eight players' seven cards need a shared card on seventh street; draw games reshuffle.
  if (variant == Variant::Stud) return 8;
  if (variant == Variant::TripleDraw) return 6;
  return (deckSize(variant) - 3 - 5) / holeCardCount(variant);
}

namespace {

Deck deckFor(const HandConfig& config) {
  Rank lowest = isShortDeck(config.variant) ? Rank::Six : Rank::Two;
  if (!config.deckOrder.empty()) return Deck::stacked(config.deckOrder, lowest);
  return Deck(config.seed, lowest);
}

}  // namespace

HandEngine::HandEngine(HandConfig config) : config_(std::move(config)), deck_(deckFor(config_)) {
  if (!canDeal(config_))
    throw std::invalid_argument(
        "a hand needs two to as many players dealt in as the deck serves, distinct seats inside the table and a big "
        "blind");
  auto sorted = config_.seats;
  std::sort(sorted.begin(), sorted.end(), [](const SeatConfig& a, const SeatConfig& b) { return a.seat < b.seat; });
  for (const auto& s : sorted) {
    SeatState st;
    st.seat = s.seat;
    st.playerId = s.playerId;
    st.stack = s.stack;
    st.dealtIn = isDealtIn(s);
    seats_.push_back(std::move(st));
  }
  actedAt_.assign(seats_.size(), -1);
  betWhenActed_.assign(seats_.size(), 0);
  discardChoice_.assign(seats_.size(), std::nullopt);

  // The button: the configured seat if dealt in, else the next one clockwise that is.
  int buttonSeat = config_.button;
  if (buttonSeat < 0 || buttonSeat >= config_.tableSize) buttonSeat = 0;
  buttonIndex_ = -1;
  for (std::size_t i = 0; i < seats_.size() && buttonIndex_ < 0; ++i)
    if (seats_[i].seat >= buttonSeat && seats_[i].dealtIn) buttonIndex_ = static_cast<int>(i);
  for (std::size_t i = 0; i < seats_.size() && buttonIndex_ < 0; ++i)
    if (seats_[i].dealtIn) buttonIndex_ = static_cast<int>(i);
  button_ = seats_[buttonIndex_].seat;

  if (config_.variant == Variant::Stud) {
    startStud();
    return;
  }
  int players = 0;
  for (const auto& s : seats_) players += s.dealtIn;
  // Heads-up the button posts the small blind.
  int sbIndex = players == 2 ? buttonIndex_ : nextDealtIn(buttonIndex_);
  int bbIndex = nextDealtIn(sbIndex);
  sbSeat_ = seats_[sbIndex].seat;
  bbSeat_ = seats_[bbIndex].seat;

  const Stakes& stakes = config_.stakes;
  auto post = [&](int i, Chips amount, BlindType type) { postForced(i, amount, type); };
  if (stakes.ante > 0) {
    for (int k = 0, i = nextDealtIn(buttonIndex_); k < players; ++k, i = nextDealtIn(i))
      post(i, stakes.ante, BlindType::Ante);
  }
  post(sbIndex, stakes.smallBlind, BlindType::SmallBlind);
  post(bbIndex, stakes.bigBlind, BlindType::BigBlind);
  // The straddle, where it may be posted: the seat left of the big blind, three or more
  // players, chips behind it once posted.
  int lastBlindIndex = bbIndex;
  if (config_.straddleSeat && players >= 3) {
    int utg = nextDealtIn(bbIndex);
    if (seats_[utg].seat == *config_.straddleSeat && seats_[utg].stack > 2 * stakes.bigBlind) {
      post(utg, 2 * stakes.bigBlind, BlindType::Straddle);
      straddleSeat_ = seats_[utg].seat;
      lastBlindIndex = utg;
    }
  }

  // Hole cards one at a time, starting left of the button.
  int holeCount = holeCardCount(config_.variant);
  int first = nextDealtIn(buttonIndex_);
  for (int round = 0; round < holeCount; ++round)
    for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i)) seats_[i].cards.push_back(deck_.deal());
  for (int k = 0, i = first; k < players; ++k, i = nextDealtIn(i))
    events_.push_back(event::CardsDealt{seats_[i].seat, seats_[i].cards});

  street_ = Street::Preflop;
  const Chips blind = straddleSeat_ >= 0 ? 2 * stakes.bigBlind : stakes.bigBlind;
  currentBet_ = blind;
  fullBet_ = blind;
  minRaise_ = blind;
  fullRaises_ = straddleSeat_ >= 0 ? 2 : 1;
  advance(lastBlindIndex);
}

void HandEngine::postForced(int i, Chips amount, BlindType type) {
  Chips paid = std::min(amount, seats_[i].stack);
  if (paid <= 0) return;
  seats_[i].stack -= paid;
  seats_[i].committed += paid;
  if (type != BlindType::Ante) seats_[i].bet += paid;
  if (seats_[i].stack == 0) seats_[i].allIn = true;
  events_.push_back(event::BlindPosted{seats_[i].seat, type, paid, seats_[i].allIn});
}

int HandEngine::nextDealtIn(int index) const {
  int i = index;
  for (std::size_t k = 0; k < seats_.size(); ++k) {
    i = nextIndex(i);
    if (seats_[i].dealtIn) return i;
  }
  return index;
}

const SeatState* HandEngine::seat(int seatNumber) const {
  for (const auto& s : seats_)
    if (s.seat == seatNumber) return &s;
  return nullptr;
}

Chips HandEngine::totalPot() const {
  // Antes are in before the first collection, so count what everybody has put in.
  Chips total = 0;
  for (const auto& s : seats_) total += s.committed;
  return total;
}

bool HandEngine::canAct(int i) const { return seats_[i].inHand() && !seats_[i].allIn; }

bool HandEngine::othersCanAct(int i) const {
  for (std::size_t j = 0; j < seats_.size(); ++j)
    if (static_cast<int>(j) != i && canAct(static_cast<int>(j))) return true;
  return false;
}

Chips HandEngine::callTarget(int i) const {
  if (othersCanAct(i)) return currentBet_;
  // Everybody else is all-in or out: there is nothing to match beyond what they actually put in
  // (a short all-in big blind is not a full blind to call).
  Chips highest = 0;
  for (std::size_t j = 0; j < seats_.size(); ++j)
    if (static_cast<int>(j) != i && seats_[j].inHand()) highest = std::max(highest, seats_[j].bet);
  return std::min(currentBet_, highest);
}

bool HandEngine::needsToAct(int i) const {
  if (!canAct(i)) return false;
  if (seats_[i].bet < callTarget(i)) return true;
  // Nothing to call: a player who has not acted yet still gets a turn, unless nobody is left to
  // bet against.
  return actedAt_[i] < 0 && othersCanAct(i);
}

int HandEngine::countInHand() const {
  int n = 0;
  for (const auto& s : seats_) n += s.inHand();
  return n;
}

LegalActions HandEngine::legalActions() const {
  if (over_ || actor_ < 0) return {};
  return legalFor(actor_);
}

Chips HandEngine::fullRaiseSize() const {
  if (config_.limit == Limit::FixedLimit && config_.variant == Variant::Stud) return studBetSize();
  if (config_.limit == Limit::FixedLimit && config_.variant == Variant::TripleDraw) return drawBetSize();
  if (config_.limit == Limit::FixedLimit)
    return street_ <= Street::Flop ? config_.stakes.fixedSmallBet() : config_.stakes.fixedBigBet();
  return std::max(minRaise_, config_.stakes.bigBlind);
}

LegalActions HandEngine::legalFor(int i) const {
  if (awaitingBringIn_ && i == actor_) return bringInChoice(i);
  const SeatState& s = seats_[i];
  LegalActions legal;
  legal.canFold = true;
  Chips toCall = std::max<Chips>(0, callTarget(i) - s.bet);
  if (toCall == 0) {
    legal.canCheck = true;
  } else {
    legal.canCall = true;
    legal.callAmount = std::min(toCall, s.stack);
  }

  // Raising needs chips beyond the call, an opponent who can still bet, raising reopened for
  // this player, and in fixed limit room under the cap. Reopened: it has not acted since the last
  // full raise, or (no-limit and pot-limit) short all-ins since then add up to one.
  bool reopened = actedAt_[i] < fullRaises_ ||
                  (config_.limit != Limit::FixedLimit && currentBet_ - betWhenActed_[i] >= fullRaiseSize());
  bool capped = false;
  if (config_.limit == Limit::FixedLimit) {
    bool headsUp = countInHand() == 2;
    capped = fullRaises_ >= config_.stakes.raiseCap && !(headsUp && config_.stakes.uncappedHeadsUp);
  }
  if (s.stack > toCall && reopened && !capped && othersCanAct(i)) {
    Chips allInTotal = s.bet + s.stack;
    Chips minTotal = 0, maxTotal = allInTotal;
    if (config_.limit == Limit::FixedLimit) {
      // From the last full bet: over a short all-in that is completing it.
      minTotal = maxTotal = fullBet_ + fullRaiseSize();
    } else {
      minTotal = currentBet_ == 0 ? config_.stakes.bigBlind : currentBet_ + fullRaiseSize();
      if (config_.limit == Limit::PotLimit) {
        // A pot-sized raise: call first, then raise by the whole pot as it would stand.
        maxTotal = currentBet_ + totalPot() + toCall;
      }
    }
    maxTotal = std::min(maxTotal, allInTotal);
    minTotal = std::min(minTotal, allInTotal);
    maxTotal = std::max(maxTotal, minTotal);
    legal.minTotal = minTotal;
    legal.maxTotal = maxTotal;
    if (currentBet_ == 0)
      legal.canBet = true;
    else
      legal.canRaise = true;
    if (config_.variant == Variant::Stud) legal.doubleTotal = studDoubleTotal(i, legal);
  }
  return legal;
}

void HandEngine::put(int i, Chips amount) {
  SeatState& s = seats_[i];
  amount = std::min(amount, s.stack);
  s.stack -= amount;
  s.bet += amount;
  s.committed += amount;
  if (s.stack == 0) s.allIn = true;
}

ActionResult HandEngine::act(int seatNumber, const Action& action) {
  auto refuse = [](ActionError error, std::string reason) { return ActionResult{false, error, std::move(reason)}; };
  if (drawer_ >= 0) return refuse(ActionError::NotYourTurn, "the players are drawing");
  if (over_ || actor_ < 0) return refuse(ActionError::HandOver, "the hand is over");
  if (seats_[actor_].seat != seatNumber)
    return refuse(ActionError::NotYourTurn, "seat " + std::to_string(seatNumber) + " is not the one to act");
  if (awaitingBringIn_)
    if (auto chosen = actBringIn(actor_, action)) return *chosen;
  LegalActions legal = legalFor(actor_);
  switch (action.type) {
    case ActionType::Fold:
    case ActionType::Check:
    case ActionType::Call:
      if (!legal.allows(action))
        return refuse(ActionError::NotAllowed, std::string("cannot ") + actionName(action.type) + " now");
      break;
    case ActionType::Bet:
    case ActionType::Raise:
      if ((action.type == ActionType::Bet && !legal.canBet) || (action.type == ActionType::Raise && !legal.canRaise))
        return refuse(ActionError::NotAllowed, std::string("cannot ") + actionName(action.type) + " now");
      if (legal.doubleTotal > 0 && action.amount == legal.doubleTotal) break;  // stud's double bet
      if (action.amount < legal.minTotal)
        return refuse(ActionError::AmountTooSmall, "the smallest total is " + std::to_string(legal.minTotal));
      if (action.amount > legal.maxTotal)
        return refuse(ActionError::AmountTooLarge, "the largest total is " + std::to_string(legal.maxTotal));
      break;
  }

  int i = actor_;
  SeatState& s = seats_[i];
  Chips before = s.bet;
  switch (action.type) {
    case ActionType::Fold:
      s.folded = true;
      break;
    case ActionType::Check:
      break;
    case ActionType::Call:
      put(i, legal.callAmount);
      break;
    case ActionType::Bet:
    case ActionType::Raise: {
      Chips raiseSize = action.amount - currentBet_;
      // Fixed limit counts from the last full bet, and an all-in of half the size or more counts
      // as full (only an all-in can be short of the one allowed total).
      bool full = config_.limit == Limit::FixedLimit ? 2 * (action.amount - fullBet_) >= fullRaiseSize()
                                                     : raiseSize >= fullRaiseSize();
      if (legal.doubleTotal > 0 && action.amount == legal.doubleTotal) doubled_ = true;
      put(i, action.amount - s.bet);
      // A full bet or raise sets the new minimum and reopens raising; a short all-in only moves
      // the bet to call.
      if (full) {
        if (config_.limit != Limit::FixedLimit) minRaise_ = raiseSize;
        fullBet_ = action.amount;
        ++fullRaises_;
      }
      currentBet_ = std::max(currentBet_, s.bet);
      break;
    }
  }
  actedAt_[i] = fullRaises_;
  betWhenActed_[i] = s.bet;
  lastAction_ = event::ActionTaken{s.seat, action.type, s.bet - before, s.bet, s.allIn};
  events_.push_back(*lastAction_);
  advance(i);
  return {};
}

bool HandEngine::canDiscard(int seatNumber) const {
  if (discardCount(config_.variant) == 0 || over_ || awaitingRunTwice_ || street_ != Street::Preflop) return false;
  const SeatState* s = seat(seatNumber);
  return s && s->inHand();
}

ActionResult HandEngine::discard(int seatNumber, Card card) {
  auto refuse = [](ActionError error, std::string reason) { return ActionResult{false, error, std::move(reason)}; };
  if (over_) return refuse(ActionError::HandOver, "the hand is over");
  if (!canDiscard(seatNumber))
    return refuse(ActionError::NotAllowed, "seat " + std::to_string(seatNumber) + " cannot discard now");
  int i = static_cast<int>(seat(seatNumber) - seats_.data());
  const auto& held = seats_[i].cards;
  if (std::find(held.begin(), held.end(), card) == held.end())
    return refuse(ActionError::NotAllowed, "seat " + std::to_string(seatNumber) + " does not hold " + card.text());
  discardChoice_[i] = card;
  return {};
}

void HandEngine::discardBeforeFlop() {
  for (int k = 0, i = nextIndex(buttonIndex_); k < static_cast<int>(seats_.size()); ++k, i = nextIndex(i)) {
    SeatState& s = seats_[i];
    if (!s.inHand() || s.cards.empty()) continue;
    bool automatic = !discardChoice_[i];
    Card card = automatic ? *std::min_element(s.cards.begin(), s.cards.end()) : *discardChoice_[i];
    std::erase(s.cards, card);
    s.discarded.push_back(card);
    events_.push_back(event::CardDiscarded{s.seat, card, automatic});
  }
}

void HandEngine::advance(int fromIndex) {
  if (countInHand() <= 1) {
    actor_ = -1;
    endRound();
    return;
  }
  int i = fromIndex;
  for (std::size_t k = 0; k < seats_.size(); ++k) {
    i = nextIndex(i);
    if (needsToAct(i)) {
      actor_ = i;
      return;
    }
  }
  actor_ = -1;
  endRound();
}

void HandEngine::returnUncalled() {
  int top = -1;
  Chips topAmount = 0, second = 0;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    Chips c = seats_[i].committed;
    if (c > topAmount) {
      second = topAmount;
      topAmount = c;
      top = static_cast<int>(i);
    } else if (c > second) {
      second = c;
    }
  }
  if (top < 0 || topAmount <= second) return;
  // What nobody matched goes back, also an ante above everybody else's whole stake (else it
  // would stand as a pot of its own that its owner "wins").
  Chips back = topAmount - second;
  SeatState& s = seats_[top];
  Chips fromBet = std::min(back, s.bet);
  s.bet -= fromBet;
  s.committed -= back;
  s.stack += back;
  if (s.stack > 0) s.allIn = false;
  events_.push_back(event::BetReturned{s.seat, back, back - fromBet});
}

void HandEngine::buildPots() {
  // Layers of the contributions: each pot is as deep as the smallest stake still live in it;
  // folded players' chips count in the layers they reached but they are eligible for none.
  std::vector<Chips> left;
  for (const auto& s : seats_) left.push_back(s.committed);
  std::vector<Pot> pots;
  while (true) {
    Chips level = 0;
    for (std::size_t i = 0; i < seats_.size(); ++i)
      if (seats_[i].inHand() && left[i] > 0 && (level == 0 || left[i] < level)) level = left[i];
    if (level == 0) break;
    Pot pot;
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      Chips take = std::min(left[i], level);
      pot.amount += take;
      if (seats_[i].inHand() && left[i] >= level) pot.eligible.push_back(seats_[i].seat);
      left[i] -= take;
    }
    if (!pots.empty() && pots.back().eligible == pot.eligible)
      pots.back().amount += pot.amount;
    else
      pots.push_back(std::move(pot));
  }
  // Chips of folded players above every live stake: dead money for the last pot.
  Chips dead = 0;
  for (Chips c : left) dead += c;
  if (dead > 0) {
    if (pots.empty()) {
      Pot pot;
      for (const auto& s : seats_)
        if (s.inHand()) pot.eligible.push_back(s.seat);
      pots.push_back(std::move(pot));
    }
    pots.back().amount += dead;
  }
  pots_ = std::move(pots);
}

void HandEngine::endRound() {
  returnUncalled();
  buildPots();
  for (auto& s : seats_) s.bet = 0;
  events_.push_back(event::BetsCollected{pots_});

  if (countInHand() <= 1) {
    awardWithoutShowdown();
    return;
  }
  if (config_.variant == Variant::Stud) {
    dealStudStreet();
    return;
  }
  if (config_.variant == Variant::TripleDraw) {
    startDraw();
    return;
  }
  if (street_ == Street::River) {
    showdown();
    return;
  }
  // Nobody can bet any more: the rest is a run-out, dealt twice when everybody left agrees.
  if (!runTwice_ && !runTwiceSettled_ && (!config_.runItTwiceSeats.empty() || !config_.runItTwiceAskSeats.empty())) {
    int canStillBet = 0;
    for (const auto& st : seats_) canStillBet += st.inHand() && !st.allIn;
    // The deck must hold both runs: the cards still to come and a burn before each street.
    std::size_t streetsLeft = board_.empty() ? 3 : board_.size() == 3 ? 2 : 1;
    std::size_t perRun = (5 - board_.size()) + streetsLeft;
    if (canStillBet <= 1 && static_cast<std::size_t>(deck_.remaining()) >= 2 * perRun) {
      runTwiceSettled_ = true;
      if (everyoneAgreesToRunTwice()) {
        runTwice_ = true;
        boardAtRunOut_ = board_.size();
      } else if (startRunItTwiceQuestion()) {
        return;
      }
    }
  }
  dealNextStreet();
}

void HandEngine::dealNextStreet() {
  if (street_ == Street::Preflop && discardCount(config_.variant) > 0) discardBeforeFlop();
  street_ = static_cast<Street>(static_cast<int>(street_) + 1);
  dealBoard(street_);
  startStreet();
}

void HandEngine::startStreet() {
  currentBet_ = 0;
  fullBet_ = 0;
  minRaise_ = config_.stakes.bigBlind;
  fullRaises_ = 0;
  std::fill(actedAt_.begin(), actedAt_.end(), -1);
  std::fill(betWhenActed_.begin(), betWhenActed_.end(), 0);
  // Stud: the best hand showing acts first. After the flop the first player left of the button
  // acts first (heads-up: the big blind).
  if (config_.variant == Variant::Stud) {
    int n = static_cast<int>(seats_.size());
    advance((bestShowingIndex() + n - 1) % n);
    return;
  }
  advance(buttonIndex_);
}

void HandEngine::dealBoard(Street street) {
  deck_.deal();  // burn
  std::vector<Card> cards = deck_.deal(street == Street::Flop ? 3 : 1);
  board_.insert(board_.end(), cards.begin(), cards.end());
  events_.push_back(event::BoardDealt{street, std::move(cards)});
}

std::vector<PotShare> HandEngine::split(Chips amount, const std::vector<int>& winners, bool low) const {
  // Winners in clockwise order from the button's left; the odd chips go one each to the first of them.
  std::vector<int> order = winners;
  auto distance = [&](int i) {
    int n = static_cast<int>(seats_.size());
    return (i - buttonIndex_ - 1 + 2 * n) % n;
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return distance(a) < distance(b); });
  std::vector<PotShare> shares;
  if (order.empty()) return shares;
  Chips each = amount / static_cast<Chips>(order.size());
  Chips odd = amount - each * static_cast<Chips>(order.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    shares.push_back(PotShare{seats_[order[k]].seat, each + (static_cast<Chips>(k) < odd ? 1 : 0), low});
  return shares;
}

void HandEngine::awardWithoutShowdown() {
  int winner = -1;
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].inHand()) winner = static_cast<int>(i);
  result_.showdown = false;
  for (std::size_t p = 0; p < pots_.size(); ++p) {
    PotResult r{pots_[p].amount, pots_[p].eligible, {}};
    if (winner >= 0 && pots_[p].amount > 0) r.shares.push_back(PotShare{seats_[winner].seat, pots_[p].amount, false});
    result_.pots.push_back(r);
  }
  finish();
}

void HandEngine::showdown() {
  street_ = Street::Showdown;
  std::vector<std::optional<ShownHand>> hands(seats_.size());
  event::Showdown shown;
  for (int k = 0, i = nextIndex(buttonIndex_); k < static_cast<int>(seats_.size()); ++k, i = nextIndex(i)) {
    const SeatState& s = seats_[i];
    if (!s.inHand()) continue;
    ShownHand h;
    h.seat = s.seat;
    h.cards = s.cards;
    h.high = bestHighHand(config_.variant, s.cards, board_);
    h.low = isLowball(config_.variant) ? std::optional<LowValue>(deuceToSevenLow(s.cards))
                                       : bestLowHand(config_.variant, s.cards, board_);
    hands[i] = h;
    shown.hands.push_back(h);
  }
  result_.showdown = true;
  result_.shown = shown.hands;
  events_.push_back(std::move(shown));

  if (runTwice_) {
    // The second run: the cards the first run dealt after the run-out began are dealt again
    // from the deck (a burn before each street, as the first run had).
    secondBoard_.assign(board_.begin(), board_.begin() + static_cast<std::ptrdiff_t>(boardAtRunOut_));
    while (secondBoard_.size() < 5) {
      Street st = secondBoard_.size() < 3 ? Street::Flop : secondBoard_.size() == 3 ? Street::Turn : Street::River;
      deck_.deal();  // burn
      std::vector<Card> cards = deck_.deal(st == Street::Flop ? 3 : 1);
      secondBoard_.insert(secondBoard_.end(), cards.begin(), cards.end());
      events_.push_back(event::BoardDealt{st, std::move(cards), 2});
    }
    std::vector<std::optional<ShownHand>> second(seats_.size());
    for (std::size_t i = 0; i < seats_.size(); ++i)
      if (hands[i]) {
        second[i] = *hands[i];
        second[i]->high = bestHighHand(config_.variant, seats_[i].cards, secondBoard_);
        second[i]->low = bestLowHand(config_.variant, seats_[i].cards, secondBoard_);
      }
    result_.pots = awardPots(hands, board_, false);
    auto runTwo = awardPots(second, secondBoard_, true);
    result_.pots.insert(result_.pots.end(), runTwo.begin(), runTwo.end());
  } else {
    result_.pots = awardPots(hands, board_, false);
  }
  finish();
}

bool HandEngine::everyoneAgreesToRunTwice() const {
  const auto& agree = config_.runItTwiceSeats;
  int inHand = 0;
  for (const auto& st : seats_) {
    if (!st.inHand()) continue;
    ++inHand;
    if (std::find(agree.begin(), agree.end(), st.seat) == agree.end()) return false;
  }
  return inHand >= 2;
}

std::vector<PotResult> HandEngine::awardPots(const std::vector<std::optional<ShownHand>>& hands,
                                             const std::vector<Card>&, bool secondHalf) const {
  auto indexOf = [&](int seatNumber) {
    for (std::size_t i = 0; i < seats_.size(); ++i)
      if (seats_[i].seat == seatNumber) return static_cast<int>(i);
    return -1;
  };
  std::vector<PotResult> out;
  for (const Pot& pot : pots_) {
    // Run twice: the first run takes the odd chip.
    Chips amount = !runTwice_ ? pot.amount : secondHalf ? pot.amount / 2 : pot.amount - pot.amount / 2;
    PotResult r{amount, pot.eligible, {}, secondHalf ? 2 : 1};
    std::vector<int> contenders;
    for (int seatNumber : pot.eligible) contenders.push_back(indexOf(seatNumber));
    // Best high, and the best qualifying low when the game has one.
    std::vector<int> highWinners, lowWinners;
    if (isLowball(config_.variant)) {
      // Only the low counts: the worst high hand.
      LowValue best;
      for (int i : contenders)
        if (hands[i]->low && *hands[i]->low > best) best = *hands[i]->low;
      for (int i : contenders)
        if (hands[i]->low && *hands[i]->low == best) highWinners.push_back(i);
      r.shares = split(amount, highWinners, false);
      out.push_back(std::move(r));
      continue;
    }
    HandValue bestHigh;
    for (int i : contenders) bestHigh = std::max(bestHigh, hands[i]->high);
    for (int i : contenders)
      if (hands[i]->high == bestHigh) highWinners.push_back(i);
    std::optional<LowValue> bestLow;
    if (isHiLo(config_.variant))
      for (int i : contenders)
        if (hands[i]->low && (!bestLow || *hands[i]->low > *bestLow)) bestLow = hands[i]->low;
    if (bestLow)
      for (int i : contenders)
        if (hands[i]->low && *hands[i]->low == *bestLow) lowWinners.push_back(i);

    if (lowWinners.empty()) {
      r.shares = split(amount, highWinners, false);
    } else {
      // Half to the low, the odd chip with the high half.
      Chips lowHalf = amount / 2;
      r.shares = split(amount - lowHalf, highWinners, false);
      auto lows = split(lowHalf, lowWinners, true);
      r.shares.insert(r.shares.end(), lows.begin(), lows.end());
    }
    out.push_back(std::move(r));
  }
  return out;
}

void HandEngine::finish() {
  // Each pot keeps its index; a pot run twice is awarded twice under it, once per run.
  const std::size_t potCount = pots_.empty() ? result_.pots.size() : pots_.size();
  for (std::size_t p = 0; p < result_.pots.size(); ++p) {
    const PotResult& r = result_.pots[p];
    for (const PotShare& share : r.shares)
      for (auto& s : seats_)
        if (s.seat == share.seat) s.stack += share.amount;
    int index = static_cast<int>(potCount > 0 ? p % potCount : p);
    events_.push_back(event::PotAwarded{index, r.amount, r.shares, r.run});
  }
  result_.board = board_;
  result_.secondBoard = secondBoard_;
  actor_ = -1;
  over_ = true;
  events_.push_back(event::HandEnded{});
}

}  // namespace engine::poker
