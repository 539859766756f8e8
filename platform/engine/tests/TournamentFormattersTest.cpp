#include <gtest/gtest.h>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/tournament/BlindInformationBuilder.h"
#include "platform/engine/tournament/LargeNumberAbbreviatedFormatter.h"
#include "platform/engine/tournament/LoadTimeInterval.h"
#include "platform/engine/tournament/RegistrationPercentCost.h"
#include "platform/engine/tournament/TournamentSpectator.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

TEST(TournamentFormattersTest, LargeNumbersAreAbbreviatedFromTheirThresholdOn) {
  struct Case {
    int64_t value;
    const char* blinds;  // LargeNumberAbbreviatedFormatter
    const char* shown;   // LargeNumberDisplayer
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {9'999, "9,999", "9,999"},
      {10'000, "10K", "10,000"},
      {12'500, "12.5K", "12,500"},
      {12'549, "12.5K", "12,549"},
      {999'949, "999.9K", "999,949"},
      {999'950, "1M", "999,950"},  // rounds up into the next unit, not "1000K"
      {999'999, "1M", "999,999"},
      {1'000'000, "1M", "1M"},
      {1'250'000, "1.3M", "1.3M"},
      {2'000'000'000, "2B", "2B"},
      {-15'000, "-15K", "-15,000"},
  };
  LargeNumberAbbreviatedFormatter formatter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(formatter.string(c.value), c.blinds);
    EXPECT_EQ(LargeNumberDisplayer::display(c.value), c.shown);
  }
}

TEST(TournamentFormattersTest, BlindStringsAbbreviateEachBlind) {
  LargeNumberAbbreviatedFormatter f;
  EXPECT_EQ((BlindInformation{1, 100, 200, 0, 10, 0}.blindString(f)), "100/200");
  EXPECT_EQ((BlindInformation{9, 5'000, 10'000, 1'000, 10, 0}.blindString(f)), "5,000/10K");
  EXPECT_EQ((BlindInformation{20, 150'000, 300'000, 0, 10, 0}.blindString(f)), "150K/300K");
}

TEST(TournamentFormattersTest, RegistrationSharesAndTheirLabels) {
  std::vector<std::string> labels;
  for (auto c : kRegistrationPercentCostAllCases) labels.push_back(label(c));
  EXPECT_EQ(labels, (std::vector<std::string>{"100%", "75%", "50%", "25%"}));
  EXPECT_EQ(registrationPercentCost(25), RegistrationPercentCost::quarter);
  EXPECT_EQ(registrationPercentCost(60), RegistrationPercentCost::full);
}

TEST(TournamentFormattersTest, LoadTimeIntervalWritesTheDateTheCountdownEndsOn) {
  auto from = foundation::DateFormatter::parseIso8601("2026-12-19T10:00:00Z");
  ASSERT_TRUE(from);
  auto utc = foundation::TimeZone::utc();
  EXPECT_EQ(loadTimeInterval(4.5 * 3600, true, *from, utc), "Sat, 19 Dec 2026 14:30");
  EXPECT_EQ(loadTimeInterval(14 * 3600 + 60, false, *from, utc), "20 Dec 00:01");  // past midnight
  EXPECT_EQ(loadTimeInterval(-600, false, *from, utc), "19 Dec 09:50");            // already started
}

class BlindScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localisation::shared().setTablesForTesting({{"GAMESTATUS.BREAK", "Break"},
                                                {"TEXT.LATEREGISTRATIONENDS", "Late registration ends"},
                                                {"TEXT.REENTRYENDS", "Re-entry ends"}});
    tournament.gameType = 2;
    tournament.blindMinutes = 10;
  }
  void TearDown() override { Localisation::shared().reload(); }

  static std::vector<BlindInformation> levels(int count) {
    std::vector<BlindInformation> out;
    for (int i = 1; i <= count; ++i) out.push_back({i, 10LL * i, 20LL * i, 0, 0, 0});
    return out;
  }
  // "L1 10", "Break 5" ...: the rows in short.
  static std::vector<std::string> shorten(const std::vector<TournamentBlindEvent>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
      if (const auto* l = r.level())
        out.push_back("L" + std::to_string(l->number) + " " + std::to_string(l->minutes));
      else
        out.push_back(r.text()->text + (r.text()->minutes ? " " + std::to_string(*r.text()->minutes) : ""));
    }
    return out;
  }

  LobbyTable tournament;
};

TEST_F(BlindScheduleTest, BreaksComeEveryBreakEveryMinutesButNeverAfterTheLastLevel) {
  auto rows = BlindInformationBuilder::buildTournamentSchedule(levels(7), tournament, std::nullopt, false, 30);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 10", "L2 10", "L3 10", "Break 5", "L4 10", "L5 10", "L6 10",
                                                     "Break 5", "L7 10"}));
  rows = BlindInformationBuilder::buildTournamentSchedule(levels(6), tournament, std::nullopt, false, 30);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 10", "L2 10", "L3 10", "Break 5", "L4 10", "L5 10", "L6 10"}));
}

TEST_F(BlindScheduleTest, TheRoomsOwnBreaksWinAndTheSettingsSetTheBreakLength) {
  auto marked = levels(3);
  marked[1].breakMinutes = 15;
  auto rows = BlindInformationBuilder::buildTournamentSchedule(marked, tournament, std::nullopt, false, 10);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 10", "L2 10", "Break 15", "L3 10"}));

  Setting settings;
  settings.raw = foundation::Json{{"tournamentBreakMinutes", 8}};
  rows = BlindInformationBuilder::buildTournamentSchedule(levels(3), tournament, settings, false, 20);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 10", "L2 10", "Break 8", "L3 10"}));
}

TEST_F(BlindScheduleTest, TheEndOfLateRegistrationFollowsTheLevelItFallsIn) {
  tournament.lateRegistrationMinutes = 25;  // during level 3
  auto rows = BlindInformationBuilder::buildTournamentSchedule(levels(4), tournament, std::nullopt, false, 0);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 10", "L2 10", "L3 10", "Late registration ends", "L4 10"}));
  rows = BlindInformationBuilder::buildTournamentSchedule(levels(4), tournament, std::nullopt, true, 0);
  EXPECT_EQ(shorten(rows)[3], "Re-entry ends");
  // Levels of their own length count as they are.
  auto longer = levels(2);
  longer[0].minutes = 30;
  rows = BlindInformationBuilder::buildTournamentSchedule(longer, tournament, std::nullopt, false, 0);
  EXPECT_EQ(shorten(rows), (std::vector<std::string>{"L1 30", "Late registration ends", "L2 10"}));
}

TEST(TournamentLobbyTableTest, ActiveTablesLeaveBustedPlayersOutAndKeepTheRoomsOrderOnTies) {
  LobbyTable t;
  t.gameType = 2;
  EXPECT_TRUE(t.activeTournamentTables().empty());  // no standings yet
  TournamentInfo info;
  auto add = [&](int64_t id, int64_t table, int64_t chips) {
    TournamentPlayer p;
    p.id = id;
    p.tableId = table;
    p.chips = chips;
    info.players.push_back(p);
  };
  add(1, 10, 500);
  add(2, 20, 900);
  add(3, 10, 900);
  add(4, 30, 0);  // busted: its table never appears
  add(5, 10, 500);
  add(6, 40, 900);
  t.tournamentInfo = info;
  auto tables = t.activeTournamentTables();
  ASSERT_EQ(tables.size(), 3u);
  // Largest stacks tie at 900: the tables keep the order their first players came in.
  EXPECT_EQ(tables[0].id, 10);
  EXPECT_EQ(tables[1].id, 20);
  EXPECT_EQ(tables[2].id, 40);
  std::vector<int64_t> ids;
  for (const auto& p : tables[0].players) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{3, 1, 5}));  // equal chips keep the room's order
  EXPECT_EQ(tables[0].playerCount, 3);
  EXPECT_EQ(tables[0].largestStack, 900);
  EXPECT_EQ(tables[0].smallestStack, 500);
}

TEST(TournamentLobbyTableTest, TicketsAndTheUsersIdComeFromTheSession) {
  auto& session = SessionManager::shared();
  session.resetForTesting();
  EXPECT_FALSE(session.isMyid(0));
  EXPECT_FALSE(session.isMyid(42));  // nobody signed in
  UserModel me;
  me.id = 42;
  session.setUser(me);
  EXPECT_TRUE(session.isMyid(42));
  EXPECT_FALSE(session.isMyid(43));
  session.setTickets(foundation::Json::array(
      {foundation::Json{{"id", 5}, {"count", 0}}, foundation::Json{{"id", 6}}, foundation::Json{{"id", "7"}}}));
  EXPECT_FALSE(session.containsTicketWithID(5));  // used up
  EXPECT_TRUE(session.containsTicketWithID(6));
  EXPECT_FALSE(session.containsTicketWithID(7));  // an id as text is no id
  session.resetForTesting();
}

TEST(TournamentLobbyTableTest, SpectatedTablesAreListedOnceAndRemovedByTheirPair) {
  auto& s = TournamentSpectator::shared();
  s.resetForTesting();
  s.append({900, 31});
  s.append({900, 31});
  s.append({900, 32});
  EXPECT_EQ(s.spectatingTournaments().size(), 2u);
  s.removeSpectatingTournamentObject(901, 31);  // another tournament's pair: nothing goes
  EXPECT_TRUE(s.isSpectating(31));
  s.removeSpectatingTournamentObject(900, 31);
  EXPECT_FALSE(s.isSpectating(31));
  EXPECT_TRUE(s.isSpectating(32));
  s.resetForTesting();
}

class TournamentTextsTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    Localisation::shared().setTablesForTesting({{"TEXT.NOTAVAILABLE", "N/A"},
                                                {"TEXT.FREEROLL", "Freeroll"},
                                                {"TEXT.EVERYMINUTES", "Every #value minutes"},
                                                {"TEXT.REBUYCOSTCHIPS", "#value (#chips chips)"},
                                                {"TEXT.REGISTERCOST", "Buy-in: #value"},
                                                {"TEXT.REGISTERCHIPS", "Starting chips: #value"},
                                                {"TEXT.REGISTERTICKET", "Ticket"},
                                                {"TEXT.REGISTERSTARTS", "Starts in #value"}});
    Currency::registerCurrency(Currency{71, "USD", 100});
    t.gameType = 2;
    t.currencyId = 71;
    t.status = TournamentStatus::registering;
  }
  void TearDown() override {
    Localisation::shared().reload();
    SessionManager::shared().resetForTesting();
  }
  LobbyTable t;
};

TEST_F(TournamentTextsTest, PreparedTextsShowMoneyInTheTournamentsCurrency) {
  t.buyIn = 1'000;
  t.entryFee = 100;
  t.blindMinutes = 12;
  t.startingChips = 3'000;
  EXPECT_EQ(t.buyInText(), "10 USD + 1 USD");
  EXPECT_EQ(t.blindIncreaseText(), "Every 12 minutes");
  EXPECT_EQ(t.guaranteedPrizeText(), "N/A");
  t.guaranteed = 123'456;
  EXPECT_EQ(t.guaranteedPrizeText(), "1,234.56 USD");
  // Rebuys off, or not for this user: no cost to show.
  t.rebuyCost = 550;
  t.rebuyChips = 1'500;
  EXPECT_EQ(t.rebuyCostText(), "N/A");
  t.rebuy = true;
  EXPECT_EQ(t.rebuyCostText(), "5.50 USD (1,500 chips)");
  t.rebuyNotApplicable = true;
  EXPECT_EQ(t.rebuyCostText(), "N/A");
  t.buyIn = t.entryFee = 0;
  EXPECT_EQ(t.buyInText(), "Freeroll");
}

TEST_F(TournamentTextsTest, CountdownsRunOnTheRunLoopsClock) {
  t.receivedAt = now();
  t.secondsToStart = 3'700;
  t.secondsToRegistration = -10;
  t.startTime = 100'000;
  t.registrationOpensTime = 100'000 - 2.5 * 3600;
  EXPECT_EQ(t.secondsUntilStart(), 3'700);
  EXPECT_EQ(t.timeUntilStartText(), "01:01:40");
  advance(100.5);
  EXPECT_EQ(t.secondsUntilStart(), 3'600);
  EXPECT_EQ(t.timeUntilStartText(), "01:00:00");
  EXPECT_EQ(t.timeUntilRegistrationOpensText(0), "00:00:00");  // passed: never negative
  EXPECT_EQ(t.timeUntilLateRegistrationEndsText(), "");        // the room sent none
  EXPECT_EQ(t.hoursBeforeRegistrationOpens(), 2);
  advance(3'700);
  EXPECT_EQ(t.secondsUntilStart(), -100);
}

TEST_F(TournamentTextsTest, TheRegisterPopupTextNamesTheCostTheChipsATicketAndTheStart) {
  t.buyIn = 1'000;
  t.entryFee = 100;
  t.startingChips = 3'000;
  t.ticketID = 55;
  t.receivedAt = now();
  t.secondsToStart = 65;
  EXPECT_EQ(t.getAttributedStringForRegisterPopup(),
            "Buy-in: 10 USD + 1 USD\nStarting chips: 3,000\nStarts in 00:01:05");
  SessionManager::shared().setTickets(foundation::Json::array({foundation::Json{{"id", 55}}}));
  EXPECT_EQ(t.getAttributedStringForRegisterPopup(),
            "Buy-in: 10 USD + 1 USD\nStarting chips: 3,000\nTicket\nStarts in 00:01:05");
}

}  // namespace
}  // namespace engine
