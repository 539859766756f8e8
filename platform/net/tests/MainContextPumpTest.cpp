/*
 * Nests one pump in another on the main run loop and checks that a wake-up hook remains after each
 * scope ends.
 */
#include "platform/net/testing/MainContextPump.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/runloop/RunLoop.h"

namespace {

TEST(MainContextPumpTest, APumpInsideAnotherLeavesTheOuterOnesWakeUpInPlace) {
  auto& loop = runloop::RunLoop::main();
  std::function<void()> before = loop.onWakeUp;
  {
    net::testing::MainContextPump outer;
    ASSERT_TRUE(static_cast<bool>(loop.onWakeUp));
    { net::testing::MainContextPump inner; }
    // Work posted from a worker must still wake the outer pump's wait.
    EXPECT_TRUE(static_cast<bool>(loop.onWakeUp));
    bool ran = false;
    loop.async([&] { ran = true; });
    EXPECT_TRUE(outer.until([&] { return ran; }, 5));
  }
  // Two std::function objects cannot be compared for equality, so this compares only whether a
  // hook is set.
  EXPECT_EQ(static_cast<bool>(loop.onWakeUp), static_cast<bool>(before));
}

}  // namespace
