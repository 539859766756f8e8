// The money at a cash table: buy-ins against the balance and back, the chips of a table that
// closes, rabbit hunting and waiting for (or posting) the big blind.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/engine/RabbitHuntingPricer.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/room/Tournament.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

namespace p = protocol;
using poker::Chips;
using room::TableSession;

class RabbitRecorder : public testing::Recorder {
 public:
  void rabbitHuntingRequested(const ServerMsg& m) override { add("rabbitHuntingRequested", pid(m)); }
  void rabbitHuntingAvailabilityChanged(int64_t) override { add("rabbitHuntingAvailabilityChanged"); }
  void rabbitHuntingPriceChanged(int64_t) override { add("rabbitHuntingPriceChanged"); }
};

class TableChipsTest : public testing::RoomTableTest {
 protected:
  void SetUp() override {
    RoomTableTest::SetUp();
    ServerMessageHandler::shared().removeDelegate(recorder.get());
    recorder = std::make_shared<RabbitRecorder>();
    ServerMessageHandler::shared().addDelegate(recorder);
  }
  // The table's currency, kept: a closed table's row is gone from the lobby.
  int currency() {
    if (const auto* e = room().lobby().find(tableId)) currency_ = e->currencyId;
    return currency_;
  }
  std::int64_t balance() { return room().purse().balance(me, currency()); }
  int currency_ = 0;
  void setBalance(std::int64_t amount) {
    room().accounts().mutableAccount(me)->balances[room::ServerInfo::currency(currency()).code] = amount;
  }
  // Folds whenever it is the user's turn until the room offers a rabbit hunt of a hand.
  bool playUntilRabbitOffered() {
    return runUntil(
        [&] {
          if (myTurn()) send(p::kTableAction, {{p::table::kAction, 17}, {p::table::kAmount, 0}});
          auto model = TableManager::shared().table(tableId);
          return model && model->canAskRabbitHunting() && session()->hand();
        },
        40000);
  }
};

TEST_F(TableChipsTest, BuyInsComeFromTheBalanceWithinItAndGoBackOnLeaving) {
  dealer().timing().startPause = 1000;  // no hand meanwhile
  tableId = pickTable();
  const auto& e = *room().lobby().find(tableId);
  setBalance(e.minBuyIn + 10);
  const std::int64_t before = balance();
  joinAndSit(e.minBuyIn, tableId);
  EXPECT_EQ(mySeat().stack, e.minBuyIn);
  EXPECT_EQ(balance(), before - e.minBuyIn);
  // More than is left is refused and nothing moves; what is left may be added.
  replies.clear();
  send(p::kBuyChips, {{p::table::kAmount, 11}});
  advance(0.5);
  EXPECT_EQ(replies, std::vector<std::string>{room::tournament_error::kInsufficientFunds});
  EXPECT_EQ(mySeat().stack, e.minBuyIn);
  EXPECT_EQ(balance(), 10);
  send(p::kBuyChips, {{p::table::kAmount, 10}});
  advance(0.5);
  EXPECT_EQ(replies.back(), "ok");
  EXPECT_EQ(balance(), 0);
  // Leaving gives the stack back, to the unit.
  send(p::kLeaveTable, foundation::Json::object());
  advance(0.5);
  EXPECT_TRUE(mySeat().free());
  EXPECT_EQ(balance(), before);
}

TEST_F(TableChipsTest, ATableThatClosesGivesItsPlayersChipsBackAndAHandInPlayIsVoid) {
  tableId = pickTable();
  const std::int64_t before = balance();
  joinAndSit(room().lobby().find(tableId)->minBuyIn, tableId);
  const std::int64_t bought = mySeat().stack;
  // In the middle of a hand the user plays, with chips in the pot.
  ASSERT_TRUE(runUntil([&] { return dealtIn() && session()->hand()->seat(seat)->committed > 0; }, 20000));
  Chips dealtWith = 0;
  for (const auto& sc : session()->hand()->config().seats)
    if (sc.seat == seat) dealtWith = sc.stack;
  ASSERT_GT(dealtWith, 0);
  ASSERT_TRUE(room().closeTable(tableId));
  EXPECT_EQ(balance(), before - bought + dealtWith);
}

TEST_F(TableChipsTest, ClosingTheRoomWritesTheChipsAtItsTablesBackToTheBooks) {
  tableId = pickTable();
  const std::string code = room::ServerInfo::currency(currency()).code;
  const std::int64_t before = balance();
  joinAndSit(room().lobby().find(tableId)->minBuyIn, tableId);
  advance(0.5);
  ASSERT_LT(balance(), before);
  // Between hands, so the stack is the user's whole.
  ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr && !mySeat().free(); }, 20000));
  const std::int64_t expected = balance() + mySeat().stack;
  local_.reset();
  std::ifstream in(dir_ / "room-books.json");
  ASSERT_TRUE(in);
  auto books = foundation::Json::parse(in);
  EXPECT_EQ(books["balances"]["demo"][code].get<std::int64_t>(), expected);
}

TEST_F(TableChipsTest, ARabbitHuntShowsTheCardsThatWouldHaveComeAndMovesNoChips) {
  joinAndSit();
  auto& pricer = RabbitHuntingPricer::shared();
  for (int look = 0; look <= TableSession::kFreeRabbitLooks; ++look) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(playUntilRabbitOffered());
    if (look < TableSession::kFreeRabbitLooks) {
      EXPECT_EQ(pricer.price,
                RabbitHuntingPricer::Price(RabbitHuntingPricer::Free{TableSession::kFreeRabbitLooks - look}));
    } else {
      EXPECT_EQ(pricer.price,
                RabbitHuntingPricer::Price(RabbitHuntingPricer::Paid{currency(), session()->entry().bigBlind}));
    }
    const auto* hand = session()->hand();
    const std::size_t shownBefore = hand->board().size();
    ASSERT_LT(shownBefore, 5u);
    // The dealer's next cards, a burn before each street.
    std::vector<poker::Card> deck = hand->undealt(), expected = hand->board();
    std::size_t next = 0;
    while (expected.size() < 5) {
      ++next;
      for (std::size_t n = expected.empty() ? 3 : 1; n > 0; --n) expected.push_back(deck[next++]);
    }
    const Chips chips = session()->chipsInPlay();
    const std::int64_t money = balance();
    const std::int64_t handNumber = session()->handNumber();
    replies.clear();
    send(p::kAskRabbitHunting, {{p::table::kHandNumber, handNumber + 1}});  // not this hand
    send(p::kAskRabbitHunting, {{p::table::kHandNumber, handNumber}});
    send(p::kAskRabbitHunting, {{p::table::kHandNumber, handNumber}});  // one look a hand
    advance(0.1);
    EXPECT_EQ(replies, (std::vector<std::string>{p::error::kRefused, "ok", p::error::kRefused}));
    EXPECT_EQ(count("rabbitHuntingRequested", me), static_cast<std::size_t>(look + 1));
    auto model = TableManager::shared().table(tableId);
    ASSERT_TRUE(model && model->game);
    std::vector<std::string> board, told;
    for (const auto& c : expected) board.push_back(Card::fromString(c.text()).value_or(Card{}).toString());
    for (const auto& c : model->game->publicCards) told.push_back(c.toString());
    EXPECT_EQ(told, board);
    EXPECT_FALSE(model->canAskRabbitHunting());
    // Chips on the table stay; the look is paid from the balance once the free ones are used.
    EXPECT_EQ(session()->chipsInPlay(), chips);
    EXPECT_EQ(balance(), money - (look < TableSession::kFreeRabbitLooks ? 0 : session()->entry().bigBlind));
    ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 30));
  }
  // A balance that does not cover the price: refused, nothing shown, nothing taken.
  setBalance(session()->entry().bigBlind - 1);
  ASSERT_TRUE(playUntilRabbitOffered());
  const auto shown = session()->hand()->board().size();
  replies.clear();
  send(p::kAskRabbitHunting, {{p::table::kHandNumber, session()->handNumber()}});
  advance(0.1);
  EXPECT_EQ(replies, std::vector<std::string>{room::tournament_error::kInsufficientFunds});
  EXPECT_EQ(session()->hand()->board().size(), shown);
  EXPECT_EQ(balance(), session()->entry().bigBlind - 1);
}

TEST_F(TableChipsTest, APlayerComingInBetweenTheBlindsWaitsForTheBigBlindOrPostsIt) {
  dealer().timing().waitForBigBlind = true;
  tableId = pickTable(1, 3);
  Socket::shared().joinTable(tableId);
  advance(0.5);
  ASSERT_TRUE(runUntil([&] { return session()->handsPlayed() > 0; }, 600));
  for (bool posts : {false, true}) {
    SCOPED_TRACE(posts ? "posts the big blind" : "waits for it");
    const auto& seats = session()->seats();
    seat = static_cast<int>(std::find_if(seats.begin(), seats.end(), [](const auto& s) { return s.free(); }) -
                            seats.begin());
    ASSERT_LT(seat, static_cast<int>(seats.size()));
    Socket::shared().takeSeat(tableId, seat);
    advance(0.5);
    Socket::shared().buyChips(tableId, static_cast<double>(session()->entry().minBuyIn));
    advance(0.5);
    ASSERT_EQ(mySeat().status, room::seat_status::waitingForBigBlind);
    auto model = TableManager::shared().table(tableId);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->canPostBigBlind());
    recorder->heard.clear();
    const std::int64_t handAtPost = session()->handNumber();
    if (posts) {
      replies.clear();
      send(p::kPostBigBlind, {{p::table::kHandNumber, handAtPost + 1}});
      send(p::kPostBigBlind, {{p::table::kHandNumber, handAtPost}});
      advance(0.1);
      EXPECT_EQ(replies, (std::vector<std::string>{p::error::kRefused, "ok"}));
      EXPECT_FALSE(model->canPostBigBlind());
    }
    // Not dealt in until the big blind is the seat's, or the hand after the post.
    ASSERT_TRUE(runUntil([&] { return dealtIn(); }, 3000));
    if (posts) {
      EXPECT_LE(session()->handNumber(), handAtPost + 2);
    } else {
      auto blind = indexOf("playerBid", 0, me);
      ASSERT_GE(blind, 0);
      EXPECT_EQ(recorder->heard[static_cast<std::size_t>(blind)].code, static_cast<int>(BidType::bigBlind));
    }
    EXPECT_EQ(mySeat().status, room::seat_status::playing);
    send(p::kLeaveTable, foundation::Json::object());
    ASSERT_TRUE(runUntil([&] { return mySeat().playerId != me; }, 600));
    Socket::shared().joinTable(tableId);
    advance(0.5);
  }
}

}  // namespace
}  // namespace engine
