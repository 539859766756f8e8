#include "cashier/GatewayViewType.h"

namespace app {

std::vector<Gateway> gatewaysFromJson(const foundation::Json& list) {
  std::vector<Gateway> gateways;
  if (!list.is_array()) return gateways;
  for (const auto& entry : list) {
    std::string id = foundation::jsonString(entry, "id");
    if (id.empty()) continue;
    Gateway g{id, foundation::jsonString(entry, "name", id), foundation::jsonOptionalDouble(entry, "min"),
              foundation::jsonOptionalDouble(entry, "max")};
    gateways.push_back(std::move(g));
  }
  return gateways;
}

}  // namespace app
