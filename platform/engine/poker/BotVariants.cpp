// The bots' reading of stud and triple-draw hands (Bot.h).

#include <algorithm>

#include "platform/engine/poker/Bot.h"
#include "platform/engine/poker/HandEvaluator.h"
#include "platform/engine/room/Random.h"

namespace engine::poker {

namespace {

// The cards nobody named, for a simulation to deal from.
int unknownCards(const std::vector<Card>& known, Card* out) {
  std::uint64_t mask = 0;
  for (Card c : known) mask |= 1ull << c.index();
  int n = 0;
  for (int i = 0; i < 52; ++i)
    if (!((mask >> i) & 1)) out[n++] = Card::fromIndex(i);
  return n;
}

void drawInto(Card* unknown, int count, int need, engine::room::Random& random) {
  for (int k = 0; k < need; ++k) std::swap(unknown[k], unknown[random.between(k, count - 1)]);
}

}  // namespace

double studStrength(const std::vector<Card>& cards, const std::vector<Card>& board, int opponents, int samples,
                    engine::room::Random& random) {
  opponents = std::max(1, opponents);
  samples = std::max(1, samples);
  std::vector<Card> known = cards;
  known.insert(known.end(), board.begin(), board.end());
  Card unknown[52];
  int count = unknownCards(known, unknown);
  int mine = std::max(0, 7 - static_cast<int>(known.size()));
  int each = std::max(0, 7 - static_cast<int>(board.size()));
  int need = mine + opponents * each;
  if (need > count) return 1.0 / (opponents + 1);
  double total = 0;
  std::vector<Card> hand;
  for (int s = 0; s < samples; ++s) {
    drawInto(unknown, count, need, random);
    int next = 0;
    hand = known;
    for (int k = 0; k < mine; ++k) hand.push_back(unknown[next++]);
    HandValue my = bestHand(hand);
    bool beaten = false;
    int ties = 1;
    for (int o = 0; o < opponents && !beaten; ++o) {
      hand = board;
      for (int k = 0; k < each; ++k) hand.push_back(unknown[next++]);
      HandValue v = bestHand(hand);
      if (v > my) beaten = true;
      if (v == my) ++ties;
    }
    total += beaten ? 0.0 : 1.0 / ties;
  }
  return total / samples;
}

double drawStrength(const std::vector<Card>& cards, int opponents, int samples, engine::room::Random& random) {
  opponents = std::max(1, opponents);
  samples = std::max(1, samples);
  if (cards.size() != 5) return 1.0 / (opponents + 1);
  Card unknown[52];
  int count = unknownCards(cards, unknown);
  int need = opponents * 5;
  if (need > count) return 1.0 / (opponents + 1);
  LowValue my = deuceToSevenLow(cards);
  double total = 0;
  std::vector<Card> hand(5);
  for (int s = 0; s < samples; ++s) {
    drawInto(unknown, count, need, random);
    bool beaten = false;
    int ties = 1;
    for (int o = 0; o < opponents && !beaten; ++o) {
      for (int k = 0; k < 5; ++k) hand[static_cast<std::size_t>(k)] = unknown[o * 5 + k];
      LowValue v = deuceToSevenLow(hand);
      if (v > my) beaten = true;
      if (v == my) ++ties;
    }
    total += beaten ? 0.0 : 1.0 / ties;
  }
  return total / samples;
}

std::vector<int> botDrawPositions(const std::vector<Card>& cards, int drawNumber) {
  const int highest = static_cast<int>(Rank::Eight) + std::clamp(drawNumber, 1, 3) - 1;
  std::vector<int> order(cards.size());
  for (std::size_t k = 0; k < cards.size(); ++k) order[k] = static_cast<int>(k);
  // Lowest first, so that of a pair the first is kept.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cards[a].rank < cards[b].rank; });
  std::vector<int> keep, change;
  std::uint32_t ranks = 0;
  for (int k : order) {
    int r = static_cast<int>(cards[static_cast<std::size_t>(k)].rank);
    if (r <= highest && r != static_cast<int>(Rank::Ace) && !((ranks >> r) & 1)) {
      ranks |= 1u << r;
      keep.push_back(k);
    } else {
      change.push_back(k);
    }
  }
  if (change.empty()) {
    // Five low cards: pat unless they are a straight or a flush, then the highest goes.
    HandValue high = bestHand(cards);
    if (high.category() == HandCategory::Straight || high.category() == HandCategory::Flush ||
        high.category() == HandCategory::StraightFlush)
      change.push_back(keep.back());
  }
  std::sort(change.begin(), change.end());
  return change;
}

}  // namespace engine::poker
