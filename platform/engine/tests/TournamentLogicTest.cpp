// The tournament's own rules, without tables that deal: prizes, the blind clock, registration
// and its refunds, seats, balancing and merging, eliminations, rebuys, add-ons, re-entries,
// bounties and the Spin&Go multiplier. Time is passed in as the run loop's would be.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "platform/engine/room/PrizeTable.h"
#include "platform/engine/room/Tournament.h"
#include "platform/engine/tests/support/FakePurse.h"

namespace engine::room {
namespace {

namespace e = tournament_error;

using testing::FakePurse;

// Builds an entry that pays in cash: the last field is the ticket flag, left false here. Tests
// without a password leave it empty, and a test that needs a ticket or a partial share sets those
// itself.
Tournament::Registration player(std::int64_t id, std::string password = {}) {
  return Tournament::Registration{id, "p" + std::to_string(id), true, std::move(password), false};
}

// An entry costs 110 in all, and only the 100 of the buy-in counts towards collected(). The
// balances, pools and chip totals expected below are worked out from these numbers, so changing
// one breaks tests far from here. Registering exactly maxPlayers players and then calling tick()
// is how the tests start a tournament.
TournamentRules sitAndGo(int players = 9) {
  TournamentRules r;
  r.id = 7;
  r.kind = TournamentKind::sitAndGo;
  r.buyIn = 100;
  r.fee = 10;
  r.maxPlayers = players;
  r.startingChips = 1500;
  return r;
}

// Passed to handFinished as the answer to whether a table is between hands. Answering true for
// each id means no move or merge has to wait.
const auto kAlwaysIdle = [](std::int64_t) { return true; };

// --- Prizes ---

TEST(PrizeTableTest, FieldsPayThePoolExactlyWithTheOddUnitsToTheFirstPlaces) {
  struct Case {
    int field;
    std::int64_t pool;
    std::vector<std::int64_t> firstPlaces;  // the leading prizes
    std::size_t paid;
  };
  const std::vector<Case> cases = {
      {2, 1001, {1001}, 1},
      {9, 1001, {501, 300, 200}, 3},            // 500.5, 300.3, 200.2: one odd unit, to first
      {10, 1003, {402, 251, 170, 110, 70}, 5},  // floors 401, 250, 170, 110, 70 leave 2
      {1000, 99'999'999, {16'130'000, 10'000'000, 7'500'000}, 90},
  };
  // The 1,000-player case shows the rounding: the first share is 1613 ten-thousandths, so
  // 99,999,999 gives 16,129,999.8, the floor is 16,129,999, and one odd unit on top makes
  // 16,130,000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    auto prizes = PrizeTable::payouts(c.pool, c.field);
    // An assertion rather than an expectation, because the loop below indexes prizes and must not
    // run on a shorter list.
    ASSERT_EQ(prizes.size(), c.paid);
    EXPECT_EQ(std::accumulate(prizes.begin(), prizes.end(), std::int64_t{0}), c.pool);
    for (std::size_t i = 0; i < c.firstPlaces.size(); ++i) EXPECT_EQ(prizes[i], c.firstPlaces[i]) << "place " << i + 1;
  }
  // 1,000 entries: the 99,999,999 leaves odd units after the floors, and they go on top.
  auto big = PrizeTable::payouts(99'999'999, 1000);
  auto floors = PrizeTable::shares(1000);
  std::int64_t floorSum = 0;
  // Each place is floored separately by integer division, so the sum falls short of the pool by
  // less than one unit per place. That shortfall is the number of odd units to hand out.
  for (int s : floors) floorSum += std::int64_t{99'999'999} * s / PrizeTable::kWhole;
  std::int64_t odd = 99'999'999 - floorSum;
  ASSERT_GT(odd, 0);
  // The shortfall is smaller than the number of paid places, so one unit each is enough and the
  // index stays inside both lists.
  for (std::int64_t i = 0; i < odd; ++i)
    EXPECT_EQ(big[static_cast<std::size_t>(i)],
              std::int64_t{99'999'999} * floors[static_cast<std::size_t>(i)] / 10000 + 1);
}

TEST(PrizeTableTest, EveryFieldSizePaysItsPoolAndNeverMoreToAWorsePlace) {
  for (int field = 1; field <= 3000; ++field) {
    auto shares = PrizeTable::shares(field);
    ASSERT_EQ(std::accumulate(shares.begin(), shares.end(), 0), PrizeTable::kWhole) << field;
    // No more places may be paid than there are entrants, which matters for the smallest fields.
    ASSERT_LE(static_cast<int>(shares.size()), field);
    // The extremes have their own reasons. With a pool of 1 and several paid places each floor is
    // zero, so the whole pool is an odd unit. The largest pool times a share of up to 10,000 does
    // not fit in 64 bits, so split() has to reach its result without forming that plain product.
    for (std::int64_t pool :
         {std::int64_t{1}, std::int64_t{7}, std::int64_t{12345}, std::int64_t{900'000'000'000'000'007}}) {
      auto prizes = PrizeTable::split(pool, shares);
      ASSERT_EQ(std::accumulate(prizes.begin(), prizes.end(), std::int64_t{0}), pool) << field << " " << pool;
      // Walking the prizes from last to first must never go down, so a better place gets at least
      // as much as the next one. Equal prizes are allowed.
      ASSERT_TRUE(std::is_sorted(prizes.rbegin(), prizes.rend())) << field << " " << pool;
    }
  }
  // With no entrants there is nobody to pay, so the list is empty although the pool is not. A
  // negative pool is an error by the caller and throws.
  EXPECT_TRUE(PrizeTable::payouts(500, 0).empty());
  EXPECT_THROW(PrizeTable::payouts(-1, 9), std::invalid_argument);
}

// --- Blinds ---

TEST(BlindStructureTest, LevelsAndBreaksFollowTheClock) {
  BlindStructure s;
  for (int i = 0; i < 5; ++i) s.levels.push_back(BlindLevel{10 * (i + 1), 20 * (i + 1), 0, 100});
  s.breakEveryLevels = 2;
  s.breakSeconds = 30;
  // Level 0 [0,100), level 1 [100,200), break [200,230), level 2 [230,330), level 3 [330,430),
  // break [430,460), level 4 from 460 for ever.
  struct Case {
    double t;
    int level;
    bool onBreak;
    // A break lies between two levels, so the time to the next level includes it: at 100, level 1
    // has 100 seconds left and the break adds 30, giving 130. toBreak is -1 during a break and
    // when no further break comes; toNext is -1 only on the last level.
    double toNext, toBreak;
  };
  const std::vector<Case> cases = {
      {0, 0, false, 100, 200}, {99, 0, false, 1, 101},    {100, 1, false, 130, 100},
      {210, 1, true, 20, -1},  {230, 2, false, 100, 200}, {429, 3, false, 31, 1},
      {440, 3, true, 20, -1},  {460, 4, false, -1, -1},   {99999, 4, false, -1, -1},
  };
  // The cases sit on both sides of the boundaries: a moment that ends one level or break already
  // belongs to what follows, so 100 is level 1 and 230 is level 2. During a break the level stays
  // the one just played.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    BlindClock b = s.at(c.t);
    EXPECT_EQ(b.level, c.level);
    EXPECT_EQ(b.onBreak, c.onBreak);
    EXPECT_DOUBLE_EQ(b.secondsToNextLevel, c.toNext);
    EXPECT_DOUBLE_EQ(b.secondsToBreak, c.toBreak);
  }
  auto standard = BlindStructure::standard(1500, 300, 4, 120);
  // Big blinds must rise strictly, so rounding may not leave two neighbouring levels equal, and
  // each big blind must be exactly twice its small blind.
  for (std::size_t i = 1; i < standard.levels.size(); ++i) {
    EXPECT_GT(standard.levels[i].bigBlind, standard.levels[i - 1].bigBlind);
    EXPECT_EQ(standard.levels[i].smallBlind * 2, standard.levels[i].bigBlind);
  }
}

// --- Registration ---

TEST(TournamentRegistrationTest, RefusalsComeWithAReasonAndTakeNothing) {
  FakePurse purse;
  purse.balance[3] = 50;  // short of 110
  TournamentRules rules = sitAndGo(3);
  rules.password = "secret";
  Tournament t(rules, purse, Random(1));
  ASSERT_TRUE(t.registerPlayer(player(1, "secret"), 0).ok());
  struct Case {
    Tournament::Registration r;
    const char* error;
  };
  // The entries differ in what stops them. Player 3 gives the right password, so the refusal comes
  // from the balance of 50 against a price of 110; player 4 asks to pay with a ticket it does not
  // hold.
  const std::vector<Case> cases = {
      {player(1, "secret"), e::kAlreadyRegistered},
      {player(2, "wrong"), e::kWrongPassword},
      {player(2), e::kWrongPassword},
      {player(3, "secret"), e::kInsufficientFunds},
      {Tournament::Registration{4, "p4", false, "secret", true}, e::kInsufficientFunds},  // no ticket
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r.player);
    auto before = purse.balance;
    RoomAnswer a = t.registerPlayer(c.r, 1);
    EXPECT_EQ(a.error, c.error);
    EXPECT_FALSE(a.message.empty());
    // A player with no entry in the balance map has never been charged and must still read as the
    // starting balance. The copy taken before the call covers players 1 and 3, whose balances
    // differ from that.
    EXPECT_EQ(purse.of(c.r.player), before.count(c.r.player) ? before[c.r.player] : purse.startBalance);
  }
  EXPECT_EQ(t.registeredCount(), 1);
  // The refused second registration must not charge player 1 again.
  EXPECT_EQ(purse.balance[1], purse.startBalance - 110);
  ASSERT_TRUE(t.registerPlayer(player(2, "secret"), 2).ok());
  ASSERT_TRUE(t.registerPlayer(player(5, "secret"), 2).ok());
  // Two more players fill the three places, and the start happens in tick(), not in the
  // registration that fills the last place.
  EXPECT_TRUE(t.tick(3).started);
  // After the start: refused, and nothing taken.
  RoomAnswer late = t.registerPlayer(player(6, "secret"), 4);
  EXPECT_EQ(late.error, e::kStarted);
  EXPECT_EQ(purse.of(6), purse.startBalance);
  // Leaving is closed by the start as well: the refusal must come without a refund, so the balance
  // stays 110 down.
  EXPECT_EQ(t.unregisterPlayer(1, 4).error, e::kStarted);
  EXPECT_EQ(purse.balance[1], purse.startBalance - 110);
}

TEST(TournamentRegistrationTest, UnregisteringRefundsWhatWasPaid) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(9);
  rules.ticketId = 44;
  Tournament t(rules, purse, Random(1));
  purse.tickets[2] = 1;
  ASSERT_TRUE(t.registerPlayer(player(1), 0).ok());
  ASSERT_TRUE(t.registerPlayer(Tournament::Registration{2, "p2", false, {}, true}, 0).ok());
  EXPECT_EQ(purse.tickets[2], 0);
  EXPECT_EQ(purse.of(2), purse.startBalance);  // the ticket paid
  // The ticket entry adds its 100 to the pool just as the cash entry does, and the fees are left
  // out: 2 x 100.
  EXPECT_EQ(t.collected(), 200);

  ASSERT_TRUE(t.unregisterPlayer(1, 1).ok());
  EXPECT_EQ(purse.of(1), purse.startBalance);
  ASSERT_TRUE(t.unregisterPlayer(2, 1).ok());
  // The refund goes back in the form of the payment. The ticket returns and the balance stays
  // unchanged, so a ticket cannot be turned into money by registering and leaving.
  EXPECT_EQ(purse.tickets[2], 1);
  EXPECT_EQ(purse.of(2), purse.startBalance);
  // A second attempt finds no registration, so the same entry is not refunded twice.
  EXPECT_EQ(t.unregisterPlayer(2, 1).error, e::kNotRegistered);
  EXPECT_EQ(t.collected(), 0);
  // And back in again after unregistering.
  EXPECT_TRUE(t.registerPlayer(player(1), 2).ok());
}

TEST(TournamentRegistrationTest, AScheduledTournamentOpensOnTimeAndShortOfPlayersIsCanceledAndRefunded) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(100);
  rules.kind = TournamentKind::scheduled;
  // Two players will register against a minimum of three, which makes the tick at the start time
  // cancel instead of start.
  rules.minPlayers = 3;
  rules.startAt = 600;
  rules.registrationOpensAt = 100;
  Tournament t(rules, purse, Random(1));
  EXPECT_EQ(t.registerPlayer(player(1), 99).error, e::kNotOpen);
  EXPECT_EQ(purse.of(1), purse.startBalance);
  ASSERT_TRUE(t.registerPlayer(player(1), 100).ok());
  ASSERT_TRUE(t.registerPlayer(player(2), 100).ok());
  // One second before the start a tick must report no change, even though the field is already too
  // small.
  EXPECT_TRUE(t.tick(599).empty());
  auto c = t.tick(600);
  EXPECT_TRUE(c.canceled);
  EXPECT_EQ(t.phase(), TournamentPhase::canceled);
  EXPECT_EQ(purse.of(1), purse.startBalance);
  EXPECT_EQ(purse.of(2), purse.startBalance);
  // A canceled tournament answers as finished, not as one whose registration has yet to open.
  EXPECT_EQ(t.registerPlayer(player(3), 601).error, e::kFinished);
}

// --- Seats, balancing, merging ---

// Checks what must hold after every step: no table above its seats, each living player at one
// table exactly, the stacks adding up to the chips issued.
void expectSound(const Tournament& t) {
  // Counts the seats each player holds over all the tables. A zero in a seat means it is empty.
  // The ASSERT checks leave only this helper when they fail, so the calling test goes on after it.
  std::map<std::int64_t, int> seen;
  std::int64_t chips = 0;
  for (const auto& table : t.tables()) {
    ASSERT_LE(table.players(), t.rules().seatsPerTable);
    for (auto p : table.seats)
      if (p) ++seen[p];
  }
  // Entrants stay in this list after they are out, so those not alive are checked for having no
  // seat left and add nothing to the chips.
  for (const auto& x : t.entrants()) {
    if (!x.alive) {
      EXPECT_EQ(seen.count(x.id), 0u) << x.id;
      continue;
    }
    // A player missing from the tables reads as 0 here and fails, and one seated twice reads as 2.
    // The lines after it check the link the other way, from the entrant's table and seat back to
    // its id.
    EXPECT_EQ(seen[x.id], 1) << x.id;
    const TournamentTable* table = t.table(x.tableId);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->seats[static_cast<std::size_t>(x.seat)], x.id);
    chips += x.stack;
  }
  // The chip total is compared only while the tournament runs. The seating test also calls this
  // after its last hand, when the phase is already finished.
  if (t.phase() == TournamentPhase::running) {
    EXPECT_EQ(chips, t.chipsIssued());
  }
}

TEST(TournamentSeatingTest, OneHundredPlayersAreBalancedAndMergedToOneTable) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(100);
  Tournament t(rules, purse, Random(3));
  for (int i = 1; i <= 100; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  auto start = t.tick(1);
  ASSERT_TRUE(start.started);
  EXPECT_EQ(t.tables().size(), 12u);  // 100 over 9 seats: 12 tables of 8 or 9
  // 100 players over 12 tables come to 8 each with 4 left over, so balanced seating means four
  // tables of 9 and eight of 8.
  for (const auto& table : t.tables()) EXPECT_GE(table.players(), 8);
  expectSound(t);

  // Hands end at random tables; at each one, a player gives all its chips to a neighbour. Other
  // tables are busy at random, so moves only leave tables between hands.
  Random r(11);
  // Collects the places given out; a failed insert below shows that one was given twice.
  std::set<int> places;
  double now = 2;
  while (t.phase() == TournamentPhase::running) {
    // Bounds the loop, so a tournament that never gets down to one player fails instead of
    // hanging.
    ASSERT_LT(now, 100000);
    now += 1;
    // Fetched again on each pass, because handFinished can merge tables away. Neither of these
    // references is used after that call.
    const auto& tables = t.tables();
    const TournamentTable& table = tables[r.index(tables.size())];
    std::vector<std::int64_t> here;
    for (auto p : table.seats)
      if (p) here.push_back(p);
    Tournament::HandResult result;
    for (auto p : here) result.stacks[p] = t.entrant(p)->stack;
    // With one player left at a table there is nobody to win from, and the search for a different
    // taker would never end. The hand is still reported with the stack unchanged, so the
    // tournament can move that player.
    if (here.size() >= 2) {
      std::int64_t loser = here[r.index(here.size())], taker = loser;
      while (taker == loser) taker = here[r.index(here.size())];
      // The loser's stack must be added before it is set to zero. The sum stays the same, which
      // expectSound relies on when it compares the stacks with the chips issued.
      result.stacks[taker] += result.stacks[loser];
      result.stacks[loser] = 0;
      result.bustedBy[loser] = taker;
    }
    // The table whose hand just ended is never put among the busy ones. Each other table has an
    // even chance of being in a hand, and players there cannot be moved yet.
    std::set<std::int64_t> busy;
    for (const auto& other : tables)
      if (other.id != table.id && r.chance(0.5)) busy.insert(other.id);
    auto changes = t.handFinished(table.id, result, now, [&](std::int64_t id) { return !busy.count(id); });
    for (const auto& x : changes.eliminations) EXPECT_TRUE(places.insert(x.place).second) << x.place;
    expectSound(t);
    if (t.phase() == TournamentPhase::running) {
      int alive = t.aliveCount();
      // Rounds up to the fewest tables that seat everyone: 28 players give 36 / 9 = 4, and 27 give
      // 35 / 9 = 3.
      std::size_t least = (static_cast<std::size_t>(alive) + 8) / 9;
      // Merging may wait for a table to be idle, but never by more than the busy ones.
      EXPECT_LE(t.tables().size(), least + busy.size());
    }
  }
  EXPECT_EQ(t.phase(), TournamentPhase::finished);
  // The winner is not reported as an elimination. 99 different places with 2 as the lowest and 100
  // as the highest leave no gap, so each place was given exactly once.
  EXPECT_EQ(places.size(), 99u);
  EXPECT_EQ(*places.begin(), 2);
  EXPECT_EQ(*places.rbegin(), 100);
  ASSERT_NE(t.winner(), 0);
  // Paid: 27 places of the 100-player table, the pool exactly.
  std::int64_t paid = 0;
  for (const auto& x : t.entrants()) paid += x.prize;
  EXPECT_EQ(paid, 100 * 100);
  EXPECT_EQ(t.entrant(t.winner())->prize, t.prizes()[0]);
}

TEST(TournamentSeatingTest, PlayersBustingInOneHandPlaceByTheirStacksAtItsStart) {
  FakePurse purse;
  Tournament t(sitAndGo(4), purse, Random(2));
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(0);
  ASSERT_EQ(t.tables().size(), 1u);
  // The id can only be read after the start, since that is when the tables are made.
  std::int64_t table = t.tables()[0].id;
  // 1 doubles through 2; then 1 takes 3 and 4 (3 had more).
  t.handFinished(table, {{{1, 3000}, {2, 0}, {3, 1500}, {4, 1500}}, {{2, 1}}}, 1, kAlwaysIdle);
  t.handFinished(table, {{{1, 1000}, {3, 2000}, {4, 1000}}, {}}, 2, kAlwaysIdle);
  // Both leave in the same hand, so their final stacks of zero cannot rank them. Player 3 began it
  // with 2000 and player 4 with 1000, so 3 takes the better place.
  auto c = t.handFinished(table, {{{1, 6000}, {3, 0}, {4, 0}}, {{3, 1}, {4, 1}}}, 3, kAlwaysIdle);
  EXPECT_EQ(t.entrant(2)->place, 4);
  EXPECT_EQ(t.entrant(4)->place, 3);
  EXPECT_EQ(t.entrant(3)->place, 2);
  EXPECT_EQ(t.entrant(1)->place, 1);
  EXPECT_TRUE(c.finished);
  EXPECT_EQ(purse.of(1), purse.startBalance - 110 + 400);  // a field of 4: winner takes all
}

// --- Rebuys, add-ons, late registration, re-entry ---

TournamentRules rebuyRules() {
  TournamentRules r = sitAndGo(3);
  // After the flag come the length of the period in seconds from the start, the most per player,
  // the cost, the chips, and the largest stack that may still rebuy. The add-on has its opening
  // and closing seconds, then its cost and chips.
  r.rebuy = {true, 600, 2, 100, 1500, 3000};  // at most two, with at most 3000 chips
  r.addOn = {true, 600, 900, 100, 3000};
  r.rebuyDecisionSeconds = 20;
  return r;
}

TEST(TournamentRebuyTest, RebuysAndAddOnsWithinTheirPeriodsAndLimits) {
  FakePurse purse;
  Tournament t(rebuyRules(), purse, Random(5));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(100);  // starts at 100
  std::int64_t table = t.tables()[0].id;
  struct Step {
    double at;
    std::int64_t player;
    bool addOn;
    const char* error;  // nullptr: accepted
  };
  // With the start at 100, rebuys run to 700 and add-ons from 700 to 1000, each without its last
  // moment, so at 700 one is refused and the other taken. At 130 player 1 has 4500 chips, which is
  // above the limit too, but the used-up count is the reason given.
  const std::vector<Step> steps = {
      {110, 1, false, nullptr},                                           // at 1500: may rebuy
      {120, 1, false, nullptr},                                           // at 3000: the second and last
      {130, 1, false, e::kLimitReached}, {140, 2, true, e::kNotOffered},  // the add-on opens at 600 after the start
      {699, 2, false, nullptr},                                           // the rebuy period's last second
      {700, 3, false, e::kNotOffered},                                    // over
      {700, 3, true, nullptr},           {710, 3, true, e::kLimitReached},
      {1000, 2, true, e::kNotOffered},  // the add-on closed 900 after the start
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    RoomAnswer a = s.addOn ? t.addOn(s.player, s.at) : t.rebuy(s.player, s.at);
    EXPECT_EQ(a.error, s.error ? s.error : "");
  }
  EXPECT_EQ(t.entrant(1)->stack, 4500);
  EXPECT_EQ(t.entrant(2)->stack, 3000);
  EXPECT_EQ(t.entrant(3)->stack, 4500);
  // Three starting stacks, three rebuys and one add-on make 12,000, the sum of the three stacks
  // checked above.
  EXPECT_EQ(t.chipsIssued(), 3 * 1500 + 3 * 1500 + 3000);
  // Rebuys and add-ons go to the pool in full. They carry no fee, which is also why player 1 pays
  // exactly 200 beyond the entry.
  EXPECT_EQ(t.collected(), 300 + 300 + 100);
  EXPECT_EQ(purse.of(1), purse.startBalance - 110 - 200);

  // A stack above the limit may not rebuy; a busted player keeps the seat while it may.
  Tournament u(rebuyRules(), purse, Random(6));
  for (int i = 11; i <= 13; ++i) ASSERT_TRUE(u.registerPlayer(player(i), 0).ok());
  u.tick(0);
  table = u.tables()[0].id;
  u.handFinished(table, {{{11, 4000}, {12, 0}, {13, 500}}, {{12, 11}}}, 10, kAlwaysIdle);
  EXPECT_EQ(u.rebuy(11, 11).error, e::kNotOffered);
  // A stack of zero does not yet mean being out. While the offer stands the player stays alive,
  // and place 0 means that none has been given.
  EXPECT_TRUE(u.entrant(12)->alive);
  EXPECT_EQ(u.entrant(12)->place, 0);
  EXPECT_TRUE(u.rebuy(12, 15).ok());
  EXPECT_EQ(u.entrant(12)->stack, 1500);
  // Busted again, it lets the time pass: out.
  auto c = u.handFinished(table, {{{11, 5500}, {12, 0}, {13, 500}}, {{12, 11}}}, 20, kAlwaysIdle);
  EXPECT_EQ(c.rebuyOffered, std::vector<std::int64_t>{12});
  // The bust at 20 plus 20 seconds to decide ends the offer at 40. At 39 the player is still
  // waiting, and the tick at 40 carries out the elimination.
  EXPECT_TRUE(u.tick(39).eliminations.empty());
  auto out = u.tick(40);
  ASSERT_EQ(out.eliminations.size(), 1u);
  EXPECT_EQ(out.eliminations[0].place, 3);
  // Once eliminated, the player is answered as not registered rather than as too late.
  EXPECT_EQ(u.rebuy(12, 41).error, e::kNotRegistered);
}

TEST(TournamentRebuyTest, LateRegistrationAndReEntryCloseTogether) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(50);
  rules.kind = TournamentKind::scheduled;
  rules.startAt = 1000;
  rules.lateRegistrationSeconds = 1200;
  rules.maxReEntries = 1;
  Tournament t(rules, purse, Random(8));
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  ASSERT_TRUE(t.tick(1000).started);
  // Late entries still change both the pool and the number of paid places, so no prizes are shown
  // until registration closes.
  EXPECT_TRUE(t.prizes().empty());  // the field is not known yet
  Tournament::Changes seated;
  // A late player is seated at once, and the optional last argument receives that seating. It is
  // reported as a move from table 0, meaning from no table.
  ASSERT_TRUE(t.registerPlayer(player(11), 1500, &seated).ok());
  ASSERT_EQ(seated.moves.size(), 1u);
  EXPECT_EQ(seated.moves[0].fromTable, 0);
  EXPECT_EQ(seated.moves[0].stack, 1500);
  expectSound(t);

  // Player 1 busts, re-enters once, busts again: no third entry.
  auto bust = [&](std::int64_t p, double at) {
    // Gives the whole stack of p to another player at its table, the last one found in seat order,
    // so there must be at least two players there. Only these two stacks are reported; the others
    // at the table keep theirs, as the later expectSound checks require.
    const TournamentEntrant* x = t.entrant(p);
    Tournament::HandResult r;
    std::int64_t other = 0;
    for (auto s : t.table(x->tableId)->seats)
      if (s && s != p) other = s;
    r.stacks[p] = 0;
    r.stacks[other] = t.entrant(other)->stack + x->stack;
    r.bustedBy[p] = other;
    return t.handFinished(x->tableId, r, at, kAlwaysIdle);
  };
  bust(1, 1600);
  EXPECT_FALSE(t.entrant(1)->alive);
  // Registering again is not a way back in. A busted player still counts as registered and has to
  // use reEnter, which counts towards maxReEntries.
  EXPECT_EQ(t.registerPlayer(player(1), 1610).error, e::kAlreadyRegistered);
  ASSERT_TRUE(t.reEnter(1, 1620).ok());
  EXPECT_EQ(t.entrant(1)->stack, 1500);
  expectSound(t);
  bust(1, 1700);
  EXPECT_EQ(t.reEnter(1, 1710).error, e::kLimitReached);
  // Player 2 has not used its re-entry, so the refusal at 2200 can only come from the clock and
  // not from the limit.
  bust(2, 1800);
  // Eleven registrations and one re-entry. Each entry counts, not each person, and the prizes are
  // worked out from this number.
  EXPECT_EQ(t.entryCount(), 12);
  // Late registration ends at 2200: both closed, the prizes fixed for the 12 entries.
  EXPECT_EQ(t.reEnter(2, 2200).error, e::kStarted);
  EXPECT_EQ(t.registerPlayer(player(20), 2200).error, e::kStarted);
  t.tick(2200);
  // The pool is 12 entries of 100 without the fees. The tick at 2200 is what fixes the prizes.
  auto expected = PrizeTable::payouts(1200, 12);
  EXPECT_EQ(t.prizes(), expected);
  expectSound(t);
}

// --- Partial buy-ins and double rebuys ---

// Amounts that do not divide by four, so the rounding shows.
TournamentRules partialRules() {
  TournamentRules r = sitAndGo(4);
  r.variableBuyIn = true;
  r.buyIn = 1005;
  r.fee = 101;
  // The bounty is taken out of the buy-in and not charged on top, so a full entry costs 1106 and
  // puts 1005 - 250 = 755 into the pool.
  r.bounty = 250;
  r.startingChips = 1501;
  return r;
}

Tournament::Registration share(std::int64_t id, int percent) {
  Tournament::Registration r = player(id);
  r.share = percent;
  return r;
}

TEST(TournamentPartialBuyInTest, EachShareCostsAndStartsWithItsPartRoundedDown) {
  struct Case {
    int share;
    std::int64_t buyIn, fee, bounty, chips;
  };
  // 1005 x 75 / 100 = 753.75, 101 x 75 / 100 = 75.75, 250 x 75 / 100 = 187.5, 1501 x 75 / 100 = 1125.75.
  const std::vector<Case> cases = {
      {100, 1005, 101, 250, 1501},
      {75, 753, 75, 187, 1125},
      {50, 502, 50, 125, 750},
      {25, 251, 25, 62, 375},
  };
  FakePurse purse;
  Tournament t(partialRules(), purse, Random(3));
  std::int64_t pool = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.share);
    // Each part is rounded down by itself, not the total: half an entry costs 502 + 50 = 552,
    // while half of 1106 would be 553.
    auto cost = t.entryCost(c.share);
    EXPECT_EQ(cost.buyIn, c.buyIn);
    EXPECT_EQ(cost.fee, c.fee);
    EXPECT_EQ(cost.bounty, c.bounty);
    EXPECT_EQ(cost.chips, c.chips);
    std::int64_t id = static_cast<std::int64_t>(i) + 1;
    ASSERT_TRUE(t.registerPlayer(share(id, c.share), 0).ok());
    EXPECT_EQ(purse.of(id), purse.startBalance - c.buyIn - c.fee);
    EXPECT_EQ(t.entrant(id)->paid, c.buyIn + c.fee);
    // For the 75 percent entry this adds 753 - 187 = 566. Using the rounded parts keeps what is
    // charged equal to the fee, the bounty and the pool share together.
    pool += c.buyIn - c.bounty;
    EXPECT_EQ(t.collected(), pool);
  }
  // Full: it starts, each with its share of the chips.
  ASSERT_TRUE(t.tick(1).started);
  std::int64_t chips = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(t.entrant(static_cast<std::int64_t>(i) + 1)->stack, cases[i].chips) << cases[i].share;
    chips += cases[i].chips;
  }
  EXPECT_EQ(t.chipsIssued(), chips);
  // The quarter entry (4) knocked out by the full one (1): its smaller bounty is what 1 wins.
  std::int64_t table = t.entrant(4)->tableId;
  ASSERT_EQ(t.entrant(1)->tableId, table);  // one table of nine seats
  std::int64_t before = purse.of(1);
  Tournament::HandResult r;
  // The 3751 chips issued are kept: 1876 + 1125 + 750.
  r.stacks = {{1, 1501 + 375}, {2, 1125}, {3, 750}, {4, 0}};
  r.bustedBy = {{4, 1}};
  t.handFinished(table, r, 2, kAlwaysIdle);
  // A bounty follows the entry of the player knocked out. The winner's own full bounty of 250
  // plays no part.
  EXPECT_EQ(purse.of(1), before + 62);
  EXPECT_EQ(t.entrant(1)->bountyWon, 62);
}

TEST(TournamentPartialBuyInTest, UnregisteringRefundsTheShareAndRefusedSharesTakeNothing) {
  FakePurse purse;
  Tournament t(partialRules(), purse, Random(3));
  ASSERT_TRUE(t.registerPlayer(share(1, 50), 0).ok());
  EXPECT_EQ(purse.of(1), purse.startBalance - 552);
  ASSERT_TRUE(t.unregisterPlayer(1, 1).ok());
  EXPECT_EQ(purse.of(1), purse.startBalance);
  EXPECT_EQ(t.collected(), 0);

  TournamentRules full = partialRules();
  full.variableBuyIn = false;
  full.ticketId = 9;
  Tournament fixed(full, purse, Random(4));
  Tournament variable(partialRules(), purse, Random(5));
  // Player 2 holds a ticket and a full balance, so a refusal below cannot be for lack of means,
  // and taking either one would show.
  purse.tickets[2] = 1;
  struct Case {
    Tournament* tournament;
    Tournament::Registration r;
  };
  Tournament::Registration withTicket = share(2, 50);
  withTicket.useTicket = true;
  const std::vector<Case> cases = {
      {&fixed, share(2, 75)},      // full buy-ins only
      {&variable, share(2, 60)},   // not a share
      {&variable, share(2, 0)},    //
      {&variable, share(2, 125)},  //
      {&variable, withTicket},     // a ticket pays whole entries
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r.share);
    RoomAnswer a = c.tournament->registerPlayer(c.r, 1);
    EXPECT_EQ(a.error, e::kNotOffered);
    EXPECT_FALSE(a.message.empty());
    EXPECT_EQ(purse.of(2), purse.startBalance);
    EXPECT_EQ(purse.tickets[2], 1);
    EXPECT_EQ(c.tournament->registeredCount(), 0);
  }
  // Short of a full entry (1106) but not of a quarter (276).
  purse.balance[3] = 300;
  EXPECT_EQ(variable.registerPlayer(share(3, 100), 1).error, e::kInsufficientFunds);
  EXPECT_TRUE(variable.registerPlayer(share(3, 25), 1).ok());
  EXPECT_EQ(purse.of(3), 300 - 276);
}

TEST(TournamentRebuyTest, ADoubleRebuyCostsAndBringsTwiceAndCountsTwice) {
  FakePurse purse;
  TournamentRules rules = rebuyRules();
  rules.rebuy.maxPerPlayer = 3;
  rules.rebuy.atOrBelow = 0;  // at most the starting chips
  Tournament t(rules, purse, Random(5));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(100);  // starts at 100; rebuys till 700
  struct Step {
    double at;
    std::int64_t player;
    int count;
    const char* error;  // nullptr: accepted
  };
  // The stack is compared before the rebuy and not after it, so player 1 may go from 1500 to 4500
  // in one double. A double uses two of the three allowed, which leaves player 3 one short for
  // another at 700.
  const std::vector<Step> steps = {
      {110, 1, 2, nullptr},           // 1500 -> 4500
      {120, 1, 1, e::kNotOffered},    // above the starting chips now
      {130, 2, 1, nullptr},           // 1500 -> 3000
      {140, 2, 2, e::kNotOffered},    // 3000 is above 1500
      {150, 3, 2, nullptr},           // two of three
      {160, 3, 3, e::kNotOffered},    // no triple
      {700, 3, 2, e::kLimitReached},  // the limit is checked first
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    RoomAnswer a = t.rebuy(s.player, s.at, s.count);
    EXPECT_EQ(a.error, s.error ? s.error : "");
  }
  EXPECT_EQ(t.entrant(1)->stack, 4500);
  EXPECT_EQ(t.entrant(1)->rebuys, 2);
  EXPECT_EQ(purse.of(1), purse.startBalance - 110 - 200);
  EXPECT_EQ(t.collected(), 300 + 200 + 100 + 200);
  // Counting rebuys one by one, player 1 brought in 3000 chips, player 2 1500 and player 3 3000:
  // 12,000 with the starting stacks.
  EXPECT_EQ(t.chipsIssued(), 3 * 1500 + 3000 + 1500 + 3000);

  // Player 4 and 5 of another: busted, inside the period, with one rebuy left a double is
  // refused and a single taken; after the period a double is refused, and nothing is taken.
  rules.rebuy.maxPerPlayer = 2;
  Tournament u(rules, purse, Random(6));
  for (int i = 4; i <= 6; ++i) ASSERT_TRUE(u.registerPlayer(player(i), 0).ok());
  u.tick(0);
  std::int64_t table = u.tables()[0].id;
  u.handFinished(table, {{{4, 0}, {5, 0}, {6, 4500}}, {{4, 6}, {5, 6}}}, 10, kAlwaysIdle);
  ASSERT_TRUE(u.rebuy(4, 11).ok());
  // Player 5 has been at zero since second 10 and is still deciding. Only player 4 busts in this
  // hand, so only 4 is named in the second list.
  u.handFinished(table, {{{4, 0}, {5, 0}, {6, 6000}}, {{4, 6}}}, 12, kAlwaysIdle);
  std::int64_t four = purse.of(4);
  // One rebuy is used and two more would make three against a limit of two. The purse must be
  // untouched, and the single rebuy after it still fits.
  EXPECT_EQ(u.rebuy(4, 13, 2).error, e::kLimitReached);
  EXPECT_EQ(purse.of(4), four);
  EXPECT_TRUE(u.rebuy(4, 14, 1).ok());
  // Player 5 has used no rebuys, so a double is within the limit and only the ended period can
  // refuse it. No tick comes before this, so the player has not been put out.
  std::int64_t five = purse.of(5);
  EXPECT_EQ(u.rebuy(5, 600, 2).error, e::kNotOffered);  // the period ended at 600
  EXPECT_EQ(purse.of(5), five);
  EXPECT_EQ(u.entrant(5)->stack, 0);
  // Short of twice the cost: refused whole, not one of the two.
  purse.balance[5] = 260;
  Tournament v(rules, purse, Random(7));
  // The entry takes 110 of player 5's 260 and leaves 150, enough for one rebuy at 100 but not for
  // two.
  for (int i : {5, 7, 8}) ASSERT_TRUE(v.registerPlayer(player(i), 0).ok());
  v.tick(0);
  EXPECT_EQ(v.rebuy(5, 1, 2).error, e::kInsufficientFunds);
  EXPECT_EQ(purse.of(5), 150);
  EXPECT_EQ(v.entrant(5)->rebuys, 0);
  EXPECT_EQ(v.entrant(5)->stack, 1500);
}

// --- Bounties and Spin&Go ---

TEST(TournamentBountyTest, AnEarnedSpellIsUsedUpWhenCastAndCannotBeCastTwice) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(3);
  rules.bounty = 25;
  rules.bountySpells = true;
  rules.spellIds = {4};  // freeze, at position 6
  Tournament t(rules, purse, Random(9));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(0);
  std::int64_t table = t.tables()[0].id;
  EXPECT_FALSE(t.castSpell(3, 4).ok()) << "nothing earned yet";
  // Knocking out player 2 is what earns player 3 a spell. With a single id in spellIds the draw
  // can give only that kind.
  t.handFinished(table, {{{1, 1400}, {2, 0}, {3, 3100}}, {{2, 3}}}, 1, kAlwaysIdle);
  ASSERT_EQ(t.entrant(3)->spells.size(), 1u);
  ASSERT_EQ(t.entrant(3)->spells[0].variant, 6);

  EXPECT_FALSE(t.castSpell(3, 5).ok()) << "a kind the player does not hold";
  EXPECT_FALSE(t.castSpell(1, 4).ok()) << "another player's spell";
  EXPECT_FALSE(t.castSpell(2, 4).ok()) << "a player out of the tournament";
  RoomAnswer cast = t.castSpell(3, 4);
  ASSERT_TRUE(cast.ok());
  EXPECT_EQ(t.entrant(3)->spells[0].state, 2) << "used";
  // The used spell stays in the player's list with state 2, so the refusal must come from its
  // state and not from its absence.
  RoomAnswer again = t.castSpell(3, 4);
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.message, "You have no such spell left to cast.");
}

TEST(TournamentBountyTest, ADoubleBountyInForcePaysTheNextKnockoutTwiceAndIsSpent) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(4);
  rules.bounty = 25;
  rules.bountySpells = true;
  rules.spellIds = {1};
  Tournament t(rules, purse, Random(9));
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(0);
  std::int64_t table = t.tables()[0].id;
  t.giveSpellForTesting(3, 2);  // Double Bounty
  const std::string id = t.entrant(3)->spells[0].identifier;
  // State 1 puts the spell in force: 0 is castable, 1 in force and 2 used up. Without this step
  // the bounty would be paid once.
  ASSERT_TRUE(t.setSpellState(3, id, 1));
  std::int64_t before = purse.balance[3];
  t.handFinished(table, {{{1, 1500}, {2, 0}, {3, 3000}, {4, 1500}}, {{2, 3}}}, 1, kAlwaysIdle);
  EXPECT_EQ(purse.balance[3] - before, 50) << "the bounty twice";
  EXPECT_EQ(t.entrant(3)->bountyWon, 50);
  // Index 0 is still the spell given above, although this knockout may earn another one.
  EXPECT_EQ(t.entrant(3)->spells[0].state, 2) << "spent on that knockout";
  t.handFinished(table, {{{1, 0}, {3, 4500}, {4, 1500}}, {{1, 3}}}, 2, kAlwaysIdle);
  EXPECT_EQ(t.entrant(3)->bountyWon, 75) << "the next knockout pays once";
}

TEST(TournamentBountyTest, ATournamentWithoutSpellsRefusesACast) {
  FakePurse purse;
  Tournament t(sitAndGo(3), purse, Random(9));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(0);
  EXPECT_FALSE(t.castSpell(1, 0).ok());
}

TEST(TournamentBountyTest, TheKnockoutsBountyGoesToThePlayerWhoTookTheChips) {
  FakePurse purse;
  TournamentRules rules = sitAndGo(3);
  rules.bounty = 25;  // of the 100 buy-in: 75 to the pool
  rules.bountySpells = true;
  rules.spellIds = {3, 5};
  Tournament t(rules, purse, Random(9));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
  t.tick(0);
  std::int64_t table = t.tables()[0].id;
  // Three entries of 100, less a bounty of 25 from each.
  EXPECT_EQ(t.prizePool(), 225);
  // 3 busts 2 (1 had folded); then 1 busts 3.
  t.handFinished(table, {{{1, 1400}, {2, 0}, {3, 3100}}, {{2, 3}}}, 1, kAlwaysIdle);
  EXPECT_EQ(purse.of(3), purse.startBalance - 110 + 25);
  EXPECT_EQ(purse.of(1), purse.startBalance - 110);
  EXPECT_EQ(t.entrant(3)->knockouts, 1);
  ASSERT_EQ(t.entrant(3)->spells.size(), 1u);
  // Spell ids 3 and 5 are the kinds at positions 5 and 7.
  EXPECT_TRUE(t.entrant(3)->spells[0].variant == 5 || t.entrant(3)->spells[0].variant == 7);
  EXPECT_EQ(t.entrant(3)->spells[0].state, 0) << "earned castable";
  EXPECT_TRUE(t.entrant(1)->spells.empty());
  auto c = t.handFinished(table, {{{1, 4500}, {3, 0}}, {{3, 1}}}, 2, kAlwaysIdle);
  ASSERT_TRUE(c.finished);
  ASSERT_EQ(c.eliminations.size(), 1u);
  EXPECT_EQ(c.eliminations[0].knockedOutBy, 1);
  // The winner: 3's bounty, its own, and the pool.
  EXPECT_EQ(purse.of(1), purse.startBalance - 110 + 25 + 25 + 225);
  // Player 3 keeps the bounty it won although it is knocked out later. The 75 in bounties and the
  // pool of 225 add up to the three buy-ins: 25 to player 3 and 275 to player 1.
  EXPECT_EQ(purse.of(3), purse.startBalance - 110 + 25);
  EXPECT_EQ(purse.of(2), purse.startBalance - 110);
}

TEST(TournamentSpinTest, TheDrawnMultiplierSetsThePool) {
  std::map<int, int> drawn;
  // The seeds are fixed, so each run draws the same multipliers and the counts below do not vary
  // from run to run.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    FakePurse purse;
    TournamentRules rules = sitAndGo(3);
    rules.kind = TournamentKind::spinAndGo;
    // Each pair is a multiplier and its probability, and the probabilities add up to 1.
    rules.multipliers = {{2, 0.75}, {10, 0.24}, {1000, 0.01}};
    Tournament t(rules, purse, Random(seed));
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.registerPlayer(player(i), 0).ok());
    // Empty until the start: the draw is made in tick(), after the players have paid.
    EXPECT_FALSE(t.multiplier());
    t.tick(0);
    ASSERT_TRUE(t.multiplier());
    ++drawn[*t.multiplier()];
    // The pool is one buy-in times the multiplier, whatever was collected: a 2 gives 200 although
    // three players paid 300, and a 10 gives 1000.
    EXPECT_EQ(t.prizePool(), 100 * *t.multiplier());
    auto prizes = t.prizes();
    EXPECT_EQ(std::accumulate(prizes.begin(), prizes.end(), std::int64_t{0}), t.prizePool());
    // From a multiplier of 100 up all three places are paid, below it only the winner. Of the
    // values listed here that applies to 1000 alone.
    EXPECT_EQ(prizes.size(), *t.multiplier() >= 100 ? 3u : 1u);
  }
  // Out of 200 draws about 150 twos and 48 tens are expected, so these bounds are loose. The 1000
  // is expected only about twice and has no lower bound.
  EXPECT_GT(drawn[2], 120);
  EXPECT_GT(drawn[10], 20);
  EXPECT_EQ(drawn.size() <= 3, true);
}

}  // namespace
}  // namespace engine::room
