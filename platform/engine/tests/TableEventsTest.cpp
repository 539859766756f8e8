/*
 * Feeds table messages, as JSON envelopes with a table id, an event name, a payload and sometimes
 * a state snapshot, to the functions that handle them. Two results are checked: what the delegates
 * registered with ServerMessageHandler hear, and what the table's model in TableManager holds at
 * that moment and afterwards. An accepted message changes the model first and is then dispatched;
 * a refused one does neither. The handler, the tables, the session and the socket are shared
 * singletons, so the fixture empties them around each test and signs in a user with id 42. Table 7
 * is the usual table, and the last test goes through Socket with a fake transport.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/testing/DeepJson.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using foundation::Json;

// Writes down every event it hears, by its wire name.
struct Recorder : PokerGameHandleDelegate {
  // Names in the order of arrival. Tests compare the whole list, so an event too many fails them
  // as surely as a missing one.
  std::vector<std::string> events;
  // Runs in step with events: threads[i] is the thread on which events[i] was heard.
  std::vector<std::thread::id> threads;
  // Runs inside the dispatch, after the event has been written down. A test uses it to look at the
  // model at that very moment, or to remove delegates while the handler is still going through
  // them.
  std::function<void(const std::string&)> onEvent;
  // The last argument of each kind. Nothing resets these between events, so after an event that
  // carries no such argument they still hold the value of an earlier one.
  std::optional<ServerMsg> lastMsg;
  std::optional<Json> lastJson;
  int64_t lastId = 0;
  // The overrides store their argument before they call this, so onEvent can already read lastMsg,
  // lastJson or lastId of the event it is told about.
  void hear(const std::string& name) {
    events.push_back(name);
    threads.push_back(std::this_thread::get_id());
    if (onEvent) onEvent(name);
  }
  void updateHUD() override { hear("updateHUD"); }
  void jackpotWon(const JackpotWinInfo& i) override {
    lastId = i.tableID;
    hear("jackpotWon");
  }
  void rabbitHuntingRequested(const ServerMsg& m) override {
    lastMsg = m;
    hear("rabbitHuntingRequested");
  }
  void communityCardsChanged() override { hear("communityCardsChanged"); }
  void potsLayoutChanged() override { hear("potsLayoutChanged"); }
  void chipsMovedToPlayer(const ServerMsg& m) override {
    lastMsg = m;
    hear("chipsMovedToPlayer");
  }
  void chipsMovedToPot(const ServerMsg& m) override {
    lastMsg = m;
    hear("chipsMovedToPot");
  }
  void playerChanged(const ServerMsg& m) override {
    lastMsg = m;
    hear("playerChanged");
  }
  void tableChanged() override { hear("tableChanged"); }
  void dealerStatusChanged() override { hear("dealerStatusChanged"); }
  void tableDataLoaded() override { hear("tableDataLoaded"); }
  void turnStarted(const PlayerTurnChange& t) override {
    lastId = t.playerID();
    hear("turnStarted");
  }
  void playerBid(const ServerMsg& m) override {
    lastMsg = m;
    hear("playerBid");
  }
  void playerUpdated(const ServerMsg& m) override {
    lastMsg = m;
    hear("playerUpdated");
  }
  void handReset(const ServerMsg& m) override {
    lastMsg = m;
    hear("handReset");
  }
  void betsCollected(const Json& j, int64_t id) override {
    lastJson = j;
    lastId = id;
    hear("betsCollected");
  }
  void rebuyNeeded(const ServerMsg& m) override {
    lastMsg = m;
    hear("rebuyNeeded");
  }
  void addonOffered(const ServerMsg& m) override {
    lastMsg = m;
    hear("addonOffered");
  }
  void reEntryOffered(const ServerMsg& m) override {
    lastMsg = m;
    hear("reEntryOffered");
  }
  void playerStatusChanged(const Json& j) override {
    lastJson = j;
    hear("playerStatusChanged");
  }
  void reconstructPlayersAndChips(const Json& j) override {
    lastJson = j;
    hear("reconstructPlayersAndChips");
  }
  void playerCardsChanged(const Json& j) override {
    lastJson = j;
    hear("playerCardsChanged");
  }
  void playerSeatUpdated(const ServerMsg& m) override {
    lastMsg = m;
    hear("playerSeatUpdated");
  }
  void playerDataChanged(const Json& j) override {
    lastJson = j;
    hear("playerDataChanged");
  }
  void playerDataUpdated(const Json& j) override {
    lastJson = j;
    hear("playerDataUpdated");
  }
  // lastId holds whatever number tells the most about an event, not necessarily an id: here the
  // pot's amount, elsewhere a status, a player or a count.
  void potResults(const PotResult& r) override {
    lastId = r.potAmount;
    hear("potResults");
  }
  void tableCleared(int64_t id) override {
    lastId = id;
    hear("tableCleared");
  }
  void tournamentEnded(int64_t id) override {
    lastId = id;
    hear("tournamentEnded");
  }
  void showCardsQuestion(const ServerMsg& m) override {
    lastMsg = m;
    hear("showCardsQuestion");
  }
  void turnTimerStarted(const ServerMsg& m) override {
    lastMsg = m;
    hear("turnTimerStarted");
  }
  void playerValueChanged(const ServerMsg& m) override {
    lastMsg = m;
    hear("playerValueChanged");
  }
  void gameStatusChanged(const GameStatusChange& c) override {
    lastId = static_cast<int64_t>(c.status);
    hear("gameStatusChanged");
  }
  void buyChipsStatus(const Json& j) override {
    lastJson = j;
    hear("buyChipsStatus");
  }
  void reservedEvent34() override { hear("reservedEvent34"); }
  // The answer is kept as a number: 1 for accepted, 0 for refused.
  void joinResult(bool accepted) override {
    lastId = accepted;
    hear("joinResult");
  }
  void potsLayoutChangedForTable(int64_t id) override {
    lastId = id;
    hear("potsLayoutChangedForTable");
  }
  void reservedEvent37() override { hear("reservedEvent37"); }
  void bettingControlsChanged(int64_t id) override {
    lastId = id;
    hear("bettingControlsChanged");
  }
  void rabbitHuntingPriceChanged(int64_t id) override {
    lastId = id;
    hear("rabbitHuntingPriceChanged");
  }
  void rabbitHuntingAvailabilityChanged(int64_t id) override {
    lastId = id;
    hear("rabbitHuntingAvailabilityChanged");
  }
  void breakStateChanged() override { hear("breakStateChanged"); }
  void chatMessageReceived(const ServerMsg& m) override {
    lastMsg = m;
    hear("chatMessageReceived");
  }
  void tournamentFinishedForPlayer(const TournamentFinishInfo& i) override {
    lastId = i.playerID;
    hear("tournamentFinishedForPlayer");
  }
  void cardsReturnTurnStarted(const PlayerTurnCardsReturnChange& t) override {
    lastId = t.playerID();
    hear("cardsReturnTurnStarted");
  }
  void mixedVariantChanged(const ServerMsg& m) override {
    lastMsg = m;
    hear("mixedVariantChanged");
  }
  // Keeps the number of entries; the table's id is not recorded.
  void seventyTwoWon(int64_t id, const std::vector<SeventyTwoInfo>& infos) override {
    lastId = static_cast<int64_t>(infos.size());
    hear("seventyTwoWon");
  }
  void battleshipBoardChanged(int64_t id) override {
    lastId = id;
    hear("battleshipBoardChanged");
  }
};

// Shared set-up for the tests: a signed-in user and no tables or delegates left over from
// elsewhere. Virtual time comes from the base class, so work posted to the main thread waits until
// a test calls runUntilIdle.
class TableEventsTest : public runloop::testing::VirtualTimeTest {
 protected:
  // Empties the singletons before use as well as after, because another test in the same process
  // may have left something in them. The id 42 matters: seats, turns and chat lines count as the
  // user's own by comparison with it.
  TableEventsTest() {
    ServerMessageHandler::shared().removeAllForTesting();
    TableManager::shared().clear();
    SessionManager::shared().resetForTesting();
    UserModel me;
    me.id = 42;
    me.userName = "me";
    SessionManager::shared().setUser(me);
  }
  // Also resets the socket, which would otherwise keep the transport that a test gave it beyond
  // that test.
  ~TableEventsTest() override {
    ServerMessageHandler::shared().removeAllForTesting();
    TableManager::shared().clear();
    SessionManager::shared().resetForTesting();
    Socket::shared().resetForTesting();
  }
  // The handler does not keep a delegate alive, so the caller has to hold on to the returned
  // pointer. If the result is thrown away, the recorder is gone at once and hears nothing.
  std::shared_ptr<Recorder> add() {
    auto r = std::make_shared<Recorder>();
    ServerMessageHandler::shared().addDelegate(r);
    return r;
  }
  // Builds an envelope for table 7. Without a snapshot the event brings no state; tests that need
  // a malformed one write the "state" member into the result themselves.
  static Json event(std::string_view name, Json payload, std::optional<TableSnapshot> state = std::nullopt) {
    return tableEventJson(7, name, std::move(payload), state);
  }
};

TEST_F(TableEventsTest, EveryDelegateHearsEveryEventAndReleasedOnesDropOut) {
  auto a = add();
  auto b = add();
  ServerMessageHandler::shared().addDelegate(a);  // once only
  { auto gone = add(); }
  // Four registrations leave two delegates: the second one of a adds nothing, and the recorder in
  // the inner block was released when the block ended.
  EXPECT_EQ(ServerMessageHandler::shared().delegateCount(), 2u);
  // No model was opened for table 7 or 8, yet both events are handled: an event without a state
  // does not need one to reach the delegates.
  EXPECT_TRUE(handleTableEvent(event("updateHUD", nullptr)));
  EXPECT_TRUE(handleTableEvent(tableEventJson(8, "tableChanged")));  // another table: still everyone
  EXPECT_EQ(a->events, (std::vector<std::string>{"updateHUD", "tableChanged"}));
  EXPECT_EQ(b->events, a->events);
}

// A window of one table hears the events that name no table (its data, the join's result, the
// HUD) only from its own table: with every window hearing every table's, each join made all of
// them reload and ask for their data again.
TEST_F(TableEventsTest, EventsThatNameNoTableReachOnlyTheirTablesDelegates) {
  // A delegate that says which table it belongs to. A plain Recorder does not override
  // delegateTableID, and as anyTable below shows, it then hears the events of all tables.
  struct AtTable : Recorder {
    std::optional<int64_t> table;
    std::optional<int64_t> delegateTableID() const override { return table; }
  };
  auto seven = std::make_shared<AtTable>();
  seven->table = 7;
  auto eight = std::make_shared<AtTable>();
  eight->table = 8;
  auto anyTable = add();
  ServerMessageHandler::shared().addDelegate(seven);
  ServerMessageHandler::shared().addDelegate(eight);
  ASSERT_TRUE(handleTableEvent(tableEventJson(7, "tableDataLoaded")));
  ASSERT_TRUE(handleTableEvent(tableEventJson(8, "joinResult", Json{{"accepted", true}})));
  ASSERT_TRUE(handleTableEvent(tableEventJson(8, "updateHUD")));
  EXPECT_EQ(seven->events, std::vector<std::string>{"tableDataLoaded"});
  EXPECT_EQ(eight->events, (std::vector<std::string>{"joinResult", "updateHUD"}));
  EXPECT_EQ(anyTable->events, (std::vector<std::string>{"tableDataLoaded", "joinResult", "updateHUD"}));
  // Events that carry their table are for each window to check, as before.
  ASSERT_TRUE(handleTableEvent(tableEventJson(8, "tableCleared")));
  // The event was sent for table 8, but tableCleared passes the id along, so the delegate of table
  // 7 hears it too and has to compare the id itself.
  EXPECT_EQ(seven->events.back(), "tableCleared");
  EXPECT_EQ(eight->events.back(), "tableCleared");
}

// The order of registration matters here: a must be called first, so that b is still waiting for
// its turn in the same dispatch when it is removed. The local pointers keep all three recorders
// alive, so b stays silent because of its removal and not because it was released.
TEST_F(TableEventsTest, ADelegateRemovedDuringADispatchIsNotCalledAgain) {
  auto a = add();
  auto b = add();
  auto c = add();
  // a removes b (later in the list) and itself; c still hears the event.
  a->onEvent = [&](const std::string&) {
    ServerMessageHandler::shared().removeDelegate(b.get());
    ServerMessageHandler::shared().removeDelegate(a.get());
  };
  handleTableEvent(event("updateHUD", nullptr));
  // a has heard the first event although it removed itself, because hear writes the name down
  // before it runs onEvent. The second event below leaves its count at 1 while c goes on to 2.
  EXPECT_EQ(a->events.size(), 1u);
  EXPECT_TRUE(b->events.empty());
  EXPECT_EQ(c->events.size(), 1u);
  handleTableEvent(event("updateHUD", nullptr));
  EXPECT_EQ(a->events.size(), 1u);
  EXPECT_EQ(c->events.size(), 2u);
}

TEST_F(TableEventsTest, EventsFromAnotherThreadArriveOnTheMainThread) {
  auto a = add();
  auto mainThread = std::this_thread::get_id();
  std::thread worker(
      [] { ServerMessageHandler::shared().dispatch([](PokerGameHandleDelegate& d) { d.tableChanged(); }); });
  // Joined before the check, so the empty list below is no matter of timing: the other thread has
  // finished its dispatch call, and the event is still waiting for the main thread.
  worker.join();
  EXPECT_TRUE(a->events.empty());  // not inside the other thread
  runUntilIdle();
  ASSERT_EQ(a->events.size(), 1u);
  EXPECT_EQ(a->threads[0], mainThread);
}

TEST_F(TableEventsTest, TheModelHoldsTheNewStateWhenTheEventArrives) {
  // The pointer stays good for the whole test because events change this model in place; the
  // checks after each event read the new state through it.
  auto table = TableManager::shared().openTable(7);
  auto a = add();
  std::string seen;
  int64_t handSeen = -1;
  // Looks the table up afresh from inside the event, as a window would. If the delegates were
  // called before the snapshot was applied, seen would stay empty and handSeen would not become
  // 12.
  a->onEvent = [&](const std::string&) {
    auto t = TableManager::shared().table(7);
    ASSERT_TRUE(t && t->game);
    seen = t->player(2) ? t->player(2)->name : "";
    handSeen = t->game->handNumber;
  };
  TableSnapshot s;
  s.seatCount = 6;
  s.seats = std::vector<SeatSnapshot>{
      {.seat = 2, .playerID = 42, .name = "me", .chips = 500, .cards = std::vector<std::string>{"AS", ""}}};
  s.handNumber = 12;
  s.status = static_cast<int>(GameStatusType::preFlop);
  ASSERT_TRUE(handleTableEvent(event("handReset", Json::object(), s)));
  EXPECT_EQ(seen, "me");
  EXPECT_EQ(handSeen, 12);
  EXPECT_TRUE(table->isSeated());
  EXPECT_TRUE(table->game->isSeated());
  // The snapshot describes one seat only, but seatCount is 6, so the list has a place for each of
  // the six seats, taken or free.
  EXPECT_EQ(table->game->players.size(), 6u);
  ASSERT_TRUE(table->myPlayer()->cards);
  // The hand keeps its length even where a card is not known: two entries, of which only the first
  // holds a card. Code that reads the cards has to check each entry for a value.
  EXPECT_EQ(table->myPlayer()->cards->size(), 2u);
  EXPECT_EQ(*(*table->myPlayer()->cards)[0], *Card::fromString("AS"));
  EXPECT_FALSE((*table->myPlayer()->cards)[1].has_value());
  // The turn of the payload is the model's current turn inside the event.
  bool turnSeen = false;
  // Replaces the first callback. This event carries no snapshot, so the turn can only come from
  // its payload, which must be in the model before the delegates are called.
  a->onEvent = [&](const std::string& name) {
    auto t = TableManager::shared().table(7);
    turnSeen = name == "turnStarted" && t->currentTurn() && t->currentTurn()->playerID() == 42;
  };
  handleTableEvent(event("turnStarted", Json{{"playerID", 42}, {"totalTime", 15}}));
  EXPECT_TRUE(turnSeen);
  // Table 7 is listed because the player whose turn it is, 42, is the signed-in user.
  EXPECT_EQ(TableManager::shared().myTurnTableIDs(), std::vector<int64_t>{7});
  // Hand over ends the turn.
  handleTableEvent(event("gameStatusChanged", Json{{"status", 5}}));
  EXPECT_EQ(table->status, GameStatusType::handOver);
  EXPECT_EQ(table->currentTurn(), nullptr);
}

// A snapshot only changes what it names. The second one mentions seat 1 alone, so Ann in seat 0
// and the pot of 300 must come through untouched, while player id 0 empties the seat.
TEST_F(TableEventsTest, APartialSnapshotLeavesTheRestAndABadOneChangesNothing) {
  auto table = TableManager::shared().openTable(7);
  TableSnapshot s;
  s.seats =
      std::vector<SeatSnapshot>{{.seat = 0, .playerID = 5, .name = "Ann"}, {.seat = 1, .playerID = 6, .name = "Bo"}};
  s.pots = std::vector<PotSnapshot>{{300, false}};
  ASSERT_TRUE(handleTableEvent(event("tableChanged", nullptr, s)));
  TableSnapshot partial;
  partial.seats = std::vector<SeatSnapshot>{{.seat = 1, .playerID = 0}};  // Bo leaves
  ASSERT_TRUE(handleTableEvent(event("playerSeatUpdated", Json{{"playerID", 6}}, partial)));
  EXPECT_EQ(table->player(0)->name, "Ann");
  EXPECT_EQ(table->player(1), nullptr);
  EXPECT_EQ(table->game->totalPot(), 300);

  // Taken after the good snapshots, so that a refused one that still resized the table would be
  // noticed at the end.
  const std::size_t seats = table->game->players.size();
  auto a = add();
  // Each text is wrong in a single respect, and the envelope around it is good, so the state is
  // the only possible reason for the refusal. Two pots of 600,000,000,000,000 are each within the
  // limit but make 1.2 x 10^15 together: the sum is checked as well as the single amounts.
  for (const char* bad :
       {R"({"status": 99})", R"({"seats": [{"seat": 12, "playerID": 1}]})", R"({"board": ["ZZ"]})",
        R"({"seats": "all"})", R"({"handNumber": "x"})", R"({"turn": {"playerID": 0, "totalTime": 5}})", R"([1, 2])",
        // Amounts beyond 10^15 (a sum of them would overflow), or negative.
        R"({"pots": [{"amount": 9223372036854775807}, {"amount": 9223372036854775807}]})",
        R"({"pots": [{"amount": 1000000000000001}]})",
        R"({"pots": [{"amount": 600000000000000}, {"amount": 600000000000000}]})", R"({"pots": [{"amount": -1}]})",
        R"({"seats": [{"seat": 0, "playerID": 5, "chips": 1e300}]})",
        R"({"seats": [{"seat": 0, "playerID": 5, "betAmount": -3}]})", R"({"maximumBuyIn": 2e15})",
        // Whole numbers that do not fit the model's int are not wrapped into range.
        R"({"seatCount": 4294967301})", R"({"status": 4294967298})",
        R"({"seats": [{"seat": 4294967296, "playerID": 1}]})"}) {
    // The last texts show why numbers must be checked before they are narrowed. In 32 bits
    // 4294967301 would become 5 seats, 4294967298 would become status 2, and seat 4294967296 would
    // become seat 0 and overwrite Ann.
    SCOPED_TRACE(bad);
    Json message = event("tableChanged", nullptr);
    message["state"] = Json::parse(bad);
    EXPECT_FALSE(handleTableEvent(message));
  }
  // A refused message is dropped whole: the delegates are not told of an event whose state could
  // not be used.
  EXPECT_TRUE(a->events.empty());
  EXPECT_EQ(table->player(0)->name, "Ann");
  // Still 0, although some of the refused states named seat 0 and player 5 with amounts of their
  // own. A state must be checked to its end before any part of it is applied.
  EXPECT_EQ(table->player(0)->chips, 0);
  EXPECT_EQ(table->game->players.size(), seats);
  EXPECT_EQ(table->game->totalPot(), 300);
  EXPECT_EQ(table->status, GameStatusType::waitingForPlayers);
  // The largest amounts are taken.
  TableSnapshot big;
  // The limit itself is allowed: kMaxAmount - 1 and 1 add up to exactly kMaxAmount, while one unit
  // more was refused above.
  big.pots = std::vector<PotSnapshot>{{protocol::kMaxAmount - 1, false}, {1, false}};
  ASSERT_TRUE(handleTableEvent(event("tableChanged", nullptr, big)));
  EXPECT_EQ(table->game->totalPot(), protocol::kMaxAmount);
}

// The transport's decoder reads each event's state ahead, off the main thread: taken or refused,
// the table ends as it would with the state read on the main thread.
TEST_F(TableEventsTest, AStateDecodedAheadIsTakenOrRefusedAsOneReadOnTheMainThread) {
  struct Case {
    const char* name;
    const char* state;  // nullptr: the event carries none
    bool taken;
  } cases[] = {
      {"no state", nullptr, true},
      {"a seat changes", R"({"seats": [{"seat": 0, "playerID": 5, "name": "Ann", "chips": 900}]})", true},
      {"a seat leaves", R"({"seats": [{"seat": 1, "playerID": 0}]})", true},
      {"pots", R"({"pots": [{"amount": 450}]})", true},
      {"a seat beyond the table", R"({"seats": [{"seat": 12, "playerID": 1}]})", false},
      {"a card that is none", R"({"board": ["ZZ"]})", false},
      {"seats of the wrong shape", R"({"seats": "all"})", false},
      {"an amount too large", R"({"pots": [{"amount": 1000000000000001}]})", false},
      {"not an object", R"([1, 2])", false},
  };
  // The starting point of each run: two players and a pot of 300. A refused case has to leave
  // exactly this behind.
  TableSnapshot base;
  base.seats =
      std::vector<SeatSnapshot>{{.seat = 0, .playerID = 5, .name = "Ann"}, {.seat = 1, .playerID = 6, .name = "Bo"}};
  base.pots = std::vector<PotSnapshot>{{300, false}};
  // All that a run can change, gathered in one value, so that the two ways of reading the state
  // are compared as a whole and a difference in any part fails the test.
  struct Outcome {
    bool handled;
    std::vector<std::string> heard;
    std::string first, second;
    double chips;
    int64_t pot;
    bool operator==(const Outcome&) const = default;
  };
  auto run = [&](const Json& message, bool ahead) {
    // Each run starts from a new model, so nothing that an earlier case changed can hide a
    // difference. The recorder joins only after the base snapshot, so it hears the case's own
    // message and nothing else.
    TableManager::shared().removeTable(7);
    auto table = TableManager::shared().openTable(7);
    EXPECT_TRUE(handleTableEvent(event("tableChanged", nullptr, base)));
    auto r = add();
    // Decoded in both runs but handed over in one. Without it, handleTableEvent reads the state
    // from the message itself.
    DecodedTableState decoded = decodeTableState(message);
    Outcome o{handleTableEvent(message, ahead ? &decoded : nullptr), {}, {}, {}, 0, 0};
    runUntilIdle();
    o.heard = r->events;
    // An empty seat has no player, and the name then stays empty: this is how the case of the
    // leaving seat shows in the outcome.
    if (const Player* p = table->player(0)) o.first = p->name, o.chips = p->chips;
    if (const Player* p = table->player(1)) o.second = p->name;
    o.pot = table->game->totalPot();
    ServerMessageHandler::shared().removeDelegate(r.get());
    return o;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json message = event("tableChanged", nullptr);
    if (c.state) message["state"] = Json::parse(c.state);
    // The run on the main thread comes first and is the measure. The check against c.taken below
    // is needed too, since two runs that are wrong in the same way would still be equal.
    Outcome here = run(message, false), ahead = run(message, true);
    EXPECT_EQ(ahead, here);
    EXPECT_EQ(ahead.handled, c.taken);
    EXPECT_EQ(ahead.heard.empty(), !c.taken);
  }
  // What was decoded ahead stands for the message's state: it is not read again.
  Json bare = event("tableChanged", nullptr);
  // Taken from a different message on purpose. The event itself has no state, so a pot of 700 can
  // only have come from the decoded one.
  DecodedTableState decoded =
      decodeTableState(event("tableChanged", nullptr, TableSnapshot{.pots = std::vector<PotSnapshot>{{700, false}}}));
  auto table = TableManager::shared().openTable(7);
  ASSERT_TRUE(handleTableEvent(bare, &decoded));
  EXPECT_EQ(table->game->totalPot(), 700);
}

TEST_F(TableEventsTest, MessagesNestedTooDeeplyAreRefusedBeforeTheyAreDecoded) {
  TableManager::shared().openTable(7);
  auto r = add();
  foundation::LogCapture log;
  // 10,000 levels were enough to overflow a sanitizer build's stack while copying the payload.
  Json deep = event("playerStatusChanged", Json::object());
  deep["payload"] = foundation::testing::nestedJson(10'000);  // moved in: a copy would recurse
  EXPECT_FALSE(handleTableEvent(deep));
  // Table 8 has no model, and the check near the end makes sure that a refused opening did not
  // create one.
  Json state = tableEventJson(8, "tableChanged");
  state["state"] = foundation::testing::nestedJson(10'000);
  EXPECT_FALSE(handleTableOpened(state));
  EXPECT_FALSE(handleTableClosed(state));
  // Read ahead on the transport's decoder: a state that would be copied whole (the lobby row)
  // is not read there, and the main thread refuses the event without walking it again.
  Json deepState = event("tableChanged", nullptr);
  deepState["state"] = Json::object();
  deepState["state"]["summary"] = foundation::testing::nestedJson(10'000);
  // tooDeep is a result of its own: there is neither a state nor an error to go with it.
  // handleTableEvent must look at the flag, because the other two members look the same as for a
  // message without a state.
  const DecodedTableState ahead = decodeTableState(deepState);
  EXPECT_TRUE(ahead.tooDeep);
  EXPECT_FALSE(ahead.state.has_value());
  EXPECT_FALSE(ahead.error.has_value());
  EXPECT_FALSE(handleTableEvent(deepState, &ahead));
  runUntilIdle();
  EXPECT_TRUE(r->events.empty());
  EXPECT_EQ(TableManager::shared().table(8), nullptr);
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(log.lines()[3].message, log.lines()[0].message) << "the same refusal as without the state read ahead";
}

// Each event name with a right payload reaches its requirement; a payload of the wrong type, or
// a missing one where the event needs one, is dropped.
TEST_F(TableEventsTest, DecodesEveryEventName) {
  TableManager::shared().openTable(7);
  struct Case {
    const char* name;
    Json good;
    bool needsPayload;  // a missing payload is refused
  };
  // Shared by the events that hand the delegate a ServerMsg. This test looks only at whether the
  // event arrives; what becomes of the values is checked in the next one.
  const Json msg = Json{{"playerID", 42}, {"value", 3}, {"code", 13}};
  std::vector<Case> cases = {
      {"updateHUD", nullptr, false},
      {"jackpotWon",
       Json{{"winners", Json::array({Json{{"playerID", 1}, {"name", "A"}, {"amount", 10}}})}, {"hideAfter", 5}}, true},
      {"rabbitHuntingRequested", msg, true},
      {"communityCardsChanged", nullptr, false},
      {"potsLayoutChanged", nullptr, false},
      {"chipsMovedToPlayer", msg, true},
      {"chipsMovedToPot", msg, true},
      {"playerChanged", msg, true},
      {"tableChanged", nullptr, false},
      {"dealerStatusChanged", nullptr, false},
      {"tableDataLoaded", nullptr, false},
      {"turnStarted", Json{{"playerID", 42}, {"totalTime", 10}}, true},
      {"playerBid", msg, true},
      {"playerUpdated", msg, true},
      {"handReset", Json::object(), true},
      {"betsCollected", Json::object(), false},
      {"rebuyNeeded", Json{{"numbers", {42}}}, true},
      {"addonOffered", msg, true},
      {"reEntryOffered", msg, true},
      {"playerStatusChanged", Json{{"playerID", 42}}, true},
      {"reconstructPlayersAndChips", Json{{"playerID", 42}}, true},
      {"playerCardsChanged", Json{{"playerID", 42}}, true},
      {"playerSeatUpdated", msg, true},
      {"playerDataChanged", Json{{"playerID", 1}}, true},
      {"playerDataUpdated", Json{{"playerID", 1}}, true},
      {"potResults", Json{{"winners", Json::array({Json{{"playerID", 42}, {"amount", 80}}})}, {"potAmount", 80}}, true},
      {"tableCleared", nullptr, false},
      {"tournamentEnded", Json{{"tournamentId", 900}}, true},
      {"showCardsQuestion", Json{{"value", 10}}, true},
      {"turnTimerStarted", msg, true},
      {"playerValueChanged", msg, true},
      {"gameStatusChanged", Json{{"status", 3}}, true},
      {"buyChipsStatus", Json{{"PlayerData", {{"Id", 42}, {"Status", 6}}}, {"Value", 2}, {"Value2", 30}}, true},
      {"reservedEvent34", nullptr, false},
      {"joinResult", Json{{"accepted", true}}, true},
      {"potsLayoutChangedForTable", nullptr, false},
      {"reservedEvent37", nullptr, false},
      {"bettingControlsChanged", nullptr, false},
      {"rabbitHuntingPriceChanged", nullptr, false},
      {"rabbitHuntingAvailabilityChanged", nullptr, false},
      {"breakStateChanged", nullptr, false},
      {"chatMessageReceived", Json{{"playerID", 5}, {"text", "hi"}}, true},
      {"tournamentFinishedForPlayer", Json{{"playerID", 42}, {"text", "3rd"}, {"title", "Done"}}, true},
      {"cardsReturnTurnStarted", Json{{"playerID", 42}, {"remainingTime", 8}}, true},
      {"mixedVariantChanged", Json::object(), true},
      {"seventyTwoWon", Json{{"infos", Json::array({Json{{"playerID", 1}, {"amount", -5}}})}}, true},
      {"battleshipBoardChanged", Json{{"tournamentId", 900}}, true},
  };
  // Ties the list to the names the client knows: a name added there without a case here fails at
  // once. It also has to hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(cases.size(), kTableEventNames.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kTableEventNames[i], c.name);  // the delegate's order
    auto r = add();
    EXPECT_TRUE(handleTableEvent(event(c.name, c.good)));
    EXPECT_EQ(r->events, std::vector<std::string>{c.name});
    r->events.clear();
    // The wrong type: a text where an object belongs (events without a payload ignore it).
    bool tookText = handleTableEvent(event(c.name, "nonsense"));
    EXPECT_EQ(tookText, !c.needsPayload);
    Json missing = event(c.name, nullptr);
    // Takes the key out altogether, so that a payload that is absent is tried, and not one that is
    // null.
    missing.erase("payload");
    EXPECT_EQ(handleTableEvent(missing), !c.needsPayload);
    // Counts both bad messages together. An event that needs no payload was delivered twice, one
    // that needs it not at all, so the return values above agree with what was really dispatched.
    EXPECT_EQ(r->events.size(), c.needsPayload ? 0u : 2u);
    ServerMessageHandler::shared().removeDelegate(r.get());
  }
}

TEST_F(TableEventsTest, PayloadsKeepTheirMembersAndTheTableIdDefaultsToTheEnvelope) {
  auto table = TableManager::shared().openTable(7);
  TableSnapshot s;
  s.seats = std::vector<SeatSnapshot>{{.seat = 0, .playerID = 42, .name = "me"}};
  // Seats the user first: playerValueChanged further down writes to the player's entry in the
  // model, which has to exist by then.
  handleTableEvent(event("tableChanged", nullptr, s));
  auto r = add();
  handleTableEvent(event("playerBid", Json{{"playerID", 42}, {"code", 16}, {"value", 200}}));
  ASSERT_TRUE(r->lastMsg);
  // The payload names no table, so the 7 comes from the envelope. Events that pass their JSON on
  // get it as a "tableId" member instead, as checked below.
  EXPECT_EQ(r->lastMsg->tableID, 7);
  EXPECT_EQ(r->lastMsg->code, 16);
  EXPECT_EQ(r->lastMsg->value, 200);
  handleTableEvent(event("playerCardsChanged", Json{{"playerID", 42}}));
  EXPECT_EQ(foundation::jsonInt(*r->lastJson, "tableId"), 7);
  handleTableEvent(event("playerValueChanged", Json{{"playerID", 42}, {"value", 9}}));
  EXPECT_EQ(table->myPlayer()->value, 9);
  handleTableEvent(event("chatMessageReceived", Json{{"playerID", 43}, {"text", "gl"}}));
  ASSERT_EQ(table->chatMessages.size(), 1u);
  EXPECT_EQ(table->chatMessages[0].text, "gl");
  EXPECT_EQ(table->unreadChatCount, 1);
  // The user's own line is kept but is nothing unread.
  handleTableEvent(event("chatMessageReceived", Json{{"playerID", 42}, {"text", "ty"}}));
  ASSERT_EQ(table->chatMessages.size(), 2u);
  EXPECT_EQ(table->unreadChatCount, 1);
  // Seat numbers and ids must be integers.
  EXPECT_FALSE(handleTableEvent(event("tournamentEnded", Json{{"tournamentId", 1.5}})));
  // 15 is a whole number but no game status, so the right type alone is not enough.
  EXPECT_FALSE(handleTableEvent(event("gameStatusChanged", Json{{"status", 15}})));
}

TEST_F(TableEventsTest, TheChatKeepsOnlyTheNewestLines) {
  auto table = TableManager::shared().openTable(7);
  const std::size_t limit = ActiveTableModel::kChatHistoryLimit;
  for (std::size_t i = 0; i < limit + 30; ++i)
    ASSERT_TRUE(handleTableEvent(event("chatMessageReceived", Json{{"playerID", 43}, {"text", std::to_string(i)}})));
  // The lines are numbered from 0 to limit + 29. The oldest 30 have to go, which makes "30" the
  // first one left. The unread count is not cut down with them and still counts all limit + 30,
  // since player 43 is not the user.
  ASSERT_EQ(table->chatMessages.size(), limit);
  EXPECT_EQ(table->chatMessages.front().text, "30");
  EXPECT_EQ(table->chatMessages.back().text, std::to_string(limit + 29));
  EXPECT_EQ(table->unreadChatCount, static_cast<int>(limit + 30));
}

// A table model exists only for a table the client opened or one the room seats the user at.
TEST_F(TableEventsTest, TableOpenedMakesAModelOnlyForTheUsersSeatOrAnOpenTable) {
  // A list with one seat, number 2, held by the given player: 42 makes it the user's seat, any
  // other id someone else's.
  auto mine = [](int64_t player) { return Json::array({Json{{"seat", 2}, {"playerID", player}}}); };
  struct Case {
    const char* what;
    Json message;
    bool kept;
  };
  // Each case has a table id of its own, so hasTable afterwards speaks for that case alone. The
  // last one has the user's seat but a bad status: the refusal must not leave a half-made model
  // behind.
  std::vector<Case> cases = {
      {"no state", Json{{"tableId", 50}}, false},
      {"state without seats", Json{{"tableId", 51}, {"state", Json{{"handNumber", 3}}}}, false},
      {"someone else's seat", Json{{"tableId", 52}, {"state", Json{{"seats", mine(7)}}}}, false},
      {"the user's seat", Json{{"tableId", 53}, {"state", Json{{"seats", mine(42)}}}}, true},
      {"the user's seat, a bad status", Json{{"tableId", 54}, {"state", Json{{"seats", mine(42)}, {"status", 99}}}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handleTableOpened(c.message), c.kept);
    EXPECT_EQ(TableManager::shared().hasTable(c.message["tableId"].get<int64_t>()), c.kept);
  }
  // A table the client opened takes any snapshot.
  auto opened = TableManager::shared().openTable(60);
  EXPECT_TRUE(handleTableOpened(Json{{"tableId", 60}, {"state", Json{{"handNumber", 9}}}}));
  EXPECT_EQ(opened->game->handNumber, 9);

  // A flood of new ids leaves the open tables as they were.
  for (int64_t id = 1000; id < 6000; ++id) handleTableOpened(Json{{"tableId", id}, {"state", Json{{"handNumber", 1}}}});
  // Only 53, where the user has a seat, and 60, which the client opened. The 5,000 other messages
  // were well formed but gave no reason to keep a table; otherwise the room could make the
  // client's memory grow without end.
  EXPECT_EQ(TableManager::shared().tableIds(), (std::vector<int64_t>{53, 60}));

  // Signed out, no seat is the user's.
  SessionManager::shared().resetForTesting();
  // The same seat was enough to keep table 53 while user 42 was signed in.
  EXPECT_FALSE(handleTableOpened(Json{{"tableId", 70}, {"state", Json{{"seats", mine(42)}}}}));
}

TEST_F(TableEventsTest, UnknownOrAddresslessMessagesAreDropped) {
  auto r = add();
  EXPECT_FALSE(handleTableEvent(event("noSuchEvent", Json::object())));
  EXPECT_FALSE(handleTableEvent(Json{{"event", "updateHUD"}}));                    // no table
  EXPECT_FALSE(handleTableEvent(Json{{"tableId", "7"}, {"event", "updateHUD"}}));  // id as text
  EXPECT_FALSE(handleTableEvent(Json::array()));
  EXPECT_TRUE(r->events.empty());
}

// A fake transport: records what the socket sends, lets the test push room events.
struct FakeTransport : Transport {
  std::vector<RoomRequest> sent;
  // Open from the start, so the socket can send without a connection being made first.
  TransportState state_ = TransportState::open;
  void open() override {}
  void close() override {}
  TransportState state() const override { return state_; }
  // Ids count from 1: the first request is stored with id 0 + 1, and after the push the size is
  // that same 1, which is returned. The stored request and the caller's id must agree, because the
  // test later builds the failure reply from the stored one.
  RequestId send(std::string name, Json payload) override {
    sent.push_back(RoomRequest{name, payload, sent.size() + 1});
    return sent.size();
  }
  // Hands the event over within the call. The test counts on this: it checks the result straight
  // after a push, without running the loop.
  void push(RoomEvent e) { onEvent(std::move(e)); }
};

TEST_F(TableEventsTest, TheSocketRoutesPushedTableMessagesAndSendsTableRequests) {
  auto transport = std::make_shared<FakeTransport>();
  Socket::shared().setTransport(transport);
  auto r = add();
  Socket::shared().joinTable(7, std::string("pw"));
  // The model is there as soon as the join is sent, before the room has answered.
  ASSERT_TRUE(TableManager::shared().hasTable(7));
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->sent[0].name, protocol::kJoinTable);
  EXPECT_EQ(transport->sent[0].payload, (Json{{"tableId", 7}, {"password", "pw"}}));
  // A wrong password comes back as joinResult(false).
  transport->push(RoomEvent::failure(transport->sent[0], protocol::error::kWrongPassword));
  EXPECT_EQ(r->events, std::vector<std::string>{"joinResult"});
  EXPECT_EQ(r->lastId, 0);

  transport->push(RoomEvent::push(protocol::kTableEvent, event("joinResult", Json{{"accepted", true}})));
  EXPECT_EQ(r->lastId, 1);
  transport->push(RoomEvent::push(
      protocol::kTableOpened,
      Json{{"tableId", 31},
           {"state", Json{{"handNumber", 4}, {"seats", Json::array({Json{{"seat", 1}, {"playerID", 42}}})}}}}));
  ASSERT_TRUE(TableManager::shared().hasTable(31));
  EXPECT_EQ(TableManager::shared().table(31)->game->handNumber, 4);
  transport->push(RoomEvent::push(protocol::kTableClosed, Json{{"tableId", 31}}));
  EXPECT_FALSE(TableManager::shared().hasTable(31));

  // One call on the socket and the request it must turn into, by name and by full payload, so an
  // extra member fails as well.
  struct Sent {
    std::function<void()> call;
    const char* name;
    Json payload;
  };
  auto& socket = Socket::shared();
  // The order of arguments is not the same throughout: changeTableStatus takes the status before
  // the table. leaveTable adds reasonWasChips as false when the caller says nothing about it.
  std::vector<Sent> requests = {
      {[&] { socket.getTableDetails(7); }, protocol::kTableDetails, Json{{"tableId", 7}}},
      {[&] { socket.takeSeat(7, 3); }, protocol::kTakeSeat, Json{{"tableId", 7}, {"seat", 3}}},
      {[&] { socket.changeTableStatus(4, 7); }, protocol::kChangeTableStatus, Json{{"tableId", 7}, {"status", 4}}},
      {[&] { socket.buyChips(7, 1000, 900); }, protocol::kBuyChips,
       Json{{"tableId", 7}, {"amount", 1000}, {"tournamentId", 900}}},
      {[&] { socket.sendTableAction(7, 16, 400); }, protocol::kTableAction,
       Json{{"tableId", 7}, {"action", 16}, {"amount", 400}}},
      {[&] {
         socket.sendReturnCards(7, 12, {0, 3});
       },
       protocol::kReturnCards, Json{{"tableId", 7}, {"handNumber", 12}, {"cards", {0, 3}}}},
      {[&] { socket.acceptCallTime(7); }, protocol::kAcceptCallTime, Json{{"tableId", 7}}},
      {[&] { socket.postBigBlind(7, 12); }, protocol::kPostBigBlind, Json{{"tableId", 7}, {"handNumber", 12}}},
      {[&] { socket.askRabbitHunting(7, 12); }, protocol::kAskRabbitHunting, Json{{"tableId", 7}, {"handNumber", 12}}},
      {[&] { socket.joinWaitingList(7, 1); }, protocol::kWaitingList, Json{{"tableId", 7}, {"value", 1}}},
      {[&] { socket.leaveTable(7); }, protocol::kLeaveTable, Json{{"tableId", 7}, {"reasonWasChips", false}}},
  };
  for (const auto& req : requests) {
    SCOPED_TRACE(req.name);
    req.call();
    EXPECT_EQ(transport->sent.back().name, req.name);
    EXPECT_EQ(transport->sent.back().payload, req.payload);
    // A refusal is only logged.
    transport->push(RoomEvent::failure(transport->sent.back(), protocol::error::kRefused));
  }
  // The two events are the joinResults from before the loop. None of the refused requests reached
  // a delegate, unlike the refused join, which is reported because a window is waiting for its
  // answer.
  EXPECT_EQ(r->events.size(), 2u);
}

}  // namespace
}  // namespace engine
