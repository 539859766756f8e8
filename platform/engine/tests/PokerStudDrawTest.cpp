// Seven-card stud and 2-7 triple draw hands in the hand engine: the bring-in, the fourth-street
// double bet, who acts first on the later streets, the draws and the lowball showdown, and whole
// seeded hands that neither make nor lose a chip.

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/tests/support/PokerCards.h"

namespace engine::poker {
namespace {

using testing::cards;

// A stud deck: the third-street cards per player in dealing order (clockwise from the button's
// left; two down, then the up card) and each later street's cards in the same order; the burn
// before each later street is a card named nowhere.
std::vector<Card> studDeck(const std::vector<std::string>& third, const std::vector<std::string>& streets = {}) {
  std::vector<std::vector<Card>> hands, later;
  std::uint64_t used = 0;
  for (const auto& h : third) {
    hands.push_back(cards(h));
    for (Card c : hands.back()) used |= 1ull << c.index();
  }
  for (const auto& s : streets) {
    later.push_back(cards(s));
    for (Card c : later.back()) used |= 1ull << c.index();
  }
  std::vector<Card> spare;
  for (int i = 0; i < 52; ++i)
    if (!((used >> i) & 1)) spare.push_back(Card::fromIndex(i));
  std::vector<Card> order;
  for (std::size_t round = 0; round < 3; ++round)
    for (const auto& h : hands) order.push_back(h[round]);
  for (const auto& s : later) {
    order.push_back(spare.back());
    spare.pop_back();
    order.insert(order.end(), s.begin(), s.end());
  }
  return order;
}

HandConfig studConfig(std::vector<Chips> stacks, int button = 0) {
  HandConfig c;
  c.variant = Variant::Stud;
  c.limit = Limit::FixedLimit;
  c.stakes.smallBlind = 0;
  c.stakes.bigBlind = 10;  // small bet 10, big bet 20
  c.stakes.ante = 1;
  c.stakes.bringIn = 3;
  c.tableSize = 8;
  for (std::size_t i = 0; i < stacks.size(); ++i)
    c.seats.push_back(SeatConfig{static_cast<int>(i), "p" + std::to_string(i), stacks[i], false});
  c.button = button;
  c.seed = 7;
  return c;
}

HandConfig drawConfig(std::vector<Chips> stacks, int button = 0) {
  HandConfig c = studConfig(std::move(stacks), button);
  c.variant = Variant::TripleDraw;
  c.stakes.smallBlind = 5;
  c.stakes.ante = 0;
  c.stakes.bringIn = 0;
  c.tableSize = 6;
  return c;
}

void act(HandEngine& hand, Action action) {
  ActionResult r = hand.act(hand.actor(), action);
  ASSERT_TRUE(r.ok) << r.reason;
}

// Everybody calls or checks until the betting round changes.
void callRound(HandEngine& hand) {
  int round = hand.round();
  while (!hand.isOver() && hand.actor() >= 0 && hand.round() == round)
    act(hand, hand.legalActions().canCheck ? Action::check() : Action::call());
}

Chips chips(const HandEngine& hand) {
  Chips total = hand.isOver() ? 0 : hand.totalPot();
  for (const auto& s : hand.seats()) total += s.stack;
  return total;
}

// --- Stud ---

TEST(StudHandTest, TheLowestUpCardBringsItInBySuitOnTies) {
  struct Case {
    std::vector<std::string> third;  // seats 1, 2, 0 (button 0)
    int bringIn;
  };
  const std::vector<Case> cases = {
      {{"AcAd 2h", "KcKd 9s", "QcQd Th"}, 1},  // the deuce
      {{"AcAd 4s", "KcKd 4c", "QcQd 4h"}, 2},  // fours: clubs is the lowest suit
      {{"AcAd 7d", "KcKd 7h", "QcQd 7c"}, 0},
      {{"2c2d As", "3c3d Ks", "4c4d Qs"}, 0},  // the ace is high: the queen brings it in
      {{"AcAd 5s", "KcKd 5d", "QcQd 6c"}, 2},  // diamonds under spades
  };
  for (const auto& c : cases) {
    HandConfig config = studConfig({200, 200, 200});
    config.deckOrder = studDeck(c.third);
    HandEngine hand(config);
    SCOPED_TRACE(c.third[0] + " / " + c.third[1] + " / " + c.third[2]);
    EXPECT_EQ(hand.bringInSeat(), c.bringIn);
    EXPECT_EQ(hand.seat(c.bringIn)->bet, 3);
    EXPECT_EQ(hand.currentBet(), 3);
    EXPECT_EQ(hand.smallBlindSeat(), -1);
    // The action starts at the bring-in's left.
    EXPECT_EQ(hand.actor(), (c.bringIn + 1) % 3);
    // Two down and one up each, the antes in.
    for (const auto& s : hand.seats()) {
      EXPECT_EQ(s.cards.size(), 3u);
      EXPECT_EQ(s.faceUp, (std::vector<bool>{false, false, true}));
    }
    EXPECT_EQ(hand.totalPot(), 3 + 3);
  }
}

TEST(StudHandTest, TheBringInIsCompletedToTheSmallBetOrJustCalled) {
  // Seat 1 brings in (2h); seat 2 acts first.
  HandConfig config = studConfig({200, 200, 200});
  config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s", "QcQd Th"}, {"3c 4c 5c"});
  {
    HandEngine hand(config);
    LegalActions legal = hand.legalActions();
    EXPECT_TRUE(legal.canCall);
    EXPECT_EQ(legal.callAmount, 3);
    EXPECT_TRUE(legal.canRaise);
    EXPECT_EQ(legal.minTotal, 10);  // the complete
    EXPECT_EQ(legal.maxTotal, 10);
    EXPECT_EQ(legal.doubleTotal, 0);
    act(hand, Action::raise(10));
    act(hand, Action::call());   // seat 0
    ASSERT_EQ(hand.actor(), 1);  // the bring-in owes the rest
    EXPECT_EQ(hand.legalActions().callAmount, 7);
    EXPECT_EQ(hand.legalActions().minTotal, 20);  // a raise goes a small bet over the complete
    act(hand, Action::call());
    EXPECT_EQ(hand.round(), 1);
  }
  {
    // Called all round: the bring-in does not act again.
    HandEngine hand(config);
    act(hand, Action::call());
    act(hand, Action::call());
    EXPECT_EQ(hand.round(), 1);
    EXPECT_EQ(hand.totalPot(), 3 + 9);
  }
}

TEST(StudHandTest, TheBestHandShowingActsFirstOnTheLaterStreets) {
  struct Case {
    std::string fourth;  // seats 1, 2, 0
    int first;
    std::string why;
  };
  // Up cards on third street: seat 1 2h (brings in), seat 2 9s, seat 0 Th.
  const std::vector<Case> cases = {
      {"3c 4c 5c", 0, "ten high"},          {"2c 4c 5c", 1, "the open pair of deuces"},
      {"As 4c 5c", 1, "ace high"},          {"3c Td 9d", 2, "ten-nine twice: the first of them from the button's left"},
      {"3c 9c 5c", 2, "the pair of nines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HandConfig config = studConfig({200, 200, 200});
    config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s", "QcQd Th"}, {c.fourth});
    HandEngine hand(config);
    callRound(hand);
    ASSERT_EQ(hand.round(), 1);
    EXPECT_EQ(hand.seat(1)->faceUp, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(hand.actor(), c.first);
  }
}

TEST(StudHandTest, TheDoubleBetIsOfferedOnlyOnFourthStreetWithAnOpenPair) {
  // Up cards on third street: seat 1 2h, seat 2 9s, seat 0 Th; fourth street goes 1, 2, 0.
  struct Case {
    std::string fourth;
    int round;
    Chips doubleTotal;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"2c 4c 5c", 1, 20, "seat 1 pairs its deuce in the open"},
      {"9c 4c 5c", 1, 0, "seat 2's second nine is not an up card of its own"},
      {"3c 4c 5c", 1, 0, "no pair showing"},
      {"2c 4c 5c", 0, 0, "third street"},
      {"2c 4c 5c", 2, 0, "fifth street bets the big bet anyway"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HandConfig config = studConfig({300, 300, 300});
    config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s", "QcQd Th"}, {c.fourth, "6c 7c 8c"});
    HandEngine hand(config);
    while (hand.round() < c.round) callRound(hand);
    LegalActions legal = hand.legalActions();
    EXPECT_EQ(legal.doubleTotal, c.doubleTotal);
    Chips big = legal.minTotal + 10;  // a small bet more than the regular total
    auto bigger = [&] { return legal.canBet ? Action::bet(big) : Action::raise(big); };
    if (c.doubleTotal == 0) {
      if (c.round < 2) {
        EXPECT_FALSE(hand.act(hand.actor(), bigger()).ok);
      }
      continue;
    }
    // Taken: from then on the street goes in big bets and the option is gone.
    int bettor = hand.actor();
    ASSERT_TRUE(hand.act(bettor, bigger()).ok);
    EXPECT_EQ(hand.seat(bettor)->bet, 20);
    LegalActions next = hand.legalActions();
    EXPECT_EQ(next.callAmount, 20);
    EXPECT_EQ(next.minTotal, 40);
    EXPECT_EQ(next.doubleTotal, 0);
  }
}

TEST(StudHandTest, AFourthStreetSmallBetMayBeRaisedByTheDoubleAmount) {
  HandConfig config = studConfig({300, 300, 300});
  config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s", "QcQd Th"}, {"2c 4c 5c"});
  HandEngine hand(config);
  callRound(hand);
  ASSERT_EQ(hand.actor(), 1);  // the open deuces
  act(hand, Action::bet(10));
  LegalActions legal = hand.legalActions();
  EXPECT_EQ(legal.minTotal, 20);     // a small raise
  EXPECT_EQ(legal.doubleTotal, 30);  // or one of the big bet
  EXPECT_FALSE(hand.act(hand.actor(), Action::raise(25)).ok);
  act(hand, Action::raise(30));
  EXPECT_EQ(hand.legalActions().minTotal, 50);
}

TEST(StudHandTest, SeventhStreetIsDownAndTheBestFiveOfSevenWins) {
  HandConfig config = studConfig({300, 300});
  // Heads-up, button 0: seat 1 is dealt first.
  config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s"}, {"Ah 9c", "3c 9d", "4d 5d", "7s Kh"});
  HandEngine hand(config);
  while (!hand.isOver()) callRound(hand);
  ASSERT_TRUE(hand.result().showdown);
  for (const auto& s : hand.seats()) {
    EXPECT_EQ(s.cards.size(), 7u);
    EXPECT_EQ(s.faceUp, (std::vector<bool>{false, false, true, true, true, true, false}));
  }
  // Seat 1: three aces; seat 0: kings full of nines.
  EXPECT_EQ(hand.result().wonBy(0), hand.result().pots[0].amount);
  EXPECT_EQ(hand.result().shown.size(), 2u);
  EXPECT_TRUE(hand.board().empty());
}

TEST(StudHandTest, EightPlayersToTheEndShareOneSeventhStreetCard) {
  HandConfig config = studConfig({500, 500, 500, 500, 500, 500, 500, 500});
  HandEngine hand(config);
  while (!hand.isOver()) callRound(hand);
  ASSERT_EQ(hand.board().size(), 1u);
  std::set<int> seen;
  for (Card c : hand.board()) EXPECT_TRUE(seen.insert(c.index()).second);
  for (const auto& s : hand.seats()) {
    EXPECT_EQ(s.cards.size(), 6u);
    for (Card c : s.cards) EXPECT_TRUE(seen.insert(c.index()).second) << c.text();
  }
}

// Random legal play, double bets included, over many seeded hands of two to eight players.
TEST(StudHandTest, SeededHandsNeitherMakeNorLoseChips) {
  room::Random random(2024);
  int doubles = 0, showdowns = 0;
  for (int n = 0; n < 400; ++n) {
    int players = 2 + n % 7;
    std::vector<Chips> stacks;
    for (int p = 0; p < players; ++p) stacks.push_back(random.between(5, 400));
    HandConfig config = studConfig(stacks, n % players);
    config.seed = 1000 + static_cast<std::uint64_t>(n);
    Chips before = 0;
    for (Chips s : stacks) before += s;
    HandEngine hand(config);
    while (!hand.isOver()) {
      LegalActions legal = hand.legalActions();
      ASSERT_TRUE(legal.any());
      double roll = random.unit();
      Action a = legal.canCheck ? Action::check() : Action::call();
      if (legal.doubleTotal > 0 && roll < 0.5) {
        a = legal.canBet ? Action::bet(legal.doubleTotal) : Action::raise(legal.doubleTotal);
        ++doubles;
      } else if ((legal.canBet || legal.canRaise) && roll < 0.3) {
        a = legal.canBet ? Action::bet(legal.minTotal) : Action::raise(legal.minTotal);
      } else if (roll > 0.9 && !legal.canCheck) {
        a = Action::fold();
      }
      ActionResult r = hand.act(hand.actor(), a);
      ASSERT_TRUE(r.ok) << r.reason;
      ASSERT_EQ(chips(hand), before) << "hand " << n;
    }
    Chips after = 0;
    for (const auto& s : hand.seats()) after += s.stack;
    ASSERT_EQ(after, before) << "hand " << n;
    showdowns += hand.result().showdown;
    // No card twice.
    std::set<int> seen;
    for (const auto& s : hand.seats())
      for (Card c : s.cards) ASSERT_TRUE(seen.insert(c.index()).second);
    for (Card c : hand.board()) ASSERT_TRUE(seen.insert(c.index()).second);
  }
  EXPECT_GT(doubles, 0);
  EXPECT_GT(showdowns, 0);
}

// --- The bring-in's choice ---

// Seat 1 (2h) has the bring-in of 3 and is asked; the small bet is 10.
HandConfig bringInChoiceConfig(std::vector<Chips> stacks = {200, 200, 200}) {
  HandConfig config = studConfig(std::move(stacks));
  config.deckOrder = studDeck({"AcAd 2h", "KcKd 9s", "QcQd Th"}, {"3c 4c 5c"});
  config.bringInChoiceSeats = {0, 1, 2};
  return config;
}

TEST(StudBringInChoiceTest, TheBringInSeatChoosesFirstBetweenBringingInAndCompleting) {
  HandEngine hand(bringInChoiceConfig());
  EXPECT_TRUE(hand.awaitsBringIn());
  EXPECT_EQ(hand.bringInSeat(), 1);
  ASSERT_EQ(hand.actor(), 1);
  LegalActions legal = hand.legalActions();
  EXPECT_EQ(legal.bringInTotal, 3);
  EXPECT_TRUE(legal.canBet);
  EXPECT_EQ(legal.minTotal, 10);
  EXPECT_EQ(legal.maxTotal, 10);
  EXPECT_FALSE(legal.canFold || legal.canCheck || legal.canCall || legal.canRaise);
  EXPECT_EQ(hand.currentBet(), 0);
  EXPECT_EQ(hand.totalPot(), 3);  // the antes only

  struct Case {
    std::string why;
    Chips chosen;
    bool posted;            // a BlindPosted bring-in, else the street's first bet
    Chips toCall, raiseTo;  // what seat 2, next to act, faces
  };
  const std::vector<Case> cases = {
      {"bringing in", 3, true, 3, 10},
      {"completing", 10, false, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HandEngine h(bringInChoiceConfig());
    std::size_t before = h.events().size();
    act(h, Action::bet(c.chosen));
    EXPECT_FALSE(h.awaitsBringIn());
    ASSERT_EQ(h.events().size(), before + 1);
    if (c.posted) {
      auto* posted = std::get_if<event::BlindPosted>(&h.events().back());
      ASSERT_NE(posted, nullptr);
      EXPECT_EQ(posted->type, BlindType::BringIn);
      EXPECT_EQ(posted->amount, 3);
    } else {
      auto* taken = std::get_if<event::ActionTaken>(&h.events().back());
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->type, ActionType::Bet);
      EXPECT_EQ(taken->totalBet, 10);
    }
    EXPECT_EQ(h.seat(1)->bet, c.chosen);
    EXPECT_EQ(h.seat(1)->stack, 200 - 1 - c.chosen);
    EXPECT_EQ(h.currentBet(), c.chosen);
    ASSERT_EQ(h.actor(), 2);
    LegalActions next = h.legalActions();
    EXPECT_EQ(next.callAmount, c.toCall);
    EXPECT_TRUE(next.canFold);
    EXPECT_TRUE(next.canRaise);
    EXPECT_EQ(next.minTotal, c.raiseTo);
    EXPECT_EQ(next.bringInTotal, 0);
    // Called round: the bring-in's choice was its action, it does not act again.
    act(h, Action::call());
    act(h, Action::call());
    EXPECT_EQ(h.round(), 1);
    EXPECT_EQ(h.totalPot(), 3 + 3 * c.chosen);
  }
}

TEST(StudBringInChoiceTest, AnyOtherAnswerIsRefusedAndChangesNothing) {
  HandEngine hand(bringInChoiceConfig());
  std::size_t events = hand.events().size();
  const std::vector<Action> refused = {Action::fold(),  Action::check(),   Action::call(),   Action::bet(5),
                                       Action::bet(20), Action::raise(10), Action::raise(3), Action::bet(0)};
  for (const Action& a : refused) {
    SCOPED_TRACE(std::string(actionName(a.type)) + " " + std::to_string(a.amount));
    ActionResult r = hand.act(1, a);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, ActionError::NotAllowed);
  }
  EXPECT_EQ(hand.act(2, Action::bet(3)).error, ActionError::NotYourTurn);
  EXPECT_EQ(hand.events().size(), events);
  EXPECT_TRUE(hand.awaitsBringIn());
  EXPECT_EQ(hand.actor(), 1);
  EXPECT_EQ(hand.seat(1)->stack, 199);
  EXPECT_EQ(hand.legalActions().bringInTotal, 3);
  act(hand, Action::bet(3));  // still free to choose
  EXPECT_EQ(hand.actor(), 2);
}

TEST(StudBringInChoiceTest, WithNothingToChooseTheBringInIsPostedAtOnce) {
  struct Case {
    std::string why;
    std::vector<Chips> stacks;
    std::vector<int> asked;
    Chips bringIn;  // the stakes' bring-in
    Chips posted;
  };
  const std::vector<Case> cases = {
      {"the seat is not asked", {200, 200, 200}, {0, 2}, 3, 3},
      {"the bring-in is its whole stack", {200, 3, 200}, {0, 1, 2}, 3, 2},
      {"the bring-in is the small bet already", {200, 200, 200}, {0, 1, 2}, 10, 10},
      {"nobody else could answer a completion", {1, 200, 1}, {0, 1, 2}, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HandConfig config = bringInChoiceConfig(c.stacks);
    config.bringInChoiceSeats = c.asked;
    config.stakes.bringIn = c.bringIn;
    HandEngine hand(config);
    EXPECT_FALSE(hand.awaitsBringIn());
    EXPECT_EQ(hand.bringInSeat(), 1);
    Chips posted = 0;
    for (const auto& e : hand.events())
      if (auto* b = std::get_if<event::BlindPosted>(&e); b && b->type == BlindType::BringIn && b->seat == 1)
        posted = b->amount;
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(hand.legalActions().bringInTotal, 0);
  }
}

TEST(StudBringInChoiceTest, AShortStackCompletesAllIn) {
  HandEngine hand(bringInChoiceConfig({200, 8, 200}));  // 7 behind after the ante
  LegalActions legal = hand.legalActions();
  EXPECT_EQ(legal.bringInTotal, 3);
  EXPECT_EQ(legal.minTotal, 7);
  act(hand, Action::bet(7));
  EXPECT_TRUE(hand.seat(1)->allIn);
  EXPECT_EQ(hand.currentBet(), 7);
  ASSERT_EQ(hand.actor(), 2);
  EXPECT_EQ(hand.legalActions().callAmount, 7);
}

// Both choices over many seeded hands of two to eight players, the rest of the play random.
TEST(StudBringInChoiceTest, SeededHandsWithEitherChoiceNeitherMakeNorLoseChips) {
  room::Random random(4242);
  int broughtIn = 0, completed = 0;
  for (int n = 0; n < 300; ++n) {
    int players = 2 + n % 7;
    std::vector<Chips> stacks;
    for (int p = 0; p < players; ++p) stacks.push_back(random.between(2, 300));
    HandConfig config = studConfig(stacks, n % players);
    config.seed = 3000 + static_cast<std::uint64_t>(n);
    for (int p = 0; p < players; ++p)
      if (random.chance(0.8)) config.bringInChoiceSeats.push_back(p);
    Chips before = 0;
    for (Chips s : stacks) before += s;
    HandEngine hand(config);
    while (!hand.isOver()) {
      LegalActions legal = hand.legalActions();
      ASSERT_TRUE(legal.any());
      double roll = random.unit();
      Action a = legal.canCheck ? Action::check() : Action::call();
      if (legal.bringInTotal > 0) {
        bool complete = roll < 0.5;
        a = Action::bet(complete ? legal.minTotal : legal.bringInTotal);
        ++(complete ? completed : broughtIn);
      } else if ((legal.canBet || legal.canRaise) && roll < 0.3) {
        a = legal.canBet ? Action::bet(legal.minTotal) : Action::raise(legal.minTotal);
      } else if (roll > 0.9 && !legal.canCheck) {
        a = Action::fold();
      }
      ActionResult r = hand.act(hand.actor(), a);
      ASSERT_TRUE(r.ok) << r.reason << " in hand " << n;
      ASSERT_EQ(chips(hand), before) << "hand " << n;
    }
    Chips after = 0;
    for (const auto& s : hand.seats()) after += s.stack;
    ASSERT_EQ(after, before) << "hand " << n;
  }
  EXPECT_GT(broughtIn, 20);
  EXPECT_GT(completed, 20);
}

// --- Triple draw ---

// Draw hands, heads-up (button 0 posts the small blind; seat 1 is dealt first): the hands and
// then the deck's next cards in order.
std::vector<Card> drawDeck(const std::string& seat1, const std::string& seat0, const std::string& next = "") {
  std::vector<Card> a = cards(seat1), b = cards(seat0), order;
  for (std::size_t k = 0; k < 5; ++k) {
    order.push_back(a[k]);
    order.push_back(b[k]);
  }
  for (Card c : cards(next)) order.push_back(c);
  return order;
}

TEST(DrawHandTest, ADrawChangesExactlyTheChosenCardsFromTheDeck) {
  HandConfig config = drawConfig({200, 200});
  config.deckOrder = drawDeck("7c 5d 4h 3s Kc", "8c 6d 4c 3h 2c", "2d 9s Qd");
  HandEngine hand(config);
  callRound(hand);
  ASSERT_EQ(hand.drawer(), 1);  // left of the button
  EXPECT_EQ(hand.actor(), -1);
  EXPECT_FALSE(hand.act(1, Action::check()).ok);
  // Refused, changing nothing: out of turn, a repeated place, a place outside the hand.
  EXPECT_FALSE(hand.draw(0, {1}).ok);
  EXPECT_FALSE(hand.draw(1, {4, 4}).ok);
  EXPECT_FALSE(hand.draw(1, {5}).ok);
  EXPECT_FALSE(hand.draw(1, {-1}).ok);
  EXPECT_EQ(hand.seat(1)->cards, cards("7c 5d 4h 3s Kc"));

  ASSERT_TRUE(hand.draw(1, {4}).ok);
  EXPECT_EQ(hand.seat(1)->cards, cards("7c 5d 4h 3s 2d"));
  EXPECT_EQ(hand.seat(1)->drawCounts, (std::vector<int>{1}));
  ASSERT_EQ(hand.drawer(), 0);
  ASSERT_TRUE(hand.draw(0, {0, 1}).ok);
  EXPECT_EQ(hand.seat(0)->cards, cards("9s Qd 4c 3h 2c"));
  EXPECT_EQ(hand.drawer(), -1);
  EXPECT_EQ(hand.round(), 1);
  EXPECT_EQ(hand.actor(), 1);  // the betting after a draw starts left of the button

  const auto* drawn = std::get_if<event::CardsDrawn>(&hand.events()[hand.events().size() - 1]);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->thrown, cards("8c 6d"));
  EXPECT_EQ(drawn->draw, 1);
}

TEST(DrawHandTest, TheLowestHandWinsByDeuceToSeven) {
  struct Case {
    std::string seat1, seat0;
    int winner;  // -1: split
    std::string why;
  };
  const std::vector<Case> cases = {
      {"7c 5d 4h 3s 2c", "8c 6d 4c 3h 2d", 1, "seven-five beats eight-six"},
      {"As 2d 3h 4c 5s", "Kc 9d 7h 4d 2s", 0, "the ace is high: A-5 is ace high, not a straight"},
      {"6c 5d 4h 3s 2c", "8c 7d 5c 3h 2d", 0, "the six-high straight counts"},
      {"7h 5h 4h 3h 2h", "2c 2d 8h 6s 4c", 0, "a flush counts; a pair is lower"},
      {"8c 6d 4h 3s 2c", "8d 6h 4c 3h 2s", -1, "the same ranks split"},
      {"Tc 9d 7h 4s 2c", "Td 8h 7c 6h 5s", 0, "ten-eight beats ten-nine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HandConfig config = drawConfig({200, 200});
    config.deckOrder = drawDeck(c.seat1, c.seat0);
    HandEngine hand(config);
    while (!hand.isOver()) {
      if (hand.drawer() >= 0)
        ASSERT_TRUE(hand.draw(hand.drawer(), {}).ok);
      else
        callRound(hand);
    }
    ASSERT_TRUE(hand.result().showdown);
    Chips pot = hand.result().pots[0].amount;
    if (c.winner < 0) {
      EXPECT_EQ(hand.result().wonBy(0), pot / 2);
      EXPECT_EQ(hand.result().wonBy(1), pot / 2);
    } else {
      EXPECT_EQ(hand.result().wonBy(c.winner), pot);
    }
  }
}

// Random play and random draws: chips stay, no card is ever in two hands, four betting rounds.
TEST(DrawHandTest, SeededHandsNeitherMakeNorLoseChipsNorDealACardTwice) {
  room::Random random(77);
  int reshuffles = 0;
  for (int n = 0; n < 300; ++n) {
    int players = 2 + n % 5;
    std::vector<Chips> stacks;
    for (int p = 0; p < players; ++p) stacks.push_back(random.between(8, 300));
    HandConfig config = drawConfig(stacks, n % players);
    config.seed = 500 + static_cast<std::uint64_t>(n);
    Chips before = 0;
    for (Chips s : stacks) before += s;
    HandEngine hand(config);
    int draws = 0;
    std::set<int> everDealt;
    while (!hand.isOver()) {
      if (hand.drawer() >= 0) {
        int seat = hand.drawer();
        std::vector<int> positions;
        for (int k = 0; k < 5; ++k)
          if (random.chance(0.5)) positions.push_back(k);
        std::vector<Card> held = hand.seat(seat)->cards;
        ASSERT_TRUE(hand.draw(seat, positions).ok);
        const auto& now = hand.seat(seat)->cards;
        for (int k = 0; k < 5; ++k) {
          bool changed = std::find(positions.begin(), positions.end(), k) != positions.end();
          if (!changed) {
            EXPECT_EQ(now[k], held[k]);
          }
          // A new card is none the player held before.
          if (changed) {
            EXPECT_EQ(std::find(held.begin(), held.end(), now[k]), held.end());
          }
        }
        ++draws;
      } else {
        LegalActions legal = hand.legalActions();
        double roll = random.unit();
        Action a = legal.canCheck ? Action::check() : Action::call();
        if ((legal.canBet || legal.canRaise) && roll < 0.3)
          a = legal.canBet ? Action::bet(legal.minTotal) : Action::raise(legal.minTotal);
        else if (roll > 0.9 && !legal.canCheck)
          a = Action::fold();
        ASSERT_TRUE(hand.act(hand.actor(), a).ok);
      }
      ASSERT_EQ(chips(hand), before);
      std::set<int> held;
      for (const auto& s : hand.seats())
        if (s.inHand()) {
          for (Card c : s.cards) ASSERT_TRUE(held.insert(c.index()).second) << "hand " << n;
        }
    }
    Chips after = 0;
    for (const auto& s : hand.seats()) after += s.stack;
    ASSERT_EQ(after, before);
    if (hand.result().showdown) {
      EXPECT_EQ(hand.round(), 3);
    }
    reshuffles += hand.undealt().empty() && draws > 0;
  }
  EXPECT_GT(reshuffles, 0);  // some hands ran through the deck and drew from the thrown cards
}

}  // namespace
}  // namespace engine::poker
