/*
 * Turns a JSON price into the Free or Paid alternative and assigns it only after that form's
 * checks have passed, so a rejected payload never leaves a half-updated price.
 */
#include "platform/engine/RabbitHuntingPricer.h"

#include "platform/foundation/Log.h"

namespace engine {

RabbitHuntingPricer& RabbitHuntingPricer::shared() {
  static RabbitHuntingPricer instance;
  return instance;
}

bool RabbitHuntingPricer::apply(const foundation::Json& j) {
  if (!j.is_object()) return false;
  // A "free" that is absent, false or not a boolean falls through to the paid form; when true,
  // currencyId and amount are not read.
  if (const auto* free = foundation::jsonMember(j, "free"); free && free->is_boolean() && free->get<bool>()) {
    Free f;
    if (const auto* count = foundation::jsonMember(j, "count"); count && !count->is_null()) {
      auto n = foundation::jsonAsInt(*count);
      // Checked before the narrowing below, so the value fits an int; 0 is kept as a count of none
      // left, unlike a missing or null count.
      if (!n || *n < 0 || *n > 1'000'000) return false;
      f.count = static_cast<int>(*n);
    }
    price = f;
    return true;
  }
  auto currency = foundation::jsonOptionalInt(j, "currencyId");
  auto amount = foundation::jsonOptionalInt(j, "amount");
  // An amount of 0 passes and is stored as Paid, not Free.
  if (!currency || !amount || *amount < 0) {
    foundation::logWarning("table", "rabbit hunting price of the wrong shape: {}", j.dump().substr(0, 200));
    return false;
  }
  price = Paid{static_cast<int>(*currency), *amount};
  return true;
}

}  // namespace engine
