#pragma once
// Hand values: the best five-card poker hand of a player, as a value that compares directly
// (greater is better, equal is a tie), and the low hands of the split games.
//
//   HandValue v = bestHand(cards);               // best 5 of any 5..7 cards (hold'em)
//   HandValue o = bestOmahaHand(hole, board);    // exactly two from hole, three from board
//   HandValue s = bestShortDeckHand(hole, board); // the 36-card deck's ranking
//   HandValue g = bestHighHand(variant, hole, board);  // whichever the game uses
//   auto low = bestLow8(hole, board);            // Omaha hi-lo low, nullopt when none qualifies
//
// The evaluation works on 13-bit rank masks per suit and rank counts, so a seven-card hand costs a
// few dozen nanoseconds; no tables are built.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/poker/Betting.h"
#include "platform/engine/poker/Card.h"

namespace engine::poker {

enum class HandCategory : std::uint8_t {
  HighCard = 0,
  OnePair,
  TwoPair,
  ThreeOfAKind,
  Straight,
  Flush,
  FullHouse,
  FourOfAKind,
  StraightFlush,  // a royal flush is the ace-high straight flush
};

// English name for logs and the hand history ("Two Pair"); screens localise from the category.
const char* categoryName(HandCategory category);

// A high hand. ranks() are the ranks that decide ties, most significant first:
//   HighCard       five cards high to low
//   OnePair        pair, then three kickers
//   TwoPair        high pair, low pair, kicker
//   ThreeOfAKind   trips, two kickers
//   Straight       the top card (Five for the wheel A-2-3-4-5)
//   Flush          five cards high to low
//   FullHouse      trips, pair
//   FourOfAKind    quads, kicker
//   StraightFlush  the top card (Five for the steel wheel)
class HandValue {
 public:
  HandValue() = default;
  HandValue(HandCategory category, const std::vector<Rank>& ranks);

  HandCategory category() const { return static_cast<HandCategory>((key_ >> 20) & 0xF); }
  std::vector<Rank> ranks() const;
  // The whole value in one integer: category in bits 20..23, then up to five 4-bit ranks. Short
  // deck values also carry their category's place in that game's order in bits 24..27 (zero in
  // every other game); they compare with each other, not with the other games' values.
  std::uint32_t key() const { return key_; }
  bool isShortDeck() const { return (key_ >> 24) != 0; }
  // "Two Pair, Kings and Sevens" style English text, for logs.
  std::string text() const;

  friend bool operator==(HandValue a, HandValue b) { return a.key_ == b.key_; }
  friend auto operator<=>(HandValue a, HandValue b) { return a.key_ <=> b.key_; }

  static HandValue fromKey(std::uint32_t key) {
    HandValue v;
    v.key_ = key;
    return v;
  }

 private:
  std::uint32_t key_ = 0;
};

// Best five of the given cards (1..7 cards; with fewer than five the missing kickers count as none).
HandValue bestHand(const Card* cards, int count);
HandValue bestHand(const std::vector<Card>& cards);
// Hold'em: hole cards and board together.
HandValue bestHand(const std::vector<Card>& hole, const std::vector<Card>& board);
// Omaha: exactly two of the hole cards (two or more of them) and exactly three of the board
// (3..5 cards).
HandValue bestOmahaHand(const std::vector<Card>& hole, const std::vector<Card>& board);
// Short-deck hold'em (sixes to aces), best five of up to 16 cards: the ace also plays low in
// A-6-7-8-9 (a nine-high straight), a flush beats a full house and three of a kind beats a
// straight. Categories and ranks read as in bestHand().
HandValue bestShortDeckHand(const Card* cards, int count);
HandValue bestShortDeckHand(const std::vector<Card>& cards);
HandValue bestShortDeckHand(const std::vector<Card>& hole, const std::vector<Card>& board);
// The high hand as the variant reads it: Omaha games two plus three, short deck its ranking,
// hold'em and pineapple the best five of all.
HandValue bestHighHand(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board);

// A low hand, ordered like HandValue: the better low compares greater. ranks() are the five cards
// from the highest down; in ace-to-five lows the ace counts as the lowest card (but is reported as
// Rank::Ace).
class LowValue {
 public:
  LowValue() = default;
  std::vector<Rank> ranks() const { return ranks_; }
  // How bad the hand is: smaller is better; stable across versions, for storing.
  std::uint32_t badness() const { return bad_; }

  friend bool operator==(const LowValue& a, const LowValue& b) { return a.bad_ == b.bad_; }
  friend auto operator<=>(const LowValue& a, const LowValue& b) { return b.bad_ <=> a.bad_; }

  static LowValue make(std::uint32_t badness, std::vector<Rank> ranks) {
    LowValue v;
    v.bad_ = badness;
    v.ranks_ = std::move(ranks);
    return v;
  }

 private:
  std::uint32_t bad_ = 0xFFFFFFFF;
  std::vector<Rank> ranks_;
};

// Eight-or-better ace-to-five low from any five of the cards: five different ranks, all 8 or
// lower, straights and flushes not counted. Nullopt when no such five exist.
std::optional<LowValue> bestLow8(const std::vector<Card>& cards);
// Omaha hi-lo: exactly two hole cards and three board cards, all different ranks, 8 or lower.
std::optional<LowValue> bestLow8(const std::vector<Card>& hole, const std::vector<Card>& board);
// The variant's eight-or-better low (Omaha hi-lo games: two plus three); nullopt when the game
// has no low or the hand does not qualify.
std::optional<LowValue> bestLowHand(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board);
// Ace-to-five low from any five of 5..7 cards (razz): pairs count against, straights and
// flushes do not, the ace is low. Always has a value.
LowValue aceToFiveLow(const std::vector<Card>& cards);
// Deuce-to-seven low from any five of 5..7 cards: the worst high hand wins; the ace is high,
// straights and flushes count (A-2-3-4-5 is ace-high, not a straight).
LowValue deuceToSevenLow(const std::vector<Card>& cards);
// The same five cards read as the high hand they are at deuce-to-seven, for naming it: the wheel
// is ace high (suited, an ace-high flush), never a straight. HighCard when fewer than five.
HandValue deuceToSevenHand(const std::vector<Card>& cards);

}  // namespace engine::poker
