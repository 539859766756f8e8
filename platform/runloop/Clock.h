#pragma once
// Time sources for the run loop. Seconds as doubles; only differences carry meaning.

#include <atomic>

namespace runloop {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds, never decreasing.
  virtual double now() const = 0;
};

// The machine's steady clock (unaffected by wall-clock changes).
class MonotonicClock : public Clock {
 public:
  double now() const override;
};

// CPU time of the calling thread: what work costs, not counting time the thread waited.
class ThreadCpuClock : public Clock {
 public:
  double now() const override;
};

// A clock that stands still until told to move; tests drive time through it.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start = 0) : now_(start) {}
  double now() const override { return now_.load(std::memory_order_relaxed); }
  // Negative amounts are ignored: the clock never goes back.
  void advance(double seconds);
  // Moves to the given time if it is later than now.
  void advanceTo(double time);

 private:
  std::atomic<double> now_;
};

}  // namespace runloop
