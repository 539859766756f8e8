/*
 * Checks the engine's tournament model from the outside: a fake room sends messages or answers
 * requests, and the tests look at the lobby row, the shared managers and the notifications that
 * result. The engine side consists of process-wide singletons, so the fixture resets them around
 * each test and then connects, lists one tournament and records what is posted. Nothing happens in
 * real time: a message or request takes effect when the test advances the virtual clock, so checks
 * follow an advance. Recorded notifications pile up until a test clears them, which matters
 * wherever an exact list or an absence is expected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "platform/engine/tournament/BlindInformationBuilder.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using foundation::Json;
using N = NotificationNames;
namespace p = protocol;

constexpr int64_t kId = 900;
constexpr int64_t kMe = 42;

// The engine's socket and tournament model against a fake room on virtual time, with the
// tournament listed in the lobby.
class TournamentModelTest : public runloop::testing::VirtualTimeTest {
 protected:
  // The order matters: state left by an earlier test goes first, then the user, texts and
  // listeners are put in place, and the socket connects after that, so whatever connecting and
  // listing cause already finds them there.
  void SetUp() override {
    reset();
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    Localisation::shared().setTablesForTesting({{"BUTTON.REGISTER", "Register"},
                                                {"TITLE.UNREGISTER", "Unregister"},
                                                {"TEXT.ERROR", "Error"},
                                                {"TEXT.REGISTRATIONREFUSED", "Refused"},
                                                {"TEXT.WRONGTOURNAMENTPASSWORD", "Wrong password"},
                                                {"GAMESTATUS.BREAK", "Break"}});
    UserModel me;
    me.id = kMe;
    SessionManager::shared().setUser(me);
    // One ticket with id 55 is held. It matches ticketId in details(), which is why a registration
    // made with those details carries the ticket.
    SessionManager::shared().setTickets(Json::array({Json{{"id", 55}, {"count", 1}}}));
    UIMessageDisplayer::shared().display = [this](const EngineMessage& m) { messages.push_back(m); };
    // These are the names that notes records. Some tests compare posted() with an exact list, so
    // adding a name here can break them; tick and spellsChanged are left out, and the tests that
    // need them add their own listener.
    for (N n : {N::tournamentInfoUpdated, N::blindScheduleReceived, N::showTournamentPasswordPopup,
                N::leaveAndOpenTable, N::tournamentCleanup, N::openTournamentInfo, N::liveLobbyTournamentUpdated})
      listener.addListener(n, [this](const Notification& note) { notes.push_back(note); });

    room = std::make_shared<testing::FakeRoom>();
    // The transport has to be in place before connect(), and the one-second advance gives the
    // connection time to come up before the tournament is listed.
    Socket::shared().setTransport(std::make_shared<LocalTransport>(room));
    Socket::shared().connect();
    advance(1.0);
    listTournament();
  }
  // The display callback captures this fixture, so it must be cleared before the fixture is
  // destroyed. The test texts and the in-memory keychain are also shared state and are put back
  // here.
  void TearDown() override {
    reset();
    UIMessageDisplayer::shared().display = nullptr;
    Localisation::shared().reload();
    foundation::Keychain::setSharedForTesting(nullptr);
  }
  // Runs both before and after a test, so a test starts clean even when something else in the same
  // process used these singletons first.
  static void reset() {
    Socket::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    LobbyManager::shared().resetForTesting();
    TournamentManager::shared().resetForTesting();
    TableManager::shared().clear();
  }

  void listTournament() {
    auto& lobby = LobbyManager::shared();
    // The generation is taken before the rows are handed over and goes back in with them, as it
    // would for a real request and its answer.
    uint64_t generation = lobby.requestSent();
    Json tournament{{p::row::kId, kId},
                    {p::row::kName, "Sunday Million"},
                    {p::row::kGameType, 2},
                    {p::row::kStatus, 2},
                    {p::row::kBlindMinutes, 10}};
    lobby.tablesReceived(Json{{p::field::kTables, Json::array({tournament})}}, generation);
    runUntilIdle();
    // A failed ASSERT returns from this helper alone, but because SetUp calls it, gtest then skips
    // the test body. That lets the tests dereference row() without checking it again.
    ASSERT_NE(row(), nullptr);
  }

  // Looks the row up afresh on each call, so a check made after a push sees the current row rather
  // than a pointer kept from before it.
  const LobbyTable* row() const { return LobbyManager::shared().table(kId); }
  // Sends a message from the room and moves the clock by 0.1 s so that the engine handles it
  // before the next check. That tenth counts against any countdown that is running.
  void push(const char* name, Json payload) {
    room->push(name, std::move(payload));
    advance(0.1);
  }
  // Gives the names in the order they were posted, without payloads, so a comparison also catches
  // an extra or repeated notification.
  std::vector<N> posted() const {
    std::vector<N> out;
    for (const auto& n : notes) out.push_back(n.name);
    return out;
  }
  // Searches from the newest back and returns null if the name was not recorded. The pointer goes
  // into notes, so a later push or clear() can leave it dangling.
  const Notification* last(N name) const {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  // A valid set of details that the tests send as it stands or alter field by field. Its id and
  // status agree with the row from listTournament().
  static TournamentDetails details() {
    TournamentDetails d;
    d.tournamentId = kId;
    d.status = 2;
    d.currencyId = 1;
    d.registrationPossible = true;
    d.ticketId = 55;
    d.variableBuyIn = true;
    // The row's fee share comes from this pair: 100 / 1'000 gives 0.1, a fraction and not 10
    // percent points. The entry fee also shows up as the row's buyIn.
    d.entryFee = 1'000;
    d.houseFee = 100;
    d.startingChips = 3'000;
    d.blindMinutes = 10;
    d.maxPlayers = 100;
    d.bountySpells = true;
    d.noSpellZoneCount = 9;
    return d;
  }
  static TournamentPlayerWire player(int64_t id, int64_t table, int64_t chips, int rank) {
    TournamentPlayerWire w;
    w.id = id;
    w.name = "p" + std::to_string(id);
    w.tableId = table;
    w.chips = chips;
    w.rank = rank;
    return w;
  }

  // Shared with the transport, so a test can script answers and refusals, keyed by message name,
  // and read back the requests while the socket is using the same room.
  std::shared_ptr<testing::FakeRoom> room;
  ObservableClass listener;
  std::vector<Notification> notes;
  std::vector<EngineMessage> messages;
};

// One long sequence in which later steps build on earlier ones: the registration, details and
// standings set up near the top are still relied on further down.
TEST_F(TournamentModelTest, TheModelFollowsATournamentFromRegistrationToCleanup) {
  // Details: what the row alone does not say.
  push(p::kTournamentDetails, toJson(details()));
  ASSERT_TRUE(row()->hasDetails);
  EXPECT_TRUE(row()->isRegistrationPossible);
  EXPECT_EQ(row()->registerButtonTitle(), "Register");
  EXPECT_TRUE(row()->VariableBuyIn);
  EXPECT_DOUBLE_EQ(row()->houseFeePercentage(), 0.1);
  EXPECT_TRUE(row()->bountySpells);
  EXPECT_EQ(row()->noSpellZonePlayers, 9);
  EXPECT_EQ(row()->name, "Sunday Million");  // the row's own fields stay
  // The exact list also shows that connecting and listing in SetUp posted none of the recorded
  // names.
  EXPECT_EQ(posted(), std::vector<N>{N::liveLobbyTournamentUpdated});

  // Registering at half the buy-in pays with the ticket the user holds.
  row()->toggleRegistration(RegistrationPercentCost::half);
  // Set after the call but before the clock moves, so the test counts on the room answering during
  // the advance and not inside toggleRegistration().
  room->answers[p::kTournamentRegister] = toJson(RegistrationResult{kId, true, 50, 0, 1'500, 55});
  advance(0.5);
  ASSERT_EQ(room->sent(p::kTournamentRegister).size(), 1u);
  // Half becomes a share of 50, and ticket 55 is added because the user holds it. There is no
  // password key, since no password was stored.
  EXPECT_EQ(room->sent(p::kTournamentRegister)[0].payload,
            (Json{{"tournamentId", kId}, {"share", 50}, {"ticketId", 55}}));
  EXPECT_TRUE(row()->isRegistered);
  EXPECT_EQ(row()->registerButtonTitle(), "Unregister");

  // A live row without the registration keeps the details.
  LobbyManager::shared().tournamentsUpdated(Json{
      {p::field::kTournaments, Json::array({Json{{p::row::kId, kId}, {p::row::kGameType, 2}, {p::row::kStatus, 3}}})}});
  EXPECT_EQ(row()->status, TournamentStatus::lateRegistration);
  EXPECT_TRUE(row()->VariableBuyIn);
  EXPECT_TRUE(row()->isRegistered);

  // The start: level 2 running, its remaining time counts down on the run loop's clock.
  push(p::kTournamentState, toJson(TournamentStateChange{kId, 4, 2, 300, false, std::nullopt, 3, 3, 1'000}));
  EXPECT_EQ(row()->status, TournamentStatus::running);
  // The push has already moved the clock by up to 0.1 s, yet the full 300 is expected, so a
  // started second must still count as a whole one.
  EXPECT_EQ(row()->secondsToBlindIncrease(), 300);
  advance(100);
  // No new message arrives in these 100 s: 300 - 100 leaves 200 to the next level, and the 1'000 s
  // to the break become 900.
  EXPECT_EQ(row()->secondsToBlindIncrease(), 200);
  EXPECT_EQ(row()->secondsToBreak(), 900);
  EXPECT_EQ(row()->breakStatus(), 0);

  // Standings: the user's position, the tables.
  TournamentStandings standings{
      kId, 3, {player(7, 31, 500, 2), player(kMe, 31, 4'000, 1), player(8, 32, 1'000, 3)}, std::nullopt, false};
  push(p::kTournamentInfo, toJson(standings));
  ASSERT_NE(last(N::tournamentInfoUpdated), nullptr);
  ASSERT_NE(last(N::tournamentInfoUpdated)->objectAs<TournamentInfo>(), nullptr);
  EXPECT_EQ(row()->myPosition(), 1);
  // The tables are derived from the players' table ids: players 7 and 42 share table 31 and player
  // 8 sits alone at 32, which makes two tables, the first with two players.
  auto tables = row()->activeTournamentTables();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].id, 31);
  EXPECT_EQ(tables[0].playerCount, 2);

  // An elimination busts the player out of the tables and re-posts the standings.
  notes.clear();
  push(p::kTournamentEliminated, toJson(Elimination{kId, 8, "p8", 3, 0, "", kMe, 250, false}));
  EXPECT_EQ(posted(), std::vector<N>{N::tournamentInfoUpdated});
  const auto* info = last(N::tournamentInfoUpdated)->objectAs<TournamentInfo>();
  ASSERT_NE(info, nullptr);
  // The elimination names player 8 as out, the user as the one who did it and 250 as the bounty,
  // so a single message changes two players in the stored standings.
  EXPECT_EQ(info->player(8)->chips, 0);
  EXPECT_EQ(info->player(kMe)->bountyWon, 250);
  // Player 8 was the only one at table 32, so with no chips left that table drops out and 31
  // remains.
  EXPECT_EQ(row()->activeTournamentTables().size(), 1u);

  // Spells earned show in the standings.
  push(p::kTournamentSpellEarned, toJson(SpellEarned{kId, kMe, SpellWire{4, 0, "sp-1"}}));
  // Fetched again because the push added to notes, and the earlier pointer may no longer be valid
  // or current.
  info = last(N::tournamentInfoUpdated)->objectAs<TournamentInfo>();
  ASSERT_EQ(info->player(kMe)->allEarnedSpells.size(), 1u);
  EXPECT_EQ(info->player(kMe)->allEarnedSpells[0].variant, 4);

  // Seated: the windows leave for the table; then the tournament is cleaned up.
  push(p::kTournamentLeaveAndOpenTable, toJson(OpenTournamentTable{kId, 31}));
  ASSERT_NE(last(N::leaveAndOpenTable), nullptr);
  ASSERT_NE(last(N::leaveAndOpenTable)->objectAs<int64_t>(), nullptr);
  // The notification carries the tournament's id, not the table's. The table, 31, is found through
  // userTable().
  EXPECT_EQ(*last(N::leaveAndOpenTable)->objectAs<int64_t>(), kId);
  EXPECT_EQ(TournamentManager::shared().userTable(kId), 31);
  push(p::kTournamentCleanup, toJson(TournamentRequest{kId}));
  ASSERT_NE(last(N::tournamentCleanup), nullptr);
  EXPECT_EQ(*last(N::tournamentCleanup)->objectAs<int64_t>(), kId);
  // Cleanup also forgets the seat, so asking for the user's table gives nothing instead of a stale
  // 31.
  EXPECT_FALSE(TournamentManager::shared().userTable(kId).has_value());
}

TEST_F(TournamentModelTest, AMalformedMessageIsDroppedAndChangesNothing) {
  // Good details go in first, so there are known values that a wrongly applied message would
  // visibly change.
  push(p::kTournamentDetails, toJson(details()));
  notes.clear();
  Json badDetails = toJson(details());
  badDetails["registrationPossible"] = false;  // would change the row if applied
  badDetails["entryFee"] = -1;
  Json badPlayer = toJson(player(7, 31, 10, 1));
  badPlayer["chips"] = 0.5;
  struct Case {
    const char* name;
    Json payload;
  };
  // The payloads go wrong in different ways: a negative fee, an unknown status, a fractional
  // stack, a level without its blinds, an id sent as text, a missing table id, an array in place
  // of an object, a place of 0 and a negative variant.
  const Case cases[] = {
      {p::kTournamentDetails, badDetails},
      {p::kTournamentState, Json{{"tournamentId", kId}, {"status", 99}}},
      {p::kTournamentInfo, Json{{"id", kId}, {"players", Json::array({badPlayer})}}},
      {p::kTournamentBlindSchedule, Json{{"tournamentId", kId}, {"levels", Json::array({Json{{"level", 2}}})}}},
      {p::kTournamentPasswordRequired, Json{{"tournamentId", "900"}}},
      {p::kTournamentLeaveAndOpenTable, Json{{"tournamentId", kId}}},
      {p::kTournamentCleanup, Json::array()},
      {p::kTournamentEliminated, Json{{"tournamentId", kId}, {"playerId", 8}, {"place", 0}}},
      {p::kTournamentSpellEarned, Json{{"tournamentId", kId}, {"playerId", kMe}, {"spell", Json{{"variant", -2}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    push(c.name, c.payload);
    // The list is not cleared between cases, so a notification let through by one case fails the
    // later ones too; the first name traced is the one to look at.
    EXPECT_TRUE(notes.empty());
  }
  // The bad details said false here. Still seeing true shows that one bad field rejects the whole
  // message, with no part of it applied.
  EXPECT_TRUE(row()->isRegistrationPossible);
  EXPECT_EQ(row()->buyIn, 1'000);
  EXPECT_EQ(row()->status, TournamentStatus::registering);
  EXPECT_FALSE(row()->tournamentInfo.has_value());
}

TEST_F(TournamentModelTest, RequestsReachTheRoomWithTheirPayloads) {
  auto& socket = Socket::shared();
  // The call is stored as a function so that it runs inside the loop, after the room's request
  // list has been cleared.
  struct Sent {
    std::function<void()> call;
    const char* name;
    Json payload;
  };
  // Besides the plain cases, the table fixes some less obvious rules: unregistering drops the
  // share it was given, an add-on goes out with isDouble false, and a missing password is sent as
  // null when subscribing but left out when registering.
  const Sent requests[] = {
      {[&] { socket.getBlindSchedule(kId); }, p::kTournamentBlindSchedule, Json{{"tournamentId", kId}}},
      // No details yet: no ticket or password to add.
      {[&] { socket.toggleRegistrationForTournamentID(kId, true, 100); }, p::kTournamentRegister,
       Json{{"tournamentId", kId}, {"share", 100}}},
      {[&] { socket.toggleRegistrationForTournamentID(kId, true, 60); }, p::kTournamentRegister,
       Json{{"tournamentId", kId}, {"share", 100}}},  // not a share on offer: the full buy-in
      {[&] { socket.toggleRegistrationForTournamentID(kId, false, 25); }, p::kTournamentUnregister,
       Json{{"tournamentId", kId}}},
      {[&] { socket.reEnterTournament(kId, 75); }, p::kTournamentReEntry, Json{{"tournamentId", kId}, {"share", 75}}},
      {[&] { socket.getTournamentPlayers(kId, 2, 25, nullptr); }, p::kTournamentPlayers,
       Json{{"tournamentId", kId}, {"page", 2}, {"pageSize", 25}}},
      {[&] { socket.getTournamentTables(kId, 0, 10, nullptr); }, p::kTournamentTables,
       Json{{"tournamentId", kId}, {"page", 0}, {"pageSize", 10}}},
      {[&] { socket.getTournamentPrizes(kId); }, p::kTournamentPrizes, Json{{"tournamentId", kId}}},
      {[&] { socket.openTournamentTable(kId); }, p::kTournamentOpenTable, Json{{"tournamentId", kId}}},
      {[&] { socket.tournamentRebuy(kId, 31, true); }, p::kTournamentRebuy,
       Json{{"tournamentId", kId}, {"tableId", 31}, {"isDouble", true}}},
      {[&] { socket.tournamentAddOn(kId, 31); }, p::kTournamentAddOn,
       Json{{"tournamentId", kId}, {"tableId", 31}, {"isDouble", false}}},
      {[&] { socket.subscribeToTournament(kId, std::string("pw"), true); }, p::kSubscribeTournament,
       Json{{"tournamentId", kId}, {"password", "pw"}, {"subscribe", true}}},
      {[&] { socket.subscribeToTournament(kId, std::nullopt, false); }, p::kSubscribeTournament,
       Json{{"tournamentId", kId}, {"password", nullptr}, {"subscribe", false}}},
      {[&] { socket.getTournamentSummaryForID(kId); }, p::kTournamentSummary, Json{{"tournamentId", kId}}},
  };
  for (const auto& r : requests) {
    SCOPED_TRACE(r.name);
    // Cleared so that the count of one below covers this call alone, without the requests of
    // earlier cases.
    room->requests.clear();
    r.call();
    advance(0.5);
    ASSERT_EQ(room->requests.size(), 1u);
    EXPECT_EQ(room->requests[0].name, r.name);
    EXPECT_EQ(room->requests[0].payload, r.payload);
  }
}

TEST_F(TournamentModelTest, TheRoomsAnswersBecomeTheNotificationsTheScreensHear) {
  // The blind schedule, with the room's break after level 1.
  room->answers[p::kTournamentBlindSchedule] =
      toJson(BlindSchedule{kId, {{1, 10, 20, 0, 10}, {2, 15, 30, 5, 10}}, {{1, 5, "GAMESTATUS.BREAK"}}});
  Socket::shared().getBlindSchedule(kId);
  advance(0.5);
  ASSERT_NE(last(N::blindScheduleReceived), nullptr);
  const auto* schedule = last(N::blindScheduleReceived)->objectAs<BlindSchedulePayload>();
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->first, kId);
  ASSERT_EQ(schedule->second.size(), 2u);
  // The room lists the break apart from the levels; the engine folds its 5 minutes into level 1,
  // so the schedule has two entries and not three.
  EXPECT_EQ(schedule->second[0].breakMinutes, 5);
  EXPECT_EQ(schedule->second[1].ante, 5);

  // A wrong password asks for it again, for this tournament.
  room->refusals[p::kSubscribeTournament] = p::error::kWrongPassword;
  Socket::shared().subscribeToTournament(kId, std::string("nope"), true);
  advance(0.5);
  ASSERT_NE(last(N::showTournamentPasswordPopup), nullptr);
  EXPECT_EQ(*last(N::showTournamentPasswordPopup)->objectAs<int64_t>(), kId);
  // Other refusals do not.
  notes.clear();
  room->refusals[p::kSubscribeTournament] = p::error::kNotFound;
  Socket::shared().subscribeToTournament(kId, std::nullopt, true);
  advance(0.5);
  EXPECT_EQ(last(N::showTournamentPasswordPopup), nullptr);

  // The summary opens the tournament's info with its details applied.
  TournamentSummary summary{Json{{"id", 901}, {"name", "Turbo"}, {"gameType", 1}}, details()};
  // details() carries the id of the listed tournament, so it is changed to match the row inside
  // the summary.
  summary.details.tournamentId = 901;
  room->answers[p::kTournamentSummary] = toJson(summary);
  Socket::shared().getTournamentSummaryForID(901);
  advance(0.5);
  ASSERT_NE(last(N::openTournamentInfo), nullptr);
  const auto* opened = last(N::openTournamentInfo)->objectAs<LobbyTable>();
  ASSERT_NE(opened, nullptr);
  // The name comes from the summary's row and the variable buy-in from its details, so the two
  // checks together show that both halves were combined.
  EXPECT_EQ(opened->name, "Turbo");
  EXPECT_TRUE(opened->VariableBuyIn);
  ASSERT_NE(TournamentManager::shared().tournament(901), nullptr);  // not listed: the engine keeps it

  // A refused registration is shown, and nothing changes.
  room->refusals[p::kTournamentRegister] = p::error::kRefused;
  Socket::shared().toggleRegistrationForTournamentID(kId, true, 100);
  advance(0.5);
  // Messages are not cleared in this test, so a count of one also shows that the two refused
  // subscriptions above displayed nothing.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(messages[0].text, "Refused");
  EXPECT_FALSE(row()->isRegistered);

  // A page of the wrong shape reaches its completion as nothing.
  room->answers[p::kTournamentPlayers] = Json{{"tournamentId", kId}, {"players", Json::array({Json{{"id", -1}}})}};
  bool called = false;
  // Starts as a non-null marker that is not dereferenced. Ending as null then proves that the
  // completion passed null, which a null start could not show.
  const PlayersPage* got = reinterpret_cast<const PlayersPage*>(1);
  Socket::shared().getTournamentPlayers(kId, 0, 50, [&](const PlayersPage* page) {
    called = true;
    got = page;
  });
  // The completion holds references to called and got, so it has to run before the test returns;
  // this advance is where it does.
  advance(0.5);
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
}

TEST_F(TournamentModelTest, PasswordsStayInTheKeychainAndTheAcceptedOneRegisters) {
  setPasswordTryForTourney(kId, "first");
  setPasswordTryForTourney(kId, "second");
  EXPECT_FALSE(realPasswordForTourney(kId).has_value());  // nothing accepted yet
  // Moves the latest try, "second", into the accepted place and empties the try. The first try was
  // overwritten and is gone.
  setRealPasswordForTourney(kId);
  EXPECT_EQ(realPasswordForTourney(kId), "second");
  EXPECT_FALSE(passwordTryForTourney(kId).has_value());
  // Accepting again without a new try keeps the accepted one.
  setRealPasswordForTourney(kId);
  EXPECT_EQ(realPasswordForTourney(kId), "second");

  TournamentDetails d = details();
  d.passwordProtected = true;
  // SetUp gives the user ticket 55 alone, so 77 must not appear in the request, while the accepted
  // password does.
  d.ticketId = 77;  // a ticket the user does not hold
  push(p::kTournamentDetails, toJson(d));
  Socket::shared().toggleRegistrationForTournamentID(kId, true, 100);
  advance(0.5);
  ASSERT_EQ(room->sent(p::kTournamentRegister).size(), 1u);
  EXPECT_EQ(room->sent(p::kTournamentRegister)[0].payload,
            (Json{{"tournamentId", kId}, {"share", 100}, {"password", "second"}}));
}

TEST_F(TournamentModelTest, TheCurrentBlindFollowsTheLevelAndTheBreak) {
  push(p::kTournamentDetails, toJson(details()));
  // The last number in each level is its break in minutes. Level 1 has 5, so the rows become 0 for
  // level 1, 1 for its break, 2 for level 2 and 3 for level 3.
  std::vector<BlindInformation> levels = {{1, 10, 20, 0, 10, 5}, {2, 15, 30, 0, 10, 0}, {3, 25, 50, 5, 10, 0}};
  auto rows =
      BlindInformationBuilder::buildTournamentSchedule(levels, *row(), SessionManager::shared().setting(), false, 0);
  ASSERT_EQ(rows.size(), 4u);  // level 1, its break, levels 2 and 3
  // Collects the index of each matching row instead of stopping at the first, so two rows marked
  // current at once would show up as a failure.
  auto current = [&] {
    std::vector<int> at;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (BlindInformationBuilder::isCurrentBlind(rows[i], *row())) at.push_back(static_cast<int>(i));
    return at;
  };
  struct Case {
    const char* what;
    TournamentStateChange state;
    std::vector<int> current;
  };
  // On a break after level 2, which has none in the structure, the expected result is no row at
  // all, not level 2 itself. The cases run on the same tournament, so the one after level 1's
  // break also shows that the break flag is cleared again.
  const Case cases[] = {
      {"registering: none yet", {kId, 2, 0}, {}},
      {"level 1 running", {kId, 4, 1}, {0}},
      {"the break after level 1", {kId, 4, 1, std::nullopt, true}, {1}},
      {"level 2 in late registration", {kId, 3, 2}, {2}},
      {"on a break where the structure has none", {kId, 4, 2, std::nullopt, true}, {}},
      {"level 3", {kId, 4, 3}, {3}},
      {"finished", {kId, 5, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    push(p::kTournamentState, toJson(c.state));
    EXPECT_EQ(current(), c.current);
  }
}

TEST_F(TournamentModelTest, OpenTournamentTablesTickOnceASecondWithTheirBreakCountedOnTheTournamentsClock) {
  std::vector<int64_t> ticks;
  listener.addListener(N::tick, [&](const Notification& n) {
    // The payload of a tick is the table's id, so 31 and 40 can be told apart.
    if (const auto* id = n.objectAs<int64_t>()) ticks.push_back(*id);
  });
  auto& tables = TableManager::shared();
  auto table = tables.openTable(31);
  table->isTournament = true;
  // This id ties the table to the tournament, whose state messages then set the table's break flag
  // and countdown.
  table->summary.tournamentID = kId;
  tables.openTable(40);  // a cash table: nothing of it ticks

  advance(1.0);
  EXPECT_EQ(ticks, std::vector<int64_t>{31});
  EXPECT_EQ(table->breakSecondsLeft, 0) << "no break yet";

  // The break begins with 120 s to go; the table counts them down with the clock.
  push(p::kTournamentState, toJson(TournamentStateChange{kId, 4, 2, 120, true, 120, 3, 3, std::nullopt}));
  // Cleared after the push, because the clock moved during it and the count below is meant to
  // cover exactly ten seconds.
  ticks.clear();
  advance(10.0);
  EXPECT_EQ(ticks.size(), 10u);
  // 120 - 10 gives 110. The margin of 1 allows for the 0.1 s spent in the push and for the value
  // being refreshed once a second.
  EXPECT_NEAR(table->breakSecondsLeft, 110, 1);
  EXPECT_TRUE(table->summary.isOnBreak);
  // Past its end without a word from the room it shows none left, not a negative time.
  advance(200.0);
  // About 210 s have passed since a break of 120 s began, so plain subtraction would give roughly
  // -90; the value stops at 0.
  EXPECT_EQ(table->breakSecondsLeft, 0);
  // Play resumes.
  push(p::kTournamentState, toJson(TournamentStateChange{kId, 4, 3, 600, false, std::nullopt, 3, 3, std::nullopt}));
  advance(1.0);
  EXPECT_EQ(table->breakSecondsLeft, 0);
  EXPECT_FALSE(table->summary.isOnBreak);

  // With every table closed nothing ticks any more.
  tables.removeTable(31);
  tables.removeTable(40);
  ticks.clear();
  advance(5.0);
  EXPECT_TRUE(ticks.empty());
  tables.openTable(41)->isTournament = true;
  advance(1.0);
  EXPECT_EQ(ticks, std::vector<int64_t>{41}) << "a table opened later starts the ticks again";
}

TEST_F(TournamentModelTest, NewStandingsTellTheTablesWhenTheUsersSpellsChanged) {
  std::vector<int64_t> changed;
  // Unlike a tick, this notification carries the tournament's id, which is why kId is expected
  // below.
  listener.addListener(N::spellsChanged, [&](const Notification& n) {
    if (const auto* id = n.objectAs<int64_t>()) changed.push_back(*id);
  });
  auto me = player(kMe, 31, 4'000, 1);
  me.hasSpellBook = true;
  auto standings = [&](const TournamentPlayerWire& mine, int64_t otherChips) {
    return toJson(TournamentStandings{kId, 2, {mine, player(7, 31, otherChips, 2)}, std::nullopt, false});
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool told;
  };
  // The order matters because the changes add up in me. The cast step alters the state of the
  // spell earned before it, so a comparison of the number of spells alone would miss it.
  const std::vector<Step> steps{
      {"the first standings with the user's spell book", [] {}, true},
      {"only the stacks moved", [] {}, false},
      {"a spell earned",
       [&] {
         me.allEarnedSpells.push_back(SpellWire{3, 0, "s1"});
       },
       true},
      {"the spell cast", [&] { me.allEarnedSpells.back().state = 2; }, true},
      {"the current spell set",
       [&] {
         me.currentSpell = SpellWire{3, 1, "s1"};
       },
       true},
      {"nothing of the user's", [] {}, false},
  };
  int64_t chips = 500;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    changed.clear();
    // The other player's stack grows by 100 with each step, from 600 to 1'100, so no two messages
    // are alike and the quiet steps cannot be explained by a repeated message.
    push(p::kTournamentInfo, standings(me, chips += 100));
    EXPECT_EQ(changed, s.told ? std::vector<int64_t>{kId} : std::vector<int64_t>{});
  }
  // Another player's spells are not the user's.
  auto other = player(7, 31, 900, 2);
  other.allEarnedSpells.push_back(SpellWire{4, 0, "s2"});
  changed.clear();
  // The user's entry is the same as in the last step, so the new spell of player 7 is the only
  // spell change in this message.
  push(p::kTournamentInfo, toJson(TournamentStandings{kId, 2, {me, other}, std::nullopt, false}));
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace engine
