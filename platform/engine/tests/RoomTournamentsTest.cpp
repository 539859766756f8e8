// The room's tournaments through its requests: a signed-in user registers with the wire's
// structs, pays from the balance and is refunded, is seated through "table.opened", plays (or
// lets the clock play) at a tournament table and hears the end; the lobby row follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/Outbox.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using foundation::Json;
namespace p = engine::protocol;

// One client's end of the room: what the room sent it, in order.
class Link : public RoomConnection {
 public:
  std::vector<RoomEvent> events;
  bool open = true;
  void send(RoomEvent event) override { events.push_back(std::move(event)); }
  void close() override { open = false; }
  bool isOpen() const override { return open; }

  const RoomEvent* replyTo(RequestId id) const {
    for (const auto& e : events)
      if (e.kind == RoomEventKind::reply && e.requestId == id) return &e;
    return nullptr;
  }
  std::vector<const RoomEvent*> pushed(const std::string& name) const {
    std::vector<const RoomEvent*> out;
    for (const auto& e : events)
      if (e.kind == RoomEventKind::message && e.name == name) out.push_back(&e);
    return out;
  }
};

class RoomTournamentsTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    RoomConfig c;
    c.seed = 31;
    c.wallClockAtStart = 1.7e9;
    c.passwordIterations = 1000;
    c.cashTables = 4;
    c.sitAndGos = 6;
    c.tournaments = 4;
    c.spinAndGos = 2;
    config_ = c;
    // The room on a loop of its own, as in the app, driven here by the virtual main loop.
    loop_ = std::make_unique<runloop::RunLoop>();
    loop_->driveBy(&runloop::RunLoop::main());
    room_ = Room::create(c, *loop_);
    auto& timing = room_->dealer().timing();
    timing.botThinkMin = 0.05;
    timing.botThinkMax = 0.2;
    timing.slowBotShare = 0;
    timing.turnSeconds = 2;
    timing.timeBankSeconds = 1;
    link_ = std::make_shared<Link>();
    room_->connectionOpened(link_);
    advance(1);
    RoomAnswer login = call(p::kLogin, Json{{"username", "demo"}, {"password", RoomConfig::kDefaultDemoPassword}});
    ASSERT_TRUE(login.ok()) << login.error;
  }

  // Sends a request and runs the clock till its reply.
  RoomAnswer call(const std::string& name, Json payload) {
    RequestId id = next_++;
    room_->requestReceived(link_, RoomRequest{name, std::move(payload), id});
    for (int i = 0; i < 100 && !link_->replyTo(id); ++i) advance(0.05);
    const RoomEvent* r = link_->replyTo(id);
    if (!r) return RoomAnswer::failure("no_reply");
    if (!r->ok()) return RoomAnswer::failure(r->error->code, r->error->message);
    return RoomAnswer::success(r->payload);
  }

  // The demo account's dollars, in cents.
  std::int64_t usd() {
    const Account* a = room_->accounts().accountNamed("demo");
    return a->balances["USD"].get<std::int64_t>();
  }

  // A sit-and-go row of the room that it runs for real.
  const LobbyEntry* sitAndGo() {
    for (const auto& e : room_->lobby().entries())
      if (e.kind == GameKind::sitAndGo && room_->tournaments().find(e.id) && e.currencyId == 1) return &e;
    return nullptr;
  }

  // A sit-and-go the user registered at, once bots filled and started it; null if it did not run.
  Tournament* runningSitAndGo() {
    const LobbyEntry* row = sitAndGo();
    if (!row) return nullptr;
    if (!call(p::kTournamentRegister, toJson(RegisterRequest{row->id, 100, std::nullopt, std::nullopt})).ok())
      return nullptr;
    Tournament* t = room_->tournaments().find(row->id);
    for (int i = 0; i < 600 && t && t->phase() == TournamentPhase::registering; ++i) advance(1);
    return t && t->phase() == TournamentPhase::running ? t : nullptr;
  }

  void TearDown() override {
    room_.reset();
    loop_->driveBy(nullptr);
  }

  // Sit-and-gos and Spin&Gos filling or playing with bots alone.
  int botOnlyUnderWay() {
    int n = 0;
    for (const auto& e : room_->lobby().entries()) {
      if (e.kind == GameKind::cash || e.kind == GameKind::tournament) continue;
      Tournament* t = room_->tournaments().find(e.id);
      if (!t || t->registeredCount() == 0 ||
          (t->phase() != TournamentPhase::registering && t->phase() != TournamentPhase::running))
        continue;
      n += std::all_of(t->entrants().begin(), t->entrants().end(), [](const auto& x) { return x.bot; });
    }
    return n;
  }

  RoomConfig config_;
  std::unique_ptr<runloop::RunLoop> loop_;
  std::shared_ptr<Room> room_;
  std::shared_ptr<Link> link_;
  RequestId next_ = 1;
};

TEST_F(RoomTournamentsTest, RegisteringPaysUnregisteringRefundsAndTwiceOrLateIsRefused) {
  const LobbyEntry* row = sitAndGo();
  ASSERT_NE(row, nullptr);
  room_->tournaments().stop();  // no bots fill it meanwhile
  std::int64_t id = row->id;
  std::int64_t before = usd();
  std::int64_t cost = row->buyIn + row->fee;

  auto reg = call(p::kTournamentRegister, toJson(RegisterRequest{id, 100, std::nullopt, std::nullopt}));
  ASSERT_TRUE(reg.ok()) << reg.message;
  auto result = decodeTournament<RegistrationResult>(reg.payload, "test");
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->registered);
  EXPECT_EQ(result->charged, row->buyIn + row->fee);
  EXPECT_EQ(usd(), before - cost);

  auto twice = call(p::kTournamentRegister, toJson(RegisterRequest{id, 100, std::nullopt, std::nullopt}));
  EXPECT_EQ(twice.error, tournament_error::kAlreadyRegistered);
  EXPECT_FALSE(twice.message.empty());
  EXPECT_EQ(usd(), before - cost);
  EXPECT_EQ(call(p::kTournamentRegister, Json{{"tournamentId", id}, {"share", "all"}}).error, p::error::kBadPayload);

  auto un = call(p::kTournamentUnregister, toJson(TournamentRequest{id}));
  ASSERT_TRUE(un.ok());
  EXPECT_EQ(usd(), before);
  EXPECT_EQ(call(p::kTournamentUnregister, toJson(TournamentRequest{id})).error, tournament_error::kNotRegistered);
  EXPECT_EQ(call(p::kTournamentRegister, toJson(RegisterRequest{999, 100, std::nullopt, std::nullopt})).error,
            p::error::kNotFound);
}

TEST_F(RoomTournamentsTest, TheUserIsSeatedPlaysToTheEndAndTheRowFollows) {
  const LobbyEntry* row = sitAndGo();
  ASSERT_NE(row, nullptr);
  std::int64_t id = row->id;
  ASSERT_TRUE(call(p::kSubscribeTournament, toJson(TournamentSubscribeRequest{id, std::nullopt, true})).ok());
  ASSERT_TRUE(call(p::kTournamentRegister, toJson(RegisterRequest{id, 100, std::nullopt, std::nullopt})).ok());
  Tournament* t = room_->tournaments().find(id);
  ASSERT_NE(t, nullptr);
  // Bots fill it; it starts, and the user hears of the seat.
  for (int i = 0; i < 600 && t->phase() == TournamentPhase::registering; ++i) advance(1);
  ASSERT_EQ(t->phase(), TournamentPhase::running);
  auto opened = link_->pushed(p::kTableOpened);
  ASSERT_FALSE(opened.empty());
  std::int64_t tableId = opened.back()->payload["tableId"].get<std::int64_t>();
  std::int64_t me = room_->accounts().accountNamed("demo")->id;
  EXPECT_EQ(tableId, t->entrant(me)->tableId);
  EXPECT_TRUE(opened.back()->payload["state"]["isTournament"].get<bool>());
  EXPECT_EQ(room_->lobby().find(id)->status, TournamentStatus::running);
  // Its table answers table requests; buying chips there is refused.
  auto buy = call(p::kBuyChips, Json{{"tableId", tableId}, {"amount", 100}});
  EXPECT_EQ(buy.error, p::error::kRefused);
  auto schedule = call(p::kTournamentBlindSchedule, toJson(TournamentRequest{id}));
  ASSERT_TRUE(schedule.ok());
  auto levels = decodeTournament<BlindSchedule>(schedule.payload, "test");
  ASSERT_TRUE(levels);
  EXPECT_FALSE(levels->levels.empty());
  auto players = call(p::kTournamentPlayers, toJson(PageRequest{id, 0, 5}));
  ASSERT_TRUE(players.ok());
  auto page = decodeTournament<PlayersPage>(players.payload, "test");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->totalPlayers, row->maxPlayers);
  EXPECT_LE(page->players.size(), 5u);
  // The user never acts: the clock plays for it till it is out, and the tournament ends.
  for (int i = 0; i < 40000 && t->phase() == TournamentPhase::running; ++i) advance(1);
  ASSERT_EQ(t->phase(), TournamentPhase::finished);
  EXPECT_FALSE(link_->pushed(p::kTournamentFinished).empty());
  EXPECT_FALSE(link_->pushed(p::kTournamentState).empty());
  const TournamentEntrant* mine = t->entrant(me);
  ASSERT_NE(mine, nullptr);
  EXPECT_GT(mine->place, 0);
  EXPECT_EQ(room_->lobby().find(id)->status, TournamentStatus::completed);
  // A minute on, the row opens again for the next one.
  advance(70);
  EXPECT_EQ(room_->lobby().find(id)->status, TournamentStatus::registering);
}

// The user's auto-muck, kept on the account, holds at a tournament table as at a cash one: a
// losing hand stays face down at showdown, a winning one shows.
TEST_F(RoomTournamentsTest, AutoMuckKeepsTheUsersLosingHandFaceDownAtATournamentShowdown) {
  ASSERT_TRUE(call("player.autoMuck", Json{{"value", 1}}).ok());
  Tournament* t = runningSitAndGo();
  ASSERT_NE(t, nullptr);
  std::int64_t me = room_->accounts().accountNamed("demo")->id;
  int lost = 0, won = 0;
  std::int64_t seen = 0;
  for (int i = 0; i < 80000 && lost == 0 && t->phase() == TournamentPhase::running; ++i) {
    advance(0.25);
    const TournamentEntrant* mine = t->entrant(me);
    TableSession* table = mine ? room_->tournaments().session(mine->tableId) : nullptr;
    const poker::HandEngine* hand = table ? table->hand() : nullptr;
    if (!hand) continue;
    int seat = -1;
    for (std::size_t k = 0; k < table->seats().size(); ++k)
      if (table->seats()[k].playerId == me) seat = static_cast<int>(k);
    if (seat < 0) continue;
    if (table->turnOpen() && hand->actor() == seat) {
      // Checks and calls take the user to showdown as often as can be.
      call(p::kTableAction,
           Json{{"tableId", mine->tableId}, {"action", hand->legalActions().canCheck ? 13 : 14}, {"amount", 0}});
      continue;
    }
    if (!hand->isOver() || !hand->result().showdown || table->handNumber() == seen ||
        table->status() != static_cast<int>(GameStatusType::showdown))
      continue;
    const auto& shown = hand->result().shown;
    if (std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.seat == seat; })) continue;
    seen = table->handNumber();
    bool losing = hand->result().wonBy(seat) == 0;
    EXPECT_EQ(table->seats()[static_cast<std::size_t>(seat)].view.shown, !losing)
        << (losing ? "a losing hand is mucked" : "a winner shows");
    (losing ? lost : won)++;
  }
  EXPECT_GT(lost, 0);
}

// The table settings the room keeps on the seat reach a tournament table too: it answers for
// itself, refusing what it does not offer with its own message, not as a table the player is
// not at.
TEST_F(RoomTournamentsTest, TheTableSettingsAreAnsweredAtATournamentTable) {
  Tournament* t = runningSitAndGo();
  ASSERT_NE(t, nullptr);
  std::int64_t me = room_->accounts().accountNamed("demo")->id;
  const TournamentEntrant* mine = t->entrant(me);
  ASSERT_NE(mine, nullptr);
  TableSession* table = room_->tournaments().session(mine->tableId);
  ASSERT_NE(table, nullptr);

  RoomAnswer straddle = call("table.straddle", Json{{"tableId", mine->tableId}, {"value", true}});
  EXPECT_FALSE(straddle.ok());
  EXPECT_EQ(straddle.error, p::error::kRefused);
  EXPECT_EQ(straddle.message, "Straddling is not allowed at this table.");

  ASSERT_FALSE(table->entry().runItTwice) << "a sit-and-go's row offers no run it twice";
  RoomAnswer r2t = call("table.runItTwice", Json{{"tableId", mine->tableId}, {"value", 2}});
  EXPECT_EQ(r2t.error, p::error::kRefused);
  EXPECT_EQ(r2t.message, "Run it twice is not played at this table.");
  // A table that is none of the room's is still not the player's.
  RoomAnswer none = call("table.straddle", Json{{"tableId", 987654321}, {"value", true}});
  EXPECT_EQ(none.message, "You are not at this table.");
}

TEST_F(RoomTournamentsTest, NothingOfTheTournamentsRunsOnTheMainLoop) {
  link_.reset();
  room_.reset();
  loop_->driveBy(nullptr);
  // A room on a loop nobody runs: the main loop's clock moves, its tournaments do not.
  room_ = Room::create(config_, *loop_);
  advance(120);
  EXPECT_FALSE(runloop::RunLoop::main().nextDeadline());  // no timer of the room waits there
  EXPECT_EQ(botOnlyUnderWay(), 0);
  for (const auto& e : room_->lobby().entries())
    if (Tournament* t = room_->tournaments().find(e.id)) {
      EXPECT_EQ(t->registeredCount(), 0) << e.id;
    }
}

TEST_F(RoomTournamentsTest, OnlyTheSetNumberOfSitAndGosFillWithBotsAloneAndAPlayerStartsAnother) {
  advance(300);
  EXPECT_EQ(botOnlyUnderWay(), config_.botSitAndGos);
  const LobbyEntry* empty = nullptr;
  for (const auto& e : room_->lobby().entries())
    if (e.kind == GameKind::sitAndGo && e.currencyId == 1)
      if (Tournament* t = room_->tournaments().find(e.id); t && t->registeredCount() == 0) empty = &e;
  ASSERT_NE(empty, nullptr);
  std::int64_t id = empty->id;
  ASSERT_TRUE(call(p::kTournamentRegister, toJson(RegisterRequest{id, 100, std::nullopt, std::nullopt})).ok());
  Tournament* t = room_->tournaments().find(id);
  for (int i = 0; i < 600 && t->phase() == TournamentPhase::registering; ++i) advance(1);
  // It filled with bots as well, and the bot-only ones stayed as many.
  EXPECT_EQ(t->phase(), TournamentPhase::running);
  EXPECT_EQ(t->registeredCount(), t->rules().maxPlayers);
  EXPECT_EQ(botOnlyUnderWay(), config_.botSitAndGos);
}

TEST_F(RoomTournamentsTest, TournamentRowsReachTheLobbyListAsChangedRowsOfTheNumberedDeltas) {
  auto list = call(p::kLobbyTables, Json{{"gameType", kAllKinds}});
  ASSERT_TRUE(list.ok());
  std::int64_t seq = list.payload["seq"].get<std::int64_t>();
  std::size_t seen = link_->events.size();
  const LobbyEntry* row = sitAndGo();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(call(p::kTournamentRegister, toJson(RegisterRequest{row->id, 100, std::nullopt, std::nullopt})).ok());
  advance(30);
  // Every delta is numbered after the list; the registered row comes as changed with its count.
  int last = -1;
  for (std::size_t i = seen; i < link_->events.size(); ++i) {
    const RoomEvent& e = link_->events[i];
    if (e.kind != RoomEventKind::message || e.name != p::kLobbyDelta) continue;
    EXPECT_EQ(e.payload["seq"].get<std::int64_t>(), ++seq);
    for (const auto& changed : e.payload["changed"])
      if (changed["id"] == row->id) last = changed["registered"].get<int>();
  }
  EXPECT_GT(last, 0);
  EXPECT_EQ(last, room_->lobby().find(row->id)->registered);
}

TEST_F(RoomTournamentsTest, WhoFollowsATournamentHearsItsStandingsItsChangesItsSeatAndItsEnd) {
  const LobbyEntry* row = sitAndGo();
  ASSERT_NE(row, nullptr);
  std::int64_t id = row->id;
  // A second connection, not signed in, only watches.
  auto watcher = std::make_shared<Link>();
  room_->connectionOpened(watcher);
  advance(1);
  RequestId sub = next_++;
  room_->requestReceived(
      watcher, RoomRequest{p::kSubscribeTournament, toJson(TournamentSubscribeRequest{id, std::nullopt, true}), sub});
  advance(1);
  ASSERT_TRUE(watcher->replyTo(sub) && watcher->replyTo(sub)->ok());
  ASSERT_TRUE(call(p::kTournamentRegister, toJson(RegisterRequest{id, 100, std::nullopt, std::nullopt})).ok());
  advance(1.5);
  std::int64_t me = room_->accounts().accountNamed("demo")->id;
  // The standings, with the user in them, to both.
  for (const Link* l : {link_.get(), watcher.get()}) {
    auto info = l->pushed(p::kTournamentInfo);
    ASSERT_FALSE(info.empty());
    auto standings = decodeTournament<TournamentStandings>(info.back()->payload, "test");
    ASSERT_TRUE(standings);
    EXPECT_EQ(standings->id, id);
    bool listed =
        std::any_of(standings->players.begin(), standings->players.end(), [&](const auto& x) { return x.id == me; });
    EXPECT_TRUE(listed);
  }
  Tournament* t = room_->tournaments().find(id);

  for (int i = 0; i < 600 && t->phase() == TournamentPhase::registering; ++i) advance(1);
  ASSERT_EQ(t->phase(), TournamentPhase::running);
  advance(1);
  // The start: the details as each sees them, the seat to the user alone.
  for (const Link* l : {link_.get(), watcher.get()}) {
    auto details = l->pushed(p::kTournamentDetails);
    ASSERT_FALSE(details.empty());
    auto d = decodeTournament<TournamentDetails>(details.back()->payload, "test");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tournamentId, id);
    EXPECT_EQ(d->status, static_cast<int>(TournamentStatus::running));
    EXPECT_GE(d->currentLevel, 1);
    EXPECT_EQ(d->userRegistered, l == link_.get());
  }
  auto seat = link_->pushed(p::kTournamentLeaveAndOpenTable);
  ASSERT_EQ(seat.size(), 1u);
  auto open = decodeTournament<OpenTournamentTable>(seat[0]->payload, "test");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->tournamentId, id);
  EXPECT_EQ(open->tableId, t->entrant(me)->tableId);
  EXPECT_TRUE(watcher->pushed(p::kTournamentLeaveAndOpenTable).empty());

  // The end; the windows close a minute later, not before.
  for (int i = 0; i < 40000 && t->phase() == TournamentPhase::running; ++i) advance(1);
  ASSERT_EQ(t->phase(), TournamentPhase::finished);
  advance(TournamentDirector::kCleanupSeconds - 5);
  EXPECT_TRUE(link_->pushed(p::kTournamentCleanup).empty());
  advance(10);
  for (const Link* l : {link_.get(), watcher.get()}) {
    auto cleanup = l->pushed(p::kTournamentCleanup);
    ASSERT_EQ(cleanup.size(), 1u);
    auto r = decodeTournament<TournamentRequest>(cleanup[0]->payload, "test");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tournamentId, id);
    auto details = decodeTournament<TournamentDetails>(l->pushed(p::kTournamentDetails).back()->payload, "test");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->status, static_cast<int>(TournamentStatus::completed));
  }
}

// --- Balances ---

std::int64_t usdUnits(const Link& link, std::size_t index) {
  return link.pushed(p::kBalanceUpdated)[index]->payload["balances"]["USD"].get<std::int64_t>();
}

TEST_F(RoomTournamentsTest, ACashBuyInAndLeavingMoveTheBalanceExactlyAndEachChangeIsPushed) {
  // A USD cash table the dealer deals, and a free seat at it while a hand runs there.
  const LobbyEntry* row = nullptr;
  for (const auto& e : room_->lobby().entries())
    if (e.kind == GameKind::cash && e.currencyId == 1 && TableSession::deals(e) && e.password.empty()) {
      row = &e;
      break;
    }
  ASSERT_NE(row, nullptr);
  std::int64_t tableId = row->id;
  ASSERT_TRUE(call(p::kJoinTable, Json{{"tableId", tableId}}).ok());
  TableSession* table = room_->dealer().session(tableId);
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < 200 && !table->hand(); ++i) advance(0.1);
  ASSERT_NE(table->hand(), nullptr);
  int seat = -1;
  for (std::size_t i = 0; i < table->seats().size() && seat < 0; ++i)
    if (table->seats()[i].free()) seat = static_cast<int>(i);
  ASSERT_GE(seat, 0);
  ASSERT_TRUE(call(p::kTakeSeat, Json{{"tableId", tableId}, {"seat", seat}}).ok());

  Account* demo = room_->accounts().mutableAccount(room_->accounts().accountNamed("demo")->id);
  const std::int64_t before = demo->balances["USD"].get<std::int64_t>();
  const std::int64_t amount = row->minBuyIn + 1;  // an odd number of cents
  // More than the balance: refused, nothing taken, nothing pushed.
  demo->balances["USD"] = amount - 1;
  EXPECT_EQ(call(p::kBuyChips, Json{{"tableId", tableId}, {"amount", amount}}).error,
            tournament_error::kInsufficientFunds);
  EXPECT_EQ(demo->balances["USD"].get<std::int64_t>(), amount - 1);
  EXPECT_TRUE(link_->pushed(p::kBalanceUpdated).empty());
  demo->balances["USD"] = before;

  ASSERT_TRUE(call(p::kBuyChips, Json{{"tableId", tableId}, {"amount", amount}}).ok());
  ASSERT_NE(table->hand(), nullptr);  // the hand it was not dealt in still runs
  EXPECT_EQ(demo->balances["USD"].get<std::int64_t>(), before - amount);
  ASSERT_EQ(link_->pushed(p::kBalanceUpdated).size(), 1u);
  EXPECT_EQ(usdUnits(*link_, 0), before - amount);
  // Leaving between its hands: every chip goes back.
  ASSERT_TRUE(call(p::kLeaveTable, Json{{"tableId", tableId}}).ok());
  EXPECT_EQ(demo->balances["USD"].get<std::int64_t>(), before);
  ASSERT_EQ(link_->pushed(p::kBalanceUpdated).size(), 2u);
  EXPECT_EQ(usdUnits(*link_, 1), before);
}

TEST(AccountsPurseTest, ATournamentsEntryBountyAndPrizeReachTheAccountExactly) {
  RoomConfig config;
  config.passwordIterations = 1000;
  Outbox outbox;
  Accounts accounts(config, outbox);
  std::vector<std::int64_t> told;
  AccountsPurse purse(accounts, [&](std::int64_t account) { told.push_back(account); });
  const std::int64_t me = accounts.accountNamed(config.demoUser)->id;
  const std::int64_t start = purse.balance(me, 1);
  ASSERT_EQ(start, 250000);  // 2,500.00 dollars in cents
  TournamentRules rules;
  rules.id = 3;
  rules.maxPlayers = 3;
  rules.buyIn = 1001;
  rules.fee = 99;
  rules.bounty = 201;
  Tournament t(rules, purse, Random(2));
  ASSERT_TRUE(t.registerPlayer({me, "demo", false, {}, false}, 0).ok());
  EXPECT_EQ(purse.balance(me, 1), start - 1100);
  EXPECT_EQ(purse.balance(me, 2), 100000);  // the other currency is untouched
  for (std::int64_t bot : {8000001, 8000002}) ASSERT_TRUE(t.registerPlayer({bot, "bot", true, {}, false}, 0).ok());
  ASSERT_TRUE(t.tick(1).started);
  std::int64_t table = t.tables()[0].id;
  // The user takes both bots' chips in two hands and wins.
  t.handFinished(table, {{{me, 3000}, {8000001, 0}, {8000002, 1500}}, {{8000001, me}}}, 2,
                 [](std::int64_t) { return true; });
  auto c = t.handFinished(table, {{{me, 4500}, {8000002, 0}}, {{8000002, me}}}, 3, [](std::int64_t) { return true; });
  ASSERT_TRUE(c.finished);
  ASSERT_EQ(t.winner(), me);
  const std::int64_t prize = t.prizes().at(0);
  EXPECT_EQ(prize, 3 * (1001 - 201));  // a field of three: the winner takes the pool
  EXPECT_EQ(purse.balance(me, 1), start - 1100 + 3 * 201 + prize);
  // Told once per change of the account, never for the bots.
  for (auto account : told) EXPECT_EQ(account, me);
  EXPECT_EQ(told.size(), 5u);  // the entry, two bounties, its own bounty, the prize
}

}  // namespace
}  // namespace engine::room
