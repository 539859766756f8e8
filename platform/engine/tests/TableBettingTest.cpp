// The betting a turn carries from the room, and the bet manager playing it against the room's
// rules: every amount it sends is one the hand accepts.

#include <map>

#include "platform/engine/tests/support/RoomTableFixture.h"
#include "platform/engine/table/BetManager.h"

namespace engine::testing {
namespace {

class TableBettingTest : public RoomTableTest {
 protected:
  int64_t pickFixedLimitTable() {
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.variant == room::variant::holdem && e.limit == room::limit::fixedLimit &&
          e.password.empty() && e.seats - e.seated() >= 1 && e.seated() >= 2)
        return e.id;
    return 0;
  }
};

// Each own turn: the model's betting is the hand's legal actions, and the bet manager's actions
// (raises by every way of sizing, calls) are all accepted.
TEST_F(TableBettingTest, TheUsersTurnsCarryTheLegalAmountsAndEveryBetManagerActionIsAccepted) {
  dealer().timing().botJoinChance = 0;
  joinAndSit();
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  int turns = 0, raises = 0;
  recorder->onEvent = [&](const Heard& h) {
    if (h.event != "bettingControlsChanged") return;
    auto model = TableManager::shared().table(tableId);
    auto turn = model->turnModel();
    ASSERT_TRUE(turn);
    ASSERT_TRUE(turn->isMine());
    poker::LegalActions legal = session()->hand()->legalActions();
    const auto* st = session()->hand()->seat(seat);
    EXPECT_EQ(turn->callAmount, legal.canCall ? legal.callAmount : 0);
    EXPECT_EQ(turn->maxRaise, legal.canBet || legal.canRaise ? legal.maxTotal : 0);
    EXPECT_EQ(turn->stack, st->stack);
    EXPECT_EQ(turn->roundBet, st->bet);
    EXPECT_EQ(turn->betToMatch, session()->hand()->currentBet());
    ++turns;
    // Size it one way or another, then act.
    switch (turns % 4) {
      case 0:
        manager.setAmount(50.0);
        break;
      case 1:
        manager.setPot();
        break;
      case 2:
        manager.stepUp();
        manager.stepUp();
        break;
      default:
        manager.setMinimum();
        break;
    }
    if (turn->canBetOrRaise() && turns % 3 != 0 && raises < 6) {
      EXPECT_GE(manager.amount(), manager.minimum());
      EXPECT_LE(manager.amount(), manager.maximum());
      manager.bet();
      ++raises;
    } else {
      manager.call();
    }
    manager.call();  // a second press on the same turn sends nothing
  };
  ASSERT_TRUE(runUntil([&] { return turns >= 12; }, 900));
  recorder->onEvent = nullptr;
  std::size_t actions = 0;
  for (const auto& r : Socket::shared().sentRequests()) actions += r.name == p::kTableAction;
  EXPECT_GT(raises, 0);
  EXPECT_EQ(session()->accountingErrors(), 0u);
  // One action per turn, and the room played each: a refused one would have left the turn to
  // the clock, and the user's clock never ran out.
  EXPECT_EQ(actions, static_cast<std::size_t>(turns));
  EXPECT_EQ(count("turnTimerStarted", me), 0u);
}

TEST_F(TableBettingTest, FixedLimitHoldemCapsTheRaisesOfAStreet) {
  dealer().timing().botJoinChance = 0;
  int64_t id = pickFixedLimitTable();
  ASSERT_NE(id, 0) << "no fixed-limit hold'em table";
  joinAndSit(0, id);
  auto provider = std::make_shared<CurrentTableProvider>(tableId);
  BetManager manager(provider);
  // The user raises whenever it may; the bets and raises of one street never pass the cap.
  std::map<std::pair<int64_t, int>, int> fullBets;  // (hand, street) -> bets and raises
  int cappedTurns = 0, turns = 0;
  recorder->onEvent = [&](const Heard& h) {
    auto model = TableManager::shared().table(tableId);
    if (h.event == "playerBid" && (h.code == 15 || h.code == 16) && model->game)
      ++fullBets[{model->game->handNumber, static_cast<int>(model->status)}];
    if (h.event != "bettingControlsChanged") return;
    auto turn = model->turnModel();
    ASSERT_TRUE(turn);
    ++turns;
    if (!turn->canBetOrRaise()) {
      if (turn->callAmount > 0) ++cappedTurns;
      manager.call();
      return;
    }
    EXPECT_EQ(turn->minRaise, turn->maxRaise) << "one size in fixed limit";
    manager.setAmount(100.0);
    manager.bet();
  };
  ASSERT_TRUE(runUntil([&] { return turns >= 10; }, 1200));
  recorder->onEvent = nullptr;
  for (const auto& [street, n] : fullBets) EXPECT_LE(n, 4) << "hand " << street.first << " status " << street.second;
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

}  // namespace
}  // namespace engine::testing
