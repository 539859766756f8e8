/*
 * Checks how the lobby picks and orders its rows. The first tests pin the numbers that the engine
 * and the room exchange for game variants and lobby sections, and which row numbers each variant
 * choice takes in. The PokerFilters tests then set choices on one shared object and look at three
 * results: what subscribers are told, which rows are admitted and which request object is built.
 * Because that object outlives a test, its fixture resets it on both sides. The last test sorts
 * rows by name and compares the order with a plain stable sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FilterType.h"
#include "platform/engine/Filters.h"
#include "platform/engine/LobbyGameModel.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Variant2.h"

namespace engine {
namespace {

TEST(Variant2Test, PositionsAndRoomNumbersMapBothWays) {
  // The room's number of each position, in the engine's order.
  const int numbers[kVariant2Count] = {-10, 1,  2,  3,  9,  10, 11, 12, 13, 14, 24, 15, 16,  18,  17,  26,  19, 20,
                                       21,  22, 23, 27, 25, 28, 29, 30, 31, 33, 32, 34, 100, 800, 801, 802, 803};
  for (int position = 0; position < kVariant2Count; ++position) {
    auto v = variant2AtPosition(position);
    // Must hold before the optional is dereferenced on the next line.
    ASSERT_TRUE(v);
    EXPECT_EQ(serverNumber(*v), numbers[position]) << position;
    EXPECT_EQ(variant2FromServerNumber(numbers[position]), v) << numbers[position];
  }
  // Numbers beside the known ones and inside the gaps, such as 4 and 8 between 3 and 9, so that a
  // range check in place of an exact lookup would fail.
  for (int none : {-11, -9, 0, 4, 8, 35, 99, 101, 799, 804, 100000})
    EXPECT_EQ(variant2FromServerNumber(none), std::nullopt) << none;
  EXPECT_EQ(variant2AtPosition(35), std::nullopt);
  EXPECT_EQ(variant2AtPosition(-1), std::nullopt);
  // Pins three positions by name, since the loop above would not notice two enumerators changing
  // places.
  EXPECT_EQ(position(Variant2::mixedGames), 30);
  EXPECT_EQ(position(Variant2::holdemGames), 31);
  EXPECT_EQ(position(Variant2::omahaGames), 32);
}

// The second value is the room's number of a row, not a position. Omaha as a family takes 9, 14
// and 24, while the single game takes its own 10 and refuses 12. An unknown number such as 777 is
// in no family and passes only under allGames.
TEST(Variant2Test, FamiliesTakeTheirGamesAndAGameOnlyItself) {
  struct Case {
    Variant2 choice;
    int rowNumber;
    bool in;
  };
  const Case cases[] = {
      {Variant2::allGames, 1, true},    {Variant2::allGames, 777, true},  // every row, even an unknown number
      {Variant2::holdemGames, 1, true}, {Variant2::holdemGames, 2, true},    {Variant2::holdemGames, 10, false},
      {Variant2::omahaGames, 9, true},  {Variant2::omahaGames, 14, true},    {Variant2::omahaGames, 24, true},
      {Variant2::omahaGames, 1, false}, {Variant2::studGames, 15, true},     {Variant2::drawGames, 20, true},
      {Variant2::omaha, 10, true},      {Variant2::omaha, 12, false},        {Variant2::mixedGames, 100, true},
      {Variant2::mixedGames, 1, false}, {Variant2::holdemGames, 100, false}, {Variant2::omaha, 777, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(includes(c.choice, c.rowNumber), c.in) << position(c.choice) << " " << c.rowNumber;
}

// Indices run from 0 to 3 and map both ways, with nothing outside them. The request kinds are
// separate bits, not consecutive numbers: 1, 2, 4 and then 16, so they must not be derived from
// the index.
TEST(LobbyGameModelTest, SectionIndicesAndRequestKinds) {
  for (int i = 0; i < kLobbyGameModelCount; ++i) EXPECT_EQ(toIndex(*createFromIndex(i)), i);
  EXPECT_EQ(createFromIndex(4), std::nullopt);
  EXPECT_EQ(createFromIndex(-1), std::nullopt);
  EXPECT_EQ(gameTypeOf(LobbyGameModel::ring), 1);
  EXPECT_EQ(gameTypeOf(LobbyGameModel::sitAndGo), 2);
  EXPECT_EQ(gameTypeOf(LobbyGameModel::tournament), 4);
  EXPECT_EQ(gameTypeOf(LobbyGameModel::spinAndGo), 16);
}

// PokerFilters is shared by the process; a choice left behind by one test would change which rows
// the next one sees admitted.
class PokerFiltersTest : public ::testing::Test {
 protected:
  void SetUp() override { PokerFilters::shared().reset(); }
  void TearDown() override { PokerFilters::shared().reset(); }
};

TEST_F(PokerFiltersTest, EveryChoiceGivesItsValueOnSubscribingThenEachChange) {
  auto& f = PokerFilters::shared();
  // Set before subscribing, so the first value received shows that a subscriber gets the current
  // choice and not the default.
  f.showOnlyMyTournaments = true;
  f.selectedStakes = std::vector<StakeLevel>{StakeLevel::high};
  std::vector<bool> mine;
  std::vector<std::size_t> stakes;
  auto a = f.showOnlyMyTournaments.publisher().sink([&](bool v) { mine.push_back(v); });
  auto b = f.selectedStakes.publisher().sink([&](const std::vector<StakeLevel>& v) { stakes.push_back(v.size()); });
  EXPECT_EQ(mine, std::vector<bool>{true});
  EXPECT_EQ(stakes, std::vector<std::size_t>{1});
  // Each assignment reaches its own subscriber at once, with no run loop in between: the lists
  // grow to {true, false} and to sizes {1, 0}.
  f.showOnlyMyTournaments = false;
  f.selectedStakes = std::vector<StakeLevel>{};
  EXPECT_EQ(mine, (std::vector<bool>{true, false}));
  EXPECT_EQ(stakes, (std::vector<std::size_t>{1, 0}));
}

// The choices add up from line to line, as nothing is reset in between. Each check therefore
// depends on the ones set before it, and moving a line can change the reason for a later result.
TEST_F(PokerFiltersTest, TheChoicesAdmitRows) {
  LobbyTable cash;
  cash.bigBlind = 50;  // low stakes
  cash.seatCount = 6;
  cash.seatedPlayers = 6;  // full
  LobbyTable cup;
  cup.gameType = 2;
  cup.status = TournamentStatus::registering;
  cup.buyIn = 0;  // a freeroll
  // Copied from the cup and changed in one field, so a different answer for this row can come only
  // from its status; the satellite below differs in its name alone.
  LobbyTable done = cup;
  done.status = TournamentStatus::completed;
  LobbyTable satellite = cup;
  satellite.name = "Sunday Satellite";

  auto& f = PokerFilters::shared();
  EXPECT_TRUE(f.admits(cash));
  EXPECT_TRUE(f.admits(cup));
  EXPECT_FALSE(f.admits(done));  // finished tournaments only on asking
  f.selectedTournamentShowComplete = true;
  EXPECT_TRUE(f.admits(done));
  f.selectedStakes = std::vector<StakeLevel>{StakeLevel::micro, StakeLevel::medium};
  EXPECT_FALSE(f.admits(cash));
  EXPECT_TRUE(f.admits(cup));  // stakes are for cash tables
  f.selectedStakes = std::vector<StakeLevel>{StakeLevel::low};
  f.selectedOccupancy = std::vector<Occupancy>{Occupancy::partial};
  EXPECT_FALSE(f.admits(cash));
  f.selectedOccupancy = std::vector<Occupancy>{Occupancy::full};
  EXPECT_TRUE(f.admits(cash));
  f.selectedTournamentHideSatelites = true;
  EXPECT_FALSE(f.admits(satellite));
  f.selectedTournamentBuyIn = std::vector<BuyInLevel>{BuyInLevel::high};
  EXPECT_FALSE(f.admits(cup));
  // Lets the freeroll through again, so that the next refusal comes from the status and not from
  // the buy-in.
  f.selectedTournamentBuyIn = std::vector<BuyInLevel>{BuyInLevel::freeroll};
  f.selectedTournamentStatus = std::vector<TournamentStatus>{TournamentStatus::running};
  EXPECT_FALSE(f.admits(cup));
  // An empty list means no restriction. Clearing it leaves the registration as the only reason for
  // the next refusal.
  f.selectedTournamentStatus = std::vector<TournamentStatus>{};
  f.showOnlyMyTournaments = true;
  EXPECT_FALSE(f.admits(cup));
  // Admitted now with all the earlier choices still set, including the hidden satellites and the
  // freeroll buy-in.
  cup.isRegistered = true;
  EXPECT_TRUE(f.admits(cup));
}

TEST_F(PokerFiltersTest, NamedValuesMakeTheRequestObjectAndAnnounceTheirChange) {
  // Declared before the listener and so destroyed after it, because the listener's callback writes
  // to it.
  int applied = 0;
  ObservableClass listener;
  listener.addListener(NotificationNames::lobbyFiltersApplied, [&](const Notification&) { ++applied; });
  // With no named value there is no object at all, rather than an empty one.
  EXPECT_EQ(Filters::createFilterObject(), std::nullopt);
  auto& f = PokerFilters::shared();
  f.setFilter("Currency", "USD");
  f.setFilter("Currency", "USD");  // no change, no announcement
  f.setFilter("Stakes", "low");
  auto object = Filters::createFilterObject();
  ASSERT_TRUE(object);
  EXPECT_EQ(*object, (foundation::Json{{"Currency", "USD"}, {"Stakes", "low"}}));
  f.removeFilter("Stakes");
  f.removeFilter("Stakes");
  // Three real changes: the currency, the stakes and the first removal. The repeated value and the
  // second removal change nothing and are not counted; the reset below makes it four.
  EXPECT_EQ(applied, 3);
  f.reset();
  EXPECT_EQ(applied, 4);
  EXPECT_EQ(Filters::createFilterObject(), std::nullopt);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Names compared byte by byte, whatever part of them the sort reads first: long shared
// beginnings, a name that begins another, bytes above 127, empty names and ties.
TEST(LobbySortTest, NamesSortInByteOrderBothWaysAndTiesKeepTheRoomsOrder) {
  const std::vector<std::string> names = {"Sirius Deepstack 100",
                                          "Sirius Deepstack 10",
                                          "Sirius Deepstack 1",
                                          "Sirius Deepstack",
                                          "Sirius Deepstack 100",
                                          "",
                                          "Sirius Deepstack\xc3\xa9",
                                          "Sirius Deepstacj zz",
                                          "S",
                                          "Sirius Deepstack 100 extra long table name",
                                          "Sirius",
                                          "\xc3\x89toile",
                                          ""};
  LobbyRows rows;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto t = std::make_shared<LobbyTable>();
    // The id is the name's place in the list, so the sorted ids show whether equal names (0 and 4,
    // 5 and 12) kept their order.
    t->id = static_cast<int64_t>(i);
    t->name = names[i];
    rows.push_back(t);
  }
  for (bool down : {false, true}) {
    SCOPED_TRACE(down);
    std::vector<int64_t> expected;
    for (std::size_t i = 0; i < names.size(); ++i) expected.push_back(static_cast<int64_t>(i));
    // The reference order. Descending swaps the operands instead of reversing the result, which
    // would turn ties round: the two empty names come first going up and last going down, but 5
    // stays before 12 both times. std::string compares bytes as unsigned, so the name starting
    // with byte 0xC3 sorts after those starting with S.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int64_t a, int64_t b) { return down ? names[b] < names[a] : names[a] < names[b]; });
    std::vector<int64_t> got;
    for (const auto& r : sortByFilter(rows, down ? FilterType::nameDescending : FilterType::nameAscending))
      got.push_back(r->id);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace engine
