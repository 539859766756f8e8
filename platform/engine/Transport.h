#pragma once
// The one path between the engine and a room (the server side).
//
// The engine sends requests; the room answers them and pushes events of its own. Everything
// crossing is plain data (a name, a JSON payload, a request id), never a pointer into the other
// side, so the same messages can later travel as JSON lines over a loopback socket to a room in
// another process. toJson/fromJson below are that wire form.
//
// Threading: the engine calls a Transport on the main thread. A room may hand events to its
// RoomConnection from any thread; the engine sees them on the main queue, in the order sent,
// never synchronously inside Transport::send.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Protocol.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

namespace engine {

using foundation::Json;

// Identifies a request and its reply. 0 means "no request" (an event the room pushed itself).
using RequestId = std::uint64_t;

// A request from the engine. `name` is the operation, dotted by domain ("session.login",
// "lobby.tables", "table.join", "http"); `payload` its arguments, an object.
struct RoomRequest {
  std::string name;
  Json payload = Json::object();
  RequestId id = 0;
};

enum class RoomEventKind {
  // The answer to one request: `requestId` names it, `name` repeats the request's name.
  reply,
  // A server message of the room's own (a dealt card, a balance change, a chat line): `name`
  // says what it is, `payload` its data. The engine turns it into models and notifications.
  message,
  // Asks the engine to post one of its notifications as is: `name` is the rawValue of a
  // NotificationNames case, `payload` the notification's object as JSON (null for none).
  // Lets the room and tests post any notification, malformed payloads included.
  notification,
};

// Why a request was refused (a reply with an error); `code` is stable, `message` for logs.
struct RoomError {
  std::string code;  // "unknown_request", "bad_payload", "not_logged_in", "refused", ...
  std::string message;
};

struct RoomEvent {
  RoomEventKind kind = RoomEventKind::message;
  std::string name;
  Json payload;
  RequestId requestId = 0;
  std::optional<RoomError> error;  // replies only; set when the room refused the request
  // What the transport's decoder made of the payload before the main thread saw it (lobby rows
  // as entries); empty when nothing was decoded ahead.
  std::any decoded = {};

  static RoomEvent reply(const RoomRequest& to, Json payload) {
    return RoomEvent{RoomEventKind::reply, to.name, std::move(payload), to.id, std::nullopt};
  }
  static RoomEvent failure(const RoomRequest& to, std::string code, std::string message = {}) {
    return RoomEvent{RoomEventKind::reply, to.name, Json(), to.id, RoomError{std::move(code), std::move(message)}};
  }
  static RoomEvent push(std::string name, Json payload) {
    return RoomEvent{RoomEventKind::message, std::move(name), std::move(payload), 0, std::nullopt};
  }
  static RoomEvent notify(std::string notificationRawValue, Json payload = nullptr) {
    return RoomEvent{RoomEventKind::notification, std::move(notificationRawValue), std::move(payload), 0, std::nullopt};
  }
  bool ok() const { return !error.has_value(); }
};

enum class TransportState { closed, connecting, open };

// The room's handle on one connected engine. Thread-safe; events sent after the connection
// closed are dropped.
class RoomConnection {
 public:
  virtual ~RoomConnection() = default;
  virtual void send(RoomEvent event) = 0;
  // The room ends the connection (a fault, a kick); the engine sees the transport close.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
};

// What a room implements. One endpoint may serve several connections; it must keep no
// pointers into the engine beyond the RoomConnection it was given.
class RoomEndpoint {
 public:
  virtual ~RoomEndpoint() = default;
  virtual void connectionOpened(const std::shared_ptr<RoomConnection>& connection) = 0;
  // Each request gets exactly one reply event (RoomEvent::reply or ::failure) on the same
  // connection, sooner or later; a room that "stays silent" on purpose is a fault.
  virtual void requestReceived(const std::shared_ptr<RoomConnection>& connection, RoomRequest request) = 0;
  virtual void connectionClosed(const std::shared_ptr<RoomConnection>& connection) = 0;
};

// The engine's side. The Socket and the ApiManager hold one.
class Transport {
 public:
  virtual ~Transport() = default;

  // Opening is asynchronous: onStateChanged reports connecting, then open or closed.
  virtual void open() = 0;
  virtual void close() = 0;
  virtual TransportState state() const = 0;

  // Returns the id the reply will carry. Sending while not open fails the request: its reply
  // arrives (on the main queue) as a failure with code protocol::error::kNotConnected.
  virtual RequestId send(std::string name, Json payload) = 0;

  // Set by the engine before open(); called on the main queue.
  // By rvalue: the receiver may keep the payload without a copy.
  std::function<void(RoomEvent&&)> onEvent;
  std::function<void(TransportState)> onStateChanged;
  // Set by the engine before open(): decodes an event's payload ahead, off the main thread
  // where the transport has a decoder of its own (see EventDecoder); the result arrives as
  // RoomEvent::decoded. Must touch nothing shared.
  std::function<std::any(const RoomEvent&)> decode;
};

// --- Wire form: one JSON object per message ---

inline Json toJson(const RoomRequest& r) {
  return Json{{"type", "request"}, {"name", r.name}, {"id", r.id}, {"payload", r.payload}};
}

inline std::optional<RoomRequest> requestFromJson(const Json& j) {
  if (foundation::jsonString(j, "type") != "request") return std::nullopt;
  auto id = foundation::jsonOptionalInt(j, "id");
  auto name = foundation::jsonOptionalString(j, "name");
  if (!id || *id < 0 || !name) return std::nullopt;
  const Json* payload = foundation::jsonMember(j, "payload");
  if (payload && !foundation::jsonWithinDepth(*payload)) return std::nullopt;
  return RoomRequest{*name, payload ? *payload : Json::object(), static_cast<RequestId>(*id)};
}

// What the engine does with an event whose payload nests deeper than anything it reads (the
// library's copy and dump recurse once per level): a reply becomes a refusal, so that its request
// is still answered, and anything else is dropped. False when the event is to be dropped.
inline bool refuseDeepPayload(RoomEvent& e, const Json& payload) {
  if (foundation::jsonWithinDepth(payload)) return true;
  foundation::logWarning("transport", "{} refused: its payload nests deeper than {} levels", e.name,
                         foundation::kJsonMaxDepth);
  if (e.kind != RoomEventKind::reply) return false;
  e.payload = Json();
  e.error = RoomError{protocol::error::kBadPayload, "the answer nests too deeply"};
  return true;
}
inline bool refuseDeepPayload(RoomEvent& e) { return refuseDeepPayload(e, e.payload); }

inline const char* toString(RoomEventKind k) {
  switch (k) {
    case RoomEventKind::reply:
      return "reply";
    case RoomEventKind::message:
      return "message";
    case RoomEventKind::notification:
      return "notification";
  }
  return "message";
}

inline Json toJson(const RoomEvent& e) {
  Json j{{"type", toString(e.kind)}, {"name", e.name}, {"payload", e.payload}};
  if (e.kind == RoomEventKind::reply) j["id"] = e.requestId;
  if (e.error) j["error"] = Json{{"code", e.error->code}, {"message", e.error->message}};
  return j;
}

// Nothing for a malformed message; a reply whose payload nests too deeply arrives as a refusal.
inline std::optional<RoomEvent> eventFromJson(const Json& j) {
  std::string type = foundation::jsonString(j, "type");
  auto name = foundation::jsonOptionalString(j, "name");
  if (!name) return std::nullopt;
  RoomEvent e;
  e.name = *name;
  if (type == "reply") {
    auto id = foundation::jsonOptionalInt(j, "id");
    if (!id || *id < 0) return std::nullopt;
    e.kind = RoomEventKind::reply;
    e.requestId = static_cast<RequestId>(*id);
    if (const Json* err = foundation::jsonMember(j, "error"); err && err->is_object())
      e.error = RoomError{foundation::jsonString(*err, "code", protocol::error::kRefused),
                          foundation::jsonString(*err, "message")};
  } else if (type == "message") {
    e.kind = RoomEventKind::message;
  } else if (type == "notification") {
    e.kind = RoomEventKind::notification;
  } else {
    return std::nullopt;
  }
  if (const Json* payload = foundation::jsonMember(j, "payload")) {
    // Measured before it is copied: the copy itself recurses.
    if (foundation::jsonWithinDepth(*payload))
      e.payload = *payload;
    else if (!refuseDeepPayload(e, *payload))
      return std::nullopt;
  }
  return e;
}

}  // namespace engine
