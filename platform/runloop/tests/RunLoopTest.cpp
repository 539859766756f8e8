#include "platform/runloop/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"

namespace runloop {
namespace {

class RunLoopTest : public testing::VirtualTimeTest {
 protected:
  std::vector<std::string> log;
  auto record(std::string name) {
    return [this, name = std::move(name)] { log.push_back(name); };
  }
  // name@time
  auto recordTime(std::string name) {
    return [this, name = std::move(name)] {
      log.push_back(name + "@" + std::to_string(static_cast<int>(loop().now() * 1000)));
    };
  }
};

TEST_F(RunLoopTest, AsyncRunsInPostingOrderOnlyWhenDriven) {
  loop().async(record("a"));
  loop().async(record("b"));
  loop().asyncAfter(0, record("c"));
  loop().async(record("d"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(loop().pendingCount(), 4u);
  runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, AdvanceFiresInTimeOrderFifoAmongEqualTimes) {
  loop().asyncAfter(0.3, recordTime("late"));
  loop().asyncAfter(0.1, recordTime("x"));
  loop().asyncAfter(0.2, recordTime("y1"));
  loop().asyncAfter(0.2, recordTime("y2"));
  loop().asyncAfter(0.1, recordTime("x2"));
  loop().asyncAfter(0.5, recordTime("outside"));
  advance(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"x@100", "x2@100", "y1@200", "y2@200", "late@300"}));
  EXPECT_DOUBLE_EQ(now(), 0.3);
  EXPECT_EQ(loop().pendingCount(), 1u);
}

TEST_F(RunLoopTest, WorkScheduledDuringAdvanceInsideTheWindowFiresInTheSameAdvance) {
  loop().asyncAfter(0.1, [this] {
    recordTime("first")();
    loop().asyncAfter(0.1, recordTime("nested"));  // due 0.2, inside
    loop().async(recordTime("posted"));            // due now, 0.1
    loop().asyncAfter(0.5, recordTime("beyond"));  // due 0.6, outside
  });
  loop().asyncAfter(0.15, recordTime("between"));
  advance(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"first@100", "posted@100", "between@150", "nested@200"}));
  log.clear();
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"beyond@600"}));
}

TEST_F(RunLoopTest, SmallStepsReachAScheduledTime) {
  bool fired = false;
  loop().asyncAfter(1.0, [&] { fired = true; });
  for (int i = 0; i < 10; ++i) advance(0.1);  // sums to 0.9999999999999999
  EXPECT_TRUE(fired);
}

TEST_F(RunLoopTest, CancelDropsWorkAndReleasesItsCaptures) {
  auto token = std::make_shared<int>(1);
  bool fired = false;
  Cancellable c = loop().asyncAfter(1, [&fired, token] { fired = true; });
  EXPECT_EQ(token.use_count(), 2);
  EXPECT_FALSE(c.isCancelled());
  c.cancel();
  c.cancel();
  EXPECT_TRUE(c.isCancelled());
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(loop().pendingCount(), 0u);
  advance(2);
  EXPECT_FALSE(fired);
}

TEST_F(RunLoopTest, DroppingTheHandleDoesNotCancelButAnyCancellableDoes) {
  int fired = 0;
  {
    (void)loop().asyncAfter(1, [&] { ++fired; });
  }
  {
    AnyCancellable owned = loop().asyncAfter(1, [&] { fired += 10; });
  }
  advance(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, ItemCanCancelALaterItemAtTheSameTime) {
  Cancellable second;
  loop().asyncAfter(1, [&] {
    second.cancel();
    log.push_back("first");
  });
  second = loop().asyncAfter(1, record("second"));
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(RunLoopTest, NextDeadlineReportsEarliestWorkOrNowForPostedWork) {
  EXPECT_FALSE(loop().nextDeadline().has_value());
  loop().asyncAfter(2, [] {});
  loop().asyncAfter(0.5, [] {});
  EXPECT_DOUBLE_EQ(*loop().nextDeadline(), 0.5);
  advance(0.25);
  loop().async([] {});
  EXPECT_DOUBLE_EQ(*loop().nextDeadline(), 0.25);
}

TEST_F(RunLoopTest, RunDueRunsOnlyWhatIsDue) {
  loop().asyncAfter(0, record("now"));
  loop().asyncAfter(1, record("later"));
  loop().runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"now"}));
  EXPECT_EQ(loop().pendingCount(), 1u);
}

TEST_F(RunLoopTest, RunDueBoundsWorkThatKeepsRepostingItself) {
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    loop().async(again);
  };
  loop().async(again);
  int wakes = 0;
  loop().onWakeUp = [&] { ++wakes; };
  loop().runDue();
  loop().onWakeUp = nullptr;
  // The item posted before the call plus the bounded number posted during it.
  EXPECT_EQ(runs, 1 + static_cast<int>(RunLoop::kMaxPostedPerPass));
  EXPECT_GT(wakes, 0);
  ASSERT_TRUE(loop().nextDeadline().has_value());
  EXPECT_DOUBLE_EQ(*loop().nextDeadline(), now());
  loop().runDue();
  EXPECT_EQ(runs, 2 + 2 * static_cast<int>(RunLoop::kMaxPostedPerPass));
}

TEST_F(RunLoopTest, AsyncFromOtherThreadsArrivesInOrderAndWakesTheHost) {
  std::atomic<int> wakes{0};
  loop().onWakeUp = [&] { ++wakes; };
  std::vector<int> seen;
  std::atomic<bool> ranOnMain{true};
  std::thread worker([&] {
    EXPECT_FALSE(loop().isMainThread());
    for (int i = 0; i < 100; ++i)
      loop().async([&, i] {
        seen.push_back(i);
        if (!loop().isMainThread()) ranOnMain = false;
      });
  });
  worker.join();
  loop().onWakeUp = nullptr;
  EXPECT_GE(wakes.load(), 100);
  EXPECT_TRUE(seen.empty());
  runUntilIdle();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(loop().isMainThread());
}

TEST_F(RunLoopTest, ResetDropsEverythingEvenWhenDroppedWorkCancelsOtherWork) {
  // A closure whose destruction cancels another pending item, as a subscription would.
  auto other = std::make_shared<AnyCancellable>(loop().asyncAfter(5, [] {}));
  loop().asyncAfter(1, [other] {});
  loop().async([] {});
  EXPECT_EQ(loop().pendingCount(), 3u);
  other.reset();
  loop().reset();
  EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, AdvanceToNextJumpsToTheNextDueTime) {
  loop().asyncAfter(3, recordTime("a"));
  EXPECT_TRUE(loop().advanceToNext());
  EXPECT_EQ(log, (std::vector<std::string>{"a@3000"}));
  EXPECT_FALSE(loop().advanceToNext());
}

TEST(RunLoopClockTest, VirtualTimeHelperStartsCleanAndRestoresTheMonotonicClock) {
  {
    testing::VirtualTime time(10);
    EXPECT_TRUE(RunLoop::main().usesVirtualClock());
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), 10);
    RunLoop::main().asyncAfter(1, [] {});
    time.advance(-5);  // never backwards
    EXPECT_DOUBLE_EQ(time.now(), 10);
  }
  EXPECT_FALSE(RunLoop::main().usesVirtualClock());
  EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
  const double a = RunLoop::main().now();
  const double b = RunLoop::main().now();
  EXPECT_LE(a, b);
}

// The frame budget, with the cost of work injected: each item moves a clock of its own by what
// it costs, so the budget is counted without timing anything. Costs are in 1/1024 s, which add
// up exactly; the budget is four of them.
class FrameBudgetTest : public RunLoopTest {
 protected:
  static constexpr double kUnit = 1.0 / 1024;
  VirtualClock cost;
  bool framePending = true;

  void SetUp() override {
    loop().setFrameBudget(RunLoop::FrameBudget{4 * kUnit, [this] { return framePending; }, &cost});
  }
  // Work named `name` costing `units`; `then` runs at its end (to post more, or ask for a frame).
  std::function<void()> work(std::string name, int units = 1, std::function<void()> then = {}) {
    return [this, name = std::move(name), units, then = std::move(then)] {
      log.push_back(name);
      cost.advance(units * kUnit);
      if (then) then();
    };
  }
  void post(const std::string& prefix, int from, int to) {
    for (int i = from; i < to; ++i) loop().async(work(prefix + std::to_string(i)));
  }
  // What ran since the last call, space separated.
  std::string ran() {
    std::string out;
    for (const auto& s : log) out += (out.empty() ? "" : " ") + s;
    log.clear();
    return out;
  }
};

TEST_F(FrameBudgetTest, WorkBeyondTheBudgetWaitsForTheNextFrameInOrder) {
  struct Case {
    const char* name;
    bool framePending;
    std::function<void()> setup;
    // Before each frame's passes, with the frame's number.
    std::function<void(int)> eachFrame;
    // What each frame's passes ran.
    std::vector<std::string> frames;
  };
  const std::vector<Case> cases = {
      {"a burst is cut at the budget and finished after the next frames",
       true,
       [this] { post("m", 0, 10); },
       nullptr,
       {"m0 m1 m2 m3", "m4 m5 m6 m7", "m8 m9", ""}},
      {"timed work behind the cut keeps its place among posted work",
       true,
       [this] {
         loop().async(work("a", 3));
         loop().asyncAfter(0, work("timer0", 2));
         loop().async(work("b"));
         loop().asyncAfter(0.001, work("timer1"));
         loop().stall(0.002);
         loop().async(work("c"));
       },
       nullptr,
       {"a timer0", "b timer1 c", ""}},
      {"without a frame coming nothing is held back",
       false,
       [this] { post("m", 0, 10); },
       nullptr,
       {"m0 m1 m2 m3 m4 m5 m6 m7 m8 m9", ""}},
      {"a frame asked for during the pass stops it there",
       false,
       [this] {
         post("m", 0, 5);
         loop().async(work("asks", 1, [this] { framePending = true; }));
         post("n", 0, 3);
       },
       nullptr,
       {"m0 m1 m2 m3 m4 asks", "n0 n1 n2"}},
      {"work posted during the pass runs in it up to the budget",
       true,
       [this] {
         loop().async(work("a", 1, [this] {
           loop().async(work("b", 1, [this] {
             loop().async(work("c", 1, [this] { loop().async(work("d", 1, [this] { loop().async(work("e")); })); }));
           }));
         }));
       },
       nullptr,
       {"a b c d", "e"}},
      {"a backlog is worked off frame after frame while more keeps coming",
       true,
       [this] { post("old", 0, 6); },
       [this](int frame) {
         if (frame < 4) post("new" + std::to_string(frame) + ".", 0, 2);
       },
       {"old0 old1 old2 old3", "old4 old5 new0.0 new0.1", "new1.0 new1.1 new2.0 new2.1", "new3.0 new3.1", ""}},
      {"one item dearer than the budget still runs, one per frame",
       true,
       [this] {
         loop().async(work("big0", 9));
         loop().async(work("big1", 9));
       },
       nullptr,
       {"big0", "big1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loop().reset();
    log.clear();
    SetUp();
    framePending = c.framePending;
    c.setup();
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      if (c.eachFrame) c.eachFrame(static_cast<int>(frame));
      loop().runDue();
      // A host asking again before the frame gets nothing more.
      loop().runDue();
      EXPECT_EQ(ran(), c.frames[frame]);
      loop().markFrame();
    }
    EXPECT_EQ(loop().pendingCount(), 0u);
  }
}

TEST_F(FrameBudgetTest, TheHostIsToldToWaitForTheFrameAndWokenByIt) {
  int wakes = 0;
  loop().onWakeUp = [&] { ++wakes; };
  post("m", 0, 6);
  EXPECT_FALSE(loop().heldUntil());
  wakes = 0;
  loop().runDue();
  EXPECT_EQ(ran(), "m0 m1 m2 m3");
  // Over budget: no wake-up of its own, the hold ends at the latest after kMaxFrameWait.
  EXPECT_EQ(wakes, 0);
  ASSERT_TRUE(loop().heldUntil());
  EXPECT_DOUBLE_EQ(*loop().heldUntil(), now() + RunLoop::kMaxFrameWait);
  EXPECT_EQ(loop().dueCount(), 2u);
  loop().markFrame();
  EXPECT_EQ(wakes, 1);
  EXPECT_FALSE(loop().heldUntil());
  loop().runDue();
  EXPECT_EQ(ran(), "m4 m5");
  loop().onWakeUp = nullptr;
}

TEST_F(FrameBudgetTest, AFrameThatDoesNotComeHoldsTheQueueNoLongerThanTheLimit) {
  post("m", 0, 9);
  loop().runDue();
  EXPECT_EQ(ran(), "m0 m1 m2 m3");
  loop().stall(RunLoop::kMaxFrameWait / 2);
  loop().runDue();
  EXPECT_EQ(ran(), "");
  ASSERT_TRUE(loop().heldUntil());
  loop().stall(RunLoop::kMaxFrameWait / 2);
  EXPECT_FALSE(loop().heldUntil());
  // A new budget, as if a frame had passed.
  loop().runDue();
  EXPECT_EQ(ran(), "m4 m5 m6 m7");
  // The frame clock stopped for good (a frame is still "pending"): the queue still gets through.
  loop().stall(RunLoop::kMaxFrameWait);
  loop().runDue();
  EXPECT_EQ(ran(), "m8");
}

TEST_F(FrameBudgetTest, AdvanceAndRunUntilIdleAreNotHeldBack) {
  // Tests drive time through these; the budget concerns the host's passes only.
  post("m", 0, 6);
  runUntilIdle();
  EXPECT_EQ(ran(), "m0 m1 m2 m3 m4 m5");
  for (int i = 0; i < 6; ++i) loop().asyncAfter(0.001 * i, work("t" + std::to_string(i)));
  advance(0.01);
  EXPECT_EQ(ran(), "t0 t1 t2 t3 t4 t5");
}

TEST_F(RunLoopTest, TimedWorkFromAnotherThreadRunsOnTheLoopsThreadInOneOrderWithPostedWork) {
  std::atomic<bool> offMain{false};
  auto note = [&](std::string name) {
    return [&, name = std::move(name)] {
      if (!loop().isMainThread()) offMain = true;
      recordTime(name)();
    };
  };
  std::thread worker([&] {
    loop().async(note("p0"));
    loop().asyncAfter(0.002, note("t2"));
    loop().asyncAt(loop().now() + 0.001, note("t1"));
    loop().async(note("p1"));
    loop().asyncAfter(0, note("t0"));
    loop().asyncAt(loop().now() - 5, note("past"));
  });
  worker.join();
  EXPECT_EQ(loop().pendingCount(), 6u);
  EXPECT_DOUBLE_EQ(*loop().nextDeadline(), now());
  advance(0.01);
  // Work due at one time keeps the order it was given in; a time already past means now.
  EXPECT_EQ(log, (std::vector<std::string>{"p0@0", "p1@0", "t0@0", "past@0", "t1@1", "t2@2"}));
  EXPECT_FALSE(offMain);
}

TEST_F(RunLoopTest, TimedWorkFromAnotherThreadCanBeCancelledFromEitherThread) {
  Cancellable beforeFiling, afterFiling, onMain, pastOnMain;
  std::thread first([&] {
    beforeFiling = loop().asyncAfter(1, record("beforeFiling"));
    beforeFiling.cancel();
    afterFiling = loop().asyncAfter(1, record("afterFiling"));
    onMain = loop().asyncAfter(1, record("onMain"));
    pastOnMain = loop().asyncAt(loop().now() - 1, record("pastOnMain"));
    loop().asyncAfter(1, record("kept"));
  });
  first.join();
  EXPECT_EQ(loop().dueCount(), 1u);  // files what the thread scheduled
  std::thread second([&] { afterFiling.cancel(); });
  second.join();
  onMain.cancel();
  pastOnMain.cancel();
  advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, ManyThreadsSchedulingAtOnceLoseNothingAndRunInTimeOrder) {
  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::pair<int, int>> seen;  // (due in ms, thread)
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const int ms = (i * 7 + t * 3) % 50;
        loop().asyncAfter(ms / 1000.0, [&seen, ms, t] { seen.emplace_back(ms, t); });
      }
    });
  for (auto& th : threads) th.join();
  advance(0.1);
  ASSERT_EQ(seen.size(), std::size_t(kThreads * kEach));
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].first, seen[i].first) << i;
}

}  // namespace
}  // namespace runloop
