#include <gtest/gtest.h>

#include "platform/gtk/EventClock.h"

namespace gtk {
namespace {

// Each step: an event stamped `serverMs` handled at run loop time `now`, and the time it gets.
struct Step {
  uint32_t serverMs;
  double now, expected;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(EventClockTest, EventsKeepTheGapsTheUserMadeOnTheRunLoopsClock) {
  const Case cases[] = {
      {"handled as they come", {{1000, 50.0, 50.0}, {1080, 50.08, 50.08}}},
      // The second click of a double click waits behind a busy frame: still 80 ms apart.
      {"the second press held up", {{1000, 50.0, 50.0}, {1080, 50.6, 50.08}}},
      // The first event was late itself: a less delayed one moves the offset, never ahead of now.
      {"a smaller delay wins", {{1000, 50.3, 50.3}, {1100, 50.1, 50.1}, {1180, 50.9, 50.18}}},
      {"a program's event has no stamp", {{1000, 50.0, 50.0}, {0, 51.0, 51.0}, {1100, 50.1, 50.1}}},
      // The server's count wraps after 49 days.
      {"across the wrap", {{4294967200u, 10.0, 10.0}, {100, 10.196, 10.196}}},
      // Far apart clocks (a suspend, a new server): the offset is taken again.
      {"a jump", {{1000, 50.0, 50.0}, {1100, 60.0, 60.0}, {1150, 60.05, 60.05}}},
  };
  for (const Case& c : cases) {
    EventClock clock;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_NEAR(clock.map(s.serverMs, s.now), s.expected, 1e-9) << c.name << ", event " << i;
    }
  }
}

}  // namespace
}  // namespace gtk
