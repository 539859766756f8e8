#pragma once
// Counts a number from one value to another over a fixed time, frame by frame on the display
// link, linearly, handing every value to the update handler and ending on exactly the end
// value, then the completion. A new start replaces a running count. Main thread.
//
// The link holds the animator while it runs (as its target), so an owner may let go of it
// mid-count and still get the end. The animator holds the link weakly (the run loop keeps a
// running link): a count still running when the loop goes is not a cycle that outlives it.

#include <functional>
#include <memory>
#include <optional>

#include "platform/runloop/DisplayLink.h"

namespace app {

class NumberAnimator : public std::enable_shared_from_this<NumberAnimator> {
 public:
  std::weak_ptr<runloop::DisplayLink> displayLink;  // expired when idle
  std::optional<double> startTime;                  // on the run loop's clock
  double startValue = 0;
  double endValue = 0;
  double duration = 0;
  std::function<void(double)> updateHandler;
  std::function<void()> completionHandler;

  // Set the handlers first.
  void animate(double from, double to, double duration);
  // The link's frame callback.
  void updateValue();

 private:
  void stop();
};

}  // namespace app
