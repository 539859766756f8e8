#include <gtest/gtest.h>

#include "betting/BetValueType.h"
#include "betting/tests/support/BettingTable.h"
#include "platform/engine/table/BetManager.h"

namespace betting {
namespace {

using C = BetValueType::Case;

class BetValueTypeAmountTest : public testing::BettingTableTest {
 protected:
  engine::BetManager manager{provider};

  void turnWith(int64_t chips, int64_t ownBet, int64_t maximum, int64_t potAmount) {
    auto b = betting();
    b.stack = chips;
    b.roundBet = ownBet;
    b.maxTotal = maximum;
    b.minTotal = std::min<int64_t>(b.minTotal, maximum);
    b.potBet = potAmount;
    startUserTurn(b);
  }
};

TEST_F(BetValueTypeAmountTest, WithoutATurnEveryPresetIsZero) {
  for (auto v : {BetValueType(C::disabled), BetValueType(C::pot), BetValueType(C::allIn), BetValueType::percentage(40)})
    EXPECT_EQ(v.amount(manager), 0) << v.title();
}

TEST_F(BetValueTypeAmountTest, AllInAndPotFromTheTurn) {
  struct Case {
    int64_t chips, ownBet, maximum, potAmount;
    C preset;
    int64_t amount;
  };
  const std::vector<Case> cases = {
      {0, 40, 40, 190, C::allIn, 40},     // no chips left: the bet in the round
      {300, 0, 300, 190, C::allIn, 300},  // no bet in the round: the chips
      {100, 20, 90, 190, C::pot, 120},    // a short stack: all in, even above the maximum
      {170, 20, 150, 190, C::pot, 150},   // equal is not less: the smaller of maximum and pot
      {500, 20, 520, 0, C::pot, 0},       // a pot amount of 0
      {500, 20, 150, 190, C::pot, 150},   // the maximum below the pot
      {500, 20, 520, 190, C::pot, 190},  {500, 20, 520, 190, C::disabled, -1},
  };
  for (const auto& c : cases) {
    turnWith(c.chips, c.ownBet, c.maximum, c.potAmount);
    EXPECT_EQ(BetValueType(c.preset).amount(manager), c.amount)
        << BetValueType(c.preset).title() << " chips " << c.chips << " bet " << c.ownBet;
  }
}

TEST_F(BetValueTypeAmountTest, TheRestIsTheBetManagersAmountUnclamped) {
  turnWith(50, 20, 70, 190);
  EXPECT_EQ(BetValueType(C::tenBB).amount(manager), manager.tenBigBlindsAmount());
  EXPECT_EQ(BetValueType(C::tenBB).amount(manager), 200) << "above chips and maximum, as given";
  EXPECT_EQ(BetValueType(C::twoThirdsPot).amount(manager), manager.twoThirdsPotAmount());
  EXPECT_EQ(BetValueType(C::oneQuarterPot).amount(manager), manager.quarterPotAmount());
  for (int64_t p : {0, -20, 150, 33})
    EXPECT_EQ(BetValueType::percentage(p).amount(manager), manager.percentAmount(p)) << p;
}

}  // namespace
}  // namespace betting
