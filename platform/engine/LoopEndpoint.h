#pragma once
// A room's endpoint as seen from another thread: each call is posted, by value, to the room's
// run loop and made there. Calls for a room that is gone by then are dropped, as a server that
// went away would drop them.

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Transport.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

class LoopEndpoint : public RoomEndpoint {
 public:
  LoopEndpoint(std::shared_ptr<runloop::RunLoop> loop, std::weak_ptr<RoomEndpoint> room)
      : loop_(std::move(loop)), room_(std::move(room)) {}

  void connectionOpened(const std::shared_ptr<RoomConnection>& link) override {
    post([link](RoomEndpoint& room) { room.connectionOpened(link); });
  }
  void requestReceived(const std::shared_ptr<RoomConnection>& link, RoomRequest request) override {
    post([link, request = std::move(request)](RoomEndpoint& room) mutable {
      room.requestReceived(link, std::move(request));
    });
  }
  void connectionClosed(const std::shared_ptr<RoomConnection>& link) override {
    post([link](RoomEndpoint& room) { room.connectionClosed(link); });
  }

 private:
  void post(std::function<void(RoomEndpoint&)> call) {
    loop_->async([room = room_, call = std::move(call)] {
      if (auto r = room.lock()) call(*r);
    });
  }

  std::shared_ptr<runloop::RunLoop> loop_;
  std::weak_ptr<RoomEndpoint> room_;
};

}  // namespace engine
