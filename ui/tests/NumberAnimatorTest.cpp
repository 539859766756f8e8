#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "ui/NumberAnimator.h"

namespace app {
namespace {

class NumberAnimatorTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    animator->updateHandler = [this](double v) { values.push_back(v); };
    animator->completionHandler = [this] { ++completions; };
  }

  std::shared_ptr<NumberAnimator> animator = std::make_shared<NumberAnimator>();
  std::vector<double> values;
  int completions = 0;
};

TEST_F(NumberAnimatorTest, CountsLinearlyFrameByFrameAndEndsOnExactlyTheEndValue) {
  advance(5);  // a clock that does not start at zero
  animator->animate(0, 1000, 2);
  EXPECT_FALSE(animator->displayLink.expired());
  EXPECT_EQ(animator->startTime, now());
  advance(0.5);
  // 30 frames at 60 per second, each the straight line at its time.
  ASSERT_EQ(values.size(), 30u);
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_NEAR(values[i], 1000 * (i + 1) / 60.0 / 2, 1e-6) << "frame " << i;
  EXPECT_NEAR(values.back(), 250, 1e-6);
  EXPECT_EQ(completions, 0);
  advance(1.5);
  EXPECT_EQ(values.back(), 1000) << "the end value, not a value near it";
  EXPECT_EQ(completions, 1);
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  EXPECT_TRUE(animator->displayLink.expired()) << "the link is dropped at the end";
  auto count = values.size();
  advance(3);
  EXPECT_EQ(values.size(), count);
  EXPECT_EQ(completions, 1);
}

TEST_F(NumberAnimatorTest, CountsDownAndFromNegativeValues) {
  animator->animate(50, -50, 1);
  advance(0.5);
  EXPECT_NEAR(values.back(), 0, 1e-6);
  advance(0.5);
  EXPECT_EQ(values.back(), -50);
  EXPECT_EQ(completions, 1);
}

TEST_F(NumberAnimatorTest, AZeroDurationEndsOnTheFirstFrame) {
  animator->animate(3, 7, 0);
  EXPECT_TRUE(values.empty()) << "nothing before the first frame";
  advance(1.0 / 60);
  EXPECT_EQ(values, (std::vector<double>{7}));
  EXPECT_EQ(completions, 1);
}

TEST_F(NumberAnimatorTest, ANewStartReplacesTheRunningCount) {
  animator->animate(0, 100, 2);
  advance(0.5);
  auto firstLink = animator->displayLink.lock();
  ASSERT_TRUE(firstLink);
  values.clear();
  animator->animate(1000, 2000, 1);
  EXPECT_FALSE(firstLink->isValid());
  EXPECT_NE(animator->displayLink.lock(), firstLink);
  advance(2);
  ASSERT_FALSE(values.empty());
  for (double v : values) EXPECT_GE(v, 1000) << "a value of the replaced count";
  EXPECT_EQ(values.back(), 2000);
  EXPECT_EQ(completions, 1);
}

TEST_F(NumberAnimatorTest, TheLinkKeepsTheAnimatorUntilTheEnd) {
  std::weak_ptr<NumberAnimator> weak = animator;
  animator->animate(0, 10, 1);
  animator.reset();
  EXPECT_FALSE(weak.expired()) << "let go mid-count";
  advance(1);
  EXPECT_EQ(values.back(), 10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(weak.expired()) << "kept after the end";
}

TEST_F(NumberAnimatorTest, MissingHandlersAreSkippedAndACompletionMayStartAgain) {
  auto bare = std::make_shared<NumberAnimator>();
  bare->animate(0, 1, 0.1);
  advance(0.2);
  EXPECT_TRUE(bare->displayLink.expired());

  animator->completionHandler = [this] {
    if (++completions == 1) animator->animate(10, 20, 0.5);
  };
  animator->animate(0, 10, 0.5);
  advance(1.5);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(values.back(), 20);
  EXPECT_TRUE(animator->displayLink.expired());
}

TEST_F(NumberAnimatorTest, AFrameWithoutAStartDoesNothing) {
  animator->updateValue();
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace app
