#pragma once
// Run-loop timers on the run loop's clock.
//
// A scheduled timer is kept alive by the run loop while it is valid, so its owner may hold only
// a weak pointer; invalidate() ends it and releases the block. A repeating timer keeps its
// phase: the next fire date is the previous one plus the interval, and after a jump of the
// clock over several intervals it fires once and skips the missed ticks.

#include <functional>
#include <memory>
#include <optional>

#include "platform/runloop/Cancellable.h"

namespace runloop {

class RunLoop;

class Timer : public std::enable_shared_from_this<Timer> {
  struct Passkey {};

 public:
  using Block = std::function<void(Timer&)>;

  // Repeating intervals are at least this long, so a zero interval cannot spin the loop.
  static constexpr double kMinimumRepeatInterval = 1e-4;

  // Main thread. Fires first `interval` seconds from now.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);
  // The same on another run loop, from that loop's thread.
  static std::shared_ptr<Timer> scheduledTimer(RunLoop& loop, double interval, bool repeats, Block block);

  Timer(Passkey, RunLoop& loop, double interval, bool repeats, Block block);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Stops the timer for good; safe inside its own block.
  void invalidate();
  bool isValid() const { return valid_; }
  // Runs the block now. A one-shot timer is invalidated afterwards; a repeating one keeps
  // its schedule.
  void fire();

  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // When it fires next; nothing once invalid.
  std::optional<double> fireDate() const;
  // Accepted for familiarity; timers here fire on time.
  double tolerance = 0;

 private:
  void schedule(double at);
  void fireScheduled();
  void runBlock();

  RunLoop& loop_;
  double interval_;
  bool repeats_;
  Block block_;
  bool valid_ = true;
  int running_ = 0;  // nesting depth of the block, which must not be destroyed mid-call
  double fireDate_ = 0;
  Cancellable pending_;
};

}  // namespace runloop
