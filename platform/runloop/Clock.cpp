#include "platform/runloop/Clock.h"

#include <time.h>

#include <chrono>

namespace runloop {

double MonotonicClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuClock::now() const {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void VirtualClock::advance(double seconds) {
  if (seconds > 0) advanceTo(now() + seconds);
}

void VirtualClock::advanceTo(double time) {
  if (time > now()) now_.store(time, std::memory_order_relaxed);
}

}  // namespace runloop
