#pragma once
// Makes the room's events ready for the main thread before they reach it: each one's payload is
// checked for depth and decoded (lobby rows into entries, through the engine's decode function)
// and then posted to the main queue. On a worker, one at a time in the order pushed, so they
// land in the order the room sent them; inline, on the pushing thread (a room driven by the
// main loop in tests: one deterministic order on the virtual clock).
//
// A payload nesting too deeply is refused as the wire decoder would: a reply becomes a refusal,
// anything else is dropped and logged. stop() (or destruction) ends the worker: the event under
// way is finished, those still queued are dropped, and nothing is delivered after it.

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/engine/Transport.h"

namespace runloop {
class WorkQueue;
}

namespace engine {

class EventDecoder {
 public:
  enum class Mode { inlined, worker };
  // Runs off the main thread (worker mode): reads the event, touches nothing shared. Its result
  // travels with the event as RoomEvent::decoded; empty when the event needs nothing.
  using Decode = std::function<std::any(const RoomEvent&)>;
  using Deliver = std::function<void(RoomEvent&&)>;

  EventDecoder(Mode mode, Decode decode);
  ~EventDecoder();
  EventDecoder(const EventDecoder&) = delete;
  EventDecoder& operator=(const EventDecoder&) = delete;

  Mode mode() const { return mode_; }
  // Any thread. deliver runs on the main thread with the decoded event, after everything pushed
  // before it.
  void push(RoomEvent event, Deliver deliver);
  // Any thread: fn runs on the main thread after every event pushed before it.
  void then(std::function<void()> fn);
  // Any thread but the worker's. Drops what has not been decoded yet; later pushes are dropped.
  void stop();

  // The depth check and the decode, on the calling thread; false when the event is dropped.
  static bool prepare(RoomEvent& event, const Decode& decode);

 private:
  void enqueue(std::function<void()> job);

  const Mode mode_;
  const Decode decode_;
  std::mutex mutex_;
  std::unique_ptr<runloop::WorkQueue> queue_;
  // Cleared by stop(): what is already on the main queue is not delivered.
  std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace engine
