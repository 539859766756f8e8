#include "ui/NumberAnimator.h"

#include "platform/runloop/RunLoop.h"

namespace app {

void NumberAnimator::animate(double from, double to, double newDuration) {
  startValue = from;
  endValue = to;
  duration = newDuration;
  startTime = runloop::RunLoop::main().clock().now();
  stop();
  displayLink = runloop::DisplayLink::create([self = shared_from_this()](double, double) { self->updateValue(); });
}

void NumberAnimator::stop() {
  // Invalidating releases the callback, and with it the link's hold on this animator.
  if (auto link = displayLink.lock()) link->invalidate();
  displayLink.reset();
}

void NumberAnimator::updateValue() {
  if (!startTime) return;
  double elapsed = runloop::RunLoop::main().clock().now() - *startTime;
  if (elapsed >= duration) {
    // Handlers may start a new count: keep this one alive until they return.
    auto keep = shared_from_this();
    stop();
    if (updateHandler) updateHandler(endValue);
    if (completionHandler) completionHandler();
    return;
  }
  if (updateHandler) updateHandler(startValue + (elapsed / duration) * (endValue - startValue));
}

}  // namespace app
