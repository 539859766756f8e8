#include <gtest/gtest.h>

#include <numeric>

#include "platform/engine/poker/Bot.h"
#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/tests/support/PokerCards.h"

namespace engine::poker {
namespace {

using engine::room::Random;

using testing::cards;

TEST(PokerBotTest, StrengthFollowsTheCards) {
  Random random(3);
  double aces = estimateStrength(Variant::Holdem, cards("As Ah"), {}, 1, 2000, random);
  double junk = estimateStrength(Variant::Holdem, cards("7c 2d"), {}, 1, 2000, random);
  EXPECT_NEAR(aces, 0.85, 0.04);
  EXPECT_NEAR(junk, 0.35, 0.04);
  EXPECT_LT(estimateStrength(Variant::Holdem, cards("As Ah"), {}, 5, 1000, random), aces - 0.2);
  EXPECT_DOUBLE_EQ(estimateStrength(Variant::Holdem, cards("As Ks"), cards("Qs Js Ts 2c 3d"), 3, 100, random), 1.0);
  // The board plays for everybody: always a split.
  EXPECT_NEAR(estimateStrength(Variant::Holdem, cards("2c 3d"), cards("As Ks Qs Js Ts"), 1, 200, random), 0.5, 1e-9);
  // Omaha must use two hole cards: four spades in hand with one on board is no flush.
  double nut = estimateStrength(Variant::Omaha, cards("As Ks 7d 8d"), cards("Qs Js Ts 2c 3h"), 1, 300, random);
  EXPECT_DOUBLE_EQ(nut, 1.0);
  double lowDraw = estimateStrength(Variant::OmahaHiLo, cards("As 2s Kd Kh"), cards("3c 4d 8h"), 1, 400, random);
  EXPECT_GT(lowDraw, 0.55);
}

TEST(PokerBotTest, NewVariantsAreReadWithTheirOwnRules) {
  Random random(5);
  // Pineapple before the discard: as good as the best two of the three.
  EXPECT_DOUBLE_EQ(estimateStrength(Variant::Pineapple, cards("As Ah 2c"), {}, 2, 100, random),
                   preflopStrength(cards("As")[0], cards("Ah")[0], 2));
  EXPECT_GT(simulatedStrength(Variant::Pineapple, cards("2c As Ah"), cards("Kd 9s 4h"), 1, 300, random), 0.75);
  // The bot throws away the card that leaves the strongest pair of cards.
  struct Discard {
    const char* hole;
    const char* thrown;
  };
  for (const Discard& d : {Discard{"As Ah 2c", "2c"}, Discard{"7d Kh Ks", "7d"}, Discard{"Ah 3c Kh", "3c"}})
    EXPECT_EQ(botDiscard(cards(d.hole), 2).text(), d.thrown) << d.hole;
  EXPECT_EQ(botDiscard(cards("Ks 4d"), 2).text(), "4d");
  // Short deck: an ace-high flush under trips on board loses only to the last six, where a
  // full house would beat it in hold'em.
  double shortDeck = estimateStrength(Variant::ShortDeck, cards("Ah Kh"), cards("Qh Jh 6h 6d 6c"), 1, 600, random);
  double holdem = estimateStrength(Variant::Holdem, cards("Ah Kh"), cards("Qh Jh 6h 6d 6c"), 1, 600, random);
  EXPECT_GT(shortDeck, 0.88);
  EXPECT_LT(holdem, shortDeck - 0.15);
  // Six-card Omaha: still exactly two from the hand, so five spades and one on board make no
  // flush, only kings and twos against six cards.
  EXPECT_LT(estimateStrength(Variant::Omaha6, cards("As Ks Qs Js 9s 2d"), cards("3s 7c 2c Kh 4h"), 1, 300, random),
            0.8);
  EXPECT_DOUBLE_EQ(estimateStrength(Variant::Omaha5, cards("As Ks 7d 8d 2c"), cards("Qs Js Ts 2h 3h"), 1, 100, random),
                   1.0);
}

BotSituation facing(const char* hole, const char* board, Chips pot, Chips call, bool canRaise) {
  BotSituation s;
  s.hole = cards(hole);
  s.board = cards(board);
  s.opponents = 1;
  s.pot = pot;
  s.bigBlind = 10;
  s.stack = 1000;
  s.legal.canFold = true;
  if (call > 0) {
    s.legal.canCall = true;
    s.legal.callAmount = call;
  } else {
    s.legal.canCheck = true;
  }
  if (canRaise) {
    (call > 0 ? s.legal.canRaise : s.legal.canBet) = true;
    s.legal.minTotal = call > 0 ? 2 * call : 10;
    s.legal.maxTotal = 1000;
  }
  return s;
}

TEST(PokerBotTest, DecisionsFollowStrengthAndPotOdds) {
  Random random(11);
  BotStyle calm;
  calm.bluff = 0;
  int folds = 0, raises = 0, checksFolded = 0;
  for (int i = 0; i < 100; ++i) {
    // Nothing against a pot-sized river bet: folds.
    folds += decideBotAction(facing("7c 2d", "As Kd 9h Qs 4c", 200, 200, true), calm, random).type == ActionType::Fold;
    // The nuts facing a bet: raises most of the time, never folds.
    Action nuts = decideBotAction(facing("As Ks", "Qs Js Ts 2c 3d", 200, 100, true), calm, random);
    EXPECT_NE(nuts.type, ActionType::Fold);
    raises += nuts.type == ActionType::Raise;
    // A free check is never folded.
    checksFolded +=
        decideBotAction(facing("7c 2d", "As Kd 9h Qs 4c", 200, 0, true), calm, random).type == ActionType::Fold;
  }
  EXPECT_GE(folds, 95);
  EXPECT_GE(raises, 40);
  EXPECT_EQ(checksFolded, 0);
}

TEST(PokerBotTest, ChoosesOnlyLegalActions) {
  Random random(5);
  BotStyle wild;
  wild.bluff = 0.5;
  wild.aggression = 1.0;
  for (int i = 0; i < 300; ++i) {
    // Only a call or fold (raising closed), and a fixed-size raise.
    BotSituation closed = facing("As Ks", "Qs Js Ts 2c 3d", 200, 100, false);
    Action a = decideBotAction(closed, wild, random);
    EXPECT_TRUE(closed.legal.allows(a));
    BotSituation fixed = facing("As Ad", "", 30, 10, true);
    fixed.legal.minTotal = fixed.legal.maxTotal = 40;
    Action b = decideBotAction(fixed, wild, random);
    EXPECT_TRUE(fixed.legal.allows(b));
  }
}

TEST(PokerBotTest, SameSeedSameDecisions) {
  auto run = [](std::uint64_t seed) {
    Random random(seed);
    std::vector<Action> out;
    for (int i = 0; i < 30; ++i)
      out.push_back(decideBotAction(facing("Jc Td", "9h 8s 2d", 60, 20, true), BotStyle{}, random));
    return out;
  };
  EXPECT_EQ(run(8), run(8));
}

// Whole hands with bots at every seat, stacks carried from hand to hand: no chip is created or
// lost, every bot action is accepted, and every hand ends.
TEST(PokerBotTest, ChipsAreConservedOverManyBotHands) {
  struct Table {
    Variant variant;
    Limit limit;
    int players;
  };
  const Table tables[] = {{Variant::Holdem, Limit::NoLimit, 6},       {Variant::Holdem, Limit::FixedLimit, 9},
                          {Variant::Omaha, Limit::PotLimit, 6},       {Variant::OmahaHiLo, Limit::PotLimit, 5},
                          {Variant::OmahaHiLo, Limit::FixedLimit, 4}, {Variant::Holdem, Limit::NoLimit, 2},
                          {Variant::Omaha3, Limit::PotLimit, 6},      {Variant::Omaha5, Limit::PotLimit, 8},
                          {Variant::Omaha5HiLo, Limit::PotLimit, 6},  {Variant::Omaha6, Limit::PotLimit, 7},
                          {Variant::ShortDeck, Limit::NoLimit, 6},    {Variant::Pineapple, Limit::NoLimit, 6},
                          {Variant::Pineapple, Limit::FixedLimit, 9}};
  BotStyle style;
  style.samples = 40;
  style.omahaSamples = 10;
  for (const Table& t : tables) {
    Random random(static_cast<std::uint64_t>(t.players) * 31 + static_cast<int>(t.limit) * 7 +
                  static_cast<int>(t.variant));
    HandConfig c;
    c.variant = t.variant;
    c.limit = t.limit;
    c.stakes.smallBlind = 5;
    c.stakes.bigBlind = 10;
    c.stakes.ante = t.players > 6 ? 1 : 0;
    c.tableSize = 9;
    for (int i = 0; i < t.players; ++i)
      c.seats.push_back(SeatConfig{i * 9 / t.players, "bot" + std::to_string(i), 150 + 97 * i, false});
    Chips total = 0;
    for (const auto& s : c.seats) total += s.stack;
    int button = -1;
    for (int handNo = 0; handNo < 60; ++handNo) {
      // Busted bots sit out; the table stops when one player holds everything.
      if (!HandEngine::canDeal(c)) break;
      button = nextButton(button, c.seats, c.tableSize);
      c.button = button;
      c.seed = random.next();
      HandEngine hand(c);
      int steps = 0;
      while (!hand.isOver() && steps++ < 500) {
        int seat = hand.actor();
        ASSERT_GE(seat, 0);
        if (hand.canDiscard(seat)) {
          ASSERT_TRUE(hand.discard(seat, botDiscard(hand.seat(seat)->cards, 2)));
        }
        Action a = decideBotAction(botSituation(hand, seat), style, random);
        ActionResult r = hand.act(seat, a);
        ASSERT_TRUE(r.ok) << r.reason << " (" << actionName(a.type) << " " << a.amount << ")";
      }
      ASSERT_TRUE(hand.isOver());
      Chips after = 0, awarded = 0;
      for (const auto& s : hand.seats()) after += s.stack;
      for (const auto& p : hand.result().pots) {
        Chips shares = 0;
        for (const auto& sh : p.shares) shares += sh.amount;
        EXPECT_EQ(shares, p.amount);
        awarded += p.amount;
      }
      ASSERT_EQ(after, total) << variantName(t.variant) << " " << limitName(t.limit) << " hand " << handNo;
      Chips committed = 0;
      for (const auto& s : hand.seats()) committed += s.committed;
      EXPECT_EQ(awarded, committed);
      for (auto& s : c.seats) s.stack = hand.seat(s.seat)->stack;
    }
  }
}

}  // namespace
}  // namespace engine::poker
