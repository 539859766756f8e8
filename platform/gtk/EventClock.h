#pragma once
// Input events carry the display server's time of the user's action, in milliseconds. Stamping
// them with the run loop's clock when they are handled would stretch the gaps between them
// whenever the main thread is busy (a double click read as two single clicks, a fling read as
// slow), so the server's times are moved onto the run loop's clock instead: by the smallest
// delay seen so far, which is the closest to none.

#include <cstdint>
#include <optional>

namespace gtk {

class EventClock {
 public:
  // Beyond this the two clocks are taken to have jumped apart (a suspend, a new server) and the
  // offset is taken again.
  static constexpr double kMaximumLag = 2.0;

  // The run loop time of an event stamped `serverMs`, handled at `now`. A zero stamp (an event
  // made by a program, not by the user) is taken as now.
  double map(uint32_t serverMs, double now);

 private:
  std::optional<double> offset_;  // run loop time minus server time, in seconds
  uint32_t lastServerMs_ = 0;
  double lastServerSeconds_ = 0;  // unwrapped: the server's count wraps after 49 days
};

}  // namespace gtk
