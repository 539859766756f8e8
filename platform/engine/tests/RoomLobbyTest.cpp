/*
 * Tests the room's lobby: how a seed generates its rows, how ticks change them, and how they reach
 * a client. Most tests build a Lobby directly and call tick() with rising times, checking the rows
 * or the reported changes after each step. One test goes through a Room and a LocalTransport to
 * check when updates arrive and how they are numbered. The last ones check what the client parses
 * from a row, the icons it derives, and the random generator's repeatability.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "platform/engine/LegendItem.h"
#include "platform/engine/LobbyTable.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/RoomJackpots.h"
#include "platform/engine/Protocol.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using foundation::Json;

// Table counts and delays stay at RoomConfig's defaults, so tests compare with the config rather
// than with fixed numbers. Seed and wall clock are fixed, which makes two calls with the same seed
// give the same lobby.
RoomConfig smallConfig(std::uint64_t seed = 7) {
  RoomConfig c;
  c.seed = seed;
  c.wallClockAtStart = 1.7e9;
  c.passwordIterations = 1000;
  return c;
}

class RoomLobbyTest : public runloop::testing::VirtualTimeTest {};

TEST_F(RoomLobbyTest, SameSeedSameLobbyOtherSeedOtherLobby) {
  Lobby a(smallConfig(7), 1.7e9, 0), b(smallConfig(7), 1.7e9, 0), c(smallConfig(8), 1.7e9, 0);
  EXPECT_EQ(a.tablesJson(kAllKinds, 0), b.tablesJson(kAllKinds, 0));
  EXPECT_NE(a.tablesJson(kAllKinds, 0), c.tablesJson(kAllKinds, 0));
  // And the same after the same ticks.
  for (int i = 1; i <= 30; ++i) {
    // Both lobbies get the same times in the same order. Equal change lists show that the ticks
    // themselves are repeatable, not just the rows they end with.
    auto ca = a.tick(i * 2.0), cb = b.tick(i * 2.0);
    EXPECT_EQ(ca.ring, cb.ring);
    EXPECT_EQ(ca.tournaments, cb.tournaments);
  }
  EXPECT_EQ(a.tablesJson(kAllKinds, 60), b.tablesJson(kAllKinds, 60));
}

TEST_F(RoomLobbyTest, MoreOfOneKindLeavesTheOtherKindsAlone) {
  RoomConfig more = smallConfig();
  // If the kinds drew from one shared random sequence, fifty more cash tables would shift the
  // draws behind the other rows and the comparison below would fail.
  more.cashTables += 50;
  Lobby a(smallConfig(), 1.7e9, 0), b(more, 1.7e9, 0);
  EXPECT_EQ(a.tablesJson(kTournamentMask | kSitAndGoMask | kSpinAndGoMask, 0),
            b.tablesJson(kTournamentMask | kSitAndGoMask | kSpinAndGoMask, 0));
}

TEST_F(RoomLobbyTest, RowsAreSane) {
  Lobby lobby(smallConfig(), 1.7e9, 0);
  const RoomConfig c = smallConfig();
  ASSERT_EQ(lobby.size(), static_cast<std::size_t>(c.cashTables + c.sitAndGos + c.tournaments + c.spinAndGos));
  std::set<std::int64_t> ids;
  std::set<int> variants, limits;
  std::set<TournamentStatus> statuses;
  for (const auto& e : lobby.entries()) {
    SCOPED_TRACE(e.name);
    // One set serves all kinds, so an id may not be shared even between a cash table and a
    // tournament.
    EXPECT_TRUE(ids.insert(e.id).second);
    EXPECT_FALSE(e.name.empty());
    EXPECT_TRUE(e.limit == limit::noLimit || e.limit == limit::potLimit || e.limit == limit::fixedLimit);
    variants.insert(e.variant);
    limits.insert(e.limit);
    Json j = e.toJson(0, 1.7e9);
    EXPECT_EQ(j["gameType"], static_cast<int>(e.kind));
    if (e.kind == GameKind::cash) {
      EXPECT_GT(e.bigBlind, e.smallBlind);
      EXPECT_GT(e.smallBlind, 0);
      EXPECT_LT(e.minBuyIn, e.maxBuyIn);
      EXPECT_GE(e.seated(), 0);
      EXPECT_LE(e.seated(), e.seats);
      EXPECT_EQ(static_cast<int>(e.seatList.size()), e.seats);
      if (!e.waiting.empty()) {
        EXPECT_EQ(e.seated(), e.seats);  // nobody waits for a table with room
      }
      // A hand takes two players, so a table with fewer must show no average pot at all, not a
      // stale one.
      if (e.seated() >= 2) {
        EXPECT_GT(e.averagePot, 0);
        EXPECT_GT(e.handsPerHour, 0);
      } else {
        EXPECT_EQ(e.averagePot, 0);
      }
      std::set<std::string> names;
      for (const auto& s : e.seatList)
        if (s.occupied) {
          EXPECT_TRUE(names.insert(s.name).second);
          EXPECT_GT(s.chips, 0);
        }
      if (e.variant == variant::mixed) {
        EXPECT_GE(e.rotation.size(), 3u);
        EXPECT_TRUE(j.contains("mixed"));
      }
    } else {
      statuses.insert(e.status);
      EXPECT_GT(e.buyIn, 0);
      EXPECT_GE(e.fee, 0);
      EXPECT_LT(e.fee, e.buyIn);
      EXPECT_GE(e.registered, 0);
      EXPECT_LE(e.registered, e.maxPlayers);
      // The guarantee is a floor: the prize pool must reach it however few have registered.
      EXPECT_GE(e.prizePool(), e.guaranteed);
      if (e.kind == GameKind::tournament) {
        EXPECT_LT(e.registrationOpensAt, e.startAt);
        // startAt counts seconds on the room's clock, while the row carries wall-clock time in
        // whole seconds. A start at 90.5 is sent as 1700000090.
        EXPECT_DOUBLE_EQ(j["startTime"].get<double>(), std::floor(1.7e9 + e.startAt));
      }
      if (e.kind == GameKind::spinAndGo) {
        EXPECT_EQ(e.maxPlayers, 3);
        double sum = 0;
        for (const auto& m : e.multipliers) sum += m.probability;
        EXPECT_NEAR(sum, 1.0, 1e-9);
      }
    }
  }
  EXPECT_GE(variants.size(), 6u);
  // Each limit was checked above to be one of three values, so a size of three means that all of
  // them occur.
  EXPECT_EQ(limits.size(), 3u);
  // Scheduled tournaments span their life cycle at start: some announced, open and running.
  EXPECT_TRUE(statuses.count(TournamentStatus::registering));
  EXPECT_TRUE(statuses.count(TournamentStatus::running) || statuses.count(TournamentStatus::lateRegistration));
}

TEST_F(RoomLobbyTest, KindMaskSelectsRows) {
  Lobby lobby(smallConfig(), 1.7e9, 0);
  const RoomConfig c = smallConfig();
  struct Case {
    int mask;
    int count;
  };
  // Kinds are bits, so combined masks add up their rows. A mask of 0 selects nothing rather than
  // everything.
  for (const Case& k :
       {Case{kCashMask, c.cashTables}, Case{kSitAndGoMask, c.sitAndGos}, Case{kTournamentMask, c.tournaments},
        Case{kSpinAndGoMask, c.spinAndGos}, Case{kCashMask | kSpinAndGoMask, c.cashTables + c.spinAndGos}, Case{0, 0}})
    EXPECT_EQ(lobby.tablesJson(k.mask, 0)["tables"].size(), static_cast<std::size_t>(k.count)) << k.mask;
}

TEST_F(RoomLobbyTest, TournamentsMoveThroughTheirLifeOnTheClock) {
  Lobby lobby(smallConfig(), 1.7e9, 0);
  std::map<std::int64_t, TournamentStatus> last;
  std::set<std::pair<int, int>> seen;  // (from, to)
  bool spinDrew = false;
  for (int step = 1; step <= 2000; ++step) {  // a little over a day at 60 s a step
    lobby.tick(step * 60.0);
    for (const auto& e : lobby.entries()) {
      if (e.kind == GameKind::cash) continue;
      auto it = last.find(e.id);
      if (it != last.end() && it->second != e.status) {
        // Statuses are compared once per 60-second step, so one that begins and ends within a step
        // goes unseen. That is why the check for reaching status 4 below accepts it from 2 or from
        // 3.
        seen.insert({static_cast<int>(it->second), static_cast<int>(e.status)});
        // Only scheduled tournaments must move strictly forward. The slots of the other kinds are
        // used again, which shows up as the step from 5 back to 2.
        if (e.kind == GameKind::tournament) {
          EXPECT_GT(e.status, it->second) << e.name;  // never back
        }
      }
      last[e.id] = e.status;
      if (e.kind == GameKind::spinAndGo && e.status == TournamentStatus::running) {
        // The multiplier has to be drawn by the time the status reads running, because the row is
        // already visible to clients then.
        ASSERT_TRUE(e.drawnMultiplier.has_value());
        spinDrew = true;
      }
    }
  }
  EXPECT_TRUE(seen.count({1, 2}));  // registration opens
  EXPECT_TRUE(seen.count({2, 4}) || seen.count({3, 4}));
  EXPECT_TRUE(seen.count({4, 5}));
  EXPECT_TRUE(seen.count({5, 2}));  // a sit-and-go slot opens again
  EXPECT_TRUE(spinDrew);
}

TEST_F(RoomLobbyTest, LiveUpdatesArrivePostedOnTheVirtualClock) {
  auto room = Room::create(smallConfig());
  auto transport = std::make_shared<LocalTransport>(room);
  std::vector<RoomEvent> events;
  transport->onEvent = [&](const RoomEvent& e) { events.push_back(e); };
  transport->open();
  advance(room->config().connectDelay + 0.01);
  ASSERT_EQ(room->connectionState(), Connection::State::connected);

  auto count = [&](const char* name) {
    return std::count_if(events.begin(), events.end(), [&](const RoomEvent& e) { return e.name == name; });
  };
  // Nothing of the lobby comes before the connection asks for the list.
  advance(room->config().lobbyUpdateInterval - now() - 0.05);  // the timer runs from the room's creation
  EXPECT_EQ(count(engine::protocol::kLobbyDelta), 0);
  transport->send(engine::protocol::kLobbyTables, Json{{"gameType", engine::room::kCashMask}});
  advance(room->config().answerDelay);
  ASSERT_EQ(count(engine::protocol::kLobbyTables), 1);
  // The list's number is the starting point: the first update must carry the next one, so that a
  // client can notice a gap.
  const std::int64_t listSeq = events.back().payload["seq"].get<std::int64_t>();
  events.clear();
  advance(0.1);
  ASSERT_EQ(count(engine::protocol::kLobbyDelta), 1);
  // This reference and the row taken from it point into the events vector. They may be read only
  // until the clock moves again, since a new event can reallocate it.
  const RoomEvent& update = events.front();
  EXPECT_EQ(update.kind, RoomEventKind::message);
  EXPECT_EQ(update.payload["seq"], listSeq + 1);
  ASSERT_FALSE(update.payload["changed"].empty());
  // A pushed row is the row the lobby now holds.
  const Json& row = update.payload["changed"][0];
  EXPECT_EQ(row, room->lobby().entryJson(row["id"].get<std::int64_t>(), now()));

  advance(room->config().lobbyUpdateInterval * 10);
  // The update already received plus one for each of the ten intervals.
  EXPECT_EQ(count(engine::protocol::kLobbyDelta), 11);
  // Numbered one after the other, with only the kinds asked for.
  std::int64_t expected = listSeq;
  for (const auto& e : events) {
    if (e.name != engine::protocol::kLobbyDelta) continue;
    EXPECT_EQ(e.payload["seq"], ++expected);
    // Only cash tables were asked for, so a row of another kind here would mean the connection's
    // mask was ignored.
    for (const auto& r : e.payload["changed"]) EXPECT_EQ(r["gameType"], 0) << r["id"];
  }

  // The seat view of a selected table follows its changes; unsubscribing stops it.
  const LobbyEntry& table = room->lobby().entries().front();
  transport->send(engine::protocol::kSubscribeSelected, Json{{"tableId", table.id}, {"value", 1}});
  advance(0.2);
  EXPECT_EQ(room->selectedSubscribers(table.id), 1u);
  ASSERT_GE(count(engine::protocol::kRingSelected), 1);
  // Searches from the end, because several seat views may have arrived and the latest is wanted.
  auto selected = std::find_if(events.rbegin(), events.rend(),
                               [](const RoomEvent& e) { return e.name == engine::protocol::kRingSelected; });
  EXPECT_EQ(selected->payload["tableId"], table.id);
  EXPECT_EQ(selected->payload["seats"].size(), static_cast<std::size_t>(table.seats));
  transport->send(engine::protocol::kSubscribeSelected, Json{{"tableId", table.id}, {"value", 0}});
  advance(0.2);
  EXPECT_EQ(room->selectedSubscribers(table.id), 0u);
  auto before = count(engine::protocol::kRingSelected);
  advance(room->config().lobbyUpdateInterval * 50);
  // Fifty intervals give the table ample chance to change, so an unchanged count shows that the
  // unsubscribe took effect.
  EXPECT_EQ(count(engine::protocol::kRingSelected), before);
}

TEST_F(RoomLobbyTest, LiveDriftStaysNearEachTablesLevel) {
  Lobby lobby(smallConfig(), 1.7e9, 0);
  // 3000 ticks of two seconds are 6000 seconds, long enough for a drift without a pull back to its
  // level to show.
  for (int i = 1; i <= 3000; ++i) lobby.tick(i * 2.0);
  for (const auto& e : lobby.entries()) {
    // Tables with fewer than two players show an average pot of 0, which the lower bound would
    // reject.
    if (e.kind != GameKind::cash || e.seated() < 2) continue;
    EXPECT_LT(e.averagePot, e.baseAveragePot * 3) << e.name;
    // Together with the line above, this keeps the pot strictly between a third and three times
    // its base: for a base of 30, between 10 and 90.
    EXPECT_GT(e.averagePot * 3, e.baseAveragePot) << e.name;
    EXPECT_LE(e.seated(), e.seats);
  }
}

TEST_F(RoomLobbyTest, QuietTablesCloseAndNewOnesOpenWhileHeldRowsStayWhole) {
  RoomConfig c = smallConfig();
  c.tableTurnover = 1.0;  // a close and an open at every tick
  Lobby lobby(c, 1.7e9, 0), twin(c, 1.7e9, 0);
  // Rows others hold: a tournament row by address, as the tournament director holds it, and
  // every quiet cash table by share, as a table session holds its row.
  const std::int64_t tournamentId = 3000001;
  LobbyEntry* tournament = lobby.mutableEntry(tournamentId);
  ASSERT_NE(tournament, nullptr);
  // Shared ownership is the point of this list: a row closed by the turnover must stay readable
  // for whoever still holds it.
  std::vector<std::shared_ptr<LobbyEntry>> held;
  for (const auto& e : lobby.entries())
    if (e.kind == GameKind::cash && e.seated() == 0) held.push_back(lobby.share(e.id));
  ASSERT_FALSE(held.empty());
  // A table a session deals at is never closed by the turnover, empty or not.
  LobbyEntry* dealt = lobby.mutableEntry(held.front()->id);
  dealt->dealt = true;
  // The twin needs the same mark, or it could close this table and the two lobbies would stop
  // matching.
  twin.mutableEntry(dealt->id)->dealt = true;

  std::set<std::int64_t> everSeen;
  // Starts with the ids present at the beginning, so a new table may not take the id of an
  // existing or a closed one.
  for (const auto& e : lobby.entries()) everSeen.insert(e.id);
  std::size_t added = 0, removed = 0;
  for (int i = 1; i <= 200; ++i) {
    Lobby::Changes ch = lobby.tick(i * 2.0), other = twin.tick(i * 2.0);
    ASSERT_EQ(ch.added, other.added);  // the same seed turns the same tables over
    ASSERT_EQ(ch.removed.size(), other.removed.size());
    for (const auto& r : ch.removed) {
      EXPECT_EQ(r.kind, GameKind::cash);
      // A removed table has already left the lobby when tick() returns, so its kind and id are
      // read from the change list itself.
      EXPECT_EQ(lobby.find(r.id), nullptr);
      EXPECT_NE(r.id, dealt->id);
      ++removed;
    }
    for (auto id : ch.added) {
      const LobbyEntry* e = lobby.find(id);
      // An added id must be found right after the tick, so a table opened and closed within the
      // same tick may not be reported as added.
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->kind, GameKind::cash);
      EXPECT_TRUE(everSeen.insert(id).second) << "id " << id << " used twice";
      EXPECT_EQ(static_cast<int>(e->seatList.size()), e->seats);
      ++added;
    }
  }
  EXPECT_GT(added, 150u);
  // Set well below the 200 ticks, because only an empty table that no session deals at can close,
  // and not every tick need find one.
  EXPECT_GT(removed, 10u);
  // Still the same row at the same place, after the list grew and shrank around it.
  EXPECT_EQ(lobby.find(tournamentId), tournament);
  EXPECT_EQ(tournament->id, tournamentId);
  // Removed rows live on in their holders.
  std::size_t gone = 0;
  for (const auto& h : held) {
    if (lobby.find(h->id)) continue;
    ++gone;
    EXPECT_FALSE(h->name.empty());
    EXPECT_EQ(static_cast<int>(h->seatList.size()), h->seats);
  }
  // Without this the loop above could pass without having checked a single removed row.
  EXPECT_GT(gone, 0u);
  ASSERT_NE(lobby.find(dealt->id), nullptr);
  // The index follows the list: every row is found where it is.
  for (std::size_t i = 0; i < lobby.size(); ++i) EXPECT_EQ(lobby.find(lobby.entries()[i].id), &lobby.entries()[i]);
}

TEST_F(RoomLobbyTest, JoiningIsBlockedOnlyWhenSeatsAndWaitingListAreFull) {
  struct Case {
    const char* name;
    GameKind kind;
    int seated;
    std::size_t waiting;
    bool waitingList, blocked;
  };
  const Case cases[] = {
      {"a free seat", GameKind::cash, 5, 0, false, false},
      {"full, nobody waiting", GameKind::cash, 6, 0, true, false},
      {"full, some waiting", GameKind::cash, 6, 3, true, false},
      {"full, one place left in line", GameKind::cash, 6, kMaxWaiting - 1, true, false},
      {"full, the line full", GameKind::cash, 6, kMaxWaiting, true, true},
      {"a sit-and-go", GameKind::sitAndGo, 6, kMaxWaiting, false, false},
  };
  for (const auto& c : cases) {
    // The row is built by hand to reach exact seat and queue counts. In the last case a sit-and-go
    // has a full queue and must still report neither a waiting list nor a block.
    LobbyEntry e;
    e.id = 1;
    e.kind = c.kind;
    e.seats = 6;
    e.seatList.resize(6);
    for (int i = 0; i < c.seated; ++i) e.seatList[static_cast<std::size_t>(i)] = {true, "p" + std::to_string(i), 100};
    e.registered = c.seated;
    for (std::size_t i = 0; i < c.waiting; ++i) e.waiting.push_back("w" + std::to_string(i));
    EXPECT_EQ(e.hasWaitingList(), c.waitingList) << c.name;
    EXPECT_EQ(e.joinBlocked(), c.blocked) << c.name;
    if (c.kind == GameKind::cash) {
      Json j = e.toJson(0, 1.7e9);
      EXPECT_EQ(j[engine::protocol::row::kJoinBlocked], c.blocked) << c.name;
      EXPECT_EQ(j[engine::protocol::row::kWaitingList], c.waitingList) << c.name;
    }
  }
}

// What the client reads of each cash row: call time from the table's own settings (the
// call-time icon among the row's icons exactly when the table has call time) and its jackpot.
TEST_F(RoomLobbyTest, CashRowsCarryTheirTablesCallTimeAndJackpot) {
  Lobby lobby(smallConfig(), 1.7e9, 0);
  const Json rows = lobby.tablesJson(kCashMask, 0).at(protocol::field::kTables);
  int withCallTime = 0, without = 0, withJackpot = 0;
  for (const auto& j : rows) {
    // Rows go through the client's own parser and are then compared with the lobby's entry of the
    // same id, so both ends of the format are checked together.
    auto row = engine::LobbyTable::fromJson(j);
    ASSERT_TRUE(row);
    const LobbyEntry* entry = lobby.find(row->id);
    ASSERT_TRUE(entry);
    SCOPED_TRACE(row->name);
    const auto icons = engine::taggedLegendItems(*row);
    const bool callTimeIcon =
        std::count(icons.begin(), icons.end(), engine::TaggedLegendItem{engine::kCallTimeLegendId, true}) == 1;
    // A table that plays for its own bad-beat jackpot names it (by the table's id).
    EXPECT_EQ(row->jackpotIds, feedsJackpot(*entry) ? std::vector<std::int64_t>{row->id} : std::vector<std::int64_t>{});
    if (feedsJackpot(*entry)) ++withJackpot;
    if (entry->callTimeMinutes > 0) {
      ++withCallTime;
      // Fatal on purpose: the optional values are dereferenced in the next lines.
      ASSERT_TRUE(row->hasCallTime());
      EXPECT_EQ(*row->callTimeDuration, entry->callTimeMinutes);
      EXPECT_GT(*row->callTimeThreshold, 0);
      EXPECT_EQ(*row->callTimeThreshold, entry->callTimeThreshold);
      EXPECT_TRUE(callTimeIcon);
    } else {
      ++without;
      EXPECT_FALSE(row->callTimeThreshold || row->callTimeDuration);
      EXPECT_FALSE(callTimeIcon);
    }
  }
  // These counts make sure the seeded lobby really exercised both branches and the jackpot case.
  EXPECT_GT(withCallTime, 0);
  EXPECT_GT(without, 0);
  EXPECT_GT(withJackpot, 0);
}

// A row's icons as (identifier, flag): its marks by their numbers, call time, then its jackpots.
TEST(TaggedLegendItemsTest, MarksThenCallTimeThenJackpots) {
  namespace r = engine::protocol::row;
  struct Case {
    const char* name;
    Json extra;
    std::vector<engine::TaggedLegendItem> icons;
  };
  const auto deep = static_cast<std::int64_t>(engine::LegendItem::deep);
  const auto fast = static_cast<std::int64_t>(engine::LegendItem::fast);
  // Order matters in the expected icons. Marks keep the row's order with the unknown key dropped,
  // and jackpots stay as listed, 16 before 3. The flag is false for jackpots, which keeps a
  // jackpot id apart from a mark with the same number.
  const Case cases[] = {
      {"nothing", Json::object(), {}},
      {"marks, an unknown key left out", Json{{r::kLegend, {"deep", "warp", "fast"}}}, {{deep, true}, {fast, true}}},
      {"call time", Json{{"callTimeMinutes", 30}, {"callTimeThreshold", 50}}, {{engine::kCallTimeLegendId, true}}},
      {"a threshold alone is no call time", Json{{"callTimeThreshold", 50}}, {}},
      {"no minutes is no call time", Json{{"callTimeMinutes", 0}, {"callTimeThreshold", 50}}, {}},
      {"a text threshold is no call time", Json{{"callTimeMinutes", 30}, {"callTimeThreshold", "50"}}, {}},
      {"everything",
       Json{{r::kLegend, {"fast"}}, {"callTimeMinutes", 15}, {"callTimeThreshold", 25.5}, {"jackpotIds", {16, 3}}},
       {{fast, true}, {engine::kCallTimeLegendId, true}, {16, false}, {3, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json j{{r::kId, 5}, {r::kName, "T"}, {r::kGameType, 0}};
    // Merges the case's extra keys into the smallest row the test needs: id, name and game type.
    j.update(c.extra);
    auto row = engine::LobbyTable::fromJson(j);
    ASSERT_TRUE(row);
    EXPECT_EQ(engine::taggedLegendItems(*row), c.icons);
  }
}

TEST(RoomRandom, IsReproducibleAndInRange) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    auto v = a.between(-3, 3);
    EXPECT_EQ(v, b.between(-3, 3));
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
    double u = a.unit();
    // The value is dropped, but the draw is needed: both generators must advance equally or the
    // next between() would differ.
    b.unit();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
  }
  EXPECT_EQ(Random(1).next(), Random(1).next());
  EXPECT_NE(Random(1).next(), Random(2).next());
}

}  // namespace
}  // namespace engine::room
