#pragma once
// A transport for the engine's socket or HTTP client in tests: it takes every request and
// answers none, so a test reads what was sent. Counts how often it was opened and closed.

#include <string>
#include <vector>

#include "platform/engine/Transport.h"

namespace app::testing {

class RecordingTransport : public engine::Transport {
 public:
  void open() override {
    ++opens;
    state_ = engine::TransportState::open;
  }
  void close() override {
    ++closes;
    state_ = engine::TransportState::closed;
  }
  engine::TransportState state() const override { return state_; }
  engine::RequestId send(std::string name, foundation::Json payload) override {
    sent.push_back({std::move(name), std::move(payload), ++lastId_});
    return lastId_;
  }
  // The requests of this name, oldest first.
  std::vector<engine::RoomRequest> sentNamed(const std::string& name) const {
    std::vector<engine::RoomRequest> out;
    for (const auto& r : sent)
      if (r.name == name) out.push_back(r);
    return out;
  }

  int opens = 0;
  int closes = 0;
  std::vector<engine::RoomRequest> sent;

 private:
  engine::TransportState state_ = engine::TransportState::open;
  engine::RequestId lastId_ = 0;
};

}  // namespace app::testing
