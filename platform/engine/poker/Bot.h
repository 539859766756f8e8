#pragma once
// The room's bots: an action from the hand's strength, the pot odds and a little randomness.
//
//   BotSituation s = botSituation(hand, hand.actor());
//   Action a = decideBotAction(s, BotStyle{}, random);   // always one of s.legal's actions
//   hand.act(hand.actor(), a);
//
// Strength is the share of the pot the hand wins against random opponent hands over a small
// Monte Carlo run (tunable through BotStyle::samples). All draws come from the given generator,
// so a seeded room makes the same decisions every run.

#include <cstdint>
#include <vector>

#include "platform/engine/poker/Betting.h"
#include "platform/engine/poker/Card.h"

namespace engine::room {
class Random;
}

namespace engine::poker {

class HandEngine;

struct BotSituation {
  Variant variant = Variant::Holdem;
  LegalActions legal;
  std::vector<Card> hole;
  std::vector<Card> board;
  int opponents = 1;  // players still in the hand besides this one
  Chips pot = 0;      // everything in the middle, street bets included
  Chips stack = 0;    // chips behind
  Chips bigBlind = 1;
};

struct BotStyle {
  int samples = 120;        // Monte Carlo deals per decision (hold'em after the flop)
  int omahaSamples = 30;    // Omaha hands cost 60 five-card evaluations each, so fewer deals
  int maxOpponents = 4;     // opponents simulated at most; more are treated as this many
  double aggression = 0.6;  // 0..1: how often strength turns into bets and raises rather than calls
  double bluff = 0.06;      // chance of betting or raising with a weak hand
  double noise = 0.05;      // random spread added to the strength estimate
};

// The hand's expected share of the pot against `opponents` random hands, 0..1 (ties share).
// Hi-lo games count half for the high and half for the low, the whole for the high when no low
// qualifies. Hold'em and pineapple before the flop read preflopStrength() (pineapple's three
// cards by their best two); everything else is simulated over `samples` deals, from the short
// deck in short-deck games.
double estimateStrength(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board, int opponents,
                        int samples, engine::room::Random& random);
// The simulation itself, without the pre-flop table.
double simulatedStrength(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board, int opponents,
                         int samples, engine::room::Random& random);
// Pineapple: the card to throw away before the flop, the one whose loss leaves the strongest
// two-card hand against `opponents`. With other than three cards, the lowest.
Card botDiscard(const std::vector<Card>& hole, int opponents);
// Stud and triple draw (BotVariants.cpp): the hand against `opponents` random hands of as many
// cards; stud completes every hand to seven cards, triple draw compares the five as they stand
// by deuce-to-seven (the draws to come are not simulated).
double studStrength(const std::vector<Card>& cards, const std::vector<Card>& board, int opponents, int samples,
                    engine::room::Random& random);
double drawStrength(const std::vector<Card>& cards, int opponents, int samples, engine::room::Random& random);
// Triple draw: the positions of the cards a bot changes at draw 1..3. It keeps different ranks
// of eight or lower at the first draw (nine at the second, ten at the third) and stands pat on
// five of them that make neither a straight nor a flush; aces always go.
std::vector<int> botDrawPositions(const std::vector<Card>& cards, int drawNumber);
// A hold'em starting hand's strength against 1..9 opponents, from a table of the 169 kinds of
// starting hands built on first use (a few milliseconds per opponent count; thread-safe).
double preflopStrength(Card first, Card second, int opponents);

Action decideBotAction(const BotSituation& situation, const BotStyle& style, engine::room::Random& random);

// The situation of a seat in a running hand (normally the actor).
BotSituation botSituation(const HandEngine& hand, int seat);

}  // namespace engine::poker
