#include "platform/engine/poker/HandEvaluator.h"

#include <algorithm>
#include <bit>

namespace engine::poker {

namespace {

// Rank masks: bit (rank - 2), so Two is bit 0 and Ace bit 12.
constexpr int bitOf(Rank r) { return static_cast<int>(r) - 2; }
constexpr Rank rankOfBit(int bit) { return static_cast<Rank>(bit + 2); }
inline int topBit(std::uint32_t mask) { return std::bit_width(mask) - 1; }
// Bit count without a library call (the build does not assume a popcount instruction).
inline int bitCount(std::uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

std::uint32_t pack(HandCategory category, const int* rankValues, int count) {
  std::uint32_t key = static_cast<std::uint32_t>(category) << 20;
  for (int i = 0; i < count && i < 5; ++i) key |= static_cast<std::uint32_t>(rankValues[i]) << (16 - 4 * i);
  return key;
}

// Appends the highest `count` ranks of `mask` (as rank values 2..14) to out.
int takeTop(std::uint32_t mask, int count, int* out) {
  int n = 0;
  while (mask && n < count) {
    int b = topBit(mask);
    out[n++] = b + 2;
    mask &= ~(1u << b);
  }
  return n;
}

// Top card value of the highest straight in the mask, 0 when none. The ace also plays low.
int straightTop(std::uint32_t mask, bool wheel) {
  // Shift so that bit 0 is the low ace, bit k is rank value k + 1.
  std::uint32_t m = (mask << 1) | (wheel && (mask & (1u << 12)) ? 1u : 0u);
  std::uint32_t runs = m & (m >> 1) & (m >> 2) & (m >> 3) & (m >> 4);
  if (!runs) return 0;
  return topBit(runs) + 4 + 1;
}

// The short deck's straights: the ace also plays below the six, so A-6-7-8-9 is the lowest
// straight (nine high). Ranks under the six are not in that deck and make no straight.
int shortDeckStraightTop(std::uint32_t mask) {
  std::uint32_t m = (mask & ~0xFu) | ((mask & (1u << 12)) ? 1u << bitOf(Rank::Five) : 0u);
  return straightTop(m, false);
}

// Position of a category in the short deck's order, 1 (high card) to 9 (straight flush): three
// of a kind over a straight, a flush over a full house.
std::uint32_t shortDeckOrder(HandCategory c) {
  switch (c) {
    case HandCategory::HighCard:
      return 1;
    case HandCategory::OnePair:
      return 2;
    case HandCategory::TwoPair:
      return 3;
    case HandCategory::Straight:
      return 4;
    case HandCategory::ThreeOfAKind:
      return 5;
    case HandCategory::FullHouse:
      return 6;
    case HandCategory::Flush:
      return 7;
    case HandCategory::FourOfAKind:
      return 8;
    case HandCategory::StraightFlush:
      return 9;
  }
  return 0;
}

// Adds one rank bit to the "held at least once / twice / three / four times" masks.
inline void addRank(std::uint32_t bit, std::uint32_t& m1, std::uint32_t& m2, std::uint32_t& m3, std::uint32_t& m4) {
  m4 |= m3 & bit;
  m3 |= m2 & bit;
  m2 |= m1 & bit;
  m1 |= bit;
}

std::uint32_t evaluate(const Card* cards, int count, bool wheel, bool shortDeck = false) {
  // Per suit, the ranks held; over all suits, the ranks held at least once, twice, three and
  // four times, built card by card without a pass over the thirteen ranks.
  std::uint32_t suitMask[4] = {0, 0, 0, 0};
  std::uint32_t m1 = 0, m2 = 0, m3 = 0, m4 = 0;
  for (int i = 0; i < count; ++i) {
    std::uint32_t bit = 1u << bitOf(cards[i].rank);
    suitMask[static_cast<int>(cards[i].suit)] |= bit;
    addRank(bit, m1, m2, m3, m4);
  }
  std::uint32_t all = m1;
  auto straight = [&](std::uint32_t mask) { return shortDeck ? shortDeckStraightTop(mask) : straightTop(mask, wheel); };
  // From ten cards on, two suits can hold five: the best straight flush of any suit, else the
  // best flush (five-rank masks compare as integers from the top rank down).
  std::uint32_t flush = 0;
  int straightFlushTop = 0;
  for (std::uint32_t m : suitMask) {
    if (bitCount(m) < 5) continue;
    straightFlushTop = std::max(straightFlushTop, straight(m));
    std::uint32_t five = m;
    while (bitCount(five) > 5) five &= five - 1;  // drop the lowest ranks
    flush = std::max(flush, five);
  }
  // The short deck's order marks its values in bits 24..27, so that they compare among themselves.
  auto done = [&](HandCategory c, const int* r, int n) {
    return pack(c, r, n) | (shortDeck ? shortDeckOrder(c) << 24 : 0u);
  };

  int r[5] = {};
  if (straightFlushTop) {
    r[0] = straightFlushTop;
    return done(HandCategory::StraightFlush, r, 1);
  }
  std::uint32_t quads = m4, trips = m3 & ~m4, pairs = m2 & ~m3;
  if (quads) {
    int q = topBit(quads);
    r[0] = q + 2;
    int n = 1 + takeTop(all & ~(1u << q), 1, r + 1);
    return done(HandCategory::FourOfAKind, r, n);
  }
  if (flush && shortDeck) return done(HandCategory::Flush, r, takeTop(flush, 5, r));
  if (trips) {
    int t = topBit(trips);
    std::uint32_t rest = (trips & ~(1u << t)) | pairs;
    if (rest) {
      r[0] = t + 2;
      r[1] = topBit(rest) + 2;
      return done(HandCategory::FullHouse, r, 2);
    }
  }
  if (flush) return done(HandCategory::Flush, r, takeTop(flush, 5, r));
  auto threeOfAKind = [&] {
    int t = topBit(trips);
    r[0] = t + 2;
    int n = 1 + takeTop(all & ~(1u << t), 2, r + 1);
    return done(HandCategory::ThreeOfAKind, r, n);
  };
  if (trips && shortDeck) return threeOfAKind();
  if (int top = straight(all)) {
    r[0] = top;
    return done(HandCategory::Straight, r, 1);
  }
  if (trips) return threeOfAKind();
  if (pairs & (pairs - 1)) {
    int p1 = topBit(pairs);
    int p2 = topBit(pairs & ~(1u << p1));
    r[0] = p1 + 2;
    r[1] = p2 + 2;
    int n = 2 + takeTop(all & ~(1u << p1) & ~(1u << p2), 1, r + 2);
    return done(HandCategory::TwoPair, r, n);
  }
  if (pairs) {
    int p = topBit(pairs);
    r[0] = p + 2;
    int n = 1 + takeTop(all & ~(1u << p), 3, r + 1);
    return done(HandCategory::OnePair, r, n);
  }
  return done(HandCategory::HighCard, r, takeTop(all, 5, r));
}

// Exactly five cards given as their rank masks, as an order-preserving working key: category in
// bits 26.., then the mask of the deciding ranks in bits 13..25 and the mask of the kickers in
// bits 0..12. Within a category both masks always hold the same number of ranks, so comparing
// them as integers compares the ranks from the top. With a pair there can be no straight or
// flush, which keeps this short; no loop over the ranks.
inline std::uint32_t work(HandCategory c, std::uint32_t deciding, std::uint32_t kickers) {
  return static_cast<std::uint32_t>(c) << 26 | deciding << 13 | kickers;
}

std::uint32_t classify5(std::uint32_t m1, std::uint32_t m2, std::uint32_t m3, std::uint32_t m4, bool flush,
                        bool wheel) {
  if (m2 == 0) {  // five different ranks
    if (int top = straightTop(m1, wheel))
      return work(flush ? HandCategory::StraightFlush : HandCategory::Straight, 1u << (top - 2), 0);
    return work(flush ? HandCategory::Flush : HandCategory::HighCard, m1, 0);
  }
  if (m4) return work(HandCategory::FourOfAKind, m4, m1 & ~m4);
  std::uint32_t pairs = m2 & ~m3;
  if (m3) return pairs ? work(HandCategory::FullHouse, m3, pairs) : work(HandCategory::ThreeOfAKind, m3, m1 & ~m3);
  if (pairs & (pairs - 1)) return work(HandCategory::TwoPair, pairs, m1 & ~pairs);
  return work(HandCategory::OnePair, pairs, m1 & ~pairs);
}

// The working key as the public one (category, then up to five 4-bit ranks).
std::uint32_t fromWork(std::uint32_t w) {
  auto category = static_cast<HandCategory>(w >> 26);
  int r[5] = {};
  int n = takeTop((w >> 13) & 0x1FFF, 5, r);
  n += takeTop(w & 0x1FFF, 5 - n, r + n);
  if (category == HandCategory::Straight || category == HandCategory::StraightFlush) {
    // A straight keeps only its top card; a wheel's top card is the Five.
    n = 1;
  }
  return pack(category, r, n);
}

int significantRanks(HandCategory c) {
  switch (c) {
    case HandCategory::HighCard:
      return 5;
    case HandCategory::OnePair:
      return 4;
    case HandCategory::TwoPair:
      return 3;
    case HandCategory::ThreeOfAKind:
      return 3;
    case HandCategory::Straight:
      return 1;
    case HandCategory::Flush:
      return 5;
    case HandCategory::FullHouse:
      return 2;
    case HandCategory::FourOfAKind:
      return 2;
    case HandCategory::StraightFlush:
      return 1;
  }
  return 0;
}

const char* rankName(Rank r, bool plural) {
  static const char* singular[] = {"Two",  "Three", "Four", "Five",  "Six",  "Seven", "Eight",
                                   "Nine", "Ten",   "Jack", "Queen", "King", "Ace"};
  static const char* plurals[] = {"Twos",  "Threes", "Fours", "Fives",  "Sixes", "Sevens", "Eights",
                                  "Nines", "Tens",   "Jacks", "Queens", "Kings", "Aces"};
  return (plural ? plurals : singular)[bitOf(r)];
}

// Ace-to-five low value of exactly five cards: ranks with the ace as 1, grouped like a high hand
// (pairs are worse than no pair), straights and flushes ignored. Smaller is better.
std::uint32_t aceToFiveBadness(const Card* c, std::vector<Rank>* ranksOut) {
  int v[5];
  for (int i = 0; i < 5; ++i) v[i] = c[i].rank == Rank::Ace ? 1 : static_cast<int>(c[i].rank);
  int counts[15] = {};
  for (int x : v) ++counts[x];
  // Order: by multiplicity, then by rank, both descending.
  std::sort(v, v + 5, [&](int a, int b) { return counts[a] != counts[b] ? counts[a] > counts[b] : a > b; });
  int maxCount = counts[v[0]];
  int distinct = 0;
  for (int x = 1; x <= 13; ++x) distinct += counts[x] > 0;
  // Category: 0 no pair, 1 one pair, 2 two pair, 3 trips, 4 full house, 5 quads.
  int category = maxCount == 1   ? 0
                 : maxCount == 4 ? 5
                 : maxCount == 3 ? (distinct == 2 ? 4 : 3)
                                 : (distinct == 3 ? 2 : 1);
  std::uint32_t key = static_cast<std::uint32_t>(category) << 20;
  for (int i = 0; i < 5; ++i) key |= static_cast<std::uint32_t>(v[i]) << (16 - 4 * i);
  if (ranksOut) {
    ranksOut->clear();
    for (int x : v) ranksOut->push_back(x == 1 ? Rank::Ace : static_cast<Rank>(x));
  }
  return key;
}

// Calls f(fiveCards) for every five-card subset of cards.
template <typename F>
void forEachFive(const std::vector<Card>& cards, F&& f) {
  int n = static_cast<int>(cards.size());
  Card five[5];
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      for (int c = b + 1; c < n; ++c)
        for (int d = c + 1; d < n; ++d)
          for (int e = d + 1; e < n; ++e) {
            five[0] = cards[a], five[1] = cards[b], five[2] = cards[c], five[3] = cards[d], five[4] = cards[e];
            f(five);
          }
}

// Eight-or-better badness from a mask of low rank values (bit v for value v, ace = 1), taking the
// five lowest. 0 when fewer than five qualify.
std::uint32_t low8FromMask(std::uint32_t mask, std::vector<Rank>* ranksOut) {
  if (bitCount(mask) < 5) return 0;
  int v[5];
  int n = 0;
  for (int x = 1; x <= 8 && n < 5; ++x)
    if (mask & (1u << x)) v[n++] = x;
  std::uint32_t key = 0;
  for (int i = 0; i < 5; ++i) key |= static_cast<std::uint32_t>(v[4 - i]) << (16 - 4 * i);
  if (ranksOut) {
    ranksOut->clear();
    for (int i = 4; i >= 0; --i) ranksOut->push_back(v[i] == 1 ? Rank::Ace : static_cast<Rank>(v[i]));
  }
  return key;
}

std::uint32_t lowBit(const Card& c) {
  int v = c.rank == Rank::Ace ? 1 : static_cast<int>(c.rank);
  return v <= 8 ? 1u << v : 0u;
}

// Hole and board cards side by side for the best-five-of-all games, without allocating; cards
// past the sixteenth are left out.
struct Joined {
  Card cards[16];
  int count = 0;

  Joined(const std::vector<Card>& hole, const std::vector<Card>& board) {
    for (const auto* part : {&hole, &board})
      for (const Card& c : *part)
        if (count < 16) cards[count++] = c;
  }
};

}  // namespace

const char* categoryName(HandCategory category) {
  switch (category) {
    case HandCategory::HighCard:
      return "High Card";
    case HandCategory::OnePair:
      return "One Pair";
    case HandCategory::TwoPair:
      return "Two Pair";
    case HandCategory::ThreeOfAKind:
      return "Three of a Kind";
    case HandCategory::Straight:
      return "Straight";
    case HandCategory::Flush:
      return "Flush";
    case HandCategory::FullHouse:
      return "Full House";
    case HandCategory::FourOfAKind:
      return "Four of a Kind";
    case HandCategory::StraightFlush:
      return "Straight Flush";
  }
  return "";
}

HandValue::HandValue(HandCategory category, const std::vector<Rank>& ranks) {
  int v[5] = {};
  int n = std::min<int>(5, static_cast<int>(ranks.size()));
  for (int i = 0; i < n; ++i) v[i] = static_cast<int>(ranks[i]);
  key_ = pack(category, v, n);
}

std::vector<Rank> HandValue::ranks() const {
  std::vector<Rank> out;
  int n = significantRanks(category());
  for (int i = 0; i < n; ++i) {
    int v = (key_ >> (16 - 4 * i)) & 0xF;
    if (v < 2) break;
    out.push_back(static_cast<Rank>(v));
  }
  return out;
}

std::string HandValue::text() const {
  auto r = ranks();
  auto at = [&](std::size_t i, bool plural) -> std::string { return i < r.size() ? rankName(r[i], plural) : ""; };
  switch (category()) {
    case HandCategory::HighCard:
      return "High Card, " + at(0, false);
    case HandCategory::OnePair:
      return "One Pair, " + at(0, true);
    case HandCategory::TwoPair:
      return "Two Pair, " + at(0, true) + " and " + at(1, true);
    case HandCategory::ThreeOfAKind:
      return "Three of a Kind, " + at(0, true);
    case HandCategory::Straight:
      return "Straight, " + at(0, false) + " high";
    case HandCategory::Flush:
      return "Flush, " + at(0, false) + " high";
    case HandCategory::FullHouse:
      return "Full House, " + at(0, true) + " full of " + at(1, true);
    case HandCategory::FourOfAKind:
      return "Four of a Kind, " + at(0, true);
    case HandCategory::StraightFlush:
      return !r.empty() && r[0] == Rank::Ace ? std::string("Royal Flush") : "Straight Flush, " + at(0, false) + " high";
  }
  return "";
}

HandValue bestHand(const Card* cards, int count) { return HandValue::fromKey(evaluate(cards, count, true)); }

HandValue bestHand(const std::vector<Card>& cards) { return bestHand(cards.data(), static_cast<int>(cards.size())); }

HandValue bestHand(const std::vector<Card>& hole, const std::vector<Card>& board) {
  Joined all(hole, board);
  return bestHand(all.cards, all.count);
}

HandValue bestShortDeckHand(const Card* cards, int count) {
  return HandValue::fromKey(evaluate(cards, count, false, true));
}

HandValue bestShortDeckHand(const std::vector<Card>& cards) {
  return bestShortDeckHand(cards.data(), static_cast<int>(cards.size()));
}

HandValue bestShortDeckHand(const std::vector<Card>& hole, const std::vector<Card>& board) {
  Joined all(hole, board);
  return bestShortDeckHand(all.cards, all.count);
}

HandValue bestHighHand(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board) {
  if (isOmaha(variant)) return bestOmahaHand(hole, board);
  if (isShortDeck(variant)) return bestShortDeckHand(hole, board);
  return bestHand(hole, board);
}

std::optional<LowValue> bestLowHand(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board) {
  if (!isHiLo(variant)) return std::nullopt;
  if (isOmaha(variant)) return bestLow8(hole, board);
  std::vector<Card> all = hole;
  all.insert(all.end(), board.begin(), board.end());
  return bestLow8(all);
}

HandValue bestOmahaHand(const std::vector<Card>& hole, const std::vector<Card>& board) {
  // The board's three-card groups once, then each pair of hole cards added to each group.
  struct Triple {
    std::uint32_t m1, m2, m3;
    int suit;  // the common suit, -1 when mixed
  };
  Triple triples[10];
  int t = 0;
  int b = static_cast<int>(board.size());
  for (int x = 0; x < b; ++x)
    for (int y = x + 1; y < b; ++y)
      for (int z = y + 1; z < b && t < 10; ++z) {
        std::uint32_t m1 = 0, m2 = 0, m3 = 0, m4 = 0;
        for (int k : {x, y, z}) addRank(1u << bitOf(board[k].rank), m1, m2, m3, m4);
        bool same = board[x].suit == board[y].suit && board[x].suit == board[z].suit;
        triples[t++] = Triple{m1, m2, m3, same ? static_cast<int>(board[x].suit) : -1};
      }
  int h = static_cast<int>(hole.size());
  std::uint32_t best = 0;
  for (int i = 0; i < h; ++i)
    for (int j = i + 1; j < h; ++j) {
      std::uint32_t bi = 1u << bitOf(hole[i].rank), bj = 1u << bitOf(hole[j].rank);
      int pairSuit = hole[i].suit == hole[j].suit ? static_cast<int>(hole[i].suit) : -2;
      for (int k = 0; k < t; ++k) {
        std::uint32_t m1 = triples[k].m1, m2 = triples[k].m2, m3 = triples[k].m3, m4 = 0;
        addRank(bi, m1, m2, m3, m4);
        addRank(bj, m1, m2, m3, m4);
        best = std::max(best, classify5(m1, m2, m3, m4, triples[k].suit == pairSuit, true));
      }
    }
  return HandValue::fromKey(best ? fromWork(best) : 0);
}

std::optional<LowValue> bestLow8(const std::vector<Card>& cards) {
  std::uint32_t mask = 0;
  for (const Card& c : cards) mask |= lowBit(c);
  std::vector<Rank> ranks;
  std::uint32_t key = low8FromMask(mask, &ranks);
  if (!key) return std::nullopt;
  return LowValue::make(key, std::move(ranks));
}

std::optional<LowValue> bestLow8(const std::vector<Card>& hole, const std::vector<Card>& board) {
  int h = static_cast<int>(hole.size());
  int b = static_cast<int>(board.size());
  std::uint32_t boardLows = 0, holeLows = 0;
  for (const Card& c : board) boardLows |= lowBit(c);
  for (const Card& c : hole) holeLows |= lowBit(c);
  if (bitCount(boardLows) < 3 || bitCount(holeLows) < 2) return std::nullopt;
  std::uint32_t best = 0;
  std::uint32_t bestMask = 0;
  for (int i = 0; i < h; ++i)
    for (int j = i + 1; j < h; ++j) {
      std::uint32_t hi = lowBit(hole[i]), hj = lowBit(hole[j]);
      if (!hi || !hj || hi == hj) continue;
      for (int x = 0; x < b; ++x)
        for (int y = x + 1; y < b; ++y)
          for (int z = y + 1; z < b; ++z) {
            // Five bits only from five different low ranks; low8FromMask gives 0 for fewer.
            std::uint32_t m = hi | hj | lowBit(board[x]) | lowBit(board[y]) | lowBit(board[z]);
            std::uint32_t key = low8FromMask(m, nullptr);
            if (key && (!best || key < best)) best = key, bestMask = m;
          }
    }
  if (!best) return std::nullopt;
  std::vector<Rank> ranks;
  low8FromMask(bestMask, &ranks);
  return LowValue::make(best, std::move(ranks));
}

LowValue aceToFiveLow(const std::vector<Card>& cards) {
  LowValue best;
  forEachFive(cards, [&](const Card* five) {
    std::vector<Rank> ranks;
    std::uint32_t bad = aceToFiveBadness(five, &ranks);
    if (bad < best.badness()) best = LowValue::make(bad, std::move(ranks));
  });
  return best;
}

namespace {
// The five cards that make the best deuce-to-seven low, and their high-hand key (the lower, the
// better the low). The ace plays high only there: no wheel.
struct DeuceToSevenBest {
  std::uint32_t key = 0xFFFFFFFF;
  Card five[5];
};

DeuceToSevenBest bestDeuceToSeven(const std::vector<Card>& cards) {
  DeuceToSevenBest best;
  forEachFive(cards, [&](const Card* five) {
    std::uint32_t key = evaluate(five, 5, false);
    if (key < best.key) {
      best.key = key;
      std::copy(five, five + 5, best.five);
    }
  });
  return best;
}
}  // namespace

LowValue deuceToSevenLow(const std::vector<Card>& cards) {
  DeuceToSevenBest best = bestDeuceToSeven(cards);
  if (best.key == 0xFFFFFFFF) return {};
  // Report the five cards from the highest down.
  std::vector<Rank> ranks;
  for (const Card& c : best.five) ranks.push_back(c.rank);
  std::sort(ranks.begin(), ranks.end(), [](Rank a, Rank b) { return a > b; });
  return LowValue::make(best.key, std::move(ranks));
}

HandValue deuceToSevenHand(const std::vector<Card>& cards) {
  DeuceToSevenBest best = bestDeuceToSeven(cards);
  return best.key == 0xFFFFFFFF ? HandValue() : HandValue::fromKey(best.key);
}

}  // namespace engine::poker
