#include "platform/engine/LocalTransport.h"

#include <atomic>

#include "platform/engine/Protocol.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

class LocalTransport::Connection : public RoomConnection, public std::enable_shared_from_this<Connection> {
 public:
  Connection(std::weak_ptr<LocalTransport> transport, std::shared_ptr<EventDecoder> decoder)
      : transport_(std::move(transport)), decoder_(std::move(decoder)) {}

  void send(RoomEvent event) override {
    if (!open_) return;
    // The room may call from any thread; the engine hears it on the main queue only, decoded
    // as it would come off a wire. Held weakly on the way: a connection ends where it is let go.
    decoder_->push(std::move(event), [weak = weak_from_this()](RoomEvent&& e) {
      auto self = weak.lock();
      if (!self || !self->open_) return;
      if (auto t = self->transport_.lock(); t && t->connection_ == self) t->deliver(std::move(e));
    });
  }

  void close() override {
    if (!open_.exchange(false)) return;
    // In order with what was sent before it (which it drops: the connection is closed).
    decoder_->then([weak = weak_from_this()] {
      auto self = weak.lock();
      auto t = self ? self->transport_.lock() : nullptr;
      if (!t || t->connection_ != self) return;
      t->connection_.reset();
      t->stopDecoder();
      if (t->room_) t->room_->connectionClosed(self);
      t->setState(TransportState::closed);
    });
  }

  bool isOpen() const override { return open_; }
  void markClosed() { open_ = false; }

 private:
  std::weak_ptr<LocalTransport> transport_;
  std::shared_ptr<EventDecoder> decoder_;
  std::atomic<bool> open_{true};
};

LocalTransport::LocalTransport(std::shared_ptr<RoomEndpoint> room, EventDecoder::Mode decoding)
    : room_(std::move(room)), decoding_(decoding) {}

LocalTransport::~LocalTransport() {
  if (connection_) {
    connection_->markClosed();
    if (room_) room_->connectionClosed(connection_);
  }
  stopDecoder();
}

void LocalTransport::stopDecoder() {
  if (auto d = std::move(decoder_)) d->stop();
}

void LocalTransport::later(std::function<void()> fn) {
  if (latency_ > 0) {
    runloop::RunLoop::main().asyncAfter(latency_, std::move(fn));
  } else {
    runloop::RunLoop::main().async(std::move(fn));
  }
}

void LocalTransport::setState(TransportState s) {
  if (state_ == s) return;
  state_ = s;
  if (onStateChanged) onStateChanged(s);
}

void LocalTransport::open() {
  if (state_ != TransportState::closed) return;
  setState(TransportState::connecting);
  later([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || self->state_ != TransportState::connecting) return;
    if (self->refusing_ || !self->room_) {
      self->setState(TransportState::closed);
      return;
    }
    self->stopDecoder();
    self->decoder_ = std::make_shared<EventDecoder>(self->decoding_, self->decode);
    self->connection_ = std::make_shared<Connection>(self, self->decoder_);
    self->setState(TransportState::open);
    self->room_->connectionOpened(self->connection_);
  });
}

void LocalTransport::close() {
  if (auto c = std::move(connection_)) {
    c->markClosed();
    if (room_) room_->connectionClosed(c);
  }
  stopDecoder();
  setState(TransportState::closed);
}

void LocalTransport::drop() { close(); }

RequestId LocalTransport::send(std::string name, Json payload) {
  RoomRequest request{std::move(name), payload.is_null() ? Json::object() : std::move(payload), nextId_++};
  RequestId id = request.id;
  if (state_ != TransportState::open || !connection_) {
    runloop::RunLoop::main().async([weak = weak_from_this(), request = std::move(request)] {
      if (auto self = weak.lock())
        self->deliver(RoomEvent::failure(request, protocol::error::kNotConnected, "the transport is not open"));
    });
    return id;
  }
  if (silent_) return id;
  later([weak = weak_from_this(), connection = connection_, request = std::move(request)]() mutable {
    auto self = weak.lock();
    if (!self || self->connection_ != connection || !connection->isOpen() || self->silent_) return;
    self->room_->requestReceived(connection, std::move(request));
  });
  return id;
}

void LocalTransport::deliver(RoomEvent event) {
  if (silent_ && event.kind != RoomEventKind::reply) return;
  if (latency_ > 0) {
    runloop::RunLoop::main().asyncAfter(latency_, [weak = weak_from_this(), event = std::move(event)]() mutable {
      if (auto self = weak.lock(); self && self->onEvent) self->onEvent(std::move(event));
    });
    return;
  }
  if (onEvent) onEvent(std::move(event));
}

}  // namespace engine
