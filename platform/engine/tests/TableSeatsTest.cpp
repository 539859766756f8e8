#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/table/SeatPositions.h"
#include "platform/engine/tests/support/RoomTableFixture.h"
#include "platform/foundation/Bundle.h"

namespace engine {
namespace {

namespace p = protocol;
using room::TableSession;
using testing::Heard;

// --- Felt positions ---

// The documented ring, clockwise from the bottom centre: 5, 4, 3, 2, 1, 0, 9, 8, 7, 6.
int clockwiseRank(int position) { return (5 - position + 10) % 10; }
// The position across the vertical axis (4 and 6, 0 and 0).
int mirrored(int position) { return (10 - position) % 10; }

TEST(SeatPositionsTest, TheUserSitsAtTheBottomCentreAndTheOthersFollowClockwise) {
  for (int seats : {2, 3, 4, 6, 8, 9, 10}) {
    const auto& felt = feltPositionsClockwise(seats);
    std::set<int> used(felt.begin(), felt.end());
    ASSERT_EQ(used.size(), static_cast<std::size_t>(seats)) << seats;
    for (int position : felt) EXPECT_TRUE(used.count(mirrored(position))) << seats << " seats: " << position;
    for (int user = 0; user < seats; ++user) {
      std::vector<int> positions = seatPositionsFor(seats, user);
      ASSERT_EQ(positions.size(), static_cast<std::size_t>(seats));
      EXPECT_EQ(positions[static_cast<std::size_t>(user)], 5) << seats << " seats, user at " << user;
      EXPECT_EQ(std::set<int>(positions.begin(), positions.end()), used) << seats << " seats, user at " << user;
      // The seat after the user (the next to act) is next clockwise, and so on round the table.
      for (int k = 1; k < seats; ++k) {
        int before = positions[static_cast<std::size_t>((user + k - 1) % seats)];
        int after = positions[static_cast<std::size_t>((user + k) % seats)];
        EXPECT_LT(clockwiseRank(before), clockwiseRank(after)) << seats << " seats, user at " << user << ", k " << k;
      }
    }
  }
}

TEST(SeatPositionsTest, WithoutAUserSeatTheFirstSeatTakesTheBottom) {
  for (std::optional<int> user : {std::optional<int>{}, std::optional<int>{-1}, std::optional<int>{6}}) {
    std::vector<int> positions = seatPositionsFor(6, user);
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_EQ(positions[0], 5);
  }
  EXPECT_EQ(seatPositionsFor(1, 0).size(), 2u);    // tables have two seats at least
  EXPECT_EQ(seatPositionsFor(12, 0).size(), 10u);  // and ten at most
}

// --- The room's seats in the table model ---

class TableSeatsTest : public testing::RoomTableTest {
 protected:
  void SetUp() override {
    RoomTableTest::SetUp();
    dealer().timing().botSamples = 8;  // quick bots: these tests play many hands
  }
  std::shared_ptr<ActiveTableModel> model() { return TableManager::shared().table(tableId); }
  void watch(int64_t table) {
    tableId = table;
    Socket::shared().joinTable(tableId);
    advance(0.5);
    Socket::shared().getTableDetails(tableId);
    advance(0.5);
  }
  // A dealt cash table of the room whose house rules match.
  int64_t tableWhere(const std::function<bool(const room::LobbyEntry&)>& rule) {
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.variant == room::variant::holdem && e.password.empty() &&
          TableSession::deals(e) && rule(e))
        return e.id;
    ADD_FAILURE() << "no such table";
    return 0;
  }
  static bool resourceExists(const std::string& image) {
    return foundation::Bundle::main().pathForResource("images/" + image, "svg").has_value();
  }
};

TEST_F(TableSeatsTest, TheUsersSeatIsDrawnAtTheBottomWhereverTheUserSits) {
  dealer().timing().startPause = 1000;  // no hand while seating
  watch(tableWhere([](const room::LobbyEntry& e) { return e.seats >= 6 && e.seats - e.seated() >= 2; }));
  ASSERT_TRUE(model());
  const int seats = static_cast<int>(session()->seats().size());
  // Watching: seat 0 at the bottom, one position per seat.
  EXPECT_EQ(model()->summary.seatPositions, seatPositionsFor(seats, std::nullopt));
  EXPECT_EQ(model()->cellPosition(0), CellPosition::p5);
  // Seated: the user's seat at the bottom, in the one list the model keeps.
  std::vector<int> free;
  for (int i = 0; i < seats; ++i)
    if (session()->seats()[static_cast<std::size_t>(i)].free()) free.push_back(i);
  seat = free.back();
  Socket::shared().takeSeat(tableId, seat);
  advance(0.5);
  ASSERT_TRUE(model()->isSeated());
  EXPECT_EQ(model()->cellPosition(seat), CellPosition::p5);
  EXPECT_EQ(model()->summary.seatPositions, seatPositionsFor(seats, seat));
}

TEST_F(TableSeatsTest, TheSeatsCarryTheirPlayersPicturesFlagsAndMarks) {
  joinAndSit();
  // The user checks or calls along to see a flop.
  ASSERT_TRUE(runUntil([&] {
    if (myTurn()) {
      bool check = session()->hand()->legalActions().canCheck;
      Socket::shared().sendTableAction(tableId, static_cast<int>(check ? BidType::check : BidType::call), 0);
    }
    return dealtIn() && model()->game && !model()->game->publicCards.empty() && !model()->game->myCards().empty();
  }));
  const TableGame game = *model()->game;
  int others = 0;
  for (const Player& player : game.players) {
    if (player.isEmpty()) continue;
    SCOPED_TRACE(player.name);
    // The skin's picture the room's picture server answers at avatar/<name>.
    EXPECT_TRUE(resourceExists("avatars/" + player.avatarName)) << player.avatarName;
    EXPECT_TRUE(resourceExists("flags/" + player.country)) << player.country;
    EXPECT_FALSE(player.isRock && player.isPro);
    EXPECT_EQ(player.isPro, !player.frameImageName.empty());
    if (!player.frameImageName.empty()) {
      EXPECT_TRUE(resourceExists(player.frameImageName));
    }
    if (!player.avatarFrameImageName.empty()) {
      EXPECT_TRUE(resourceExists(player.avatarFrameImageName));
    }
    others += player.id != me;
  }
  EXPECT_GE(others, 1);

  // The user's notes on players: a seat carries the mark for a player the user wrote one on,
  // from the room's next word on the seats, and for nobody else.
  const Player* noted = nullptr;
  for (const Player& player : game.players)
    if (!player.isEmpty() && player.id != me) noted = noted ? noted : &player;
  ASSERT_TRUE(noted);
  const int64_t notedId = noted->id;
  auto& notes = room().accounts().mutableAccount(me)->notes;
  notes.clear();
  notes[noted->name] = "Raises every button.";
  ASSERT_TRUE(runUntil([&] {
    const Player* p = model()->game ? model()->game->player(notedId) : nullptr;
    return p && p->hasNote;
  }));
  for (const Player& player : model()->game->players)
    if (!player.isEmpty()) {
      EXPECT_EQ(player.hasNote, player.id == notedId) << player.name;
    }
  const Player* mine = model()->myPlayer();
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->avatarName, "avatar_01");  // the demo account's
  EXPECT_EQ(mine->country, "mt");
  // The user's hand at the flop: five cards of the best hand, each one the user holds or the
  // board shows.
  StyledText detail = model()->handStrengthDetail();
  std::string ranks;
  for (const Card& c : game.myCards()) ranks += c.rank;
  for (const Card& c : game.publicCards) ranks += c.rank;
  int shown = 0;
  for (const auto& run : detail.runs)
    if (run.text != " ") {
      ++shown;
      EXPECT_NE(ranks.find(run.text), std::string::npos) << run.text;
    }
  if (model()->showsStrengthDetail()) {
    EXPECT_EQ(shown, 5) << detail.plain();
  }
  EXPECT_EQ(model()->variant(), Variant2::holdem);
  EXPECT_FALSE(model()->prefersSmallCards());
}

TEST_F(TableSeatsTest, ABotStraddlesOnlyWhereTheTableAllowsIt) {
  dealer().timing().botStraddleChance = 1;  // every bot that may straddle does
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "a straddle table" : "a table without straddles");
    watch(tableWhere([&](const room::LobbyEntry& e) { return e.straddle == allowed && e.seats >= 6; }));
    int straddles = 0, handsOfThreeOrMore = 0;
    int64_t straddler = 0;
    bool markedInTheModel = false;
    recorder->onEvent = [&](const Heard& h) {
      if (h.event != "playerBid" || h.code != static_cast<int>(BidType::straddle)) return;
      ++straddles;
      straddler = h.player;
      const auto* hand = session()->hand();
      ASSERT_TRUE(hand);
      // From the seat left of the big blind, twice the big blind.
      int bb = hand->bigBlindSeat();
      int next = -1;
      for (int k = 1; k <= static_cast<int>(session()->seats().size()); ++k) {
        int s = (bb + k) % static_cast<int>(session()->seats().size());
        if (hand->seat(s) && hand->seat(s)->dealtIn) {
          next = s;
          break;
        }
      }
      EXPECT_EQ(hand->straddleSeat(), next);
      EXPECT_EQ(h.value, 2 * hand->config().stakes.bigBlind);
    };
    int64_t lastHand = 0;
    runUntil(
        [&] {
          const auto* hand = session()->hand();
          if (hand && session()->handNumber() != lastHand) {
            lastHand = session()->handNumber();
            int in = 0;
            for (const auto& s : hand->seats()) in += s.dealtIn;
            handsOfThreeOrMore += in >= 3;
          }
          if (straddler && model()->game)
            if (const Player* p = model()->game->player(straddler); p && p->hasStraddle) markedInTheModel = true;
          return handsOfThreeOrMore >= 6;
        },
        900);
    recorder->onEvent = nullptr;
    ASSERT_GE(handsOfThreeOrMore, 3);
    if (allowed) {
      EXPECT_GE(straddles, 1);
      EXPECT_TRUE(markedInTheModel);
    } else {
      EXPECT_EQ(straddles, 0);
    }
    EXPECT_EQ(session()->accountingErrors(), 0u);
    Socket::shared().leaveTable(tableId, false);
    advance(0.5);
  }
}

TEST_F(TableSeatsTest, ABoardRunTwiceReachesTheModelWithItsSecondBoardAndEachHandOnce) {
  dealer().timing().botRunTwiceShare = 1;
  int64_t table =
      tableWhere([](const room::LobbyEntry& e) { return e.runItTwice && !e.dealt && e.limit == room::limit::noLimit; });
  // Short stacks so that the bots go all-in often.
  auto* entry = room().lobby().mutableEntry(table);
  entry->minBuyIn = entry->bigBlind * 2;
  entry->maxBuyIn = entry->bigBlind * 4;
  for (auto& s : entry->seatList) s.chips = 0;
  watch(table);
  bool sawSecondBoard = false, sawShownHand = false;
  int secondBoardResults = 0;
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "potResults" && model()->game && model()->game->communityT2Cards.size() == 5) ++secondBoardResults;
  };
  ASSERT_TRUE(runUntil(
      [&] {
        if (!model()->game) return false;
        const TableGame& g = *model()->game;
        if (g.communityT2Cards.size() == 5 && g.communityT1Cards.size() == 5) {
          sawSecondBoard = true;
          // The first board is the one on the felt; the second differs from it after the run-out.
          EXPECT_EQ(g.communityT1Cards, g.publicCards);
          EXPECT_NE(g.communityT2Cards, g.communityT1Cards);
          // The hands are dealt once: a shown hand comes without a second set of cards.
          for (const Player& p : g.players) {
            sawShownHand = sawShownHand || (p.cards && !p.cards->empty() && p.cards->front().has_value());
            EXPECT_TRUE(!p.r2tCards || p.r2tCards->empty()) << p.name;
          }
        }
        return sawSecondBoard && sawShownHand && secondBoardResults > 0;
      },
      3000));
  recorder->onEvent = nullptr;
  EXPECT_EQ(session()->accountingErrors(), 0u);
  // The next hand starts on one board again.
  ASSERT_TRUE(runUntil([&] { return model()->game && model()->game->communityT2Cards.empty(); }, 60));
}

TEST_F(TableSeatsTest, ADisconnectedPlayersProtectionCountsDownOnTheClock) {
  watch(tableWhere([](const room::LobbyEntry& e) { return e.seated() >= 2; }));
  int index = -1;
  for (int i = 0; i < static_cast<int>(session()->seats().size()); ++i)
    if (!session()->seats()[static_cast<std::size_t>(i)].free()) index = i;
  ASSERT_GE(index, 0);
  int64_t bot = session()->seats()[static_cast<std::size_t>(index)].playerId;
  EXPECT_FALSE(model()->disconnectionProtection(bot));
  session()->disconnectBot(index, 20);
  advance(0.5);
  auto protection = model()->disconnectionProtection(bot);
  ASSERT_TRUE(protection);
  EXPECT_EQ(protection->remainingTime, 30);  // rounded up
  const Player* player = model()->game->player(bot);
  ASSERT_TRUE(player);
  ASSERT_TRUE(model()->statusNote(*player));
  EXPECT_EQ(model()->statusNote(*player)->text, clean("STATUSNOTE.DISCONNECTED"));
  advance(10);
  ASSERT_TRUE(model()->disconnectionProtection(bot));
  EXPECT_EQ(model()->disconnectionProtection(bot)->remainingTime, 20);
  // Back before the protection ran out: no protection, no note.
  advance(10);
  EXPECT_FALSE(model()->disconnectionProtection(bot));
  player = model()->game->player(bot);
  ASSERT_TRUE(player);
  if (player->status == PlayerStatus::playing) {
    EXPECT_FALSE(model()->statusNote(*player));
  }
}

TEST_F(TableSeatsTest, CallTimeCountsDownFromTheRequestAndThenFreesTheSeat) {
  dealer().timing().startPause = 1000;
  int64_t table =
      tableWhere([](const room::LobbyEntry& e) { return e.callTimeMinutes > 0 && e.seats - e.seated() >= 1; });
  joinAndSit(0, table);
  const Player* mine = model()->myPlayer();
  ASSERT_TRUE(mine && mine->callTime);
  EXPECT_EQ(mine->callTime->state(), CallTime::State::notStarted);
  const int minutes = session()->entry().callTimeMinutes;
  send(p::kAcceptCallTime, foundation::Json::object());
  advance(0.5);
  mine = model()->myPlayer();
  ASSERT_TRUE(mine->callTime);
  EXPECT_EQ(mine->callTime->state(), CallTime::State::waiting);
  EXPECT_EQ(mine->callTime->totalSeconds(), minutes * 60);
  // A second request while it runs is refused.
  send(p::kAcceptCallTime, foundation::Json::object());
  advance(0.5);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], "ok");
  EXPECT_NE(replies[1], "ok");
  // The seat's clock runs down between the room's messages too.
  advance(60);
  mine = model()->myPlayer();
  ASSERT_TRUE(mine->callTime);
  EXPECT_EQ(mine->callTime->totalSeconds(), minutes * 60 - 60);
  EXPECT_EQ(mine->callTime->timeLeft(), (std::pair<int, int>{minutes - 1, 0}));
  EXPECT_EQ(mine->callTime->state(), CallTime::State::waiting);
  advance(minutes * 60.0 - 60);
  mine = model()->myPlayer();
  ASSERT_TRUE(mine->callTime);
  EXPECT_EQ(mine->callTime->state(), CallTime::State::free);
  EXPECT_TRUE(mine->callTime->isCompleted);
}

}  // namespace
}  // namespace engine
