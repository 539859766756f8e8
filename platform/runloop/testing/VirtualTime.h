#pragma once
// Puts the main run loop on a virtual clock for the lifetime of this object, with no pending
// work before or after, so each test starts at t=0 on an empty queue.

#include <cstddef>

namespace runloop::testing {

class VirtualTime {
 public:
  explicit VirtualTime(double start = 0);
  ~VirtualTime();
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  double now() const;
  void advance(double seconds);
  void runUntilIdle();
  std::size_t pendingCount() const;
};

}  // namespace runloop::testing
