#pragma once
// What the room tells a client about itself: the game settings, the version check, and the
// server messages a client shows in its message displayer.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/foundation/Json.h"

namespace engine::room {

// A currency of the room. Every amount of money the room keeps or sends is a whole number of
// the currency's smallest unit; `divisor` of them make one display unit, shown with
// `decimalPlaces` digits (USD: 250000 units are 2,500.00 dollars).
struct RoomCurrency {
  int id = 0;
  std::string code;
  std::string symbol;
  std::int64_t divisor = 1;
  int decimalPlaces = 0;
};

class ServerInfo {
 public:
  // What the game settings list as "currencies"; the first is the default.
  static const std::vector<RoomCurrency>& currencies();
  // The currency of the id; the default one for an unknown id.
  static const RoomCurrency& currency(int id);

  explicit ServerInfo(const RoomConfig& config) : config_(config) {}

  foundation::Json gameSettings() const;
  // {"version", "platform", "skin"} -> {"updateRequired", "currentVersion", "minimumVersion"}.
  RoomAnswer versionCheck(const foundation::Json& request) const;

  // A message for the displayer: title, text, buttons ({"title", "flag"}), and seconds after
  // which it hides itself (absent: stays).
  static foundation::Json message(const std::string& title, const std::string& text, bool withCancel = false,
                                  int hideAfter = 0);
  foundation::Json welcomeMessage(const std::string& userName) const;

  // Negative, zero or positive as dotted version a is older, equal or newer than b; missing
  // parts count as 0 ("1.2" == "1.2.0"); a part that is not a number counts as 0.
  static int compareVersions(const std::string& a, const std::string& b);

 private:
  const RoomConfig& config_;
};

}  // namespace engine::room
