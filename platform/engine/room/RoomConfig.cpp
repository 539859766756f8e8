#include "platform/engine/room/RoomConfig.h"

#include <cstdlib>

#include "platform/foundation/Preferences.h"

namespace engine::room {

RoomConfig RoomConfig::fromSettings(const foundation::Preferences* preferences) {
  RoomConfig c;
  if (preferences) {
    if (auto v = preferences->string("room.demo_password"); v && !v->empty()) c.demoPassword = *v;
    if (auto v = preferences->string("room.current_version"); v && !v->empty()) c.currentVersion = *v;
    if (auto v = preferences->string("room.minimum_version"); v && !v->empty()) c.minimumVersion = *v;
    if (auto v = preferences->string("room.outbox"); v) c.outboxPath = *v;
    if (auto v = preferences->string("room.books"); v) c.booksPath = *v;
    if (auto v = preferences->string("room.reports"); v) c.reportsDir = *v;
    if (auto v = preferences->string("room.hand_history"); v) c.historyDirectory = *v;
    if (preferences->contains("room.seed")) c.seed = static_cast<std::uint64_t>(preferences->integer("room.seed"));
    if (auto port = preferences->integer("room.picture_port"); port > 0 && port <= 65535)
      c.picturePort = static_cast<int>(port);
    if (preferences->contains("room.bot_sit_and_gos"))
      c.botSitAndGos = static_cast<int>(preferences->integer("room.bot_sit_and_gos"));
  }
  if (const char* env = std::getenv("ZARVO_DEMO_PASSWORD"); env && *env) c.demoPassword = env;
  if (const char* env = std::getenv("ZARVO_ROOM_OUTBOX"); env && *env) c.outboxPath = env;
  return c;
}

}  // namespace engine::room
