/*
 * Feeds the shared LobbyManager with answers and updates built from a real room::Lobby and checks
 * the list it ends up with. An answer belongs to a request's generation and is decoded either at
 * once or on a worker, whose result lands later on the main queue. Deltas carry consecutive
 * numbers: the next one is applied, one already covered is dropped, and one that does not fit
 * leaves the list alone and asks for a new list. Updates that arrive while an answer is under way
 * are kept and applied over it. The tests tell versions of a row apart by changing its name or its
 * pot.
 */
#include <gtest/gtest.h>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/Lobby.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

namespace r = protocol::row;
namespace f = protocol::field;
using foundation::Json;

// Pairs the process-wide store with a small room whose rows serve as input and as expected values.
// The store is reset before and after each test, since its rows and request state would otherwise
// carry over.
class LobbyManagerTest : public runloop::testing::VirtualTimeTest {
 protected:
  LobbyManagerTest() {
    LobbyManager::shared().resetForTesting();
    room::RoomConfig c;
    // A fixed seed gives the same rows on every run.
    c.seed = 5;
    c.cashTables = 30;
    // With the 30 cash tables this makes 48 rows; later tests rely on the 30 and on the 6
    // spin-and-gos as list sizes.
    c.sitAndGos = c.tournaments = c.spinAndGos = 6;
    lobby_ = std::make_unique<room::Lobby>(c, 1.7e9, 0);
    // Counts announcements of a changed list, so a test can also show that something was ignored.
    listener_.addListener(NotificationNames::lobbyTablesChanged, [this](const Notification&) { ++changes_; });
  }
  ~LobbyManagerTest() override { LobbyManager::shared().resetForTesting(); }

  std::unique_ptr<room::Lobby> lobby_;
  ObservableClass listener_;
  int changes_ = 0;
};

TEST_F(LobbyManagerTest, DecodesEveryKindOfRowTheRoomSends) {
  auto tables = LobbyManager::decode(lobby_->tablesJson(room::kAllKinds, 0), 0);
  // Must hold first, because the loop pairs decoded rows with the room's entries by index;
  // decoding keeps the room's order.
  ASSERT_EQ(tables.size(), lobby_->size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const auto& e = lobby_->entries()[i];
    const auto& t = tables[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(t.id, e.id);
    EXPECT_EQ(t.gameType, static_cast<int>(e.kind));
    EXPECT_EQ(t.variant, e.variant);
    EXPECT_EQ(t.seatCount, e.seats);
    EXPECT_EQ(t.legend, e.legend);
    // Cash rows have blinds, a waiting list and no tournament id; the checks after this branch are
    // for the other kinds only.
    if (e.kind == room::GameKind::cash) {
      EXPECT_EQ(t.smallBlind, e.smallBlind);
      EXPECT_EQ(t.hasAnte, e.ante > 0);
      EXPECT_EQ(t.hasWaitingList, e.hasWaitingList());
      EXPECT_EQ(t.isJoinBlocked, e.joinBlocked());
      EXPECT_EQ(t.mixedDetails.has_value(), e.variant == room::variant::mixed);
      EXPECT_FALSE(t.tournamentID.has_value());
      continue;
    }
    EXPECT_EQ(t.tournamentID, e.id);
    EXPECT_EQ(t.buyIn, e.buyIn);
    EXPECT_EQ(t.entryFee, e.fee);
    EXPECT_EQ(t.prizePool, e.prizePool());
    // The room and the engine have separate status enums that must agree number by number, so both
    // are compared as integers.
    EXPECT_EQ(static_cast<int>(t.status), static_cast<int>(e.status));
    EXPECT_EQ(t.registeredPlayersCount, e.registered);
    EXPECT_EQ(t.isScheduled, e.kind == room::GameKind::tournament);
    EXPECT_EQ(t.multipliers.size(), e.multipliers.size());
    // Only scheduled tournaments are required to carry a start; sit-and-gos and spin-and-gos are
    // not checked for one.
    if (e.kind == room::GameKind::tournament) {
      ASSERT_TRUE(t.secondsToStart.has_value());
      ASSERT_TRUE(t.startTime.has_value());
    }
  }
}

TEST_F(LobbyManagerTest, CountdownsRunFromTheDecode) {
  // The second argument is the clock at decoding. 90 seconds read at 100 mean a start at 190: at
  // 130.5 there are 59.5 left, given as 60, and at 200 the result is -10, as it is not cut off at
  // zero. The countdown shows at 189 and is over at 190 exactly.
  LobbyTable t = *LobbyTable::fromJson(Json{{r::kId, 1}, {r::kGameType, 2}, {r::kSecondsToStart, 90}}, 100);
  EXPECT_EQ(t.secondsToStartAt(100), 90);
  EXPECT_EQ(t.secondsToStartAt(130.5), 60);
  EXPECT_TRUE(t.hasStartCountdown(189));
  EXPECT_FALSE(t.hasStartCountdown(190));
  EXPECT_EQ(t.secondsToStartAt(200), -10);
  // The row had no registration time, which gives no value instead of 0.
  EXPECT_FALSE(t.secondsToRegistrationAt(100).has_value());
}

// A row needs a numeric id to be kept. Of the five entries in the third case only the one with id
// 4 passes; the number, the text id, the missing id and the null are the four skipped. An answer
// without a proper list counts as one skip.
TEST_F(LobbyManagerTest, MalformedRowsAreSkippedAndCounted) {
  struct Case {
    const char* name;
    Json answer;
    std::size_t rows, skipped;
  };
  const Case cases[] = {
      {"no tables", Json::object(), 0, 1},
      {"tables not a list", Json{{f::kTables, "x"}}, 0, 1},
      {"rows of every shape",
       Json{{f::kTables, Json::array({Json{{r::kId, 4}}, 7, Json{{r::kId, "4"}}, Json{{r::kName, "no id"}}, nullptr})}},
       1, 4},
      {"wrong field types fall back",
       Json{{f::kTables,
             Json::array(
                 {Json{{r::kId, 9}, {r::kSeats, "nine"}, {r::kLegend, 3}, {r::kStatus, 99}, {r::kGameType, 1}}})}},
       1, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects, so decode() must write the count even when it is 0.
    std::size_t skipped = 99;
    auto rows = LobbyManager::decode(c.answer, 0, &skipped);
    EXPECT_EQ(rows.size(), c.rows) << c.name;
    EXPECT_EQ(skipped, c.skipped) << c.name;
  }
  // In the fourth case the id is good and the other fields are not: the row stays, and each bad
  // field takes a default, with the unknown status 99 becoming hidden.
  auto odd = LobbyManager::decode(cases[3].answer, 0);
  EXPECT_EQ(odd[0].seatCount, 0);
  EXPECT_TRUE(odd[0].legend.empty());
  EXPECT_EQ(odd[0].status, TournamentStatus::hidden);
}

TEST_F(LobbyManagerTest, LiveRowsThatArriveDuringAWorkerDecodeAreAppliedOverIt) {
  auto& store = LobbyManager::shared();
  // Low enough to send any answer with rows to a worker.
  store.workerThreshold = 1;
  // The generation ties the answer to its request; tablesReceived() gets it back below.
  uint64_t generation = store.requestSent();
  Json answer = lobby_->tablesJson(room::kCashMask, 0);
  const room::LobbyEntry& first = lobby_->entries().front();
  store.tablesReceived(std::move(answer), generation);

  // The room moves on while the worker decodes.
  Json changed = first.toJson(0, 1.7e9);
  changed[r::kAveragePot] = 123456;
  changed[r::kSeated] = 1;
  store.ringUpdated(Json{{f::kTables, Json::array({changed})}});
  EXPECT_EQ(store.size(), 0u);  // nothing lands off the main queue
  // Joining first makes sure the worker has finished and handed over its result; only then can
  // running the queue land it. In the other order the queue could go idle too early.
  store.joinWorkersForTesting();
  runUntilIdle();
  // The list and the live row that was waiting land together, with one announcement.
  ASSERT_EQ(changes_, 1);
  ASSERT_NE(store.table(first.id), nullptr);
  EXPECT_EQ(store.table(first.id)->averagePot, 123456);
  EXPECT_EQ(store.table(first.id)->seatedPlayers, 1);
  EXPECT_FALSE(store.isLoading());
}

TEST_F(LobbyManagerTest, TheLobbyIsLoadingFromTheRequestUntilItsAnswerLandsOrFails) {
  auto& store = LobbyManager::shared();
  // Records every call in order, so repeated and missing notices show up as well as wrong ones.
  std::vector<bool> told;
  store.onLoadingChanged = [&told](bool on) { told.push_back(on); };
  // A big answer decodes on a worker: still loading until it lands on the main queue.
  store.workerThreshold = 1;
  auto first = store.requestSent();
  store.tablesReceived(lobby_->tablesJson(room::kAllKinds, 0), first);
  EXPECT_EQ(told, std::vector<bool>{true});
  store.joinWorkersForTesting();
  runUntilIdle();
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // A failed request ends the loading too; an older one's failure does not.
  auto older = store.requestSent();
  auto newer = store.requestSent();
  store.requestFailed(older);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, true}));
  store.requestFailed(newer);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_FALSE(store.isLoading());
}

TEST_F(LobbyManagerTest, AFailedOrSupersededRequestLeavesTheListAlone) {
  auto& store = LobbyManager::shared();
  uint64_t first = store.requestSent();
  store.tablesReceived(lobby_->tablesJson(room::kCashMask, 0), first);
  // At the default threshold these 30 rows are decoded within the call, so the test needs neither
  // a join nor a run of the queue.
  ASSERT_EQ(store.size(), 30u);
  uint64_t failed = store.requestSent();
  store.requestFailed(failed);
  EXPECT_FALSE(store.isLoading());
  EXPECT_EQ(store.size(), 30u);
  uint64_t old = store.requestSent();
  uint64_t latest = store.requestSent();
  // An answer to the older request, arriving after a newer one was sent, is dropped by its
  // generation; otherwise the list would shrink to 6 here already.
  store.tablesReceived(lobby_->tablesJson(room::kSpinAndGoMask, 0), old);
  EXPECT_EQ(store.size(), 30u);
  store.tablesReceived(lobby_->tablesJson(room::kSpinAndGoMask, 0), latest);
  EXPECT_EQ(store.size(), 6u);
  // One for the first list and one for the latest; the failure and the outdated answer announce
  // nothing.
  EXPECT_EQ(changes_, 2);
}

// --- Deltas ---

// A list of the room's first few rows, numbered 1, and deltas made from the room's rows.
class LobbyDeltaTest : public LobbyManagerTest {
 protected:
  static constexpr std::size_t kListed = 4;  // rows 0..3 listed; 4 and 5 are not

  void SetUp() override {
    auto& store = LobbyManager::shared();
    // Counts how often the store asks for a whole new list.
    store.onResyncNeeded = [this] { ++resyncs_; };
    // The list carries number 1, so the next delta that fits is number 2.
    store.tablesReceived(listOf({0, 1, 2, 3}, 1), store.requestSent());
    ASSERT_EQ(store.size(), kListed);
  }

  // Row i of the room's lobby; `mark` changes its name, so that tests see which version landed.
  Json row(std::size_t i, const std::string& mark = "") const {
    Json j = lobby_->entries()[i].toJson(0, 1.7e9);
    if (!mark.empty()) j[r::kName] = mark;
    return j;
  }
  static Json listOfRows(std::vector<Json> rows, std::int64_t seq) {
    return Json{{f::kTables, std::move(rows)}, {f::kSeq, seq}};
  }
  Json listOf(std::initializer_list<std::size_t> indices, std::int64_t seq) const {
    std::vector<Json> rows;
    for (auto i : indices) rows.push_back(row(i));
    return listOfRows(std::move(rows), seq);
  }
  // Always writes all three parts, empty or not; the case with parts left out builds its object by
  // hand instead.
  static Json delta(std::int64_t seq, Json added, Json changed, Json removed) {
    return Json{{f::kSeq, seq},
                {f::kAdded, std::move(added)},
                {f::kChanged, std::move(changed)},
                {f::kRemoved, std::move(removed)}};
  }
  std::int64_t id(std::size_t i) const { return lobby_->entries()[i].id; }

  // What a list shows: its ids and names, in order.
  static std::vector<std::string> shown(const LobbyRows& rows) {
    std::vector<LobbyTable> tables;
    for (const auto& row : rows) tables.push_back(*row);
    return shown(tables);
  }
  static std::vector<std::string> shown(const std::vector<LobbyTable>& tables) {
    std::vector<std::string> out;
    for (const auto& t : tables) out.push_back(std::to_string(t.id) + ":" + t.name);
    return out;
  }

  int resyncs_ = 0;
};

// Each case applies its deltas and compares the list with one decoded from the whole answer. Kept
// rows stay in place and added rows go to the end, so a row that is removed and comes back later
// moves there: 0, 1, 3, 2.
TEST_F(LobbyDeltaTest, AddedChangedAndRemovedRowsGiveTheListAWholeAnswerWouldGive) {
  const Json none = Json::array();
  struct Case {
    const char* name;
    std::vector<Json> deltas;  // numbered 2, 3, ...
    std::vector<Json> whole;   // the answer the room would give afterwards
  };
  const std::vector<Case> cases = {
      {"a change", {delta(2, none, Json::array({row(1, "B2")}), none)}, {row(0), row(1, "B2"), row(2), row(3)}},
      {"removed, then added",
       {delta(2, none, none, Json::array({id(1)})), delta(3, Json::array({row(4)}), none, none)},
       {row(0), row(2), row(3), row(4)}},
      {"added, then changed",
       {delta(2, Json::array({row(4)}), none, none), delta(3, none, Json::array({row(4, "E2")}), none)},
       {row(0), row(1), row(2), row(3), row(4, "E2")}},
      {"removed, then back in a later delta",
       {delta(2, none, none, Json::array({id(2)})), delta(3, Json::array({row(2, "C2")}), none, none)},
       {row(0), row(1), row(3), row(2, "C2")}},
      {"every part in one",
       {delta(2, Json::array({row(4), row(5)}), Json::array({row(0, "A2"), row(3, "D2")}),
              Json::array({id(1), id(2)}))},
       {row(0, "A2"), row(3, "D2"), row(4), row(5)}},
      {"parts left out",
       {Json{{f::kSeq, 2}, {f::kChanged, Json::array({row(2, "C2")})}}},
       {row(0), row(1), row(2, "C2"), row(3)}},
      {"everything removed", {delta(2, none, none, Json::array({id(0), id(1), id(2), id(3)}))}, {}},
  };
  auto& store = LobbyManager::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every case from the same four rows. A whole list also sets the number, even
    // backwards: after a case that ended at 3 it is 1 again.
    store.tablesReceived(listOf({0, 1, 2, 3}, 1), store.requestSent());
    for (const auto& d : c.deltas) store.deltaReceived(d);
    EXPECT_EQ(shown(store.rows()), shown(LobbyManager::decode(listOfRows(c.whole, 0), 0)));
    EXPECT_EQ(store.sequence(), 1u + c.deltas.size());
    // The index follows the rows.
    for (const auto& t : store.rows()) EXPECT_EQ(store.table(t->id)->name, t->name);
    // Row 5 is added in one case only, the one whose expected list ends with it; in all the others
    // a lookup must find nothing.
    EXPECT_EQ(store.table(id(5)) != nullptr, c.whole.size() == 4 && c.whole.back() == row(5));
  }
  EXPECT_EQ(resyncs_, 0);
}

// Several cases put a good change of row 0 beside the bad part. If the store applied parts as it
// read them, A2 would show up in the list, so the whole delta has to be checked before anything is
// changed.
TEST_F(LobbyDeltaTest, ADeltaThatDoesNotFitLeavesTheListAsItWasAndAsksForItAgain) {
  const Json none = Json::array();
  struct Case {
    const char* name;
    Json delta;
  };
  const std::vector<Case> cases = {
      {"a gap in the numbers", delta(3, none, Json::array({row(1, "B2")}), none)},
      {"a change of a row not listed", delta(2, none, Json::array({row(0, "A2"), row(4, "E2")}), none)},
      {"a removal of a row not listed", delta(2, none, Json::array({row(0, "A2")}), Json::array({id(5)}))},
      {"an added row already listed", delta(2, Json::array({row(1, "B2")}), none, none)},
      {"a row changed and removed at once", delta(2, none, Json::array({row(1, "B2")}), Json::array({id(1)}))},
      {"a row changed twice", delta(2, none, Json::array({row(1, "B2"), row(1, "B3")}), none)},
      {"a malformed row among good ones", delta(2, none, Json::array({row(0, "A2"), 17}), none)},
      {"a row without an id", delta(2, Json::array({Json{{r::kName, "nobody"}}}), none, none)},
      {"a removed id that is no number", delta(2, none, none, Json::array({"x"}))},
      {"rows that are no list", delta(2, none, Json{{"id", id(0)}}, none)},
      {"no number", Json{{f::kChanged, Json::array({row(0, "A2")})}}},
      {"no object", Json::array({2})},
  };
  auto& store = LobbyManager::shared();
  // The list from SetUp(), the same four rows that each case loads again.
  const auto before = shown(store.rows());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store.tablesReceived(listOf({0, 1, 2, 3}, 1), store.requestSent());
    // Cleared after the list is loaded, because loading announces a change of its own.
    resyncs_ = 0;
    changes_ = 0;
    store.deltaReceived(c.delta);
    EXPECT_EQ(shown(store.rows()), before);
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(resyncs_, 1);
    // Without a number no later delta can fit until a whole list brings a new one.
    EXPECT_FALSE(store.sequence().has_value());
    // Until the new list lands, nothing more is applied, and each delta asks again.
    store.deltaReceived(delta(2, none, Json::array({row(0, "A2")}), none));
    EXPECT_EQ(shown(store.rows()), before);
  }
  // The new list and the deltas after it apply as usual.
  store.tablesReceived(listOf({0, 1, 2, 3}, 7), store.requestSent());
  resyncs_ = 0;
  store.deltaReceived(delta(8, none, Json::array({row(0, "A2")}), none));
  EXPECT_EQ(store.table(id(0))->name, "A2");
  EXPECT_EQ(resyncs_, 0);
}

// A number at or below the current one is already part of the list. It is no gap, so it must
// neither change a row nor ask for a new list: after 2 is applied, another 2 and a 1 leave A2 in
// place.
TEST_F(LobbyDeltaTest, DeltasTheListAlreadyHoldsAreDroppedQuietly) {
  auto& store = LobbyManager::shared();
  const Json none = Json::array();
  store.deltaReceived(delta(2, none, Json::array({row(0, "A2")}), none));
  store.deltaReceived(delta(2, none, Json::array({row(0, "A-again")}), none));  // repeated
  store.deltaReceived(delta(1, none, Json::array({row(0, "A-old")}), none));    // older than the list
  EXPECT_EQ(store.table(id(0))->name, "A2");
  EXPECT_EQ(store.sequence(), 2u);
  EXPECT_EQ(resyncs_, 0);
}

TEST_F(LobbyDeltaTest, DeltasThatArriveBeforeTheirListAreAppliedWhenItLands) {
  auto& store = LobbyManager::shared();
  const Json none = Json::array();
  store.workerThreshold = 1;  // the answer decodes on a worker meanwhile
  // From here until the answer lands, deltas are held back instead of being compared with the old
  // list's number 1.
  uint64_t generation = store.requestSent();
  // The room numbered the list 5 and went on before its answer arrived.
  store.deltaReceived(delta(5, none, Json::array({row(0, "before the list")}), none));
  store.deltaReceived(delta(6, Json::array({row(4)}), none, Json::array({id(1)})));
  store.deltaReceived(delta(7, none, Json::array({row(4, "E2")}), none));
  // When the list numbered 5 lands, delta 5 is dropped as already included, 6 removes row 1 and
  // adds row 4, and 7 renames row 4. That leaves rows 0, 2, 3 and 4 at number 7.
  store.tablesReceived(listOf({0, 1, 2, 3}, 5), generation);
  EXPECT_EQ(store.size(), kListed);  // the old list until the worker's result lands
  store.joinWorkersForTesting();
  runUntilIdle();
  EXPECT_EQ(shown(store.rows()), shown(LobbyManager::decode(listOfRows({row(0), row(2), row(3), row(4, "E2")}, 0), 0)));
  EXPECT_EQ(store.sequence(), 7u);
  EXPECT_EQ(resyncs_, 0);

  // A held delta that does not follow the list asks for it again once it lands.
  generation = store.requestSent();
  store.deltaReceived(delta(12, none, Json::array({row(0, "A2")}), none));
  // The list ends at 10 and the held delta is 12, so 11 is missing: the list is shown as it came,
  // without A2, and one new list is asked for.
  store.tablesReceived(listOf({0, 1, 2, 3}, 10), generation);
  store.joinWorkersForTesting();
  runUntilIdle();
  EXPECT_EQ(shown(store.rows()), shown(LobbyManager::decode(listOf({0, 1, 2, 3}, 0), 0)));
  EXPECT_EQ(resyncs_, 1);
}

}  // namespace
}  // namespace engine
