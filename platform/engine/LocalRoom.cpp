#include "platform/engine/LocalRoom.h"

#include <filesystem>
#include <future>

#include "platform/engine/ApiManager.h"
#include "platform/engine/LoopEndpoint.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

namespace engine {

std::shared_ptr<LocalRoom> LocalRoom::start(const foundation::Preferences* settings,
                                            std::optional<EnginePreferences> credentials, Threading threading) {
  room::RoomConfig config = room::RoomConfig::fromSettings(settings);
  // One-time codes must be readable by a person: by default they go next to the preferences.
  if (config.outboxPath.empty() && settings)
    config.outboxPath = (std::filesystem::path(settings->filePath()).parent_path() / kOutboxFileName).string();
  // So are the room's books: the balances outlive the client.
  if (config.booksPath.empty() && settings)
    config.booksPath = (std::filesystem::path(settings->filePath()).parent_path() / kBooksFileName).string();
  if (config.reportsDir.empty() && settings)
    config.reportsDir = (std::filesystem::path(settings->filePath()).parent_path() / kReportsDirName).string();
  // And the hands played: the history outlives the client too.
  if (config.historyDirectory.empty() && settings)
    config.historyDirectory =
        (std::filesystem::path(settings->filePath()).parent_path() / kHistoryDirectoryName).string();
  return start(std::move(config), std::move(credentials), threading);
}

std::shared_ptr<LocalRoom> LocalRoom::start(room::RoomConfig config, std::optional<EnginePreferences> credentials,
                                            Threading threading) {
  auto& main = runloop::RunLoop::main();
  if (threading == Threading::automatic)
    threading = main.usesVirtualClock() ? Threading::mainLoop : Threading::ownThread;

  std::shared_ptr<LocalRoom> local(new LocalRoom());
  // The pictures are served from a thread of their own in every mode: the room's loop turns no
  // GLib context, and the client's main thread must not serve them inside its frames. HTTP over
  // a socket is real I/O, on the virtual clock too.
  local->pictures_ = room::PictureServer::startOnOwnThread(config.picturePort);
  if (local->pictures_) config.resourceBaseURL = local->pictures_->baseURL();
  local->loop_ = std::make_shared<runloop::RunLoop>();
  if (threading == Threading::mainLoop) {
    local->loop_->driveBy(&main);
    local->room_ = room::Room::create(std::move(config), *local->loop_);
  } else {
    // The room is built on its own thread too: the lobby of a busy room takes a while.
    std::promise<std::shared_ptr<room::Room>> made;
    auto ready = made.get_future();
    local->loop_->async([&made, &config, loop = local->loop_.get()] {
      // A room that cannot start says so on the caller's thread (the thread ends with `local`).
      try {
        made.set_value(room::Room::create(std::move(config), *loop));
      } catch (...) {
        made.set_exception(std::current_exception());
      }
    });
    local->thread_ = std::thread([loop = local->loop_] { loop->run(); });
    local->room_ = ready.get();
  }
  local->config_ = local->room_->config();
  if (local->pictures_) {
    // A sign-up from the room's page goes to the room on its loop, where the accounts are; the
    // answer goes straight back from there (the server takes it over to its own thread).
    local->pictures_->setRegistrar(
        [weakRoom = std::weak_ptr<room::Room>(local->room_), loop = std::weak_ptr<runloop::RunLoop>(local->loop_)](
            const Json& request, std::function<void(room::PictureServer::RegistrationResult)> answer) {
          auto roomLoop = loop.lock();
          if (!roomLoop) return answer({"unavailable", "the room is closed"});
          roomLoop->async([weakRoom, request, answer = std::move(answer)] {
            room::PictureServer::RegistrationResult result{"unavailable", "the room is closed"};
            if (auto r = weakRoom.lock()) {
              auto a = r->accounts().registerAccount(request);
              result = {a.error, a.message};
            }
            answer(result);
          });
        });
  }
  local->endpoint_ = std::make_shared<LoopEndpoint>(local->loop_, local->room_);
  // A room on its own thread sends from there; its messages are decoded on a worker before the
  // main thread sees them. Driven by the main loop, they are decoded as they are sent.
  const auto decoding = local->hasOwnThread() ? EventDecoder::Mode::worker : EventDecoder::Mode::inlined;
  local->socketTransport_ = std::make_shared<LocalTransport>(local->endpoint_, decoding);
  local->apiTransport_ = std::make_shared<LocalTransport>(local->endpoint_, decoding);
  Socket::shared().setTransport(local->socketTransport_);
  Socket::shared().setPreferences(std::move(credentials));
  ApiManager::shared().setTransport(local->apiTransport_);
  foundation::logInfo(
      "engine", "local room started (seed {}, {} lobby entries, {})", local->config_.seed,
      local->config_.cashTables + local->config_.sitAndGos + local->config_.tournaments + local->config_.spinAndGos,
      local->hasOwnThread() ? "own thread" : "main loop");
  return local;
}

void LocalRoom::post(std::function<void(room::Room&)> fn) {
  loop_->async([weak = std::weak_ptr<room::Room>(room_), fn = std::move(fn)] {
    if (auto room = weak.lock()) fn(*room);
  });
}

LocalRoom::~LocalRoom() {
  // The pages and pictures go first: no request reaches a room that is closing, and the
  // server's thread is joined here.
  pictures_.reset();
  // Leave the shared engine without a dangling room only if it is still ours.
  if (Socket::shared().transport() == socketTransport_) Socket::shared().setTransport(nullptr);
  if (thread_.joinable()) {
    // The room ends on its own thread; what it posted to the main queue meanwhile still lands
    // there, harmlessly (the transports no longer reach it).
    loop_->async([this] {
      room_.reset();
      loop_->stop();
    });
    thread_.join();
  } else {
    room_.reset();
  }
  loop_->reset();
  loop_->driveBy(nullptr);
}

}  // namespace engine
