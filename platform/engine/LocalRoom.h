#pragma once
// Starts the in-process room and wires the engine to it: the shared Socket and ApiManager get a
// LocalTransport each onto the same room. The app shell calls it once at launch; tests call it
// with the run loop on its virtual clock.
//
// The room has a run loop of its own and is reached only through the transports, as a room on
// another machine would be: requests and events cross by value. Its loop either runs on a
// thread of its own (the app), or is driven by the main loop on the main thread (tests on the
// virtual clock: the same code paths, one deterministic time order, no thread).

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/room/PictureServer.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/runloop/RunLoop.h"

namespace foundation {
class Preferences;
}

namespace engine {

class LocalRoom {
 public:
  enum class Threading {
    // Its own thread, unless the main loop is on the virtual clock (tests), where it is driven.
    automatic,
    // Driven by the main loop, on the main thread and its clock.
    mainLoop,
    // A thread of its own, on the monotonic clock.
    ownThread,
  };

  // The room's config from the environment and the preferences (seed, demo password, versions,
  // outbox; see RoomConfig::fromSettings); without an outbox setting the mails go to
  // kOutboxFileName in the preferences' directory. `credentials`, when given, is where the
  // socket keeps the credentials of a remembered login.
  static constexpr const char* kOutboxFileName = "outbox.jsonl";
  // The room's books (balances, payments) go next to it too, and the issue reports' folder.
  static constexpr const char* kBooksFileName = "room-books.json";
  static constexpr const char* kReportsDirName = "reports";
  static constexpr const char* kHistoryDirectoryName = "hand-history";
  static std::shared_ptr<LocalRoom> start(const foundation::Preferences* settings,
                                          std::optional<EnginePreferences> credentials = std::nullopt,
                                          Threading threading = Threading::automatic);
  static std::shared_ptr<LocalRoom> start(room::RoomConfig config,
                                          std::optional<EnginePreferences> credentials = std::nullopt,
                                          Threading threading = Threading::automatic);
  ~LocalRoom();
  LocalRoom(const LocalRoom&) = delete;
  LocalRoom& operator=(const LocalRoom&) = delete;

  // The room itself, to be touched on its loop only: from the main thread when the main loop
  // drives it (tests), through post() when it has a thread of its own.
  const std::shared_ptr<room::Room>& room() const { return room_; }
  // The room's settings as it resolved them at the start; readable on any thread.
  const room::RoomConfig& config() const { return config_; }
  runloop::RunLoop& loop() const { return *loop_; }
  bool hasOwnThread() const { return thread_.joinable(); }
  // Thread-safe: runs fn with the room on the room's loop (tests and fault actions).
  void post(std::function<void(room::Room&)> fn);

  const std::shared_ptr<LocalTransport>& socketTransport() const { return socketTransport_; }
  const std::shared_ptr<LocalTransport>& apiTransport() const { return apiTransport_; }
  // The room's pictures over HTTP, served from a thread of their own (see PictureServer); null
  // when no port could be opened (the room then sends no picture address).
  room::PictureServer* pictures() const { return pictures_.get(); }

 private:
  LocalRoom() = default;
  std::shared_ptr<runloop::RunLoop> loop_;
  std::thread thread_;
  std::shared_ptr<room::Room> room_;
  room::RoomConfig config_;
  std::shared_ptr<RoomEndpoint> endpoint_;
  std::shared_ptr<LocalTransport> socketTransport_;
  std::shared_ptr<LocalTransport> apiTransport_;
  std::unique_ptr<room::PictureServer> pictures_;
};

}  // namespace engine
