#pragma once
// The in-table settings as the engine keeps them: the player's switches on the preferences
// store, and the three the room keeps (auto-muck for the player, run it twice and straddling
// for a table), sent at once. A refusal puts the setting back to what the room has in force,
// shows the room's message and posts tableUpdated, so the settings panels redraw. Also the
// cast of a bounty spell.

#include <cstdint>
#include <optional>

#include "platform/foundation/Preferences.h"

namespace engine {

namespace table_settings {
// Answered with {value} in force, or refused with the room's message.
inline constexpr const char* kSetAutoMuck = "player.autoMuck";     // {value: 1 on | 0 off}
inline constexpr const char* kSetAutoBringIn = "player.autoBringIn";  // {value: 1 on | 0 off}
inline constexpr const char* kSetRunItTwice = "table.runItTwice";  // {tableId, value: 1 on | 0 off | 2 ask}
inline constexpr const char* kSetStraddle = "table.straddle";      // {tableId, value: bool}
// {tournamentId, tableId, spellId, targetId?} -> {spellId, identifier, state}; the
// tournament's standings with the spell used up follow.
inline constexpr const char* kCastSpell = "spell.cast";
inline constexpr const char* kValue = "value";
inline constexpr const char* kSpellId = "spellId";
inline constexpr const char* kTargetId = "targetId";
}  // namespace table_settings

// The player's in-table switches that EnginePreferences does not hold.
class TablePreferences {
 public:
  static TablePreferences standard();
  explicit TablePreferences(foundation::Preferences& store) : store_(&store) {}

  bool autoMuckEnabled() const;  // off by default
  void setAutoMuckEnabled(bool on);
  bool autoBringInEnabled() const;  // off by default
  void setAutoBringInEnabled(bool on);
  bool neverRabbitHunting() const;  // off by default
  void setNeverRabbitHunting(bool on);
  // Also silences the sound manager at once.
  bool isMuted() const;  // off by default
  void setIsMuted(bool on);
  bool jumpToTableEnabled() const;  // on by default
  void setJumpToTableEnabled(bool on);
  bool warnWhenFolding() const;  // on by default
  void setWarnWhenFolding(bool on);
  // Every switch back to its default (the sound comes back on).
  void resetToDefaults();

 private:
  foundation::Preferences* store_;
};

// Straddling at a table: whether its lobby row offers it, and the user's choice there (set
// before it is sent, put back when the room refuses it).
bool straddleOffered(int64_t tableId);
void setStraddleOffered(int64_t tableId, bool offered);
bool straddleChoice(int64_t tableId);
void setStraddleChoice(int64_t tableId, bool on);

// The room-kept settings, through the shared socket.
void setAutoMuck(int value);                     // 1 on, 0 off
void setAutoBringIn(int value);                  // 1 on, 0 off
void setRunItTwice(int64_t tableId, int value);  // 1 on, 0 off, 2 always ask
void setStraddleForTable(int64_t tableId, bool value);
// A bounty spell the user casts at a table; a refusal shows the room's message.
void castSpell(int64_t tournamentId, int64_t tableId, int spellId, std::optional<int64_t> targetId = std::nullopt);

// Tests: forgets the straddle records and what the room confirmed.
void resetTableSettingsForTesting();

}  // namespace engine
