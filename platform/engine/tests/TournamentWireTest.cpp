#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Protocol.h"
#include "platform/engine/tournament/TournamentWire.h"

namespace engine {
namespace {

using foundation::Json;

// Samples with every field away from its default, so a field the decoder drops shows.
TournamentPlayerWire samplePlayer() {
  TournamentPlayerWire p;
  p.id = 7;
  p.name = "Ann";
  p.tableId = 31;
  p.chips = 12'500;
  p.position = 2;
  p.rank = 3;
  p.bounty = 500;
  p.bountyWon = 1'000;
  p.rebuysUsed = 1;
  p.addOnsUsed = 1;
  p.celebrity = true;
  p.currentSpell = SpellWire{4, 1, "sp-9"};
  p.allEarnedSpells = {SpellWire{3, 2, ""}, SpellWire{5, 0, "x"}};
  return p;
}

TournamentDetails sampleDetails() {
  TournamentDetails d;
  d.tournamentId = 900;
  d.status = 3;
  d.currencyId = 2;
  d.userRegistered = true;
  d.passwordProtected = true;
  d.locked = true;
  d.registrationPossible = true;
  d.buttonTitleKey = "TITLE.UNREGISTER";
  d.ticketId = 55;
  d.variableBuyIn = true;
  d.entryFee = 1'050;
  d.houseFee = 105;
  d.startingChips = 3'000;
  d.prizePool = 100'000;
  d.guaranteed = 50'000;
  d.registeredPlayers = 40;
  d.minPlayers = 2;
  d.maxPlayers = 500;
  d.lateRegistrationMinutes = 60;
  d.secondsToStart = -120;
  d.secondsToRegistration = -3'600;
  d.secondsToLateRegistrationEnd = 3'480;
  d.endedSince = 10;
  d.blindMinutes = 10;
  d.breakEvery = 60;
  d.breakMinutes = 5;
  d.currentLevel = 2;
  d.secondsToNextLevel = 420;
  d.onBreak = true;
  d.breakSecondsLeft = 200;
  d.secondsToBreak = 900;
  d.playersLeft = 38;
  d.rebuy = true;
  d.rebuyNotApplicable = true;
  d.rebuysAllowed = 2;
  d.rebuysUsed = 1;
  d.rebuyCost = 500;
  d.rebuyChips = 1'500;
  d.addOn = true;
  d.addOnsUsed = 1;
  d.addOnCost = 700;
  d.addOnChips = 2'000;
  d.reEntry = true;
  d.reEntriesAllowed = 3;
  d.bountyTournament = true;
  d.bountySpells = true;
  d.bountyAmount = 250;
  d.noSpellZoneCount = 9;
  d.multipliers = {{2, 0.75}, {10, 0.25}};
  d.drawnMultiplier = 10;
  d.topPrize = 20'000;
  return d;
}

// Encodes, decodes and encodes again: the two texts agree, so nothing was lost or changed.
template <class T>
::testing::AssertionResult roundTrips(const T& sample) {
  Json first = toJson(sample);
  auto back = decodeTournament<T>(first, "test");
  if (!back) return ::testing::AssertionFailure() << "refused its own encoding: " << first.dump();
  Json second = toJson(*back);
  if (first != second) return ::testing::AssertionFailure() << first.dump() << "\n  came back as\n" << second.dump();
  return ::testing::AssertionSuccess();
}

TEST(TournamentWireTest, EveryPayloadComesBackAsItWasSent) {
  TournamentStandings standings{
      900, 40, {samplePlayer()}, std::vector<PrizeWire>{{1, 50'000, 50.0, 100, "Main", 2}}, true};
  TournamentSummary summary{Json{{protocol::row::kId, 900}, {protocol::row::kName, "Sunday"}}, sampleDetails()};
  EXPECT_TRUE(roundTrips(samplePlayer()));
  EXPECT_TRUE(roundTrips(standings));
  EXPECT_TRUE(roundTrips(sampleDetails()));
  EXPECT_TRUE(roundTrips(summary));
  EXPECT_TRUE(roundTrips(TournamentStateChange{900, 4, 5, 30, true, 120, 40, 12, 600}));
  EXPECT_TRUE(roundTrips(TournamentRequest{900}));
  EXPECT_TRUE(roundTrips(TournamentSubscribeRequest{900, "secret", false}));
  EXPECT_TRUE(roundTrips(TournamentSubscribeRequest{900, std::nullopt, true}));
  EXPECT_TRUE(roundTrips(RegisterRequest{900, 25, 55, "pw"}));
  EXPECT_TRUE(roundTrips(RegistrationResult{900, true, 75, 866, 2'250, 55}));
  EXPECT_TRUE(roundTrips(PageRequest{900, 2, 25}));
  EXPECT_TRUE(roundTrips(PlayersPage{900, 1, 3, 70, {samplePlayer()}}));
  EXPECT_TRUE(roundTrips(TablesPage{900, 0, 2, 9, {TournamentTableWire{31, 2, 9'000, 1'200, {7, 8}}}}));
  EXPECT_TRUE(roundTrips(BlindSchedule{900, {{1, 10, 20, 0, 10}, {2, 15, 30, 5, 10}}, {{1, 5, "GAMESTATUS.BREAK"}}}));
  EXPECT_TRUE(
      roundTrips(TournamentPrizes{900, 100'000, {{1, 50'000, 50.0, 0, "", 0}, {2, 30'000, 30.0, 0, "", 0}}, false}));
  EXPECT_TRUE(roundTrips(OpenTournamentTable{900, 31}));
  EXPECT_TRUE(roundTrips(ChipsRequest{900, 31, true}));
  EXPECT_TRUE(roundTrips(ChipsResult{900, 31, true, 3'000, 1'000, 2, 1}));
  EXPECT_TRUE(roundTrips(PasswordRequired{900, true}));
  EXPECT_TRUE(roundTrips(Elimination{900, 7, "Ann", 12, 1'500, "Ticket", 8, 250, true}));
  EXPECT_TRUE(roundTrips(TournamentFinished{900, {{1, 8, "Bob", 50'000, ""}, {2, 7, "Ann", 30'000, "Ticket"}}}));
  EXPECT_TRUE(roundTrips(SpellEarned{900, 7, SpellWire{6, 0, "sp-1"}}));
}

TEST(TournamentWireTest, AbsentMembersKeepTheirDefaults) {
  // Only the id is needed; the room may leave out what does not apply.
  auto d = decodeTournament<TournamentDetails>(Json{{"tournamentId", 5}}, "test");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->entryFee, 0);
  EXPECT_FALSE(d->ticketId.has_value());
  EXPECT_FALSE(d->secondsToStart.has_value());
  EXPECT_TRUE(d->multipliers.empty());
  // null reads as absent.
  auto p =
      decodeTournament<TournamentPlayerWire>(Json{{"id", 3}, {"currentSpell", nullptr}, {"chips", nullptr}}, "test");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->currentSpell.has_value());
  EXPECT_EQ(p->chips, 0);
}

// One good payload per type, then one fault at a time: each must be refused whole.
TEST(TournamentWireTest, PayloadsOfTheWrongShapeAreRefusedWhole) {
  const Json details = toJson(sampleDetails());
  const Json standings = toJson(TournamentStandings{900, 2, {samplePlayer(), samplePlayer()}, std::nullopt, false});
  const Json schedule = toJson(BlindSchedule{900, {{1, 10, 20, 0, 10}, {2, 15, 30, 5, 10}}, {}});
  auto with = [](Json j, const std::function<void(Json&)>& change) {
    change(j);
    return j;
  };
  using Decode = std::function<bool(const Json&)>;
  Decode asDetails = [](const Json& j) { return decodeTournament<TournamentDetails>(j, "test").has_value(); };
  Decode asStandings = [](const Json& j) { return decodeTournament<TournamentStandings>(j, "test").has_value(); };
  Decode asSchedule = [](const Json& j) { return decodeTournament<BlindSchedule>(j, "test").has_value(); };
  Decode asRegister = [](const Json& j) { return decodeTournament<RegisterRequest>(j, "test").has_value(); };
  Decode asSummary = [](const Json& j) { return decodeTournament<TournamentSummary>(j, "test").has_value(); };
  Decode asPage = [](const Json& j) { return decodeTournament<PlayersPage>(j, "test").has_value(); };
  Decode asTables = [](const Json& j) { return decodeTournament<TablesPage>(j, "test").has_value(); };
  Decode asOpen = [](const Json& j) { return decodeTournament<OpenTournamentTable>(j, "test").has_value(); };
  Decode asSpell = [](const Json& j) { return decodeTournament<SpellEarned>(j, "test").has_value(); };
  ASSERT_TRUE(asDetails(details));
  ASSERT_TRUE(asStandings(standings));
  ASSERT_TRUE(asSchedule(schedule));

  struct Case {
    const char* what;
    Json payload;
    Decode decode;
  };
  const Case cases[] = {
      {"not an object", Json::array({1, 2}), asDetails},
      {"no tournament id", with(details, [](Json& j) { j.erase("tournamentId"); }), asDetails},
      {"tournament id 0", with(details, [](Json& j) { j["tournamentId"] = 0; }), asDetails},
      {"tournament id as text", with(details, [](Json& j) { j["tournamentId"] = "900"; }), asDetails},
      {"negative money", with(details, [](Json& j) { j["entryFee"] = -1; }), asDetails},
      {"money above the largest amount", with(details, [](Json& j) { j["prizePool"] = protocol::kMaxAmount + 1; }),
       asDetails},
      {"fractional money", with(details, [](Json& j) { j["houseFee"] = 10.5; }), asDetails},
      {"money as text", with(details, [](Json& j) { j["rebuyCost"] = "500"; }), asDetails},
      {"unknown status", with(details, [](Json& j) { j["status"] = 7; }), asDetails},
      {"flag as text", with(details, [](Json& j) { j["locked"] = "yes"; }), asDetails},
      {"count too large for an int", with(details, [](Json& j) { j["maxPlayers"] = 4'294'967'301LL; }), asDetails},
      {"negative count", with(details, [](Json& j) { j["rebuysAllowed"] = -1; }), asDetails},
      {"probability above 1", with(details, [](Json& j) { j["multipliers"][0]["probability"] = 1.5; }), asDetails},
      {"multiplier 0", with(details, [](Json& j) { j["multipliers"][1]["multiplier"] = 0; }), asDetails},
      {"drawn multiplier 0", with(details, [](Json& j) { j["drawnMultiplier"] = 0; }), asDetails},
      {"multipliers not a list", with(details, [](Json& j) { j["multipliers"] = Json::object(); }), asDetails},
      {"one bad player among good ones", with(standings, [](Json& j) { j["players"][1]["chips"] = -5; }), asStandings},
      {"player without id", with(standings, [](Json& j) { j["players"][0].erase("id"); }), asStandings},
      {"spell state negative", with(standings, [](Json& j) { j["players"][0]["allEarnedSpells"][0]["state"] = -1; }),
       asStandings},
      {"current spell not an object", with(standings, [](Json& j) { j["players"][0]["currentSpell"] = 3; }),
       asStandings},
      {"prize percentage above 100",
       with(standings,
            [](Json& j) {
              j["prizes"] = Json::array({Json{{"place", 1}, {"percentage", 120}}});
            }),
       asStandings},
      {"prize place 0",
       with(standings,
            [](Json& j) {
              j["prizes"] = Json::array({Json{{"place", 0}}});
            }),
       asStandings},
      {"levels out of order", with(schedule, [](Json& j) { std::swap(j["levels"][0], j["levels"][1]); }), asSchedule},
      {"small blind above big blind", with(schedule, [](Json& j) { j["levels"][0]["smallBlind"] = 40; }), asSchedule},
      {"blind as a fraction", with(schedule, [](Json& j) { j["levels"][1]["bigBlind"] = 30.5; }), asSchedule},
      {"share of 60 per cent", Json{{"tournamentId", 900}, {"share", 60}}, asRegister},
      {"password not a text", Json{{"tournamentId", 900}, {"password", 1234}}, asRegister},
      {"row of another tournament", Json{{"row", Json{{"id", 901}}}, {"details", Json{{"tournamentId", 900}}}},
       asSummary},
      {"summary without details", Json{{"row", Json{{"id", 900}}}}, asSummary},
      {"page beyond the page count", Json{{"tournamentId", 900}, {"page", 3}, {"pageCount", 3}}, asPage},
      {"table with smallest above largest stack",
       Json{{"tournamentId", 900},
            {"tables", Json::array({Json{{"tableId", 1}, {"largestStack", 5}, {"smallestStack", 9}}})}},
       asTables},
      {"table player id 0",
       Json{{"tournamentId", 900}, {"tables", Json::array({Json{{"tableId", 1}, {"playerIds", {7, 0}}}})}}, asTables},
      {"open table without table id", Json{{"tournamentId", 900}}, asOpen},
      {"spell earned without spell", Json{{"tournamentId", 900}, {"playerId", 7}}, asSpell},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.decode(c.payload));
  }
}

}  // namespace
}  // namespace engine
