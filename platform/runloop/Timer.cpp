#include "platform/runloop/Timer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runloop/RunLoop.h"

namespace runloop {

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
  return scheduledTimer(RunLoop::main(), interval, repeats, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(RunLoop& loop, double interval, bool repeats, Block block) {
  auto timer = std::make_shared<Timer>(Passkey{}, loop, interval, repeats, std::move(block));
  timer->schedule(loop.now() + timer->interval_);
  return timer;
}

Timer::Timer(Passkey, RunLoop& loop, double interval, bool repeats, Block block)
    : loop_(loop),
      interval_(repeats ? std::max(interval, kMinimumRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      block_(std::move(block)) {}

void Timer::schedule(double at) {
  fireDate_ = at;
  // The closure holds the timer: this is what keeps a scheduled timer alive.
  pending_ = loop_.asyncAt(at, [self = shared_from_this()] { self->fireScheduled(); });
}

void Timer::fireScheduled() {
  if (!valid_) return;
  const double scheduled = fireDate_;
  const double now = loop_.now();
  runBlock();
  if (!valid_) return;
  if (!repeats_) {
    invalidate();
    return;
  }
  double next = scheduled + interval_;
  if (next <= now + RunLoop::kTimeEpsilon) {
    // The clock jumped over one or more ticks: fire once, then resume on the original phase.
    next = scheduled + interval_ * (std::floor((now - scheduled) / interval_) + 1);
    if (next <= now + RunLoop::kTimeEpsilon) next += interval_;
  }
  schedule(next);
}

void Timer::runBlock() {
  if (!block_) return;
  auto keepAlive = shared_from_this();
  ++running_;
  block_(*this);
  --running_;
  if (!valid_ && running_ == 0) block_ = nullptr;
}

void Timer::fire() {
  if (!valid_) return;
  runBlock();
  if (valid_ && !repeats_) invalidate();
}

void Timer::invalidate() {
  if (!valid_) return;
  auto keepAlive = weak_from_this().lock();
  valid_ = false;
  // Dropping the pending call releases the run loop's reference to this timer.
  auto pending = std::exchange(pending_, Cancellable());
  pending.cancel();
  if (running_ == 0) block_ = nullptr;
}

std::optional<double> Timer::fireDate() const {
  if (!valid_) return std::nullopt;
  return fireDate_;
}

}  // namespace runloop
