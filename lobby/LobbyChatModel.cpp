/*
 * Keeps a bounded list of chat lines fed from two sources, the reply to the request made in start
 * and the room's pushes. Both pass through lineFrom, which drops unusable entries, and add, which
 * trims the list, before changed is sent. Sending goes straight to the socket and leaves the list
 * alone.
 */
#include "lobby/LobbyChatModel.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/LobbyChatWire.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"

namespace app {

namespace p = engine::protocol;
namespace w = engine::protocol::lobbychat;
using foundation::Json;

// A missing name or player id is tolerated, but a line without text is dropped.
std::optional<LobbyChatModel::Line> LobbyChatModel::lineFrom(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  std::string text = foundation::jsonString(j, w::kText);
  if (text.empty()) return std::nullopt;
  return Line{foundation::jsonString(j, w::kName), std::move(text), foundation::jsonInt(j, w::kPlayerId, 0)};
}

// The oldest line goes first: with 100 held, the next one pushes out the front.
void LobbyChatModel::add(Line line) {
  lines_.push_back(std::move(line));
  while (lines_.size() > kKept) lines_.pop_front();
}

void LobbyChatModel::start() {
  // Needs the model to be owned by a shared_ptr; otherwise this pointer is empty and both handlers
  // do nothing.
  auto weak = weak_from_this();
  auto& socket = engine::Socket::shared();
  pushes_ = socket.addMessageHandler(w::kMessage, [weak](const Json& payload) {
    auto self = weak.lock();
    if (!self) return;
    if (auto line = lineFrom(payload)) {
      self->add(std::move(*line));
      self->changed.send();
    }
  });
  socket.request(p::kLobbyChat, Json::object(), [weak](engine::RoomEvent&& reply) {
    auto self = weak.lock();
    if (!self || !reply.ok()) return;
    const Json* messages = foundation::jsonMember(reply.payload, w::kMessages);
    if (!messages || !messages->is_array()) return;
    // The reply replaces the list instead of adding to it, so calling start again does not double
    // the lines. A failed or malformed reply has returned before this point and leaves the old
    // lines standing.
    self->lines_.clear();
    for (const auto& m : *messages)
      if (auto line = lineFrom(m)) self->add(std::move(*line));
    self->changed.send();
  });
}

// Lets go of the push subscription only; the lines stay readable.
void LobbyChatModel::stop() { pushes_ = {}; }

void LobbyChatModel::send(const std::string& text, std::function<void(const std::string&)> onRefused) {
  engine::Socket::shared().request(w::kSend, Json{{w::kText, text}}, [onRefused](engine::RoomEvent&& reply) {
    if (reply.ok() || !onRefused) return;
    const std::string& code = reply.error->code;
    // The length refusal names the lobby's chat; the others read the same as at a table.
    const char* key = code == p::error::kChatTooLong   ? "LOBBYCHAT.TOO_LONG"
                      : code == p::error::kChatTooFast ? "TEXT.CHAT_TOO_FAST"
                                                       : "TEXT.CHAT_NOT_SENT";
    onRefused(engine::clean(key));
  });
}

}  // namespace app
