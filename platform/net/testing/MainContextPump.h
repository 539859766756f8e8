#pragma once
// Headless runs (tests, the tour, benchmarks) turn the GLib main context that libsoup works on
// together with the run loop, as the desktop host's loop does. Make one before any download or
// decode starts: it wakes the context when work is posted to the run loop from a worker.

#include <functional>

namespace net::testing {

class MainContextPump {
 public:
  MainContextPump();
  ~MainContextPump();
  MainContextPump(const MainContextPump&) = delete;
  MainContextPump& operator=(const MainContextPump&) = delete;

  // Runs the run loop's due work and the context's ready sources until `done` holds, waiting
  // for sockets and workers in between (never for the clock). False when `done` still fails
  // after `patience` seconds of real time: a guard against a test that would hang.
  bool until(const std::function<bool()>& done, double patience = 10);
  // Handles what is ready now, without waiting.
  void turn();

 private:
  std::function<void()> previous_;
};

}  // namespace net::testing
