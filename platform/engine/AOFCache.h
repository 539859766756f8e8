#pragma once
// The user's all-in-or-fold switch per table, kept across launches for a day: a table the user
// has not opened for longer forgets it (pruneExpiredEntries, at launch). Stored in the standard
// preferences store.

#include <cstdint>
#include <optional>

namespace foundation {
class Preferences;
}

namespace engine {

class AOFCache {
 public:
  static constexpr double kLifetimeSeconds = 24 * 60 * 60;

  // The stored switch; nothing when none is stored or it expired.
  static std::optional<bool> get(int64_t tableID);
  static void set(int64_t tableID, bool on);
  static void pruneExpiredEntries();

  // Over another store and clock (seconds since 1970); tests.
  static std::optional<bool> get(foundation::Preferences& store, int64_t tableID, double now);
  static void set(foundation::Preferences& store, int64_t tableID, bool on, double now);
  static void pruneExpiredEntries(foundation::Preferences& store, double now);
};

}  // namespace engine
