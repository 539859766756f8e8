#pragma once
// Starts the in-process room and wires the engine to it: the shared Socket and ApiManager get a
// LocalTransport each onto the same room. The app shell calls it once at launch; tests call it
// with the run loop on its virtual clock (the room keeps its own timers on that clock).

#include <memory>
#include <optional>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/room/PictureServer.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/RoomConfig.h"

namespace foundation {
class Preferences;
}

namespace engine {

class LocalRoom {
 public:
  // The room's config from the environment and the preferences (seed, demo password, versions,
  // outbox; see RoomConfig::fromSettings); without an outbox setting the mails go to
  // kOutboxFileName in the preferences' directory. `credentials`, when given, is where the
  // socket keeps the credentials of a remembered login.
  static constexpr const char* kOutboxFileName = "outbox.jsonl";
  static std::shared_ptr<LocalRoom> start(const foundation::Preferences* settings,
                                          std::optional<EnginePreferences> credentials = std::nullopt);
  static std::shared_ptr<LocalRoom> start(room::RoomConfig config,
                                          std::optional<EnginePreferences> credentials = std::nullopt);
  ~LocalRoom();

  const std::shared_ptr<room::Room>& room() const { return room_; }
  const std::shared_ptr<LocalTransport>& socketTransport() const { return socketTransport_; }
  const std::shared_ptr<LocalTransport>& apiTransport() const { return apiTransport_; }
  // The room's pictures over HTTP, on the GLib main context of the thread that started the
  // room; null when no port could be opened (the room then sends no picture address).
  room::PictureServer* pictures() const { return pictures_.get(); }

 private:
  LocalRoom() = default;
  std::shared_ptr<room::Room> room_;
  std::shared_ptr<LocalTransport> socketTransport_;
  std::shared_ptr<LocalTransport> apiTransport_;
  std::unique_ptr<room::PictureServer> pictures_;
};

}  // namespace engine
