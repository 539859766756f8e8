#pragma once
// A room endpoint for engine tests: it records every request, answers the handshake, answers
// other requests as told (a payload or a refusal, by request name; an empty object otherwise)
// and pushes messages to the connected engine. Reached through the LocalTransport, so answers
// come back through the main queue as a real room's do.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LocalTransport.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Transport.h"

namespace engine::testing {

class FakeRoom : public RoomEndpoint {
 public:
  std::vector<RoomRequest> requests;
  std::map<std::string, Json> answers;
  std::map<std::string, std::string> refusals;  // request name -> error code

  void connectionOpened(const std::shared_ptr<RoomConnection>& c) override { connection_ = c; }
  void connectionClosed(const std::shared_ptr<RoomConnection>&) override { connection_.reset(); }
  void requestReceived(const std::shared_ptr<RoomConnection>& c, RoomRequest request) override {
    if (request.name != protocol::kHello) requests.push_back(request);
    if (auto r = refusals.find(request.name); r != refusals.end()) {
      c->send(RoomEvent::failure(request, r->second));
      return;
    }
    auto a = answers.find(request.name);
    c->send(RoomEvent::reply(request, a == answers.end() ? Json::object() : a->second));
  }

  void push(const std::string& name, Json payload) {
    if (connection_) connection_->send(RoomEvent::push(name, std::move(payload)));
  }
  // The open connection, to send on from another thread; null when none is open.
  const std::shared_ptr<RoomConnection>& connection() const { return connection_; }
  // The requests of this name, oldest first.
  std::vector<RoomRequest> sent(const std::string& name) const {
    std::vector<RoomRequest> out;
    for (const auto& r : requests)
      if (r.name == name) out.push_back(r);
    return out;
  }

 private:
  std::shared_ptr<RoomConnection> connection_;
};

}  // namespace engine::testing
