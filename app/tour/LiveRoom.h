#pragma once
// What the tours that play against a live room share: the room started with the demo user logged
// in (and everything the session left behind cleared afterwards), and a headless application of
// its own whose first scene is the main window again.
//
// The seats' avatars are downloaded from the room's picture server on the GLib main context,
// which most of these tours never turn: their loads wait there until a later tour turns it, long
// after this room and its server went. So each room has a picture loader of its own, dropped with
// the room together with whatever it still waits for, and the room's picture address goes with it.
//
// Declare the LiveRoom before the TourApplication: the windows go first, then the connection.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/SceneDelegate.h"
#include "app/tour/PrivateStores.h"
#include "app/tour/SceneOnlyDelegate.h"
#include "app/tour/TableWindows.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"

namespace app::tour {

class LiveRoom {
 public:
  // Starts the room, connects and logs the demo user in; `purpose` names the tour in the log line
  // written when the login fails.
  LiveRoom(engine::room::RoomConfig config, const char* purpose) {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    webimage::ImageManager::Config images;
    // A download waits for the tour to turn the GLib context, which it does before its shots
    // only; the virtual clock runs whole hands meanwhile, and no download may time out on it.
    images.timeout = 24 * 3600;
    webimage::ImageManager::setShared(webimage::ImageManager::create(images));
    config.connectDelay = 0.01;
    room_ = engine::LocalRoom::start(config);
    auto& socket = engine::Socket::shared();
    socket.connect();
    runloop::RunLoop::main().advance(1.0);
    socket.loginWithCredentials({room_->config().demoUser, room_->config().demoPassword}, true);
    loggedIn_ = advanceUntil([&] { return socket.status() == engine::ConnectionStatus::loggedIn; }, 10) &&
                engine::SessionManager::shared().currentUser();
    if (!loggedIn_) foundation::logError("tour", "the demo player did not log in for {}", purpose);
  }
  ~LiveRoom() {
    auto& socket = engine::Socket::shared();
    socket.disconnect();
    runloop::RunLoop::main().advance(0.5);
    socket.resetForTesting();
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().clear();
    room_.reset();
    webimage::ImageManager::setShared(previousImages_);
    engine::Skin::shared().resourceBaseURL = previousPictureAddress_;
    foundation::Keychain::setSharedForTesting(nullptr);
  }
  LiveRoom(const LiveRoom&) = delete;
  LiveRoom& operator=(const LiveRoom&) = delete;

  bool loggedIn() const { return loggedIn_; }
  engine::LocalRoom& local() { return *room_; }
  engine::room::Room& room() { return *room_->room(); }

 private:
  std::shared_ptr<webimage::ImageManager> previousImages_ = webimage::ImageManager::sharedPtr();
  std::string previousPictureAddress_ = engine::Skin::shared().resourceBaseURL;
  std::shared_ptr<engine::LocalRoom> room_;
  bool loggedIn_ = false;
};

// A table of the variant that the room deals and the user may join, with two players or more,
// as the lobby lists it now: a copy, since the lobby opens and closes tables as the room runs.
inline std::optional<engine::room::LobbyEntry> dealtOpenTable(engine::room::Room& room, int variant) {
  for (const auto& e : room.lobby().entries())
    if (e.variant == variant && engine::room::TableSession::deals(e) && e.minBuyIn > 0 && e.seated() < e.seats &&
        e.seated() >= 2 && e.password.empty())
      return e;
  return std::nullopt;
}

// Bots that think briefly, never slowly, and no newcomers: a live table's turns come quickly.
inline void quickBots(engine::room::DealerTiming& timing) {
  timing.botThinkMin = 0.3;
  timing.botThinkMax = 0.8;
  timing.slowBotShare = 0;
  timing.botJoinChance = 0;
}

// Opens the table's window as the lobby does, sits the user in its first free seat and buys
// `buyIn` chips, the most the table takes when none is given.
inline void sitAtLiveTable(const engine::room::LobbyEntry& entry, std::optional<int64_t> buyIn = std::nullopt) {
  auto& socket = engine::Socket::shared();
  const int64_t id = entry.id;
  engine::TableManager::shared().openTable(id)->summary.name = entry.name;
  viewlayer::startSceneWith(id);
  advanceUntil([&] { return engine::TableManager::shared().table(id)->game.has_value(); }, 5);
  if (auto table = engine::TableManager::shared().table(id); table && table->game)
    for (int seat = 0; seat < static_cast<int>(table->game->players.size()); ++seat)
      if (table->game->players[seat].isEmpty()) {
        socket.takeSeat(id, seat);
        break;
      }
  runloop::RunLoop::main().advance(0.5);
  socket.buyChips(id, buyIn.value_or(entry.maxBuyIn));
}

// A headless application with a store of its own, in a new folder under the temporary directory
// whose name starts with `name`, removed afterwards.
class TourApplication {
 public:
  explicit TourApplication(const std::string& name) : store_(makeRunFolder(name).string()) {
    host_ = std::make_unique<ui::HeadlessHost>();
    application_ = std::make_unique<ui::Application>(store_);
    application_->exitHandler = [](int) {};
    SceneDelegate::isMainSceneSetUp = false;
    application_->launch(*host_, std::make_shared<SceneOnlyDelegate>());
    // Table windows are scenes beside the main one: the main scene connects first.
    advanceUntil([&] { return !application_->connectedScenes().empty(); }, 5);
  }
  ~TourApplication() {
    application_.reset();
    host_.reset();
    std::error_code ec;
    if (!store_.empty()) std::filesystem::remove_all(store_, ec);
  }
  TourApplication(const TourApplication&) = delete;
  TourApplication& operator=(const TourApplication&) = delete;

  ui::Application& operator*() { return *application_; }
  ui::Application* operator->() { return application_.get(); }
  const std::string& store() const { return store_; }

 private:
  std::string store_;
  std::unique_ptr<ui::HeadlessHost> host_;
  std::unique_ptr<ui::Application> application_;
};

}  // namespace app::tour
