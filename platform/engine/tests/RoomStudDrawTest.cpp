// The room's stud and triple-draw tables played through the socket: the betting bar's double
// bet, the up cards every watcher sees, the client's draw, and many hands whose told stacks
// match the dealt ones.

#include <cctype>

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
