#pragma once
// A transfer to another player whose sender waits for its end: Socket::sendMoney with a
// completion. The room's answer goes to the cashier listener as sendMoney's does; the completion
// then gets the same Json ({"Value": 1, "Text"} taken, {"Value": 0, "ErrorCode", "Reason",
// "Text"} refused), also when the request failed or timed out, so a form can hold its button
// until then.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Json.h"

namespace engine {

// The amount in whole smallest units of the currency.
void transferMoney(int64_t amount, const std::string& playerName, int currencyId,
                   std::function<void(const foundation::Json& answer)> completion);

}  // namespace engine
