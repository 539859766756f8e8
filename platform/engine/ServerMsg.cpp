#include "engine/ServerMsg.h"

#include "engine/Protocol.h"

namespace engine {

namespace m = protocol::message;

std::optional<ServerMsg> ServerMsg::fromJson(const foundation::Json& j) {
  if (!j.is_object()) return std::nullopt;
  ServerMsg msg;
  msg.tableID = foundation::jsonOptionalInt(j, m::kTableID);
  msg.playerID = foundation::jsonOptionalInt(j, m::kPlayerID);
  msg.code = static_cast<int>(foundation::jsonInt(j, m::kCode));
  msg.value = foundation::jsonInt(j, m::kValue);
  msg.text = foundation::jsonString(j, m::kText);
  if (const auto* numbers = foundation::jsonMember(j, m::kNumbers); numbers && numbers->is_array()) {
    msg.numbers.emplace();
    for (const auto& n : *numbers)
      if (n.is_number()) msg.numbers->push_back(n.get<double>());
  }
  return msg;
}

}  // namespace engine
