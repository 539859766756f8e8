#pragma once
// The betting vocabulary of a hand: game variant, limit, stakes, actions and the legal actions
// of the player to act. Chips are integers in the table's smallest unit; the rules never use
// floating point.
//
// Amounts of bets and raises are "to" amounts: the player's total bet on the current street
// after the action (a raise from 100 to 300 is Action{Raise, 300}).

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine::poker {

using Chips = std::int64_t;

enum class Variant : std::uint8_t {
  Holdem = 0,
  Omaha,
  OmahaHiLo,
  Omaha3,  // Omaha with three hole cards
  Omaha5,  // five hole cards
  Omaha5HiLo,
  Omaha6,      // six hole cards
  ShortDeck,   // hold'em with the 36 cards from the sixes up
  Pineapple,   // hold'em dealt three hole cards, one discarded before the flop
  Stud,        // seven-card stud: no board, up and down cards street by street, a bring-in
  TripleDraw,  // 2-7 lowball triple draw: five cards, three draws, the worst high hand wins
};

enum class Limit : std::uint8_t { NoLimit = 0, PotLimit, FixedLimit };

// Hole cards dealt to each player: 2 in hold'em and short deck, 3 in pineapple, 4 in Omaha,
// 3, 5 and 6 in the Omaha games named so.
int holeCardCount(Variant variant);
// Hole cards each player throws away before the flop (1 in pineapple, 0 elsewhere).
int discardCount(Variant variant);
// Whether a hand is exactly two hole cards and three board cards (every Omaha game).
bool isOmaha(Variant variant);
// Whether the game is played with the short deck and its hand ranking (see bestShortDeckHand).
bool isShortDeck(Variant variant);
// Cards in the deck: 52, or 36 for the short deck.
int deckSize(Variant variant);
// Whether pots are split between the best high and the best eight-or-better low.
bool isHiLo(Variant variant);
// Whether the game has a board of community cards (stud and draw games have none).
bool hasBoard(Variant variant);
// Whether the lowest hand wins (deuce-to-seven: the worst high hand).
bool isLowball(Variant variant);
// "holdem", "omaha", "omaha-hilo", "omaha3", "omaha5", "omaha5-hilo", "omaha6", "short-deck",
// "pineapple", "stud", "triple-draw" (stable, for logs).
const char* variantName(Variant variant);
const char* limitName(Limit limit);  // "no-limit", "pot-limit", "fixed-limit"

struct Stakes {
  Chips smallBlind = 1;
  Chips bigBlind = 2;
  Chips ante = 0;  // from every player dealt in, before the blinds; dead money
  // Stud: the forced bet of the lowest up card on third street (no blinds are posted). Zero
  // means a quarter of the small bet, at least one chip.
  Chips bringIn = 0;
  // Fixed limit: the bet and raise size pre-flop and on the flop, and on the turn and river.
  // Zero means bigBlind and twice bigBlind.
  Chips smallBet = 0;
  Chips bigBet = 0;
  // Fixed limit: bets and raises allowed per street (4 = a bet and three raises; pre-flop the
  // big blind counts as the bet).
  int raiseCap = 4;
  // Fixed limit: no cap when only two players are left in the hand.
  bool uncappedHeadsUp = false;

  Chips fixedSmallBet() const { return smallBet > 0 ? smallBet : bigBlind; }
  Chips fixedBigBet() const { return bigBet > 0 ? bigBet : 2 * bigBlind; }
  Chips studBringIn() const { return bringIn > 0 ? bringIn : std::max<Chips>(1, fixedSmallBet() / 4); }
};

enum class ActionType : std::uint8_t { Fold = 0, Check, Call, Bet, Raise };
const char* actionName(ActionType type);  // "fold", "check", "call", "bet", "raise"

struct Action {
  ActionType type = ActionType::Fold;
  // Bet and Raise: the player's total bet on this street after the action. Ignored otherwise.
  Chips amount = 0;

  static Action fold() { return {ActionType::Fold, 0}; }
  static Action check() { return {ActionType::Check, 0}; }
  static Action call() { return {ActionType::Call, 0}; }
  static Action bet(Chips to) { return {ActionType::Bet, to}; }
  static Action raise(Chips to) { return {ActionType::Raise, to}; }

  friend bool operator==(const Action&, const Action&) = default;
};

// What the player to act may do. Exactly one of canCheck / canCall is set, and at most one of
// canBet / canRaise (bet when nobody has bet on this street, raise otherwise); the stud
// bring-in's choice alone has neither (see bringInTotal).
struct LegalActions {
  bool canFold = false;
  bool canCheck = false;
  bool canCall = false;
  Chips callAmount = 0;  // chips the call adds (already limited to the stack; then it is all-in)
  bool canBet = false;
  bool canRaise = false;
  // Bet or raise: the smallest and largest total street bet allowed. When the stack cannot cover
  // a full raise, both are the all-in total. In fixed limit both are the one allowed size.
  Chips minTotal = 0;
  Chips maxTotal = 0;
  // Stud, fourth street with an open pair: the total of a bet or raise of the big bet size, also
  // allowed besides minTotal. 0 when not offered.
  Chips doubleTotal = 0;
  // Stud, third street, the bring-in's own choice (HandConfig::bringInChoiceSeats): a bet of
  // this total brings in, a bet of minTotal completes. Then nothing else is allowed (no fold, no
  // check). 0 at any other turn.
  Chips bringInTotal = 0;

  bool any() const { return canFold || canCheck || canCall || canBet || canRaise; }
  // Whether the action would be accepted as it stands.
  bool allows(const Action& action) const;
};

}  // namespace engine::poker
