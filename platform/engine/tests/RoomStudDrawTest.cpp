// The room's stud and triple-draw tables played through the socket: the betting bar's double
// bet, the up cards every watcher sees, the client's draw, and many hands whose told stacks
// match the dealt ones.

#include <cctype>

#include "platform/engine/TableSettings.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine::testing {
namespace {

// The client's form of a card: "AS".
std::string wire(poker::Card c) {
  std::string t = c.text();
  for (auto& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return t;
}

class RoomStudDrawTest : public RoomTableTest {
 protected:
  int64_t pickVariant(int variant) {
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.variant == variant && e.password.empty() && e.seats - e.seated() >= 1 &&
          room::TableSession::deals(e))
        return e.id;
    ADD_FAILURE() << "no table of variant " << variant;
    return 0;
  }

  // The model's cards of every other seat in the hand: face-down cards unknown, up cards as dealt.
  void expectOthersSeeUpCardsOnly() {
    auto model = TableManager::shared().table(tableId);
    const auto* hand = session()->hand();
    for (const auto& st : hand->seats()) {
      if (st.seat == seat || !st.inHand()) continue;
      const Player* player = model->player(st.seat);
      ASSERT_TRUE(player && player->cards);
      ASSERT_EQ(player->cards->size(), st.cards.size());
      for (std::size_t k = 0; k < st.cards.size(); ++k) {
        const auto& shown = (*player->cards)[k];
        if (st.faceUp[k]) {
          ASSERT_TRUE(shown.has_value());
          EXPECT_EQ(shown->toString(), wire(st.cards[k]));
        } else {
          EXPECT_FALSE(shown.has_value()) << "a down card is seen";
        }
      }
    }
  }

  // At a live stud table: plays along (the bar's call) until the bring-in's choice is the
  // user's, then lets the choice reach the client.
  bool untilMyBringIn(BetManager& manager, double limit = 7200) {
    bool mine = runUntil(
        [&] {
          if (myTurn() && session()->hand()->awaitsBringIn()) return true;
          if (myTurn()) manager.call();
          return false;
        },
        limit);
    advance(0.1);
    return mine && myTurn();
  }
  // The bring-in posted by the seat in this hand, 0 when none was.
  poker::Chips bringInPosted(int at) {
    for (const auto& e : session()->hand()->events())
      if (auto* b = std::get_if<poker::event::BlindPosted>(&e); b && b->type == poker::BlindType::BringIn)
        return b->seat == at ? b->amount : 0;
    return 0;
  }
};

// The user plays a live stud table with the betting bar's manager: it calls, and where the turn
// offers the fourth-street double bet it takes it the way the bar's C button does (the largest
// amount, then bet). The room accepts it as a bet or raise to that total.
TEST_F(RoomStudDrawTest, TheBarsDoubleBetIsAcceptedAtALiveStudTable) {
  dealer().timing().botJoinChance = 0;
  joinAndSit(0, pickVariant(room::variant::stud));
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  int64_t sent = 0;
  int accepted = 0, turns = 0, offered = 0;
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "playerBid" && h.player == me && sent > 0) {
      if (h.value == sent && (h.code == static_cast<int>(BidType::bet) || h.code == static_cast<int>(BidType::raise)))
        ++accepted;
      sent = 0;
    }
    if (h.event != "bettingControlsChanged") return;
    auto model = TableManager::shared().table(tableId);
    auto turn = model->turnModel();
    ASSERT_TRUE(turn && turn->isMine());
    poker::LegalActions legal = session()->hand()->legalActions();
    EXPECT_EQ(turn->doubleBet, legal.doubleTotal);
    EXPECT_EQ(turn->street, session()->hand()->round());
    expectOthersSeeUpCardsOnly();
    ++turns;
    if (turn->doubleBet > 0) {
      ++offered;
      EXPECT_EQ(session()->hand()->round(), 1);
      manager.setMaximum();
      EXPECT_EQ(manager.amount(), turn->doubleBet);
      sent = turn->doubleBet;
      manager.bet();
    } else {
      manager.call();
    }
  };
  ASSERT_TRUE(runUntil([&] { return accepted > 0; }, 7200)) << turns << " turns, " << offered << " offers";
  recorder->onEvent = nullptr;
  EXPECT_EQ(session()->accountingErrors(), 0u);
  // Every action the bar sent was played: a refused one would have left the turn to the clock.
  EXPECT_EQ(count("turnTimerStarted", me), 0u);
}

// "Always Bring-in" off: the user with the bring-in is asked, the bar's model carries both
// choices, anything else is refused and changes nothing, and each choice is played as chosen.
TEST_F(RoomStudDrawTest, WithTheSettingOffTheUserChoosesToBringInOrToComplete) {
  dealer().timing().botJoinChance = 0;
  joinAndSit(0, pickVariant(room::variant::stud));
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  struct Case {
    const char* why;
    bool complete;
  };
  for (const Case& c : {Case{"bringing in", false}, Case{"completing", true}}) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(untilMyBringIn(manager));
    const poker::HandEngine* hand = session()->hand();
    poker::LegalActions legal = hand->legalActions();
    ASSERT_GT(legal.bringInTotal, 0);
    auto turn = TableManager::shared().table(tableId)->turnModel();
    ASSERT_TRUE(turn && turn->isMine());
    EXPECT_EQ(turn->bringIn, legal.bringInTotal);
    EXPECT_EQ(turn->lowest(), legal.minTotal);
    EXPECT_EQ(turn->callAmount, 0);

    if (!c.complete) {
      std::size_t events = hand->events().size();
      poker::Chips stack = hand->seat(seat)->stack;
      replies.clear();
      const std::vector<std::pair<BidType, int64_t>> refused = {{BidType::check, 0},
                                                                {BidType::call, 0},
                                                                {BidType::fold, 0},
                                                                {BidType::bet, legal.bringInTotal + 1},
                                                                {BidType::raise, legal.minTotal}};
      for (const auto& [bid, amount] : refused)
        send(p::kTableAction,
             foundation::Json{{p::table::kAction, static_cast<int>(bid)}, {p::table::kAmount, amount}});
      advance(0.5);
      EXPECT_EQ(replies, std::vector<std::string>(refused.size(), p::error::kRefused));
      ASSERT_EQ(session()->hand(), hand);
      EXPECT_EQ(hand->events().size(), events);
      EXPECT_EQ(hand->seat(seat)->stack, stack);
      EXPECT_TRUE(myTurn() && hand->awaitsBringIn());
    }

    std::size_t from = recorder->heard.size();
    if (c.complete)
      manager.bet();
    else
      manager.call();  // the bar's bring-in button
    advance(0.5);
    ASSERT_EQ(session()->hand(), hand);
    EXPECT_FALSE(hand->awaitsBringIn());
    EXPECT_EQ(hand->seat(seat)->bet, c.complete ? legal.minTotal : legal.bringInTotal);
    auto bid = indexOf("playerBid", from, me);
    ASSERT_GE(bid, 0);
    const Heard& heard = recorder->heard[static_cast<std::size_t>(bid)];
    EXPECT_EQ(heard.code, static_cast<int>(c.complete ? BidType::bet : BidType::bringIn));
    EXPECT_EQ(heard.value, c.complete ? legal.minTotal : legal.bringInTotal);
    // Seen through to the next hand.
    std::int64_t number = session()->handNumber();
    ASSERT_TRUE(runUntil([&] {
      if (myTurn()) manager.call();
      return session()->handNumber() != number;
    }));
  }
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

// "Always Bring-in" on: the room posts the user's bring-in without asking.
TEST_F(RoomStudDrawTest, WithTheSettingOnTheUsersBringInIsPostedWithoutAsking) {
  dealer().timing().botJoinChance = 0;
  engine::setAutoBringIn(1);
  advance(0.5);
  joinAndSit(0, pickVariant(room::variant::stud));
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  int asked = 0;
  std::int64_t posted = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const auto* hand = session()->hand();
        if (!hand) return false;
        if (myTurn() && hand->awaitsBringIn()) ++asked;
        if (myTurn()) manager.call();
        if (hand->bringInSeat() == seat) posted = bringInPosted(seat);
        return posted > 0;
      },
      7200));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(posted, session()->hand()->config().stakes.studBringIn());
}

// The clock runs out on the user's bring-in choice: the bring-in is posted, the hand goes on.
TEST_F(RoomStudDrawTest, ATimeoutOnTheChoiceBringsIn) {
  dealer().timing().botJoinChance = 0;
  joinAndSit(0, pickVariant(room::variant::stud));
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  ASSERT_TRUE(untilMyBringIn(manager));
  const poker::HandEngine* hand = session()->hand();
  poker::Chips owed = hand->legalActions().bringInTotal;
  const auto& timing = dealer().timing();
  advance(timing.turnSeconds + mySeat().timeBank + 1);
  ASSERT_EQ(session()->hand(), hand);
  EXPECT_FALSE(hand->awaitsBringIn());
  EXPECT_EQ(bringInPosted(seat), owed);
  EXPECT_FALSE(hand->seat(seat)->folded);
  EXPECT_NE(hand->actor(), seat);
}

// Bots alone at a stud table and at a triple-draw table: every hand's told stacks are the
// engine's, hand after hand.
TEST_F(RoomStudDrawTest, BotsPlayManyStudAndDrawHandsWithoutAChipAstray) {
  dealer().timing().botJoinChance = 0.5;
  for (int variant : {room::variant::stud, room::variant::tripleDraw}) {
    SCOPED_TRACE(variant);
    room::TableSession* table = dealer().open(pickVariant(variant));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(runUntil([&] { return table->handsPlayed() >= 40; }, 7200));
    EXPECT_EQ(table->accountingErrors(), 0u);
  }
}

// The user's draw at a live triple-draw table, through the model as the draw buttons send it:
// exactly the chosen cards change and the seat's draw count shows; a draw out of turn is refused.
TEST_F(RoomStudDrawTest, TheClientsDrawIsPlayedByTheRoom) {
  dealer().timing().botJoinChance = 0;
  joinAndSit(0, pickVariant(room::variant::tripleDraw));
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "bettingControlsChanged") manager.call();
  };
  auto myDraw = [&] { return session()->drawOpen() && session()->hand()->drawer() == seat; };
  ASSERT_TRUE(runUntil([&] { return dealtIn() && !myDraw(); }, 600));
  // Out of turn: refused, nothing changes.
  send(p::kReturnCards, foundation::Json{{p::table::kHandNumber, session()->handNumber()},
                                         {p::table::kCards, foundation::Json::array({0})}});
  advance(0.2);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], p::error::kRefused);

  ASSERT_TRUE(runUntil(myDraw, 1200));
  auto model = TableManager::shared().table(tableId);
  advance(0.1);
  EXPECT_TRUE(model->isDrawRound);
  std::vector<poker::Card> before = session()->hand()->seat(seat)->cards;
  model->setSelectedDrawCards({0, 2});
  model->finishDraw();
  advance(0.5);
  const auto& after = session()->hand()->seat(seat)->cards;
  ASSERT_EQ(after.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    if (k == 0 || k == 2)
      EXPECT_EQ(std::find(before.begin(), before.end(), after[k]), before.end());
    else
      EXPECT_EQ(after[k], before[k]);
  }
  EXPECT_FALSE(model->isDrawRound);
  const Player* mine = model->player(seat);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->drawCounts, (std::vector<int>{2}));
  ASSERT_TRUE(mine->cards);
  EXPECT_EQ((*mine->cards)[0]->toString(), wire(after[0]));
  recorder->onEvent = nullptr;
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

}  // namespace
}  // namespace engine::testing
