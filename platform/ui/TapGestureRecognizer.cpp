#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/InputWaiting.h"

namespace ui {

namespace {
double distance(foundation::Point a, foundation::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { timeout_.cancel(); }

void TapGestureRecognizer::mouseDown(const Event& e) {
  timeout_.cancel();
  bool continues = taps_ > 0 && e.timestamp - lastUpTime_ <= maximumTapInterval &&
                   distance(e.location, firstDown_) <= allowableMovement * 2;
  if (taps_ > 0 && !continues) {
    setState(State::failed);
    return;
  }
  if (taps_ == 0) firstDown_ = e.location;
  setAwaitingNextPress(false);
}

void TapGestureRecognizer::mouseDragged(const Event& e) {
  if (distance(e.location, firstDown_) > allowableMovement) setState(State::failed);
}

void TapGestureRecognizer::mouseUp(const Event& e) {
  if (distance(e.location, firstDown_) > allowableMovement) {
    setState(State::failed);
    return;
  }
  ++taps_;
  lastUpTime_ = e.timestamp;
  if (taps_ >= numberOfTapsRequired) {
    lastLocation_ = firstDown_;
    setState(State::recognized);
    return;
  }
  setAwaitingNextPress(true);
  waitForNextPress(maximumTapInterval, runloop::RunLoop::main().now() + maximumTapInterval + kMaximumInputWait);
}

void TapGestureRecognizer::waitForNextPress(double seconds, double giveUpAt) {
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timeout_ = runloop::RunLoop::main().asyncAfter(seconds, [weak, giveUpAt] {
    auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
    if (!self || self->state() != State::possible || !self->isAwaitingNextPress()) return;
    // A press queued behind this timer decides by its own stamp; wait for it, a bounded while.
    if (inputWaiting() && runloop::RunLoop::main().now() < giveUpAt) {
      self->waitForNextPress(kInputPoll, giveUpAt);
      return;
    }
    self->setAwaitingNextPress(false);
    self->setState(State::failed);
  });
}

void TapGestureRecognizer::reset() {
  timeout_.cancel();
  taps_ = 0;
}

}  // namespace ui
