// Loops other than the main one: driven by the main loop on its thread and clock, or running on
// a thread of their own. Threaded cases wait on futures and conditions with generous bounds;
// nothing sleeps.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace runloop {
namespace {

constexpr auto kBound = std::chrono::seconds(30);

class DrivenLoopTest : public testing::VirtualTimeTest {
 protected:
  void SetUp() override { other.driveBy(&loop()); }
  void TearDown() override {
    other.reset();
    other.driveBy(nullptr);
  }
  auto record(RunLoop& where, std::string name) {
    return [this, &where, name = std::move(name)] {
      log.push_back(name + "@" + std::to_string(static_cast<int>(where.now() * 1000)));
      if (!where.isMainThread() || !loop().isMainThread()) log.push_back("off the thread");
    };
  }
  RunLoop other;
  std::vector<std::string> log;
};

TEST_F(DrivenLoopTest, RunsWithItsDriverInOneTimeOrderOnTheDriversClock) {
  // Equal times run in the order they were scheduled, whichever loop holds them; posted work
  // keeps its place too.
  loop().asyncAfter(0.2, record(loop(), "main-b"));
  other.asyncAfter(0.1, record(other, "other-a"));
  other.asyncAfter(0.2, record(other, "other-b"));
  loop().asyncAfter(0.2, record(loop(), "main-b2"));
  other.async(record(other, "other-posted"));
  loop().async(record(loop(), "main-posted"));
  other.asyncAfter(0.1, [this] {
    // Work a driven loop's item hands to the driver, and back, stays in order.
    loop().async(record(loop(), "main-from-other"));
    other.asyncAfter(0.05, record(other, "other-nested"));
  });
  EXPECT_EQ(loop().pendingCount(), 7u);
  advance(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"other-posted@0", "main-posted@0", "other-a@100", "main-from-other@100",
                                           "other-nested@150", "main-b@200", "other-b@200", "main-b2@200"}));
  EXPECT_DOUBLE_EQ(other.now(), 0.2);
  EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(DrivenLoopTest, TimersOfADrivenLoopFireOnTheVirtualClockAndStopWhenTheLinkEnds) {
  int ticks = 0;
  auto timer = Timer::scheduledTimer(other, 1.0, true, [&](Timer&) { ++ticks; });
  advance(3.5);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(loop().nextDeadline(), std::optional<double>(4.0));
  other.driveBy(nullptr);
  advance(3);
  EXPECT_EQ(ticks, 3);  // nobody runs the loop any more
  EXPECT_EQ(loop().pendingCount(), 0u);
  timer->invalidate();
}

TEST_F(DrivenLoopTest, ResetOfTheDriverDropsTheDrivenLoopsWorkToo) {
  other.asyncAfter(1, record(other, "dropped"));
  other.async(record(other, "dropped too"));
  loop().reset();
  EXPECT_EQ(loop().pendingCount(), 0u);
  advance(2);
  EXPECT_TRUE(log.empty());
}

TEST(OwnThreadLoopTest, RunsPostedAndTimedWorkOnItsThreadUntilStopped) {
  RunLoop loop;
  std::promise<std::thread::id> ranOn;
  std::promise<double> timedAfter;
  std::thread thread([&] { loop.run(); });
  loop.async([&] {
    ranOn.set_value(std::this_thread::get_id());
    const double start = loop.now();
    // Scheduled from its own thread, on its own (monotonic) clock.
    loop.asyncAfter(0.01, [&, start] { timedAfter.set_value(loop.now() - start); });
  });
  auto id = ranOn.get_future();
  ASSERT_EQ(id.wait_for(kBound), std::future_status::ready);
  EXPECT_NE(id.get(), std::this_thread::get_id());
  auto waited = timedAfter.get_future();
  ASSERT_EQ(waited.wait_for(kBound), std::future_status::ready);
  EXPECT_GE(waited.get(), 0.01 - RunLoop::kTimeEpsilon);
  loop.stop();
  thread.join();
  // Stopped: work posted now waits for the next run.
  bool ran = false;
  loop.async([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(loop.pendingCount(), 1u);
  loop.reset();
}

TEST(OwnThreadLoopTest, WaitForWorkReturnsAsSoonAsAnotherThreadPosts) {
  testing::VirtualTime time;
  auto& main = RunLoop::main();
  EXPECT_FALSE(main.waitForWork(0));  // idle: nothing to wait for
  std::promise<void> go;
  std::thread poster([&, started = go.get_future()]() mutable {
    started.wait();
    main.async([] {});
  });
  go.set_value();
  // Returns on the post, long before the bound.
  EXPECT_TRUE(main.waitForWork(std::chrono::duration<double>(kBound).count()));
  poster.join();
  EXPECT_EQ(main.pendingCount(), 1u);
  main.runUntilIdle();
  EXPECT_EQ(main.pendingCount(), 0u);
}

}  // namespace
}  // namespace runloop
