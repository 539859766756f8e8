// Pots the room deals: side pots as the all-ins come, boards run twice, and not a chip made or
// lost on the way, over many seeded hands.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/BadBeatJackpot.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

using poker::Chips;

// A hand where everybody shoves or calls: the run-out starts with several players all-in.
poker::HandEngine playAllIn(poker::HandConfig config, room::Random& random) {
  poker::HandEngine hand(std::move(config));
  while (!hand.isOver()) {
    poker::LegalActions legal = hand.legalActions();
    poker::Action a = legal.canRaise  ? poker::Action::raise(legal.maxTotal)
                      : legal.canBet  ? poker::Action::bet(legal.maxTotal)
                      : legal.canCall ? poker::Action::call()
                                      : poker::Action::check();
    // Now and then a player folds, so that not every pot has every player.
    if (legal.canFold && random.chance(0.15)) a = poker::Action::fold();
    if (!hand.act(hand.actor(), a)) hand.act(hand.actor(), poker::Action::fold());
  }
  return hand;
}

TEST(RunItTwiceTest, EveryPotIsPaidInFullByBothRunsAndNoChipIsMadeOrLost) {
  int runTwice = 0, sidePotHands = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    room::Random random(seed);
    poker::HandConfig config;
    config.stakes.smallBlind = 5;
    config.stakes.bigBlind = 10;
    config.tableSize = 6;
    config.seed = seed;
    const int players = 2 + static_cast<int>(seed % 5);
    Chips before = 0;
    for (int s = 0; s < players; ++s) {
      Chips stack = 10 * (1 + static_cast<Chips>(random.real(0, 30)));
      config.seats.push_back({s, std::to_string(100 + s), stack, false});
      config.runItTwiceSeats.push_back(s);
      before += stack;
    }
    config.button = static_cast<int>(seed % static_cast<std::uint64_t>(players));
    poker::HandEngine hand = playAllIn(config, random);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Chips after = 0;
    for (const auto& s : hand.seats()) after += s.stack;
    ASSERT_EQ(after, before);
    // Each pot's runs share exactly its amount out.
    std::map<std::size_t, Chips> paid;
    std::map<std::size_t, std::set<int>> runs;
    for (const auto& e : hand.events())
      if (auto* a = std::get_if<poker::event::PotAwarded>(&e)) {
        Chips shares = 0;
        for (const auto& s : a->shares) shares += s.amount;
        EXPECT_EQ(shares, a->amount);
        paid[static_cast<std::size_t>(a->pot)] += a->amount;
        runs[static_cast<std::size_t>(a->pot)].insert(a->run);
      }
    Chips total = 0;
    for (const auto& [pot, amount] : paid) total += amount;
    EXPECT_EQ(total, hand.totalPot());
    if (hand.runsTwice()) {
      ++runTwice;
      EXPECT_EQ(hand.secondBoard().size(), 5u);
      for (const auto& [pot, r] : runs) EXPECT_EQ(r, (std::set<int>{1, 2})) << "pot " << pot;
    }
    sidePotHands += runs.size() >= 2;
  }
  // The deals cover what the test is about.
  EXPECT_GE(runTwice, 100);
  EXPECT_GE(sidePotHands, 50);
}

TEST(SidePotsTest, EachAllInShortOfTheOthersMakesAPotOfItsOwnInTheOrderTheyCame) {
  poker::HandConfig config;
  config.stakes.smallBlind = 5;
  config.stakes.bigBlind = 10;
  config.tableSize = 6;
  config.seed = 3;
  // Three short stacks and a big one: a main pot and two side pots, the big stack's excess back.
  config.seats = {{0, "a", 50, false}, {1, "b", 150, false}, {2, "c", 300, false}, {3, "d", 1000, false}};
  config.button = 3;
  poker::HandEngine hand(config);
  while (!hand.isOver()) {
    poker::LegalActions legal = hand.legalActions();
    hand.act(hand.actor(), legal.canRaise ? poker::Action::raise(legal.maxTotal) : poker::Action::call());
  }
  std::vector<Chips> amounts;
  for (const auto& e : hand.events())
    if (auto* c = std::get_if<poker::event::BetsCollected>(&e)) {
      amounts.clear();
      for (const auto& p : c->pots) amounts.push_back(p.amount);
    }
  EXPECT_EQ(amounts, (std::vector<Chips>{200, 300, 300}));
}

// --- The bad-beat jackpot ---

// Everybody checks or calls down to the showdown, dealt from this order (button at the last
// seat: the first card goes to seat 0).
poker::HandEngine showdownFrom(int players, const char* deck) {
  poker::HandConfig config;
  config.stakes.smallBlind = 5;
  config.stakes.bigBlind = 10;
  config.tableSize = 6;
  for (int s = 0; s < players; ++s) config.seats.push_back({s, std::to_string(s), 1000, false});
  config.button = players - 1;
  config.deckOrder = *poker::parseCards(deck);
  poker::HandEngine hand(config);
  while (!hand.isOver())
    hand.act(hand.actor(), hand.legalActions().canCheck ? poker::Action::check() : poker::Action::call());
  return hand;
}

TEST(BadBeatJackpotTest, PaysOnlyAQualifyingHandBeatenAtAFullEnoughShowdown) {
  struct Case {
    const char* name;
    int players;
    const char* deck;  // hole cards by round, then burn, flop, burn, turn, burn, river
    int beaten;        // -1: no hit
  };
  const Case cases[] = {
      // Nines full of... four nines lose to a king-high straight flush.
      {"quads beaten by a straight flush", 4, "9h Qs 2c 4c 9d Ks 3c 5c 6h 9s 9c Ts 6d Js 6c 2d", 0},
      {"the same with three players", 3, "9h Qs 2c 9d Ks 3c 6h 9s 9c Ts 6d Js 6c 2d", -1},
      // The quads win: nobody was beaten with a big hand.
      {"quads that win", 4, "9h 2h 2c 4c 9d 3h 3c 5c 6h 9s 9c Ts 6d Js 6c Kd", -1},
      // A full house beaten by quads is not bad enough.
      {"a full house beaten", 4, "Ts 9h 2c 4c Td 9d 3c 5c 6h 9s 9c Th 6d Js 6c 2d", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    poker::HandEngine hand = showdownFrom(c.players, c.deck);
    room::BadBeatJackpot jackpot({}, 10);
    EXPECT_EQ(jackpot.amount(), 2000);
    jackpot.handDealt();
    EXPECT_EQ(jackpot.beatenSeat(hand), c.beaten);
    auto paid = jackpot.settle(hand);
    if (c.beaten < 0) {
      EXPECT_TRUE(paid.empty());
      EXPECT_EQ(jackpot.amount(), 2010) << "a miss leaves the jackpot growing";
      continue;
    }
    // Half to the player beaten, a quarter to the winner, the rest shared by the other two.
    ASSERT_EQ(paid.size(), 4u);
    std::map<int, Chips> bySeat;
    Chips total = 0;
    for (const auto& p : paid) {
      bySeat[p.seat] += p.amount;
      total += p.amount;
    }
    EXPECT_EQ(total, 2010);
    EXPECT_EQ(bySeat[0], 1005 + 1) << "the odd unit goes to the player beaten";
    EXPECT_EQ(bySeat[1], 502);
    EXPECT_EQ(bySeat[2], 251);
    EXPECT_EQ(bySeat[3], 251);
    EXPECT_EQ(jackpot.amount(), 2000) << "paid out, it starts again from its seed";
  }
}

// The room's own tables: bots that all agree run their all-in boards twice; the chips on the
// table stay the same through every hand and the told stacks match the dealt ones.
class RoomRunItTwiceTest : public testing::RoomTableTest {
 protected:
  // Watches a short-stacked hold'em table whose bots all agree to run their all-ins twice.
  void watchRunTwiceTable() {
    auto& timing = dealer().timing();
    timing.botRunTwiceShare = 1;
    timing.botJoinChance = 0;
    timing.botDisconnectChance = 0;
    timing.botSamples = 8;
    timing.botThinkMin = timing.botThinkMax = 0.1;
    timing.collectPause = timing.streetPause = timing.resultPause = 0.1;
    timing.endPause = timing.nextHandPause = 0.2;
    tableId = 0;
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.runItTwice && !e.dealt && e.limit == room::limit::noLimit &&
          e.variant == room::variant::holdem && e.password.empty()) {
        tableId = e.id;
        break;
      }
    ASSERT_NE(tableId, 0);
    auto* entry = room().lobby().mutableEntry(tableId);
    // Short stacks: the bots go all-in often.
    entry->minBuyIn = entry->bigBlind * 2;
    entry->maxBuyIn = entry->bigBlind * 4;
    for (auto& s : entry->seatList) s.chips = 0;
    Socket::shared().joinTable(tableId);
    advance(0.5);
    Socket::shared().getTableDetails(tableId);
  }
};

TEST_F(RoomRunItTwiceTest, ChipsOnTheTableStayTheSameThroughEveryHandRunTwice) {
  ASSERT_NO_FATAL_FAILURE(watchRunTwiceTable());
  int twice = 0, hands = 0;
  int64_t handNumber = 0, counted = 0;
  Chips total = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const poker::HandEngine* hand = session()->hand();
        if (!hand) return false;
        if (session()->handNumber() != handNumber) {
          handNumber = session()->handNumber();
          total = session()->chipsInPlay();
          ++hands;
        }
        EXPECT_EQ(session()->chipsInPlay(), total) << "hand " << handNumber;
        if (hand->isOver() && hand->runsTwice() && session()->status() == static_cast<int>(GameStatusType::handOver)) {
          if (counted != handNumber) {
            counted = handNumber;
            ++twice;
          }
        }
        return twice >= 6;
      },
      4000));
  EXPECT_EQ(session()->accountingErrors(), 0u);
  EXPECT_GE(hands, twice);
}

// The dealer's history of a hand run twice: the first run's streets with the first board, the
// second run's with its own board, whether the run-out began before the flop, on the flop or on
// the turn.
TEST_F(RoomRunItTwiceTest, TheDealerTellsEachRunWithItsOwnBoard) {
  ASSERT_NO_FATAL_FAILURE(watchRunTwiceTable());
  std::set<std::size_t> runOutsSeen;  // cards both runs share: 0, 3 or 4
  int64_t checked = 0;
  int twice = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const poker::HandEngine* hand = session()->hand();
        if (!hand || !hand->isOver() || !hand->runsTwice() || checked == session()->handNumber() ||
            session()->status() != static_cast<int>(GameStatusType::handOver))
          return false;
        checked = session()->handNumber();
        ++twice;
        const auto& first = hand->board();
        const auto& second = hand->secondBoard();
        std::size_t shared = 0;
        while (shared < first.size() && shared < second.size() && first[shared] == second[shared]) ++shared;
        runOutsSeen.insert(shared);
        // This hand's lines: from its first line on.
        auto table = TableManager::shared().table(tableId);
        if (!table) return false;
        const std::string start = "Hand #" + std::to_string(checked) + " starts";
        const auto& items = table->dealerChatItems;
        auto from = std::find_if(items.rbegin(), items.rend(), [&](const auto& i) { return i.text == start; });
        EXPECT_NE(from, items.rend()) << start;
        std::vector<std::string> boardLines;
        for (auto it = from.base(); it != items.end(); ++it)
          if (it->isTableEvent && it->text.find(": ") != std::string::npos) boardLines.push_back(it->text);
        auto prefix = [](const std::vector<poker::Card>& b, std::size_t n) {
          return poker::cardsText(std::vector<poker::Card>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)));
        };
        std::vector<std::string> expected = {"Flop: " + prefix(first, 3), "Turn: " + prefix(first, 4),
                                             "River: " + prefix(first, 5)};
        if (shared < 3) expected.push_back("Second flop: " + prefix(second, 3));
        if (shared < 4) expected.push_back("Second turn: " + prefix(second, 4));
        expected.push_back("Second river: " + prefix(second, 5));
        EXPECT_EQ(boardLines, expected) << "hand " << checked << ", " << shared << " cards shared";
        return runOutsSeen.size() == 3 && twice >= 6;
      },
      8000))
      << runOutsSeen.size() << " kinds of run-out in " << twice << " hands run twice";
}

// The tours' shove hook: every bot puts its whole stack in, save the one whose stack covers all
// the others, which calls (a shove of it would only come back unmatched).
TEST_F(RoomRunItTwiceTest, UnderTheShoveHookTheStackThatCoversEveryoneCalls) {
  auto& timing = dealer().timing();
  timing.botsShove = true;
  timing.botJoinChance = 0;
  timing.botDisconnectChance = 0;
  timing.botThinkMin = timing.botThinkMax = 0.1;
  tableId = 0;
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::cash && !e.runItTwice && !e.dealt && e.limit == room::limit::noLimit &&
        e.variant == room::variant::holdem && e.password.empty() && e.ante == 0 && e.seats >= 4) {
      tableId = e.id;
      break;
    }
  ASSERT_NE(tableId, 0);
  auto* entry = room().lobby().mutableEntry(tableId);
  const Chips bb = entry->bigBlind;
  entry->minBuyIn = 5 * bb;
  entry->maxBuyIn = 100 * bb;
  const Chips stacks[] = {5, 15, 30, 100};
  for (std::size_t i = 0; i < entry->seatList.size(); ++i) {
    auto& seat = entry->seatList[i];
    seat.occupied = i < 4;
    if (seat.name.empty()) seat.name = "Bot " + std::to_string(i + 1);
    seat.chips = i < 4 ? stacks[i] * bb : 0;
  }
  dealer().open(tableId);
  Socket::shared().joinTable(tableId);
  ASSERT_TRUE(runUntil([&] { return session()->hand() && session()->hand()->isOver(); }, 120));
  const poker::HandEngine& hand = *session()->hand();
  // The deepest stack as the hand was dealt.
  int deepest = -1;
  Chips deepestStack = 0;
  for (const auto& s : hand.config().seats)
    if (s.stack > deepestStack) {
      deepest = s.seat;
      deepestStack = s.stack;
    }
  ASSERT_EQ(deepestStack, 100 * bb);
  std::map<int, poker::event::ActionTaken> last;
  for (const auto& e : hand.events())
    if (auto* a = std::get_if<poker::event::ActionTaken>(&e)) last.insert_or_assign(a->seat, *a);
  ASSERT_EQ(last.size(), 4u);
  for (const auto& [seat, action] : last) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    if (seat == deepest) {
      EXPECT_FALSE(action.allIn);
      EXPECT_EQ(action.type, poker::ActionType::Call);
    } else {
      EXPECT_TRUE(action.allIn);
    }
  }
  // Three all-ins of different sizes and the call: a main pot and two side pots.
  std::size_t pots = 0;
  for (const auto& e : hand.events())
    if (auto* c = std::get_if<poker::event::BetsCollected>(&e)) pots = c->pots.size();
  EXPECT_EQ(pots, 3u);
}

}  // namespace
}  // namespace engine
