#include "platform/engine/Jackpots.h"

#include <cmath>

namespace engine {

foundation::Json JackPotsInfo::toJson() const {
  return foundation::Json{{"id", id}, {"name", name}, {"amount", amount}};
}

std::optional<std::vector<JackPotsInfo>> JackPotsInfo::listFromJson(const foundation::Json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<JackPotsInfo> out;
  for (const auto& j : list) {
    if (!j.is_object()) continue;
    auto id = foundation::jsonOptionalInt(j, "id");
    auto amount = foundation::jsonOptionalDouble(j, "amount");
    if (!id || !amount || !std::isfinite(*amount) || *amount < 0) continue;
    out.push_back(JackPotsInfo{*id, foundation::jsonString(j, "name"), *amount});
  }
  return out;
}

}  // namespace engine
