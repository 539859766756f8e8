// Run it twice with players who are asked: the hand stops before its run-out and goes on with
// the answer, dealing the same first board as it would have without the question.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/poker/HandEngine.h"

namespace engine::poker {
namespace {

HandConfig headsUp(std::vector<int> agree, std::vector<int> ask, std::uint64_t seed = 7) {
  HandConfig c;
  c.stakes.smallBlind = 5;
  c.stakes.bigBlind = 10;
  c.tableSize = 6;
  c.seats = {{0, "a", 1000, false}, {1, "b", 1000, false}};
  c.button = 0;
  c.seed = seed;
  c.runItTwiceSeats = std::move(agree);
  c.runItTwiceAskSeats = std::move(ask);
  return c;
}

// Both all-in: before the flop, or on the flop after checking it.
void shove(HandEngine& hand, bool onTheFlop) {
  if (onTheFlop) {
    ASSERT_TRUE(hand.act(0, Action::call()));
    ASSERT_TRUE(hand.act(1, Action::check()));
    ASSERT_TRUE(hand.act(1, Action::bet(990)));
    ASSERT_TRUE(hand.act(0, Action::call()));
  } else {
    ASSERT_TRUE(hand.act(0, Action::raise(1000)));
    ASSERT_TRUE(hand.act(1, Action::call()));
  }
}

TEST(HandEngineRunItTwiceTest, AskedPlayersStopTheHandBeforeTheRunOutAndTheAnswerDecides) {
  struct Case {
    const char* name;
    std::vector<int> agree, ask;
    bool onTheFlop;
    bool waits;
    bool answer;  // when it waits
    bool runsTwice;
  };
  const Case cases[] = {
      {"one agrees, one asked says yes", {0}, {1}, false, true, true, true},
      {"one agrees, one asked says no", {0}, {1}, false, true, false, false},
      {"both asked, yes", {}, {0, 1}, false, true, true, true},
      {"asked on the flop, no", {1}, {0}, true, true, false, false},
      {"asked on the flop, yes", {1}, {0}, true, true, true, true},
      {"one declines: nobody is asked", {}, {1}, false, false, false, false},
      {"both agree: nobody is asked", {0, 1}, {}, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandEngine hand(headsUp(c.agree, c.ask));
    shove(hand, c.onTheFlop);
    ASSERT_EQ(hand.awaitsRunItTwice(), c.waits);
    if (c.waits) {
      // Nobody acts, nothing is dealt, the hand is not over.
      EXPECT_FALSE(hand.isOver());
      EXPECT_EQ(hand.actor(), -1);
      EXPECT_EQ(hand.board().size(), c.onTheFlop ? 3u : 0u);
      std::vector<int> asked;
      for (int s : c.ask) asked.push_back(s);
      EXPECT_EQ(hand.runItTwiceAsked(), asked);
      EXPECT_FALSE(hand.act(0, Action::check()));
      ASSERT_TRUE(hand.answerRunItTwice(c.answer));
    } else {
      EXPECT_TRUE(hand.runItTwiceAsked().empty());
    }
    ASSERT_TRUE(hand.isOver());
    EXPECT_FALSE(hand.awaitsRunItTwice());
    EXPECT_EQ(hand.runsTwice(), c.runsTwice);
    EXPECT_FALSE(hand.answerRunItTwice(true)) << "asked once a hand";
    EXPECT_EQ(hand.seat(0)->stack + hand.seat(1)->stack, 2000);
    EXPECT_EQ(hand.result().pots.size(), c.runsTwice ? 2u : 1u);
    EXPECT_EQ(hand.secondBoard().size(), c.runsTwice ? 5u : 0u);

    // The same seed with the answer given by preference deals the same boards.
    HandEngine same(c.runsTwice ? headsUp({0, 1}, {}) : headsUp({}, {}));
    shove(same, c.onTheFlop);
    ASSERT_TRUE(same.isOver());
    EXPECT_EQ(same.board(), hand.board());
    EXPECT_EQ(same.secondBoard(), hand.secondBoard());
  }
}

TEST(HandEngineRunItTwiceTest, NoQuestionWhenTheHandEndsWithoutARunOut) {
  // A fold, and a call down with chips behind: nothing to run twice, nobody asked.
  HandEngine folded(headsUp({0}, {1}));
  ASSERT_TRUE(folded.act(0, Action::raise(100)));
  ASSERT_TRUE(folded.act(1, Action::fold()));
  EXPECT_TRUE(folded.isOver());
  EXPECT_FALSE(folded.awaitsRunItTwice());

  HandEngine checked(headsUp({0}, {1}));
  ASSERT_TRUE(checked.act(0, Action::call()));
  while (!checked.isOver()) {
    ASSERT_FALSE(checked.awaitsRunItTwice());
    ASSERT_TRUE(checked.act(checked.actor(), Action::check()));
  }
  EXPECT_TRUE(checked.isOver());
  EXPECT_FALSE(checked.runsTwice());
}

}  // namespace
}  // namespace engine::poker
