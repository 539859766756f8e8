#pragma once
// The room's running jackpots as the home tab shows them: the room names its biggest bad-beat
// jackpots with the login answer and pushes the list again when it changes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

// {jackpots: [JackPotsInfo]}, pushed to signed-in connections.
inline constexpr const char* kJackpotsPush = "lobby.jackpots";
// The key of the same list in the login answer.
inline constexpr const char* kJackpotsField = "jackpots";

struct JackPotsInfo {
  int64_t id = 0;
  std::string name;
  double amount = 0;  // smallest units of the skin's currency

  foundation::Json toJson() const;
  bool operator==(const JackPotsInfo&) const = default;
  // A list {id, name, amount}; entries without an id or a finite, non-negative amount are left
  // out. Nothing when `list` is no array.
  static std::optional<std::vector<JackPotsInfo>> listFromJson(const foundation::Json& list);
};

}  // namespace engine
