// Tournaments played for real: bots register and play hands at table sessions on the virtual
// clock, the director eliminates, balances and merges between hands, and the prizes reach the
// purse. Every check runs after every hand.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <numeric>
#include <set>

#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/engine/tests/support/FakePurse.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using testing::FakePurse;

class TournamentTablesTest : public runloop::testing::VirtualTimeTest {
 protected:
  TournamentTablesTest() : names_(Random(77)) {
    // Quick bots and pauses; the rules of play are the dealer's own.
    timing_.botThinkMin = 0.05;
    timing_.botThinkMax = 0.2;
    timing_.slowBotShare = 0;
    timing_.startPause = 0.1;
    timing_.nextHandPause = 0.1;
    timing_.collectPause = timing_.streetPause = timing_.resultPause = timing_.endPause = 0.05;
    timing_.botSamples = 8;
    TournamentDirector::Options options;
    options.botRegisterSeconds = 0.5;
    director_ = std::make_unique<TournamentDirector>(purse_, timing_, &names_, &nextBot_, 5, options);
    director_->start();
  }

  static TournamentRules rules(std::int64_t id, int players, int seats) {
    TournamentRules r;
    r.id = id;
    r.name = "Test";
    r.buyIn = 100;
    r.fee = 10;
    r.maxPlayers = players;
    r.seatsPerTable = seats;
    r.startingChips = 1000;
    r.blinds = BlindStructure::standard(1000, 120, 4, 60);
    return r;
  }

  // Runs the clock until the tournament is over (or the limit passes).
  void playOut(const Tournament& t, double limit) {
    while (t.phase() != TournamentPhase::finished && now() < limit) advance(10);
  }

  // What must hold after every hand of the tournament.
  void watch(std::int64_t id, int seats) {
    director_->onHandFinished = [this, id, seats](Tournament& t, std::int64_t) {
      ++hands_;
      if (t.phase() != TournamentPhase::running) return;
      // No stack lost or made: the tables hold every chip the tournament issued.
      ASSERT_EQ(director_->chipsAtTables(id), t.chipsIssued()) << "after hand " << hands_;
      std::map<std::int64_t, int> tablesOf;
      std::set<std::int64_t> tables;
      for (auto tableId : director_->tableIds(id)) {
        const TableSession* s = director_->session(tableId);
        tables.insert(tableId);
        int seated = 0;
        for (const auto& seat : s->seats())
          if (!seat.free()) {
            ++seated;
            ++tablesOf[seat.playerId];
          }
        ASSERT_LE(seated, seats);
        // The sessions and the tournament agree on who sits where.
        const TournamentTable* mine = t.table(tableId);
        ASSERT_NE(mine, nullptr);
        ASSERT_EQ(mine->players(), seated);
      }
      for (const auto& [player, count] : tablesOf) ASSERT_EQ(count, 1) << "player " << player << " at two tables";
      for (const auto& x : t.entrants())
        if (x.alive) {
          ASSERT_EQ(tablesOf.count(x.id), 1u) << "player " << x.id << " without a seat";
        }
      levels_.insert(t.blindClock(now()).level);
      maxTables_ = std::max(maxTables_, tables.size());
    };
  }

  FakePurse purse_;
  DealerTiming timing_;
  BotNames names_;
  std::int64_t nextBot_ = 100;
  std::unique_ptr<TournamentDirector> director_;
  int hands_ = 0;
  std::set<int> levels_;
  std::size_t maxTables_ = 0;
};

TEST_F(TournamentTablesTest, ASitAndGoFillsPlaysAndPaysItsWinner) {
  Tournament& t = director_->add(rules(11, 6, 6));
  watch(11, 6);
  // The user takes a seat among the bots.
  ASSERT_TRUE(director_->registerPlayer(11, {1, "me", false, {}, false}).ok());
  EXPECT_EQ(director_->registerPlayer(11, {1, "me", false, {}, false}).error, tournament_error::kAlreadyRegistered);
  advance(30);
  ASSERT_EQ(t.phase(), TournamentPhase::running);
  EXPECT_EQ(director_->registerPlayer(11, {2, "late", false, {}, false}).error, tournament_error::kStarted);
  EXPECT_EQ(t.entryCount(), 6);
  playOut(t, 20000);
  ASSERT_EQ(t.phase(), TournamentPhase::finished);
  EXPECT_EQ(director_->accountingErrors(), 0u);
  EXPECT_GT(hands_, 5);
  EXPECT_GT(levels_.size(), 1u) << "the blinds went up during play";
  // Places 1..6 once each, the pool of 600 paid to the three places of a field of 6 exactly.
  std::set<int> places;
  std::int64_t paid = 0;
  for (const auto& x : t.entrants()) {
    places.insert(x.place);
    paid += x.prize;
    EXPECT_EQ(purse_.of(x.id), purse_.startBalance - 110 + x.prize) << x.id;
  }
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(paid, 600);
  // The tables are gone once the tournament is.
  advance(5);
  EXPECT_TRUE(director_->tableIds(11).empty());
}

TEST_F(TournamentTablesTest, OneHundredBotsAreBalancedAndMergedToTheirFinalTable) {
  TournamentRules r = rules(12, 100, 9);
  Tournament& t = director_->add(r);
  watch(12, 9);
  playOut(t, 200000);
  ASSERT_EQ(t.phase(), TournamentPhase::finished) << "still " << t.aliveCount() << " players";
  EXPECT_EQ(maxTables_, 12u);
  EXPECT_EQ(director_->accountingErrors(), 0u);
  std::int64_t paid = 0;
  for (const auto& x : t.entrants()) paid += x.prize;
  EXPECT_EQ(paid, 100 * 100);
  EXPECT_NE(t.winner(), 0);
}

TEST_F(TournamentTablesTest, BountiesRebuysAndAddOnsAtRealTables) {
  TournamentRules r = rules(13, 9, 9);
  r.bounty = 20;
  r.rebuy = {true, 600, 1, 100, 1000, 0};
  r.addOn = {true, 600, 900, 100, 2000};
  Tournament& t = director_->add(r);
  watch(13, 9);
  playOut(t, 200000);
  ASSERT_EQ(t.phase(), TournamentPhase::finished);
  EXPECT_EQ(director_->accountingErrors(), 0u);
  int rebuys = 0, addOns = 0, knockouts = 0;
  std::int64_t bounties = 0, prizes = 0;
  for (const auto& x : t.entrants()) {
    rebuys += x.rebuys;
    addOns += x.addOnTaken;
    knockouts += x.knockouts;
    bounties += x.bountyWon;
    prizes += x.prize;
    // What each bot paid and won, to the unit.
    std::int64_t paidIn = 110 + 100 * x.rebuys + 100 * (x.addOnTaken ? 1 : 0);
    EXPECT_EQ(purse_.of(x.id), purse_.startBalance - paidIn + x.prize + x.bountyWon) << x.id;
  }
  EXPECT_GT(rebuys, 0);
  EXPECT_GT(addOns, 0);
  // Every bounty on a head is paid once: the knocked-out ones to their hunters, the winner's to it.
  EXPECT_EQ(bounties, 20 * 9);
  EXPECT_EQ(prizes, 9 * 80 + 100 * rebuys + 100 * addOns);
  EXPECT_LE(knockouts, 8);
}

TEST_F(TournamentTablesTest, LateRegistrationSeatsAtTheShortestTableUntilItCloses) {
  TournamentRules r = rules(14, 40, 9);
  r.kind = TournamentKind::scheduled;
  r.minPlayers = 2;
  r.startAt = 100;
  r.lateRegistrationSeconds = 300;
  r.startingChips = 5000;  // deep, with long levels: play goes on past late registration
  r.blinds = BlindStructure::standard(5000, 900, 0, 60);
  Tournament& t = director_->add(r, nullptr, false);  // no bots: the players below only
  watch(14, 9);
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(director_->registerPlayer(14, {i, "p", true, {}, false}).ok());
  advance(101);
  ASSERT_EQ(t.phase(), TournamentPhase::running);
  ASSERT_EQ(director_->tableIds(14).size(), 3u);  // 7, 7, 6
  // Late: seated at once with the starting stack, at a table with the fewest players.
  advance(150);
  std::map<std::int64_t, int> before;
  for (const auto& table : t.tables()) before[table.id] = table.players();
  int fewest = 99;
  for (const auto& [id, n] : before) fewest = std::min(fewest, n);
  ASSERT_TRUE(director_->registerPlayer(14, {50, "late", true, {}, false}).ok());
  const TournamentEntrant* late = t.entrant(50);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(before[late->tableId], fewest);
  const TableSession* at = director_->session(late->tableId);
  ASSERT_NE(at, nullptr);
  bool seated = false;
  for (const auto& seat : at->seats())
    seated = seated || (seat.playerId == 50 && seat.stack + seat.pendingChips == 5000);
  EXPECT_TRUE(seated);
  EXPECT_EQ(director_->chipsAtTables(14), t.chipsIssued());
  // Closed with late registration: refused with the reason, nothing taken.
  advance(151);
  ASSERT_EQ(t.phase(), TournamentPhase::running);
  std::int64_t balance = purse_.of(51);
  RoomAnswer refused = director_->registerPlayer(14, {51, "too late", true, {}, false});
  EXPECT_EQ(refused.error, tournament_error::kStarted);
  EXPECT_EQ(purse_.of(51), balance);
  EXPECT_EQ(t.entryCount(), 21);
  playOut(t, 200000);
  EXPECT_EQ(t.phase(), TournamentPhase::finished);
  EXPECT_EQ(director_->accountingErrors(), 0u);
}

// A player's connection: what the director told it.
class Link : public RoomConnection {
 public:
  std::vector<RoomEvent> events;
  void send(RoomEvent event) override { events.push_back(std::move(event)); }
  void close() override {}
  bool isOpen() const override { return true; }
};

TEST_F(TournamentTablesTest, APlayerMovedByBalancingOrAMergeHearsTheOldTableCloseAndTheNewOneOpen) {
  Tournament& t = director_->add(rules(15, 30, 9));
  auto link = std::make_shared<Link>();
  ASSERT_TRUE(director_->registerPlayer(15, {1, "me", false, {}, false}, link).ok());
  std::int64_t shown = 0;  // the table the connection shows, from what it was told
  std::size_t read = 0;
  int opened = 0, merged = 0, seated = 0;
  std::optional<std::pair<std::int64_t, std::int64_t>> merge;  // announced, not opened yet
  auto follow = [&] {
    for (; read < link->events.size(); ++read) {
      const RoomEvent& e = link->events[read];
      if (e.name == protocol::kTableMerged) {
        // A move is announced from the table shown, before it closes.
        ASSERT_NE(shown, 0);
        auto m = MTTTableAssigned::fromJson(e.payload);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->fromTableID, shown);
        ASSERT_NE(m->toTableID, shown);
        merge.emplace(m->fromTableID, m->toTableID);
        ++merged;
      } else if (e.name == protocol::kTournamentLeaveAndOpenTable) {
        // The first seat only, once its table is shown.
        auto o = decodeTournament<OpenTournamentTable>(e.payload, "test");
        ASSERT_TRUE(o);
        EXPECT_EQ(o->tournamentId, 15);
        ASSERT_EQ(o->tableId, shown);
        ++seated;
      } else if (e.name == protocol::kTableClosed) {
        ASSERT_EQ(e.payload["tableId"].get<std::int64_t>(), shown) << "closed a table it was not at";
        shown = 0;
      } else if (e.name == protocol::kTableOpened) {
        ASSERT_EQ(shown, 0) << "opened a second table without closing the first";
        shown = e.payload["tableId"].get<std::int64_t>();
        ++opened;
        // Every table after the first comes from a move announced as such.
        if (opened > 1) {
          ASSERT_TRUE(merge);
          ASSERT_EQ(merge->second, shown);
        }
        merge.reset();
        // The picture holds the player's own seat with its stack.
        bool mine = false;
        for (const auto& seat : e.payload["state"]["seats"]) mine = mine || seat["playerID"].get<std::int64_t>() == 1;
        ASSERT_TRUE(mine);
      }
    }
  };
  director_->onHandFinished = [&](Tournament& tournament, std::int64_t) {
    follow();
    const TournamentEntrant* me = tournament.entrant(1);
    if (me && me->alive && me->tableId != 0) {
      ASSERT_EQ(shown, me->tableId);
    }
  };
  // The user never acts: the clock folds it; it goes out sooner or later, the rest play on.
  playOut(t, 200000);
  follow();
  ASSERT_EQ(t.phase(), TournamentPhase::finished);
  EXPECT_GE(opened, 2);  // seated, and moved at least once
  EXPECT_EQ(merged, opened - 1);
  EXPECT_EQ(seated, 1);
  EXPECT_GT(t.entrant(1)->place, 0);
}

}  // namespace
}  // namespace engine::room
