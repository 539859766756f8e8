#include <gtest/gtest.h>

#include <set>

#include "platform/engine/poker/Card.h"
#include "platform/engine/poker/HandEvaluator.h"
#include "platform/engine/tests/support/PokerCards.h"

namespace engine::poker {
namespace {

using testing::cards;

HandValue high(const char* text) { return bestHand(cards(text)); }

TEST(PokerCardTest, TextRoundTripsAndRejectsJunk) {
  for (int i = 0; i < 52; ++i) {
    Card c = Card::fromIndex(i);
    EXPECT_EQ(c.index(), i);
    auto back = Card::parse(c.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
  }
  EXPECT_EQ(Card::parse("As")->text(), "As");
  EXPECT_EQ(Card::parse("td")->text(), "Td");
  EXPECT_EQ(Card::parse("10h")->text(), "Th");
  EXPECT_EQ(Card::parse("2C")->text(), "2c");
  for (const char* bad : {"", "A", "Ax", "1s", "Ass", "11h", "0s"}) EXPECT_FALSE(Card::parse(bad)) << bad;
  EXPECT_FALSE(parseCards("As Ks As"));  // repeated card
  EXPECT_FALSE(parseCards("As K"));
  EXPECT_EQ(cardsText(cards("AsKd 7c")), "As Kd 7c");
  EXPECT_LT(Card(Rank::Two, Suit::Spades), Card(Rank::Three, Suit::Clubs));
}

TEST(PokerCardTest, ShuffleIsFixedBySeedAndUsesEveryCardOnce) {
  Deck a(42), b(42), c(43);
  std::vector<Card> da = a.deal(52), db = b.deal(52), dc = c.deal(52);
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  std::set<int> seen;
  for (Card x : da) seen.insert(x.index());
  EXPECT_EQ(seen.size(), 52u);
  // Pinned so that a change of generator or shuffle shows up: the same seed must deal the same
  // cards on every machine and standard library.
  EXPECT_EQ(cardsText(Deck(20261219).deal(6)), "Ah Jd Jc 3s Kh 5d");
}

struct Comparison {
  const char* better;
  const char* worse;
  const char* why;
};

TEST(PokerEvaluatorTest, BetterHandWins) {
  const Comparison cases[] = {
      {"As Ad Kc 9h 7d 3s 2c", "Ah Ac Qc 9d 7s 3h 2d", "pair of aces, king kicker beats queen kicker"},
      {"Ks Kd 7c 7h 4d 3s 2c", "Kh Kc 6c 6h Ad Qs Jc", "two pair: sevens beat sixes under kings"},
      {"Ks Kd 7c 7h Qd 3s 2c", "Kh Kc 7d 7s Jd 3h 2d", "two pair, same pairs: queen kicker"},
      {"Kh Kc 7d 7s Qd Qh 2d", "Ks Kd 7c 7h 4d 4s Ac", "best two of three pairs: K-Q beats K-7 with an ace"},
      {"6s 5d 4c 3h 2d Ks Kc", "As 2d 3c 4h 5d Kd Qc", "six-high straight beats the wheel"},
      {"As 2d 3c 4h 5d Kd Qc", "As Ad Ac Kh Qd 9s 2c", "wheel beats trips"},
      {"9h 6h 4h 3h 2h Ks Kc", "Ts Jd Qc Kh Ad 2c 3c", "flush beats straight"},
      {"5h 4h 3h 2h Ah Ks Kc", "Kd Ks Kh 2c 2d 9s 4c", "steel wheel beats a full house"},
      {"6h 5h 4h 3h 2h Ks Kc", "5d 4d 3d 2d Ad Kh Qc", "six-high straight flush beats the steel wheel"},
      {"Qs Qd Qc 2h 2d 9s 4c", "Js Jd Jc Ah Ad 9h 4h", "full house: trips decide first"},
      {"Qs Qd Qc 3h 3d 2s 2c", "Qh Qd Qc 2h 2d 9s 4c", "full house, same trips: the pair"},
      {"Qs Qd Qc Jh Jd Js 4c", "Qh Qc Qd Th Td Ts 4h", "two sets make the full house of the higher"},
      {"9s 9d 9c 9h Ad 2s 3c", "9s 9d 9c 9h Kd Qs Jc", "quads: kicker"},
      {"As Kd Qc Jh 9d 3s 2c", "As Kd Qc Jh 8d 7s 6c", "high card: fifth card"},
      {"Ah Kh 9h 4h 3h 2c 2d", "Ah Kh 9h 4h 2h Qc Qd", "flushes compare all five"},
      {"Ts Td Tc Ah 2d 5s 7c", "Ts Td Tc Kh Qd 5s 7c", "trips: first kicker"},
      {"Ts Js Qs Ks As 9s 8s", "9s Ts Js Qs Ks 2d 3d", "royal flush beats king-high straight flush"},
  };
  for (const auto& c : cases) {
    EXPECT_GT(high(c.better), high(c.worse))
        << c.why << ": " << high(c.better).text() << " vs " << high(c.worse).text();
  }
}

TEST(PokerEvaluatorTest, EqualHandsTie) {
  const std::pair<const char*, const char*> ties[] = {
      {"As Kd Qc Jh Td 2s 3c", "Ah Kc Qd Js Tc 4d 5h"},  // the same broadway straight
      {"2s 3d 8c 8h Kd Ks Ac", "4s 5d 8c 8h Kd Ks Ac"},  // the board plays: two pair, ace kicker
      {"Ad Kd Qd Jd Td 2c 3c", "Ad Kd Qd Jd Td 4h 5h"},  // royal on board
      {"As Ad 9c 9h 5d 5s Kc", "As Ad 9c 9h 4d 4s Kc"},  // third pair does not count
  };
  for (const auto& [a, b] : ties) EXPECT_EQ(high(a), high(b)) << a << " / " << b;
}

TEST(PokerEvaluatorTest, CategoryAndRanks) {
  struct Case {
    const char* cards;
    HandCategory category;
    std::vector<Rank> ranks;
  };
  const Case cases[] = {
      {"As 2d 3c 4h 5d 9s Jc", HandCategory::Straight, {Rank::Five}},
      {"Ah 2h 3h 4h 5h Kd Qc", HandCategory::StraightFlush, {Rank::Five}},
      {"Ks Kd 7c 7h 4d 3s 2c", HandCategory::TwoPair, {Rank::King, Rank::Seven, Rank::Four}},
      {"Qs Qd Qc Jh Jd Js 4c", HandCategory::FullHouse, {Rank::Queen, Rank::Jack}},
      {"9s 9d 9c 9h Ad Ac Ah", HandCategory::FourOfAKind, {Rank::Nine, Rank::Ace}},
      {"Ah 9h 7h 4h 3h 2h 2c", HandCategory::Flush, {Rank::Ace, Rank::Nine, Rank::Seven, Rank::Four, Rank::Three}},
      {"As Kd 7c 4h 2d", HandCategory::HighCard, {Rank::Ace, Rank::King, Rank::Seven, Rank::Four, Rank::Two}},
      {"8s 8d Ac Kh 2d", HandCategory::OnePair, {Rank::Eight, Rank::Ace, Rank::King, Rank::Two}},
  };
  for (const auto& c : cases) {
    HandValue v = high(c.cards);
    EXPECT_EQ(v.category(), c.category) << c.cards;
    EXPECT_EQ(v.ranks(), c.ranks) << c.cards;
    EXPECT_EQ(HandValue(c.category, c.ranks), v) << c.cards;
  }
  EXPECT_EQ(high("Ks Kd 7c 7h 4d").text(), "Two Pair, Kings and Sevens");
  EXPECT_EQ(high("Ts Js Qs Ks As").text(), "Royal Flush");
}

TEST(PokerEvaluatorTest, OmahaUsesExactlyTwoHoleCards) {
  // Four hearts in hand and one on board: no flush in Omaha.
  EXPECT_EQ(bestOmahaHand(cards("Ah Kh Qh Jh"), cards("2h 7c 8d 9s 3c")).category(), HandCategory::HighCard);
  // Four of a kind in the hand plays only as a pair... with the board's pair it is two pair.
  EXPECT_EQ(bestOmahaHand(cards("As Ad Ac Ah"), cards("Ks Kd 7c 4h 2d")).category(), HandCategory::TwoPair);
  // A straight on board does not play by itself.
  EXPECT_EQ(bestOmahaHand(cards("2c 2d 3s 3h"), cards("5h 6d 7c 8s 9h")).category(), HandCategory::OnePair);
  // Two hearts from hand with three on board is a flush.
  EXPECT_EQ(bestOmahaHand(cards("Ah Kh 2c 2d"), cards("3h 7h 9h Ks Qd")).category(), HandCategory::Flush);
  // Hold'em reading of the same cards would be a flush; Omaha needs two from hand.
  EXPECT_EQ(bestHand(cards("Ah Kc 2c 2d"), cards("3h 7h 9h 4h Qd")).category(), HandCategory::Flush);
  EXPECT_EQ(bestOmahaHand(cards("Ah Kc 2c 2d"), cards("3h 7h 9h 4h Qd")).category(), HandCategory::OnePair);
  // Full house from two hole cards with board trips.
  EXPECT_EQ(bestOmahaHand(cards("Ks Kd 2c 3d"), cards("7h 7s 7c Qh 4d")).category(), HandCategory::FullHouse);
}

TEST(PokerEvaluatorTest, EightOrBetterLow) {
  // Qualifies: two low hole cards and three low board cards of other ranks.
  auto low = bestLow8(cards("As 2d Kc Kh"), cards("3c 5h 8d Qs Jd"));
  ASSERT_TRUE(low);
  EXPECT_EQ(low->ranks(), (std::vector<Rank>{Rank::Eight, Rank::Five, Rank::Three, Rank::Two, Rank::Ace}));
  // Only two low cards on board: no low.
  EXPECT_FALSE(bestLow8(cards("As 2d 3c 4h"), cards("5h 8d Qs Jd Kc")));
  // Counterfeit: the board pairs the deuce, A-2 no longer makes five different low ranks.
  EXPECT_FALSE(bestLow8(cards("As 2d Kc Kh"), cards("2h 3c 8d Ks Qd")));
  EXPECT_TRUE(bestLow8(cards("As 2d Kc Kh"), cards("4h 3c 8d Ks Qd")));
  // With a third low card in hand the low falls back to it: A-3 under the paired deuce.
  auto fallback = bestLow8(cards("As 2d 3c Kh"), cards("2h 6c 8d Qs Jd"));
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->ranks(), (std::vector<Rank>{Rank::Eight, Rank::Six, Rank::Three, Rank::Two, Rank::Ace}));
  // A fully counterfeited hand: both low hole cards paired on board, no other low card in hand.
  EXPECT_FALSE(bestLow8(cards("As 2d Kc Kh"), cards("Ah 2c 5d Qs Jd")));
  // Lower top card wins; then the next.
  EXPECT_GT(*bestLow8(cards("7s 6d 4c 3h 2d")), *bestLow8(cards("8s 4d 3c 2h Ad")));
  EXPECT_GT(*bestLow8(cards("8s 5d 3c 2h Ad")), *bestLow8(cards("8s 6d 3c 2h Ad")));
  // Straights and flushes do not spoil a low.
  EXPECT_EQ(*bestLow8(cards("5h 4h 3h 2h Ah")), *bestLow8(cards("5s 4h 3d 2c Ah")));
  EXPECT_FALSE(bestLow8(cards("9s 6d 4c 3h 2d")));
}

TEST(PokerEvaluatorTest, OtherLows) {
  // Ace-to-five: pairs count against, the ace is low.
  EXPECT_GT(aceToFiveLow(cards("As 2d 3c 4h 5d Kc Kh")), aceToFiveLow(cards("As 2d 3c 4h 6d Kc Kh")));
  EXPECT_GT(aceToFiveLow(cards("Ks Qd Jc Th 9d")), aceToFiveLow(cards("2s 2d 3c 4h 5d")));
  // Deuce-to-seven: 7-5-4-3-2 is the best, the wheel is only ace high, straights count.
  EXPECT_GT(deuceToSevenLow(cards("7s 5d 4c 3h 2d")), deuceToSevenLow(cards("As 2d 3c 4h 5d")));
  EXPECT_GT(deuceToSevenLow(cards("8s 5d 4c 3h 2d")), deuceToSevenLow(cards("6s 5d 4c 3h 2d")));
  EXPECT_GT(deuceToSevenLow(cards("7s 5d 4c 3h 2d Ks Kd")), deuceToSevenLow(cards("7s 6d 4c 3h 2d Ks Kd")));
}

// The hand a deuce-to-seven low is named by: the ace high only, of the five the low is made of.
TEST(PokerEvaluatorTest, DeuceToSevenHandReadsTheAceHighOnly) {
  struct Case {
    const char* cards;
    HandCategory category;
    std::vector<Rank> ranks;
  };
  using R = Rank;
  const Case cases[] = {
      {"As 2d 3c 4h 5d", HandCategory::HighCard, {R::Ace, R::Five, R::Four, R::Three, R::Two}},
      {"Ah 2h 3h 4h 5h", HandCategory::Flush, {R::Ace, R::Five, R::Four, R::Three, R::Two}},
      {"6s 5d 4c 3h 2d", HandCategory::Straight, {R::Six}},
      {"Ts Js Qs Ks As", HandCategory::StraightFlush, {R::Ace}},
      {"8s 6s 4s 3s 2s", HandCategory::Flush, {R::Eight, R::Six, R::Four, R::Three, R::Two}},
      {"7s 5d 4c 3h 2d Ks Kd", HandCategory::HighCard, {R::Seven, R::Five, R::Four, R::Three, R::Two}},
      {"Ks Kd 4h 3c 2d", HandCategory::OnePair, {R::King, R::Four, R::Three, R::Two}},
      {"Ks Kd 4h", HandCategory::HighCard, {}},
  };
  for (const auto& c : cases) {
    HandValue v = deuceToSevenHand(cards(c.cards));
    EXPECT_EQ(v.category(), c.category) << c.cards;
    EXPECT_EQ(v.ranks(), c.ranks) << c.cards;
  }
  // The showdown's order and the named hand's are one reading: the lower hand is the better low.
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    Deck deck(seed);
    std::vector<Card> a = deck.deal(5), b = deck.deal(5);
    ASSERT_EQ(deuceToSevenLow(a) > deuceToSevenLow(b), deuceToSevenHand(a) < deuceToSevenHand(b))
        << cardsText(a) << " / " << cardsText(b);
    ASSERT_EQ(deuceToSevenLow(a) == deuceToSevenLow(b), deuceToSevenHand(a) == deuceToSevenHand(b))
        << cardsText(a) << " / " << cardsText(b);
  }
}

// The best of the 21 five-card hands in seven cards, each read by `evaluate`.
template <typename Evaluate>
HandValue bestOfTwentyOne(const std::vector<Card>& seven, Evaluate evaluate) {
  HandValue best;
  for (int skipA = 0; skipA < 7; ++skipA)
    for (int skipB = skipA + 1; skipB < 7; ++skipB) {
      std::vector<Card> five;
      for (int k = 0; k < 7; ++k)
        if (k != skipA && k != skipB) five.push_back(seven[k]);
      best = std::max(best, evaluate(five));
    }
  return best;
}

// The fast paths against the plain definition on random deals: seven cards give the best of
// their 21 five-card hands, and Omaha the best of its 60 two-plus-three hands.
TEST(PokerEvaluatorTest, FastPathsAgreeWithTheDefinition) {
  for (std::uint64_t seed = 0; seed < 3000; ++seed) {
    Deck deck(seed);
    std::vector<Card> seven = deck.deal(7);
    auto holdem = [](const std::vector<Card>& five) { return bestHand(five); };
    ASSERT_EQ(bestHand(seven), bestOfTwentyOne(seven, holdem)) << cardsText(seven);

    std::vector<Card> hole = deck.deal(4), board = deck.deal(5);
    HandValue omaha;
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        for (int x = 0; x < 5; ++x)
          for (int y = x + 1; y < 5; ++y)
            for (int z = y + 1; z < 5; ++z)
              omaha = std::max(omaha, bestHand({hole[i], hole[j], board[x], board[y], board[z]}));
    ASSERT_EQ(bestOmahaHand(hole, board), omaha) << cardsText(hole) << " / " << cardsText(board);
  }
}

// Omaha with any number of hole cards (three, five, six and the hi-lo low with five) against the
// plain definition: the best of every two-from-hand, three-from-board hand.
TEST(PokerEvaluatorTest, OmahaOfEveryHoleCountAgreesWithTheDefinition) {
  for (int holeCount : {2, 3, 5, 6}) {
    for (std::uint64_t seed = 0; seed < 600; ++seed) {
      Deck deck(seed * 7 + static_cast<std::uint64_t>(holeCount));
      std::vector<Card> hole = deck.deal(holeCount), board = deck.deal(5);
      HandValue high;
      std::optional<LowValue> low;
      for (int i = 0; i < holeCount; ++i)
        for (int j = i + 1; j < holeCount; ++j)
          for (int x = 0; x < 5; ++x)
            for (int y = x + 1; y < 5; ++y)
              for (int z = y + 1; z < 5; ++z) {
                std::vector<Card> five = {hole[i], hole[j], board[x], board[y], board[z]};
                high = std::max(high, bestHand(five));
                auto l = bestLow8(five);
                if (l && (!low || *l > *low)) low = l;
              }
      ASSERT_EQ(bestOmahaHand(hole, board), high) << holeCount << ": " << cardsText(hole) << " / " << cardsText(board);
      ASSERT_EQ(bestLow8(hole, board), low) << holeCount << ": " << cardsText(hole) << " / " << cardsText(board);
    }
  }
  // Five cards of a suit in a six-card hand still make no flush with one of it on board.
  EXPECT_EQ(bestOmahaHand(cards("Ah Kh Qh Jh 9h 2c"), cards("3h 7c 8d Ts 4s")).category(), HandCategory::Straight);
  EXPECT_EQ(bestHighHand(Variant::Omaha6, cards("Ah Kh Qh Jh 9h 2c"), cards("3h 7c 8d Ts 4s")).category(),
            HandCategory::Straight);
  // Three hole cards: the third one is never used together with the other two.
  EXPECT_EQ(bestOmahaHand(cards("Ks Kd Kc"), cards("2h 7c 9d Js 4s")).category(), HandCategory::OnePair);
  // The five-card hi-lo low counts two of the five hole cards.
  auto low = bestLowHand(Variant::Omaha5HiLo, cards("As 2d 3c Kh Kd"), cards("4c 7h 8d Qs Jd"));
  ASSERT_TRUE(low);
  EXPECT_EQ(low->ranks(), (std::vector<Rank>{Rank::Eight, Rank::Seven, Rank::Four, Rank::Two, Rank::Ace}));
  EXPECT_FALSE(bestLowHand(Variant::Omaha5, cards("As 2d 3c Kh Kd"), cards("4c 7h 8d Qs Jd")));
}

HandValue shortHigh(const char* text) { return bestShortDeckHand(cards(text)); }

TEST(PokerEvaluatorTest, ShortDeckRanking) {
  const Comparison cases[] = {
      {"Ah Kh 9h 7h 6h", "Ks Kd Kc 6c 6d", "a flush beats a full house"},
      {"9h 8h 7h 6h Jh Ts Td", "As Ad Ac 7c 7d Ks Qd", "a flush beats a full house out of seven cards"},
      {"7s 7d 7c Ah Kd", "Ts 9d 8c 7h 6d", "three of a kind beats a straight"},
      {"6s 6d 6c 9h 8d 7s Tc", "As Kd Qc Jh Td 9s 8c", "trips over the straight the same seven cards hold"},
      {"As Ad Ac Ah 6d", "Kh Qh Jh Th 8h", "four of a kind beats a flush"},
      {"Ts 9d 8c 7h 6d", "As 6d 7c 8h 9d", "six to ten beats the ace-low straight"},
      {"As 6d 7c 8h 9d", "As Kd Qc Jh 9d", "the ace-low straight beats ace high"},
      {"Ah 6h 7h 8h 9h", "As Ad Ac Ah Kd", "the ace-low straight flush beats four of a kind"},
      {"Ks Kd 7c 7h Ad", "As Ah Qc Jh 9d", "two pair still beats a pair"},
  };
  for (const auto& c : cases)
    EXPECT_GT(shortHigh(c.better), shortHigh(c.worse))
        << c.why << ": " << shortHigh(c.better).text() << " vs " << shortHigh(c.worse).text();

  HandValue low = shortHigh("As 6d 7c 8h 9d");
  EXPECT_EQ(low.category(), HandCategory::Straight);
  EXPECT_EQ(low.ranks(), std::vector<Rank>{Rank::Nine});
  EXPECT_EQ(low.text(), "Straight, Nine high");
  EXPECT_TRUE(low.isShortDeck());
  EXPECT_EQ(shortHigh("Ah 6h 7h 8h 9h Kd Qc").category(), HandCategory::StraightFlush);
  EXPECT_EQ(shortHigh("9h 8h Kh 6h Ah 9s 9d 6c").category(), HandCategory::Flush);  // not nines full
  EXPECT_EQ(high("9h 8h Kh 6h Ah 9s 9d 6c").category(), HandCategory::FullHouse);
  EXPECT_EQ(shortHigh("Ks Kd Kc 6h 6d").ranks(), (std::vector<Rank>{Rank::King, Rank::Six}));
  // The standard ranking of the same cards is untouched.
  EXPECT_FALSE(high("As 6d 7c 8h 9d").isShortDeck());
  EXPECT_EQ(high("As 6d 7c 8h 9d").category(), HandCategory::HighCard);
  EXPECT_GT(high("Ks Kd Kc 6c 6d"), high("Ah Kh 9h 7h 6h"));
  EXPECT_EQ(bestHighHand(Variant::ShortDeck, cards("7s 7d"), cards("7c Ah Kd 9s 8c")).category(),
            HandCategory::ThreeOfAKind);
  EXPECT_EQ(bestHighHand(Variant::Holdem, cards("7s 7d"), cards("7c Ah Kd 9s 8c")), high("7s 7d 7c Ah Kd 9s 8c"));
}

// Seven short-deck cards give the best of their 21 five-card hands.
TEST(PokerEvaluatorTest, ShortDeckSevenCardsAgreeWithTheirBestFive) {
  for (std::uint64_t seed = 0; seed < 3000; ++seed) {
    Deck deck(seed, Rank::Six);
    std::vector<Card> seven = deck.deal(7);
    auto shortDeck = [](const std::vector<Card>& five) { return bestShortDeckHand(five); };
    ASSERT_EQ(bestShortDeckHand(seven), bestOfTwentyOne(seven, shortDeck)) << cardsText(seven);
  }
}

// Up to sixteen cards, as documented: from ten on two suits can hold a flush each.
TEST(PokerEvaluatorTest, ShortDeckUpToSixteenCardsAgreeWithTheirBestFive) {
  struct Case {
    const char* cards;
    HandCategory category;
    Rank top;
    const char* why;
  };
  const Case cases[] = {
      {"6c 7c 8c 9c Tc Ah Kh Qh Jh 9h", HandCategory::StraightFlush, Rank::Ten,
       "a straight flush in clubs over an ace-high flush in hearts"},
      {"Ac Kc Qc Jc 9c Kh Th 8h 7h 6h", HandCategory::Flush, Rank::Ace, "the better flush, whatever its suit"},
      {"Ad 6d 7d 8d 9d As Ks Qs Js 9s", HandCategory::StraightFlush, Rank::Nine,
       "the ace-low straight flush over a flush"},
  };
  for (const Case& c : cases) {
    HandValue v = shortHigh(c.cards);
    EXPECT_EQ(v.category(), c.category) << c.why << ": " << v.text();
    EXPECT_EQ(v.ranks().at(0), c.top) << c.why << ": " << v.text();
  }
  // Random deals against the plain definition, the best of every five.
  for (int count = 8; count <= 16; ++count) {
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
      std::vector<Card> dealt = Deck(seed * 31 + static_cast<std::uint64_t>(count), Rank::Six).deal(count);
      HandValue best;
      for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
          for (int c = b + 1; c < count; ++c)
            for (int d = c + 1; d < count; ++d)
              for (int e = d + 1; e < count; ++e)
                best = std::max(best, bestShortDeckHand({dealt[a], dealt[b], dealt[c], dealt[d], dealt[e]}));
      ASSERT_EQ(bestShortDeckHand(dealt), best) << cardsText(dealt);
    }
  }
}

TEST(PokerCardTest, TheShortDeckHoldsSixesToAces) {
  Deck deck(7, Rank::Six);
  EXPECT_EQ(deck.remaining(), 36);
  std::set<int> seen;
  for (Card c : deck.deal(36)) {
    EXPECT_GE(c.rank, Rank::Six) << c.text();
    seen.insert(c.index());
  }
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_NE(cardsText(Deck(7, Rank::Six).deal(36)), cardsText(Deck(8, Rank::Six).deal(36)));
  Deck stacked = Deck::stacked(cards("As 6c"), Rank::Six);
  EXPECT_EQ(stacked.remaining(), 36);
  EXPECT_EQ(cardsText(stacked.deal(3)), "As 6c 6d");
}

}  // namespace
}  // namespace engine::poker
