#include "platform/engine/EventDecoder.h"

#include <exception>

#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/WorkQueue.h"

namespace engine {

EventDecoder::EventDecoder(Mode mode, Decode decode) : mode_(mode), decode_(std::move(decode)) {
  if (mode_ == Mode::worker) queue_ = std::make_unique<runloop::WorkQueue>("engine.decode", 1);
}

EventDecoder::~EventDecoder() { stop(); }

bool EventDecoder::prepare(RoomEvent& event, const Decode& decode) {
  if (!refuseDeepPayload(event)) return false;
  if (!decode || !event.ok()) return true;
  try {
    event.decoded = decode(event);
  } catch (const std::exception& e) {
    // The rest of the stream does not depend on this one: it goes, the others follow.
    foundation::logWarning("transport", "dropped a malformed {}: {}", event.name, e.what());
    return false;
  }
  return true;
}

void EventDecoder::push(RoomEvent event, Deliver deliver) {
  auto post = [this](RoomEvent&& e, Deliver&& d) {
    runloop::RunLoop::main().async([live = live_, e = std::move(e), d = std::move(d)]() mutable {
      if (live->load()) d(std::move(e));
    });
  };
  if (mode_ == Mode::inlined) {
    if (!live_->load() || !prepare(event, decode_)) return;
    post(std::move(event), std::move(deliver));
    return;
  }
  // The job holds no owner of anything: what it was given moves on to the main queue, so the
  // worker never drops the last hold on a connection (whose end would join the worker itself).
  enqueue([this, post, event = std::move(event), deliver = std::move(deliver)]() mutable {
    if (!prepare(event, decode_)) return;
    post(std::move(event), std::move(deliver));
  });
}

void EventDecoder::then(std::function<void()> fn) {
  auto post = [live = live_](std::function<void()>&& f) {
    runloop::RunLoop::main().async([live, f = std::move(f)] {
      if (live->load()) f();
    });
  };
  if (mode_ == Mode::inlined) {
    if (live_->load()) post(std::move(fn));
    return;
  }
  enqueue([post, fn = std::move(fn)]() mutable { post(std::move(fn)); });
}

void EventDecoder::enqueue(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (queue_) queue_->post(std::move(job));
}

void EventDecoder::stop() {
  live_->store(false);
  std::unique_ptr<runloop::WorkQueue> queue;
  {
    std::lock_guard lock(mutex_);
    queue = std::move(queue_);
  }
  queue.reset();  // finishes the job under way; the queued ones are dropped here
}

}  // namespace engine
