#include <gtest/gtest.h>

#include <set>

#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/tests/support/PokerCards.h"

namespace engine::poker {
namespace {

using testing::cards;

// A deck for a scripted hand: hole cards per player in dealing order (clockwise from the
// button's left) and the five board cards; burns are filled with cards named nowhere else.
std::vector<Card> stackedDeck(const std::vector<std::string>& holes, const std::string& board,
                              Rank lowest = Rank::Two) {
  std::vector<std::vector<Card>> hands;
  std::uint64_t used = 0;
  for (const auto& h : holes) {
    hands.push_back(cards(h));
    for (Card c : hands.back()) used |= 1ull << c.index();
  }
  std::vector<Card> b = cards(board);
  for (Card c : b) used |= 1ull << c.index();
  std::vector<Card> spare;
  for (int i = 51; i >= Card(lowest, Suit::Clubs).index(); --i)
    if (!((used >> i) & 1)) spare.push_back(Card::fromIndex(i));
  std::vector<Card> order;
  for (std::size_t round = 0; round < hands[0].size(); ++round)
    for (const auto& h : hands) order.push_back(h[round]);
  auto burn = [&] { order.push_back(spare.back()), spare.pop_back(); };
  burn();
  order.insert(order.end(), b.begin(), b.begin() + 3);
  burn();
  order.push_back(b[3]);
  burn();
  order.push_back(b[4]);
  return order;
}

HandConfig config(std::vector<Chips> stacks, int button, Chips sb = 5, Chips bb = 10, Limit limit = Limit::NoLimit) {
  HandConfig c;
  c.limit = limit;
  c.stakes.smallBlind = sb;
  c.stakes.bigBlind = bb;
  c.tableSize = 9;
  for (std::size_t i = 0; i < stacks.size(); ++i)
    c.seats.push_back(SeatConfig{static_cast<int>(i), "p" + std::to_string(i), stacks[i], false});
  c.button = button;
  c.seed = 99;
  return c;
}

void play(HandEngine& hand, int seat, Action action) {
  ASSERT_EQ(hand.actor(), seat);
  ActionResult r = hand.act(seat, action);
  ASSERT_TRUE(r.ok) << r.reason;
}

// The players left check the flop, the turn and the river, each street in the given order.
void checkDown(HandEngine& hand, std::initializer_list<int> order) {
  for (int street = 0; street < 3; ++street)
    for (int seat : order) play(hand, seat, Action::check());
}

// Three players, button 0: the button limps, the small blind folds, the big blind checks, and the
// two left check it down.
void limpFoldAndCheckDown(HandEngine& hand) {
  play(hand, 0, Action::call());
  play(hand, 1, Action::fold());
  play(hand, 2, Action::check());
  checkDown(hand, {2, 0});
}

Chips stackOf(const HandEngine& hand, int seat) { return hand.seat(seat)->stack; }

template <typename T>
int count(const HandEngine& hand) {
  int n = 0;
  for (const auto& e : hand.events()) n += std::holds_alternative<T>(e);
  return n;
}

TEST(PokerHandEngineTest, ThreeAllInsOfDifferentSizesMakeSidePots) {
  auto c = config({100, 200, 300, 1000, 500}, 4);
  c.deckOrder = stackedDeck({"As Ah", "Ks Kh", "Qs Qh", "Js Jh", "2c 3d"}, "4c 7d 9s Tc 2h");
  HandEngine hand(c);
  EXPECT_EQ(hand.smallBlindSeat(), 0);
  EXPECT_EQ(hand.bigBlindSeat(), 1);
  play(hand, 2, Action::call());
  play(hand, 3, Action::raise(30));
  play(hand, 4, Action::call());
  play(hand, 0, Action::raise(100));  // all-in
  play(hand, 1, Action::raise(200));  // all-in
  play(hand, 2, Action::raise(300));  // all-in
  play(hand, 3, Action::call());
  play(hand, 4, Action::fold());  // the 30 it put in stays in the main pot
  ASSERT_TRUE(hand.isOver());
  EXPECT_EQ(hand.board().size(), 5u);
  EXPECT_EQ(count<event::BoardDealt>(hand), 3);

  const HandResult& r = hand.result();
  ASSERT_TRUE(r.showdown);
  ASSERT_EQ(r.pots.size(), 3u);
  EXPECT_EQ(r.pots[0].amount, 430);
  EXPECT_EQ(r.pots[0].eligible, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(r.pots[1].amount, 300);
  EXPECT_EQ(r.pots[1].eligible, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.pots[2].amount, 200);
  EXPECT_EQ(r.pots[2].eligible, (std::vector<int>{2, 3}));
  EXPECT_EQ(r.wonBy(0), 430);
  EXPECT_EQ(r.wonBy(1), 300);
  EXPECT_EQ(r.wonBy(2), 200);
  EXPECT_EQ(stackOf(hand, 0), 430);
  EXPECT_EQ(stackOf(hand, 1), 300);
  EXPECT_EQ(stackOf(hand, 2), 200);
  EXPECT_EQ(stackOf(hand, 3), 700);
  EXPECT_EQ(stackOf(hand, 4), 470);
  EXPECT_EQ(r.shown.size(), 4u);  // the folded player shows nothing
}

TEST(PokerHandEngineTest, SplitPotGivesTheOddChipLeftOfTheButton) {
  auto c = config({1000, 1000, 1000}, 0);
  // Royal flush on board: everybody left ties.
  c.deckOrder = stackedDeck({"2c 3d", "4c 5d", "2d 3c"}, "As Ks Qs Js Ts");
  HandEngine hand(c);
  limpFoldAndCheckDown(hand);
  ASSERT_TRUE(hand.isOver());
  const HandResult& r = hand.result();
  ASSERT_EQ(r.pots.size(), 1u);
  EXPECT_EQ(r.pots[0].amount, 25);
  EXPECT_EQ(r.wonBy(2), 13);  // first winner clockwise from the button
  EXPECT_EQ(r.wonBy(0), 12);
  EXPECT_EQ(stackOf(hand, 0) + stackOf(hand, 1) + stackOf(hand, 2), 3000);
}

// Whole hands on a stacked deck, their actions and what each seat is paid.
TEST(PokerHandEngineTest, PayoutsOfScriptedHands) {
  struct Case {
    const char* name;
    Variant variant;
    std::vector<Chips> stacks;
    Chips ante;
    std::vector<std::string> holes;  // in dealing order, from the button's (seat 0's) left
    std::string board;
    std::vector<std::pair<int, Action>> actions;  // then the players left check it down
    std::vector<Chips> pots;
    std::vector<Chips> won;  // per seat
  };
  const auto call = Action::call(), check = Action::check(), fold = Action::fold();
  const Case cases[] = {
      {"122 split three ways: an odd chip each from the button's left",
       Variant::Holdem,
       {1000, 1000, 1000, 1000},
       0,
       {"2c 3d", "4c 5d", "2d 3c", "4d 5c"},
       "As Ks Qs Js Ts",
       {{3, Action::raise(39)}, {0, call}, {1, fold}, {2, call}},
       {122},
       {40, 0, 41, 41}},
      {"the low half split three ways the same way",
       Variant::OmahaHiLo,
       {1000, 1000, 1000, 1000},
       0,
       {"Ks Kh Qs Qh", "Ac 2c Jc Tc", "Ad 2d Jd Td", "Ah 2h Jh Th"},
       "3c 5d 8h Kd 7s",
       {{3, call}, {0, call}, {1, call}, {2, check}},
       {40},
       {6, 20, 7, 7}},
      {"an ante nobody matched goes back to its owner",
       Variant::Holdem,
       {1000, 8},
       10,
       {"As Ad", "2c 7d"},  // heads-up the button deals itself last
       "Kh 9s 5c 4d Jh",
       {},
       {16},
       {0, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cfg = config(c.stacks, 0);
    cfg.variant = c.variant;
    cfg.stakes.ante = c.ante;
    cfg.deckOrder = stackedDeck(c.holes, c.board);
    HandEngine hand(cfg);
    for (const auto& [seat, action] : c.actions) play(hand, seat, action);
    while (!hand.isOver()) play(hand, hand.actor(), check);
    const HandResult& r = hand.result();
    std::vector<Chips> pots, won;
    for (const auto& pot : r.pots) pots.push_back(pot.amount);
    for (std::size_t seat = 0; seat < c.stacks.size(); ++seat) won.push_back(r.wonBy(static_cast<int>(seat)));
    EXPECT_EQ(pots, c.pots);
    EXPECT_EQ(won, c.won);
    Chips before = 0, after = 0;
    for (std::size_t seat = 0; seat < c.stacks.size(); ++seat)
      before += c.stacks[seat], after += stackOf(hand, static_cast<int>(seat));
    EXPECT_EQ(after, before);
  }
}

TEST(PokerHandEngineTest, AnUnmatchedAnteComesBackAsUncalled) {
  // Seat 1 posts 8 of the 10 ante and is all-in; the button's ante is matched up to 8 only.
  auto c = config({1000, 8}, 0);
  c.stakes.ante = 10;
  HandEngine hand(c);
  ASSERT_TRUE(hand.isOver());
  std::vector<event::BetReturned> returned;
  for (const auto& e : hand.events())
    if (auto* r = std::get_if<event::BetReturned>(&e)) returned.push_back(*r);
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0].seat, 0);
  EXPECT_EQ(returned[0].amount, 7);  // the small blind's 5 and 2 of the ante
  EXPECT_EQ(returned[0].fromAnte, 2);
  EXPECT_EQ(hand.totalPot(), 16);
  ASSERT_EQ(hand.result().pots.size(), 1u);
  EXPECT_EQ(hand.result().pots[0].eligible, (std::vector<int>{0, 1}));
}

TEST(PokerHandEngineTest, ShortAllInRaiseDoesNotReopenForPlayersWhoActed) {
  // Seat 2 (big blind) has 150; after the pre-flop round 140 is left.
  auto run = [](bool buttonRaises) {
    auto c = config({1000, 1000, 150}, 0);
    HandEngine hand(c);
    play(hand, 0, Action::call());
    play(hand, 1, Action::call());
    play(hand, 2, Action::check());
    play(hand, 1, Action::bet(100));
    play(hand, 2, Action::raise(140));  // all-in, 40 more: not a full raise
    LegalActions button = hand.legalActions();
    EXPECT_TRUE(button.canRaise);  // has not acted on this street
    EXPECT_EQ(button.minTotal, 240);
    EXPECT_EQ(button.callAmount, 140);
    if (buttonRaises) {
      play(hand, 0, Action::raise(240));
      EXPECT_TRUE(hand.legalActions().canRaise);  // a full raise reopens it
    } else {
      play(hand, 0, Action::call());
      LegalActions sb = hand.legalActions();
      EXPECT_EQ(hand.actor(), 1);
      EXPECT_FALSE(sb.canRaise);
      EXPECT_TRUE(sb.canCall);
      EXPECT_EQ(sb.callAmount, 40);
      ActionResult refused = hand.act(1, Action::raise(400));
      EXPECT_FALSE(refused.ok);
      EXPECT_EQ(refused.error, ActionError::NotAllowed);
    }
  };
  run(false);
  run(true);
}

// Short all-ins: who may raise afterwards, and to what. Blinds 5/10, button 0; in fixed limit
// the bet is 10 pre-flop and on the flop.
TEST(PokerHandEngineTest, ShortAllInsReopenTheRaisingByTheHouseRules) {
  struct Case {
    const char* name;
    Limit limit;
    std::vector<Chips> stacks;
    std::vector<std::pair<int, Action>> actions;
    int actor;
    bool canRaise;
    Chips minTotal;  // and maxTotal, when canRaise
    Chips maxTotal;
    Chips callAmount;
  };
  const auto call = Action::call(), check = Action::check(), fold = Action::fold();
  const Case cases[] = {
      {"no-limit: two short all-ins that together make a full raise reopen it",
       Limit::NoLimit,
       {1000, 1000, 1000, 1000, 150, 200},
       {{3, Action::raise(100)}, {4, Action::raise(150)}, {5, Action::raise(200)}, {0, fold}, {1, fold}, {2, call}},
       3,
       true,
       290,
       1000,
       100},
      {"no-limit: two short all-ins short of a full raise together do not",
       Limit::NoLimit,
       {1000, 1000, 1000, 1000, 150, 180},
       {{3, Action::raise(100)}, {4, Action::raise(150)}, {5, Action::raise(180)}, {0, fold}, {1, fold}, {2, call}},
       3,
       false,
       0,
       0,
       80},
      {"pot-limit follows the same rule",
       Limit::PotLimit,
       {1000, 1000, 1000, 1000, 50, 62},
       {{3, Action::raise(35)}, {4, Action::raise(50)}, {5, Action::raise(62)}, {0, fold}, {1, fold}, {2, call}},
       3,
       true,
       87,
       303,
       27},
      {"fixed limit: a short all-in bet is completed to a full bet",
       Limit::FixedLimit,
       {1000, 1000, 14},
       {{0, call}, {1, call}, {2, check}, {1, check}, {2, Action::bet(4)}},
       0,
       true,
       10,
       10,
       4},
      {"fixed limit: a short all-in raise is completed from the last full bet",
       Limit::FixedLimit,
       {1000, 24, 1000},
       {{0, Action::raise(20)}, {1, Action::raise(24)}},
       2,
       true,
       30,
       30,
       14},
      {"fixed limit: a short all-in raise under half a bet reopens nothing",
       Limit::FixedLimit,
       {1000, 24, 1000},
       {{0, Action::raise(20)}, {1, Action::raise(24)}, {2, call}},
       0,
       false,
       0,
       0,
       4},
      {"fixed limit: an all-in raise of half a bet or more is a raise",
       Limit::FixedLimit,
       {1000, 26, 1000},
       {{0, Action::raise(20)}, {1, Action::raise(26)}, {2, call}},
       0,
       true,
       36,
       36,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandEngine hand(config(c.stacks, 0, 5, 10, c.limit));
    for (const auto& [seat, action] : c.actions) play(hand, seat, action);
    ASSERT_EQ(hand.actor(), c.actor);
    LegalActions legal = hand.legalActions();
    EXPECT_EQ(legal.canRaise, c.canRaise);
    EXPECT_EQ(legal.callAmount, c.callAmount);
    if (c.canRaise) {
      EXPECT_EQ(legal.minTotal, c.minTotal);
      EXPECT_EQ(legal.maxTotal, c.maxTotal);
      play(hand, c.actor, Action::raise(c.minTotal));
    } else {
      EXPECT_EQ(hand.act(c.actor, Action::raise(hand.currentBet() + 10)).error, ActionError::NotAllowed);
    }
  }
}

TEST(PokerHandEngineTest, FixedLimitHalfBetAllInsCountTowardsTheCap) {
  // The big blind, a raise, an all-in of half a raise and one more raise make the cap of four.
  HandEngine hand(config({1000, 25, 1000}, 0, 5, 10, Limit::FixedLimit));
  play(hand, 0, Action::raise(20));
  play(hand, 1, Action::raise(25));
  play(hand, 2, Action::raise(35));
  LegalActions button = hand.legalActions();
  EXPECT_FALSE(button.canRaise);
  EXPECT_EQ(button.callAmount, 15);
}

TEST(PokerHandEngineTest, MinimumRaiseIsTheLastFullRaise) {
  HandEngine hand(config({1000, 1000, 1000}, 0));
  EXPECT_EQ(hand.legalActions().minTotal, 20);  // big blind 10: raise by at least 10
  play(hand, 0, Action::raise(45));             // a raise of 35
  EXPECT_EQ(hand.legalActions().minTotal, 80);
  EXPECT_EQ(hand.act(1, Action::raise(79)).error, ActionError::AmountTooSmall);
  EXPECT_EQ(hand.legalActions().maxTotal, 1000);
}

TEST(PokerHandEngineTest, ButtonAndBlindsPassOverEmptySeats) {
  std::vector<SeatConfig> seats = {
      {1, "a", 100, false}, {4, "b", 100, false}, {6, "c", 100, true}, {8, "d", 100, false}, {3, "e", 0, false}};
  EXPECT_EQ(nextButton(-1, seats, 9), 1);
  EXPECT_EQ(nextButton(1, seats, 9), 4);
  EXPECT_EQ(nextButton(4, seats, 9), 8);  // seat 6 sits out
  EXPECT_EQ(nextButton(8, seats, 9), 1);
  EXPECT_EQ(nextButton(2, seats, 9), 4);  // seat 3 has no chips

  HandConfig c;
  c.seats = seats;
  c.button = 2;  // an empty seat: the button moves on to the next seat dealt in
  HandEngine hand(c);
  EXPECT_EQ(hand.button(), 4);
  EXPECT_EQ(hand.smallBlindSeat(), 8);
  EXPECT_EQ(hand.bigBlindSeat(), 1);
  EXPECT_EQ(hand.actor(), 4);
  EXPECT_FALSE(hand.seat(6)->dealtIn);
  EXPECT_TRUE(hand.seat(6)->cards.empty());
  EXPECT_EQ(hand.seat(8)->bet, 1);
  EXPECT_EQ(hand.seat(1)->bet, 2);
}

TEST(PokerHandEngineTest, HeadsUpButtonPostsSmallBlindAndActsFirstOnlyPreflop) {
  HandConfig c = config({0, 0, 500, 0, 0, 500}, 5);
  HandEngine hand(c);
  EXPECT_EQ(hand.smallBlindSeat(), 5);
  EXPECT_EQ(hand.bigBlindSeat(), 2);
  EXPECT_EQ(hand.actor(), 5);
  play(hand, 5, Action::call());
  play(hand, 2, Action::check());
  EXPECT_EQ(hand.street(), Street::Flop);
  EXPECT_EQ(hand.actor(), 2);
}

TEST(PokerHandEngineTest, FoldsEndTheHandAndReturnTheUncalledBet) {
  HandEngine hand(config({0, 0, 500, 0, 0, 500}, 5));
  play(hand, 5, Action::fold());
  ASSERT_TRUE(hand.isOver());
  EXPECT_FALSE(hand.result().showdown);
  EXPECT_EQ(stackOf(hand, 5), 495);
  EXPECT_EQ(stackOf(hand, 2), 505);
  EXPECT_TRUE(hand.board().empty());
  EXPECT_EQ(count<event::BetReturned>(hand), 1);
  EXPECT_EQ(count<event::Showdown>(hand), 0);
  EXPECT_TRUE(std::holds_alternative<event::HandEnded>(hand.events().back()));
  EXPECT_EQ(hand.act(2, Action::check()).error, ActionError::HandOver);
}

TEST(PokerHandEngineTest, FixedLimitCapsBetsAndUsesStreetSizes) {
  HandEngine hand(config({1000, 1000, 1000}, 0, 5, 10, Limit::FixedLimit));
  LegalActions first = hand.legalActions();
  EXPECT_EQ(first.minTotal, 20);
  EXPECT_EQ(first.maxTotal, 20);
  EXPECT_EQ(hand.act(0, Action::raise(30)).error, ActionError::AmountTooLarge);
  play(hand, 0, Action::raise(20));
  play(hand, 1, Action::raise(30));
  play(hand, 2, Action::raise(40));  // the big blind and three raises: capped
  LegalActions capped = hand.legalActions();
  EXPECT_FALSE(capped.canRaise);
  EXPECT_TRUE(capped.canCall);
  play(hand, 0, Action::call());
  play(hand, 1, Action::call());
  EXPECT_EQ(hand.street(), Street::Flop);
  EXPECT_EQ(hand.legalActions().minTotal, 10);  // small bet on the flop
  for (int seat : {1, 2, 0}) play(hand, seat, Action::check());
  EXPECT_EQ(hand.street(), Street::Turn);
  EXPECT_EQ(hand.legalActions().minTotal, 20);  // big bet from the turn
  EXPECT_EQ(hand.legalActions().maxTotal, 20);
}

TEST(PokerHandEngineTest, FixedLimitHeadsUpCanBeUncapped) {
  for (bool uncapped : {false, true}) {
    auto c = config({1000, 1000}, 0, 5, 10, Limit::FixedLimit);
    c.stakes.uncappedHeadsUp = uncapped;
    HandEngine hand(c);
    play(hand, 0, Action::raise(20));
    play(hand, 1, Action::raise(30));
    play(hand, 0, Action::raise(40));
    EXPECT_EQ(hand.legalActions().canRaise, uncapped);
  }
}

TEST(PokerHandEngineTest, PotLimitMaximumIsThePotAfterCalling) {
  HandEngine hand(config({1000, 1000, 1000}, 0, 5, 10, Limit::PotLimit));
  EXPECT_EQ(hand.legalActions().maxTotal, 35);  // call 10, pot 25, raise 25
  play(hand, 0, Action::raise(35));
  // Small blind: 30 to call, pot after the call 80, so up to 115.
  EXPECT_EQ(hand.legalActions().maxTotal, 115);
  EXPECT_EQ(hand.act(1, Action::raise(116)).error, ActionError::AmountTooLarge);
  play(hand, 1, Action::raise(115));
}

TEST(PokerHandEngineTest, ShortBigBlindIsAllInAndTheBetStaysAFullBlind) {
  HandEngine hand(config({1000, 1000, 4}, 0));
  const SeatState* bb = hand.seat(2);
  EXPECT_TRUE(bb->allIn);
  EXPECT_EQ(bb->bet, 4);
  EXPECT_EQ(hand.currentBet(), 10);
  EXPECT_EQ(hand.legalActions().callAmount, 10);
  play(hand, 0, Action::call());
  play(hand, 1, Action::call());
  ASSERT_EQ(hand.street(), Street::Flop);
  ASSERT_EQ(hand.pots().size(), 2u);
  EXPECT_EQ(hand.pots()[0].amount, 12);
  EXPECT_EQ(hand.pots()[0].eligible, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(hand.pots()[1].amount, 12);
  EXPECT_EQ(hand.pots()[1].eligible, (std::vector<int>{0, 1}));
  EXPECT_EQ(hand.actor(), 1);
}

TEST(PokerHandEngineTest, AntesGoInBeforeTheBlinds) {
  auto c = config({1000, 1000, 1000}, 0);
  c.stakes.ante = 2;
  HandEngine hand(c);
  ASSERT_GE(hand.events().size(), 5u);
  auto first = std::get<event::BlindPosted>(hand.events()[0]);
  EXPECT_EQ(first.type, BlindType::Ante);
  EXPECT_EQ(hand.totalPot(), 21);
  EXPECT_EQ(hand.seat(1)->bet, 5);  // the ante is not part of the street bet
  EXPECT_EQ(hand.seat(1)->committed, 7);
}

TEST(PokerHandEngineTest, IllegalActionsAreRefusedAndChangeNothing) {
  HandEngine hand(config({1000, 1000, 1000}, 0));
  auto eventsBefore = hand.events().size();
  struct Case {
    int seat;
    Action action;
    ActionError error;
  };
  const Case cases[] = {
      {1, Action::call(), ActionError::NotYourTurn},       {7, Action::fold(), ActionError::NotYourTurn},
      {0, Action::check(), ActionError::NotAllowed},  // facing the big blind
      {0, Action::bet(50), ActionError::NotAllowed},  // there is a bet: raise
      {0, Action::raise(15), ActionError::AmountTooSmall}, {0, Action::raise(1001), ActionError::AmountTooLarge},
      {0, Action::raise(-5), ActionError::AmountTooSmall},
  };
  for (const auto& c : cases) {
    ActionResult r = hand.act(c.seat, c.action);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error) << r.reason;
    EXPECT_FALSE(r.reason.empty());
  }
  EXPECT_EQ(hand.events().size(), eventsBefore);
  EXPECT_EQ(hand.actor(), 0);
  EXPECT_EQ(stackOf(hand, 0), 1000);
  EXPECT_FALSE(hand.lastAction());
}

TEST(PokerHandEngineTest, OmahaHiLoSplitsEachPotWithTheOddChipToHigh) {
  auto c = config({1000, 1000, 1000}, 0);
  c.variant = Variant::OmahaHiLo;
  // Dealt from seat 1: seat 1 folds, seat 0 makes the low, seat 2 the high.
  c.deckOrder = stackedDeck({"9c 9d Tc Ts", "Ks Kh Qs Qh", "Ah 2d Jc Jd"}, "3c 5d 8h Kd 7s");
  HandEngine hand(c);
  limpFoldAndCheckDown(hand);
  ASSERT_TRUE(hand.isOver());
  const HandResult& r = hand.result();
  ASSERT_EQ(r.pots.size(), 1u);
  EXPECT_EQ(r.wonBy(2), 13);  // high: three kings, the odd chip
  EXPECT_EQ(r.wonBy(0), 12);  // low: 7-5-3-2-A
}

TEST(PokerHandEngineTest, HiLoWithoutQualifyingLowGoesAllToHigh) {
  auto c = config({1000, 1000, 1000}, 0);
  c.variant = Variant::OmahaHiLo;
  // Only two low cards on board.
  c.deckOrder = stackedDeck({"9c 9d Tc Ts", "Ks Kh Qs Qh", "Ah 2d Jc Jd"}, "3c Td 9h Kd 7s");
  HandEngine hand(c);
  limpFoldAndCheckDown(hand);
  EXPECT_EQ(hand.result().wonBy(2), 25);
  EXPECT_EQ(hand.result().wonBy(0), 0);
}

TEST(PokerHandEngineTest, EventsComeInDealingOrder) {
  HandEngine hand(config({1000, 1000}, 0));
  play(hand, 0, Action::call());
  play(hand, 1, Action::check());
  checkDown(hand, {1, 0});
  std::vector<std::size_t> kinds;
  for (const auto& e : hand.events()) kinds.push_back(e.index());
  using E = HandEvent;
  auto k = [](auto t) { return E(t).index(); };
  std::vector<std::size_t> expected = {
      k(event::BlindPosted{}), k(event::BlindPosted{}), k(event::CardsDealt{}),    k(event::CardsDealt{}),
      k(event::ActionTaken{}), k(event::ActionTaken{}), k(event::BetsCollected{}), k(event::BoardDealt{}),
      k(event::ActionTaken{}), k(event::ActionTaken{}), k(event::BetsCollected{}), k(event::BoardDealt{}),
      k(event::ActionTaken{}), k(event::ActionTaken{}), k(event::BetsCollected{}), k(event::BoardDealt{}),
      k(event::ActionTaken{}), k(event::ActionTaken{}), k(event::BetsCollected{}), k(event::Showdown{}),
      k(event::PotAwarded{}),  k(event::HandEnded{})};
  EXPECT_EQ(kinds, expected);
}

TEST(PokerHandEngineTest, TheSeedFixesTheDeal) {
  auto deal = [](std::uint64_t seed) {
    auto c = config({1000, 1000, 1000}, 0);
    c.seed = seed;
    HandEngine hand(c);
    std::string text;
    for (const auto& s : hand.seats()) text += cardsText(s.cards) + "|";
    return text + cardsText(hand.undealt());
  };
  EXPECT_EQ(deal(5), deal(5));
  EXPECT_NE(deal(5), deal(6));
}

TEST(PokerHandEngineTest, RefusesATableWithoutTwoPlayers) {
  EXPECT_FALSE(HandEngine::canDeal(config({1000}, 0)));
  EXPECT_FALSE(HandEngine::canDeal(config({1000, 0}, 0)));
  auto twice = config({100, 100}, 0);
  twice.seats[1].seat = 0;
  EXPECT_FALSE(HandEngine::canDeal(twice));
  EXPECT_THROW(HandEngine(config({1000}, 0)), std::invalid_argument);
  // Twelve Omaha hands would need more cards than the deck has.
  auto crowded = config(std::vector<Chips>(12, 100), 0);
  crowded.tableSize = 12;
  crowded.variant = Variant::Omaha;
  EXPECT_FALSE(HandEngine::canDeal(crowded));
  crowded.variant = Variant::Holdem;
  EXPECT_TRUE(HandEngine::canDeal(crowded));
}

TEST(PokerHandEngineTest, BlindsThatPutEverybodyAllInRunTheBoardOut) {
  // The button posts 5 of 7, the big blind is all-in for 3: the button has covered it and
  // nobody is left to bet against, so there is nothing to decide.
  HandEngine hand(config({7, 3}, 0));
  EXPECT_TRUE(hand.isOver());
  EXPECT_EQ(hand.board().size(), 5u);
  EXPECT_EQ(stackOf(hand, 0) + stackOf(hand, 1), 10);
  EXPECT_EQ(count<event::BetReturned>(hand), 1);  // the 2 over the big blind's 3
}

TEST(PokerHandEngineTest, CallingAShortAllInCostsOnlyWhatItPutIn) {
  HandEngine hand(config({100, 8}, 0));  // big blind all-in for 8 of 10
  LegalActions legal = hand.legalActions();
  EXPECT_EQ(hand.actor(), 0);
  EXPECT_EQ(legal.callAmount, 3);
  EXPECT_FALSE(legal.canRaise);
  play(hand, 0, Action::call());
  EXPECT_TRUE(hand.isOver());
  EXPECT_EQ(hand.result().pots.at(0).amount, 16);
}

TEST(PokerHandEngineTest, EachVariantDealsItsHoleCardsFromItsDeck) {
  struct Case {
    Variant variant;
    int holeCards;
    int maxPlayers;
    int deck;
  };
  const Case cases[] = {
      {Variant::Holdem, 2, 22, 52}, {Variant::Omaha, 4, 11, 52},     {Variant::OmahaHiLo, 4, 11, 52},
      {Variant::Omaha3, 3, 14, 52}, {Variant::Omaha5, 5, 8, 52},     {Variant::Omaha5HiLo, 5, 8, 52},
      {Variant::Omaha6, 6, 7, 52},  {Variant::ShortDeck, 2, 14, 36}, {Variant::Pineapple, 3, 14, 52},
  };
  for (const Case& v : cases) {
    SCOPED_TRACE(variantName(v.variant));
    EXPECT_EQ(holeCardCount(v.variant), v.holeCards);
    EXPECT_EQ(HandEngine::maxPlayers(v.variant), v.maxPlayers);
    EXPECT_EQ(deckSize(v.variant), v.deck);
    auto full = config(std::vector<Chips>(static_cast<std::size_t>(v.maxPlayers), 100), 0);
    full.tableSize = v.maxPlayers + 1;
    full.variant = v.variant;
    EXPECT_TRUE(HandEngine::canDeal(full));
    auto crowded = full;
    crowded.seats.push_back(SeatConfig{v.maxPlayers, "extra", 100, false});
    EXPECT_FALSE(HandEngine::canDeal(crowded));
    EXPECT_THROW(HandEngine{crowded}, std::invalid_argument);

    // Every card of the deck once: in the hands, on the board or still in the deck.
    auto c = config({1000, 1000, 1000, 1000}, 2);
    c.variant = v.variant;
    HandEngine hand(c);
    std::set<int> seen;
    for (const auto& s : hand.seats()) {
      EXPECT_EQ(static_cast<int>(s.cards.size()), v.holeCards);
      for (Card card : s.cards) seen.insert(card.index());
    }
    for (Card card : hand.undealt()) seen.insert(card.index());
    EXPECT_EQ(static_cast<int>(seen.size()), v.deck);
    EXPECT_GE(Card::fromIndex(*seen.begin()).rank, v.deck == 36 ? Rank::Six : Rank::Two);
  }
}

TEST(PokerHandEngineTest, FiveCardOmahaHiLoPlaysTwoHoleCardsForHighAndLow) {
  auto c = config({1000, 1000, 1000}, 0);
  c.variant = Variant::Omaha5HiLo;
  // Dealt from seat 1: seat 1 folds, seat 0 makes the low (A-2 with 3-5-7), seat 2 the high.
  c.deckOrder = stackedDeck({"9c 9d Tc Ts 6h", "Ks Kh Qs Qh Jh", "Ah 2d Jc Jd 4s"}, "3c 5d 8h Kd 7s");
  HandEngine hand(c);
  limpFoldAndCheckDown(hand);
  ASSERT_TRUE(hand.isOver());
  const HandResult& r = hand.result();
  EXPECT_EQ(r.wonBy(2), 13);
  EXPECT_EQ(r.wonBy(0), 12);
  ASSERT_EQ(r.shown.size(), 2u);
  const ShownHand& low = r.shown[0].seat == 0 ? r.shown[0] : r.shown[1];
  ASSERT_TRUE(low.low);
  EXPECT_EQ(low.low->ranks(), (std::vector<Rank>{Rank::Seven, Rank::Five, Rank::Three, Rank::Two, Rank::Ace}));
}

TEST(PokerHandEngineTest, ShortDeckFlushBeatsAFullHouse) {
  auto c = config({1000, 1000}, 0);
  c.variant = Variant::ShortDeck;
  // Heads-up, dealt from seat 1: kings full against the ace-high heart flush.
  c.deckOrder = stackedDeck({"Ks Kd", "Ah Th"}, "Kh 6h 6d 9h 8c", Rank::Six);
  HandEngine hand(c);
  play(hand, 0, Action::call());
  play(hand, 1, Action::check());
  checkDown(hand, {1, 0});
  ASSERT_TRUE(hand.isOver());
  EXPECT_EQ(hand.result().wonBy(0), 20);
  EXPECT_EQ(hand.result().wonBy(1), 0);
  for (Card card : hand.undealt()) EXPECT_GE(card.rank, Rank::Six) << card.text();
  EXPECT_EQ(static_cast<int>(hand.undealt().size()), 36 - 4 - 3 - 5);
}

TEST(PokerHandEngineTest, PineappleDiscardsOneCardEachBeforeTheFlop) {
  auto c = config({1000, 1000, 1000}, 0);
  c.variant = Variant::Pineapple;
  // Dealt from seat 1. Kept, seat 1's ace of diamonds would make aces full and seat 2's seven
  // of spades sevens full; both go, and aces up win.
  c.deckOrder = stackedDeck({"Ah Ad 2c", "Kh Kd 7s", "9c 9d 3h"}, "Ac 7c 7h Qs Jd");
  HandEngine hand(c);
  EXPECT_TRUE(hand.canDiscard(1));
  ASSERT_TRUE(hand.discard(1, cards("2c")[0]));
  ASSERT_TRUE(hand.discard(1, cards("Ad")[0]));  // a player may change its mind before the flop
  EXPECT_EQ(hand.discard(1, cards("Kh")[0]).error, ActionError::NotAllowed);  // not its card
  play(hand, 0, Action::call());
  play(hand, 1, Action::call());
  std::size_t beforeFlop = hand.events().size();
  play(hand, 2, Action::check());

  // The discards come after the pre-flop bets are collected and before the flop.
  std::vector<event::CardDiscarded> discards;
  std::size_t flopAt = 0;
  for (std::size_t i = beforeFlop; i < hand.events().size(); ++i) {
    if (auto* d = std::get_if<event::CardDiscarded>(&hand.events()[i])) discards.push_back(*d);
    if (std::holds_alternative<event::BoardDealt>(hand.events()[i]) && !flopAt) flopAt = i;
    if (std::holds_alternative<event::BetsCollected>(hand.events()[i])) {
      EXPECT_TRUE(discards.empty());
    }
  }
  ASSERT_EQ(discards.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<event::CardDiscarded>(hand.events()[flopAt - 1]));
  EXPECT_EQ(discards[0].seat, 1);
  EXPECT_EQ(discards[0].card.text(), "Ad");
  EXPECT_FALSE(discards[0].automatic);
  EXPECT_EQ(discards[1].seat, 2);
  EXPECT_EQ(discards[1].card.text(), "7s");  // the lowest card
  EXPECT_TRUE(discards[1].automatic);
  EXPECT_EQ(discards[2].card.text(), "3h");
  EXPECT_EQ(cardsText(hand.seat(1)->cards), "Ah 2c");
  EXPECT_EQ(cardsText(hand.seat(1)->discarded), "Ad");
  // Too late now.
  EXPECT_FALSE(hand.canDiscard(1));
  EXPECT_EQ(hand.discard(1, cards("Ah")[0]).error, ActionError::NotAllowed);

  checkDown(hand, {1, 2, 0});
  ASSERT_TRUE(hand.isOver());
  EXPECT_EQ(hand.result().wonBy(1), 30);
  for (const ShownHand& shown : hand.result().shown) {
    EXPECT_EQ(shown.cards.size(), 2u);
    EXPECT_EQ(shown.high.category(), HandCategory::TwoPair) << shown.seat;
  }
}

TEST(PokerHandEngineTest, DiscardsAreRefusedOutsidePineappleAndForFoldedSeats) {
  HandEngine holdem(config({1000, 1000, 1000}, 0));
  EXPECT_FALSE(holdem.canDiscard(1));
  EXPECT_EQ(holdem.discard(1, holdem.seat(1)->cards[0]).error, ActionError::NotAllowed);

  auto c = config({1000, 1000, 1000}, 0);
  c.variant = Variant::Pineapple;
  HandEngine hand(c);
  play(hand, 0, Action::fold());
  EXPECT_FALSE(hand.canDiscard(0));
  EXPECT_EQ(hand.discard(0, hand.seat(0)->cards[0]).error, ActionError::NotAllowed);
  play(hand, 1, Action::fold());  // the big blind wins without a flop: nobody discards
  ASSERT_TRUE(hand.isOver());
  EXPECT_EQ(count<event::CardDiscarded>(hand), 0);
  EXPECT_EQ(hand.discard(2, hand.seat(2)->cards[0]).error, ActionError::HandOver);
}

TEST(PokerHandEngineTest, PineappleAllInBeforeTheFlopStillDiscards) {
  auto c = config({100, 100}, 0);
  c.variant = Variant::Pineapple;
  HandEngine hand(c);
  play(hand, 0, Action::raise(100));
  play(hand, 1, Action::call());
  ASSERT_TRUE(hand.isOver());
  EXPECT_EQ(count<event::CardDiscarded>(hand), 2);
  for (const auto& s : hand.seats()) EXPECT_EQ(s.cards.size(), 2u);
  EXPECT_EQ(stackOf(hand, 0) + stackOf(hand, 1), 200);
}

}  // namespace
}  // namespace engine::poker

namespace engine::poker {
namespace {

// --- House rules: straddle and run it twice ---

TEST(PokerHouseRulesTest, AStraddleIsTheBigBlindOfTheHandOnlyFromTheSeatLeftOfTheBigBlind) {
  struct Case {
    const char* name;
    std::vector<Chips> stacks;
    std::optional<int> straddleSeat;
    int straddler;  // -1: no straddle posted
    int firstToAct;
  };
  // Button 0: small blind 1, big blind 2, the seat left of it 3 (heads-up: button 0 small, 1 big).
  const Case cases[] = {
      {"left of the big blind", {1000, 1000, 1000, 1000}, 3, 3, 0},
      {"another seat", {1000, 1000, 1000, 1000}, 1, -1, 3},
      {"heads-up", {1000, 1000}, 0, -1, 0},
      {"a stack that cannot cover it", {1000, 1000, 1000, 20}, 3, -1, 3},
      {"none asked", {1000, 1000, 1000, 1000}, std::nullopt, -1, 3},
  };
  for (const auto& c : cases) {
    HandConfig cfg = config(c.stacks, 0);
    cfg.straddleSeat = c.straddleSeat;
    HandEngine hand(cfg);
    EXPECT_EQ(hand.straddleSeat(), c.straddler) << c.name;
    EXPECT_EQ(hand.actor(), c.firstToAct) << c.name;
    int straddles = 0;
    for (const auto& e : hand.events())
      if (auto* b = std::get_if<event::BlindPosted>(&e); b && b->type == BlindType::Straddle) {
        ++straddles;
        EXPECT_EQ(b->seat, c.straddler) << c.name;
        EXPECT_EQ(b->amount, 20) << c.name;
      }
    EXPECT_EQ(straddles, c.straddler >= 0 ? 1 : 0) << c.name;
    EXPECT_EQ(hand.currentBet(), c.straddler >= 0 ? 20 : 10) << c.name;
    // A raise goes to at least twice the hand's big blind.
    EXPECT_EQ(hand.legalActions().minTotal, c.straddler >= 0 ? 40 : 20) << c.name;
  }
}

TEST(PokerHouseRulesTest, TheStraddleActsLastPreflopAndKeepsItsOption) {
  HandConfig cfg = config({1000, 1000, 1000, 1000}, 0);
  cfg.straddleSeat = 3;
  HandEngine hand(cfg);
  play(hand, 0, Action::call());
  play(hand, 1, Action::call());
  play(hand, 2, Action::call());
  // Everybody matched the straddle; the straddle still decides.
  ASSERT_EQ(hand.actor(), 3);
  EXPECT_TRUE(hand.legalActions().canCheck);
  EXPECT_TRUE(hand.legalActions().canRaise);
  play(hand, 3, Action::check());
  EXPECT_EQ(hand.street(), Street::Flop);
  EXPECT_EQ(hand.pots().at(0).amount, 80);
}

// Heads-up, button 0 (small blind, first to act pre-flop), seat 1 dealt first. Seat 1 holds
// kings, seat 0 aces; the first board gives the kings a set; the second run comes from the
// lowest cards left (the deck's order after the scripted cards): threes and fours.
struct RunTwiceCase {
  const char* name;
  std::vector<int> agree;
  bool allInOnTheFlop;
  bool runsTwice;
  int secondRunWinner;
  std::vector<Chips> finalStacks;
};

TEST(PokerHouseRulesTest, AnAllInBoardRunsTwiceOnlyWhenEveryoneLeftAgrees) {
  const RunTwiceCase cases[] = {
      {"both agree, all-in before the flop", {0, 1}, false, true, 0, {1000, 1000}},
      // The flop's king stays in the second run: the kings win both.
      {"both agree, all-in on the flop", {0, 1}, true, true, 1, {0, 2000}},
      {"one declines", {1}, false, false, -1, {0, 2000}},
      {"nobody asked", {}, false, false, -1, {0, 2000}},
  };
  for (const auto& c : cases) {
    HandConfig cfg = config({1000, 1000}, 0);
    cfg.deckOrder = stackedDeck({"Ks Kh", "As Ah"}, "Kd 7c 8h 4s 9d");
    cfg.runItTwiceSeats = c.agree;
    HandEngine hand(cfg);
    if (c.allInOnTheFlop) {
      play(hand, 0, Action::call());
      play(hand, 1, Action::check());
      ASSERT_EQ(hand.street(), Street::Flop) << c.name;
      play(hand, 1, Action::bet(990));
      play(hand, 0, Action::call());
    } else {
      play(hand, 0, Action::raise(1000));
      play(hand, 1, Action::call());
    }
    ASSERT_TRUE(hand.isOver()) << c.name;
    EXPECT_EQ(hand.runsTwice(), c.runsTwice) << c.name;
    EXPECT_EQ(hand.seat(0)->stack, c.finalStacks[0]) << c.name;
    EXPECT_EQ(hand.seat(1)->stack, c.finalStacks[1]) << c.name;
    const HandResult& result = hand.result();
    EXPECT_EQ(result.board, cards("Kd 7c 8h 4s 9d")) << c.name;
    if (!c.runsTwice) {
      EXPECT_TRUE(result.secondBoard.empty()) << c.name;
      ASSERT_EQ(result.pots.size(), 1u) << c.name;
      continue;
    }
    // The second board shares what was out when the betting ended and is dealt anew after it,
    // from cards nobody holds.
    ASSERT_EQ(result.secondBoard.size(), 5u) << c.name;
    std::size_t shared = c.allInOnTheFlop ? 3 : 0;
    for (std::size_t i = 0; i < 5; ++i) {
      bool same = result.secondBoard[i] == result.board[i];
      EXPECT_EQ(same, i < shared) << c.name << " card " << i;
    }
    std::set<int> seen;
    for (Card x : result.board) seen.insert(x.index());
    for (Card x : cards("Ks Kh As Ah")) seen.insert(x.index());
    for (std::size_t i = shared; i < 5; ++i) EXPECT_TRUE(seen.insert(result.secondBoard[i].index()).second) << c.name;
    // Each run decides half of the pot: the kings win the first.
    ASSERT_EQ(result.pots.size(), 2u) << c.name;
    EXPECT_EQ(result.pots[0].run, 1);
    EXPECT_EQ(result.pots[1].run, 2);
    EXPECT_EQ(result.pots[0].amount + result.pots[1].amount, 2000) << c.name;
    ASSERT_EQ(result.pots[0].shares.size(), 1u);
    EXPECT_EQ(result.pots[0].shares[0].seat, 1) << c.name;
    ASSERT_EQ(result.pots[1].shares.size(), 1u);
    EXPECT_EQ(result.pots[1].shares[0].seat, c.secondRunWinner) << c.name;
    int secondRunStreets = 0;
    for (const auto& e : hand.events())
      if (auto* b = std::get_if<event::BoardDealt>(&e); b && b->run == 2) ++secondRunStreets;
    EXPECT_EQ(secondRunStreets, c.allInOnTheFlop ? 2 : 3) << c.name;
  }
}

TEST(PokerHouseRulesTest, APotRunTwiceGivesItsOddChipToTheFirstRun) {
  // Three players, the small blind folds: its 5 leaves an odd pot of 2005.
  HandConfig cfg = config({1000, 1000, 1000}, 0);
  cfg.deckOrder = stackedDeck({"Qc Qd", "Ks Kh", "As Ah"}, "Kd 7c 8h 4s 9d");
  cfg.runItTwiceSeats = {0, 1, 2};
  HandEngine hand(cfg);
  play(hand, 0, Action::raise(1000));
  play(hand, 1, Action::fold());
  play(hand, 2, Action::call());
  ASSERT_TRUE(hand.isOver());
  ASSERT_TRUE(hand.runsTwice());
  ASSERT_EQ(hand.result().pots.size(), 2u);
  EXPECT_EQ(hand.result().pots[0].amount, 1003);
  EXPECT_EQ(hand.result().pots[1].amount, 1002);
  Chips total = 0;
  for (const auto& s : hand.seats()) total += s.stack;
  EXPECT_EQ(total, 3000);
}

}  // namespace
}  // namespace engine::poker
