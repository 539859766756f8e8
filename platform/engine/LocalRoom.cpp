#include "platform/engine/LocalRoom.h"

#include <filesystem>

#include "platform/engine/ApiManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

namespace engine {

std::shared_ptr<LocalRoom> LocalRoom::start(const foundation::Preferences* settings,
                                            std::optional<EnginePreferences> credentials) {
  room::RoomConfig config = room::RoomConfig::fromSettings(settings);
  // One-time codes must be readable by a person: by default they go next to the preferences.
  if (config.outboxPath.empty() && settings)
    config.outboxPath = (std::filesystem::path(settings->filePath()).parent_path() / kOutboxFileName).string();
  return start(std::move(config), std::move(credentials));
}

std::shared_ptr<LocalRoom> LocalRoom::start(room::RoomConfig config, std::optional<EnginePreferences> credentials) {
  std::shared_ptr<LocalRoom> local(new LocalRoom());
  local->pictures_ = room::PictureServer::start();
  if (local->pictures_) config.resourceBaseURL = local->pictures_->baseURL();
  local->room_ = room::Room::create(std::move(config));
  local->socketTransport_ = std::make_shared<LocalTransport>(local->room_);
  local->apiTransport_ = std::make_shared<LocalTransport>(local->room_);
  Socket::shared().setTransport(local->socketTransport_);
  Socket::shared().setPreferences(std::move(credentials));
  ApiManager::shared().setTransport(local->apiTransport_);
  foundation::logInfo("engine", "local room started (seed {}, {} lobby entries)", local->room_->config().seed,
                      local->room_->lobby().size());
  return local;
}

LocalRoom::~LocalRoom() {
  // Leave the shared engine without a dangling room only if it is still ours.
  if (Socket::shared().transport() == socketTransport_) Socket::shared().setTransport(nullptr);
}

}  // namespace engine
