#pragma once
// The room's side of one connected client: where its handshake stands, who is signed in on it
// and which live views it follows. The handshake takes time on the run loop's clock, as a real
// server's does; requests that arrive before it ends wait for it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/Transport.h"

namespace engine::room {

class Connection {
 public:
  enum class State { connecting, connected, disconnected, reconnecting };
  static const char* stateName(State state);

  Connection(std::shared_ptr<RoomConnection> link, bool resuming)
      : link_(std::move(link)), state_(resuming ? State::reconnecting : State::connecting) {}

  const std::shared_ptr<RoomConnection>& link() const { return link_; }
  State state() const { return state_; }
  void setState(State s) { state_ = s; }
  bool isReady() const { return state_ == State::connected; }

  // Sends unless the link has closed.
  void send(RoomEvent event) const {
    if (link_ && link_->isOpen()) link_->send(std::move(event));
  }

  std::optional<std::int64_t> accountId;
  std::string token;
  bool resumed = false;                   // the handshake restored a dropped session
  std::set<std::int64_t> selectedTables;  // live seat views it subscribed to
  std::deque<RoomRequest> waiting;        // arrived during the handshake
  int lobbyMask = 0;                      // the kinds of the lobby list it follows; 0: none
  std::uint64_t lobbySeq = 0;             // number of the last lobby list or change sent

 private:
  std::shared_ptr<RoomConnection> link_;
  State state_;
};

}  // namespace engine::room
