#pragma once
// The in-process transport: the room lives in this process and every message crosses through
// the main queue, as if it had come off a socket. It can be told to be slow or silent, and to
// drop, so tests see the faults a network gives.
//
// What the room sends passes the transport's EventDecoder on its way to the main queue: on a
// worker of the connection's own (a room on its own thread), or inline.

#include <memory>
#include <mutex>

#include "platform/engine/EventDecoder.h"
#include "platform/engine/Transport.h"

namespace engine {

class LocalTransport : public Transport, public std::enable_shared_from_this<LocalTransport> {
 public:
  explicit LocalTransport(std::shared_ptr<RoomEndpoint> room,
                          EventDecoder::Mode decoding = EventDecoder::Mode::inlined);
  ~LocalTransport() override;

  void open() override;
  void close() override;
  TransportState state() const override { return state_; }
  RequestId send(std::string name, Json payload) override;

  // Delay added to each direction (seconds on the run loop clock).
  void setLatency(double seconds) { latency_ = seconds; }
  // When silent, requests reach nobody and nothing comes back (a hung server).
  void setSilent(bool silent) { silent_ = silent; }
  // When refusing, open() ends closed (the server is unreachable).
  void setRefusingConnections(bool refusing) { refusing_ = refusing; }
  // The connection breaks as a network would: the room and the engine both see it close.
  void drop();

  const std::shared_ptr<RoomEndpoint>& room() const { return room_; }
  EventDecoder::Mode decoding() const { return decoding_; }

 private:
  class Connection;
  void deliver(RoomEvent event);
  void later(std::function<void()> fn);
  void setState(TransportState s);
  void stopDecoder();

  std::shared_ptr<RoomEndpoint> room_;
  std::shared_ptr<Connection> connection_;
  EventDecoder::Mode decoding_;
  // The open connection's; stopped when it closes, so no worker outlives the transport.
  std::shared_ptr<EventDecoder> decoder_;
  TransportState state_ = TransportState::closed;
  RequestId nextId_ = 1;
  double latency_ = 0;
  bool silent_ = false;
  bool refusing_ = false;
};

}  // namespace engine
