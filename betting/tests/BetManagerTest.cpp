/*
 * Drives BetManager over the fixture's table: a test starts a turn, calls the manager as the
 * betting bar's controls would, then reads the amount, the texts or the actions sent. Tests start
 * several turns under the same manager, which must take each new turn's limits from the table.
 * They cover notifications, slider rounding, steps, presets, sending an action once, and texts.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "betting/tests/support/BettingTable.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/table/TableTypes.h"

namespace betting {
namespace {

using engine::BidType;

class BetManagerTest : public testing::BettingTableTest {
 protected:
  // googletest builds a new fixture object for each test, so no amount or sent mark carries over
  // between tests.
  std::shared_ptr<engine::BetManager> manager = std::make_shared<engine::BetManager>(provider);
};

struct Listener : engine::ObservableClass {};

TEST_F(BetManagerTest, EveryAmountCallPostsTheNotificationAndCallsBackAtOnceEvenWithoutAChange) {
  startUserTurn();
  Listener listener;
  // postsSeenByCallback copies the post count while the callback runs; had the callback come
  // first, it would be one behind.
  int posts = 0, calls = 0, postsSeenByCallback = 0;
  std::vector<bool> fromEntry;
  listener.addListener(engine::NotificationNames::betValueChanged, [&](const engine::Notification&) { ++posts; });
  manager->onValueChanged = [&](bool entry) {
    ++calls;
    postsSeenByCallback = posts;
    fromEntry.push_back(entry);
  };
  struct Step {
    const char* name;
    std::function<void()> run;
    int64_t amount;
  };
  // The order matters, as each step starts from the amount the previous one left: up from 100
  // gives 120, and the 0 entry keeps the slider's 100. The argument's type picks the overload: 0.0
  // is a slider position, int64_t{0} an amount.
  const std::vector<Step> steps = {
      {"minimum", [&] { manager->setMinimum(); }, 100},
      {"minimum again, unchanged", [&] { manager->setMinimum(); }, 100},
      {"step down at the minimum", [&] { manager->stepDown(); }, 100},
      {"step up", [&] { manager->stepUp(); }, 120},
      {"maximum", [&] { manager->setMaximum(); }, 1020},
      {"slider", [&] { manager->setAmount(0.0); }, 100},
      {"amount 0 changes nothing", [&] { manager->setAmount(int64_t{0}); }, 100},
      {"two big blinds, below the minimum here", [&] { manager->setTwoBigBlinds(); }, 100},
      {"pot", [&] { manager->setPot(); }, 190},
      {"typed", [&] { manager->takeEnteredAmount(300); }, 300},
  };
  int n = 0;
  for (const auto& step : steps) {
    // Exactly one post and one callback are due for each step, so both counts must equal the
    // number of steps run, including those that leave the amount alone.
    ++n;
    step.run();
    EXPECT_EQ(posts, n) << step.name;
    EXPECT_EQ(calls, n) << step.name;
    EXPECT_EQ(postsSeenByCallback, n) << step.name << ": the post comes before the callback";
    EXPECT_EQ(manager->amount(), step.amount) << step.name;
  }
  // Only the typed amount, the last step, reports true; it is taken off so that the rest can be
  // checked for false.
  EXPECT_EQ(fromEntry.back(), true);
  fromEntry.pop_back();
  for (bool e : fromEntry) EXPECT_FALSE(e);
}

TEST_F(BetManagerTest, SliderPositionsGiveAmountsWithinTheRangeOnTheStep) {
  struct Case {
    int64_t min, max, bigBlind;
    double percent;
    int64_t amount;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The position is a percentage of the range, rounded to the step and held within the limits. In
  // 100 to 1020, 50 gives 100 + 460 = 560, and 3 gives 127.6, which rounds to 120. In 40 to 55, 90
  // gives 53.5, which would round to 60 and is held at 55. Positions outside 0 to 100 end at the
  // nearer limit, and NaN gives the minimum.
  const std::vector<Case> cases = {
      {100, 1020, 20, 0, 100},     {100, 1020, 20, 100, 1020}, {100, 1020, 20, 50, 560},   {100, 1020, 20, 3, 120},
      {100, 1020, 20, 99.9, 1020}, {100, 1020, 20, -5, 100},   {100, 1020, 20, 150, 1020}, {100, 1020, 20, nan, 100},
      {40, 55, 20, 10, 40},        {40, 55, 20, 90, 55},       {300, 300, 20, 50, 300},    {100, 1007, 20, 99, 1000},
  };
  for (const auto& c : cases) {
    auto b = betting();
    b.minTotal = c.min;
    b.maxTotal = c.max;
    b.bigBlind = c.bigBlind;
    startUserTurn(b);
    manager->setAmount(c.percent);
    EXPECT_EQ(manager->amount(), c.amount) << c.min << ".." << c.max << " at " << c.percent;
  }
  // No position of the slider leaves the range, and the position read back never goes backwards.
  auto b = betting();
  // The width of this range, 847, is no multiple of the step, so the top end can't be reached by
  // whole steps from the minimum.
  b.minTotal = 130;
  b.maxTotal = 977;
  startUserTurn(b);
  // Starts below every valid position so that the first comparison passes.
  double lastPercent = -1;
  // 0.25 is exact in binary, so the loop really ends on 100 and the last check sees the slider's
  // end.
  for (double p = 0; p <= 100; p += 0.25) {
    manager->setAmount(p);
    ASSERT_GE(manager->amount(), 130) << p;
    ASSERT_LE(manager->amount(), 977) << p;
    ASSERT_GE(manager->sliderPercent(), lastPercent) << p;
    lastPercent = manager->sliderPercent();
  }
  EXPECT_EQ(lastPercent, 100);
}

TEST_F(BetManagerTest, TheStepIsTheBlindThePreferenceNames) {
  startUserTurn();
  manager->setMinimum();
  manager->stepUp();
  EXPECT_EQ(manager->amount(), 120);
  // Changed while the manager is in use: the next step must already be the small blind, 120 to
  // 130, so the preference can't be read just once at the start.
  foundation::Preferences::standard().set("incremental_adjustment", "smallBlind");
  manager->stepUp();
  EXPECT_EQ(manager->amount(), 130);
  // At the maximum a further step up must leave the amount at 1020.
  manager->setMaximum();
  manager->stepUp();
  EXPECT_EQ(manager->amount(), 1020);
}

TEST_F(BetManagerTest, PresetsAtTheirLimits) {
  // Pre-flop facing 60: two big blinds (40) lie below the minimum raise and are off.
  startUserTurn();
  EXPECT_FALSE(manager->canTwoBigBlinds());
  EXPECT_FALSE(manager->canThreeBigBlinds());
  // Moved away from the minimum first, so that a preset wrongly raising its bet to the minimum
  // would show.
  manager->setMaximum();
  manager->setTwoBigBlinds();
  EXPECT_EQ(manager->amount(), 1020) << "an off preset leaves the amount";
  EXPECT_TRUE(manager->canPot());
  manager->setPot();
  EXPECT_EQ(manager->amount(), 190);

  // A preset above the stack goes all in.
  auto b = betting();
  // Nothing to match and a stack of 150 against a pot of 400: the preset amounts stay 400 and 200,
  // and only the bet itself is cut to 150.
  b.betToMatch = 0;
  b.callAmount = 0;
  b.roundBet = 0;
  b.raises = false;
  b.minTotal = 20;
  b.stack = 150;
  b.maxTotal = 150;
  b.pot = 400;
  b.potBet = 400;
  b.street = 1;
  startUserTurn(b);
  EXPECT_EQ(manager->potAmount(), 400);
  EXPECT_EQ(manager->halfPotAmount(), 200);
  EXPECT_TRUE(manager->canPot());
  manager->setPot();
  EXPECT_EQ(manager->amount(), 150);
  manager->setHalfPot();
  EXPECT_EQ(manager->amount(), 150);

  // A short stack that cannot make a full raise has no presets at all.
  b.minTotal = b.maxTotal = 150;
  // The turn is started again because the changed limits reach the manager only through a new
  // turn.
  startUserTurn(b);
  EXPECT_FALSE(manager->canHalfPot());
  EXPECT_FALSE(manager->canPot());
}

TEST_F(BetManagerTest, ActionsGoOutOnceAndOnlyForTheUsersRunningTurn) {
  startUserTurn();
  manager->setAmount(int64_t{300});
  // The first press uses up the turn, so the second bet and the call after it must send nothing.
  manager->bet();
  manager->bet();
  manager->call();
  EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::raise), 300)})
      << "two quick presses send one action";

  // The turn passed to another player: nothing goes.
  startTurn(kOtherId, betting());
  manager->fold();
  manager->call();
  manager->bet();
  EXPECT_TRUE(takeSent().empty());

  // Nothing to call: call checks. The time bank replaces the turn without a second action.
  auto b = betting();
  b.betToMatch = b.roundBet = 20;
  b.callAmount = 0;
  startUserTurn(b);
  manager->call();
  // The same betting state in a new turn object: the manager must see it as the turn it has
  // already answered, or a second check would go out.
  startUserTurn(b);
  manager->call();
  EXPECT_EQ(takeSent(), std::vector<std::string>{action(static_cast<int>(BidType::check), 0)});

  // A replay, and a table that is gone, send nothing.
  startUserTurn();
  table->isReplay = true;
  manager->fold();
  // Reset so that the missing table alone, and not the replay flag, is what stops the calls that
  // follow.
  table->isReplay = false;
  engine::TableManager::shared().clear();
  manager->fold();
  manager->bet();
  // Without a table, changing the amount must also pass without a crash.
  manager->setMaximum();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(BetManagerTest, TextsFollowTheAmountAndTheCurrency) {
  table->currency = engine::Currency{1, "USD", 100, "$", 2};
  startUserTurn();
  // The entry text drops trailing zeros: 100 cents read "1" and 750 read "7.5", while the bet text
  // keeps both decimals.
  EXPECT_EQ(manager->entryText(), "1");
  manager->takeEnteredAmount(750);
  EXPECT_EQ(manager->entryText(), "7.5");
  // Only the number is searched for, so the test does not depend on the text around it.
  EXPECT_NE(manager->betAmountText().find("7.50"), std::string::npos) << manager->betAmountText();
  EXPECT_NE(manager->callText().find("0.40"), std::string::npos) << manager->callText();
  auto b = betting();
  // With nothing to call the button's text becomes the check title, without an amount.
  b.callAmount = 0;
  startUserTurn(b);
  EXPECT_EQ(manager->callText(), engine::clean("BUTTON.CHECK"));
}

}  // namespace
}  // namespace betting
