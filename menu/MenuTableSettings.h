#pragma once
// The player's settings the menu switches that the table's settings share (sound, auto-muck,
// run it twice), from the engine's table settings.

#if __has_include("platform/engine/TableSettings.h")
#include "platform/engine/TableSettings.h"
#else
// Until the engine's table settings are part of this tree: the same keys and requests.
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/Preferences.h"

namespace engine {
namespace table_settings {
inline constexpr const char* kSetAutoMuck = "player.autoMuck";
inline constexpr const char* kSetRunItTwice = "table.runItTwice";
inline constexpr const char* kValue = "value";
}  // namespace table_settings

class TablePreferences {
 public:
  static TablePreferences standard() { return TablePreferences(); }
  bool autoMuckEnabled() const { return foundation::Preferences::standard().boolean("engine.auto_muck_enabled", false); }
  void setAutoMuckEnabled(bool on) { foundation::Preferences::standard().set("engine.auto_muck_enabled", on); }
  bool isMuted() const { return foundation::Preferences::standard().boolean("engine.is_muted", false); }
  void setIsMuted(bool on) {
    foundation::Preferences::standard().set("engine.is_muted", on);
    SoundManager::shared().muted = on;
  }
};

inline void setAutoMuck(int value) {
  Socket::shared().request(table_settings::kSetAutoMuck, foundation::Json{{table_settings::kValue, value}});
}
inline void setRunItTwice(int64_t tableId, int value) {
  Socket::shared().request(table_settings::kSetRunItTwice,
                           foundation::Json{{"tableId", tableId}, {table_settings::kValue, value}});
}
}  // namespace engine
#endif
