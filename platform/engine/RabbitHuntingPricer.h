#pragma once
// What seeing the cards that were not dealt costs at the tables: free (with the free looks
// left, when counted) or a price in a currency. The room tells it with the
// rabbitHuntingPriceChanged event; the button shows it.

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/foundation/Json.h"

namespace engine {

class RabbitHuntingPricer {
 public:
  struct Free {
    std::optional<int> count;  // free looks left; nothing: not counted
    bool operator==(const Free&) const = default;
  };
  struct Paid {
    int currencyId = 0;
    int64_t amount = 0;  // the currency's smallest unit
    bool operator==(const Paid&) const = default;
  };
  using Price = std::variant<Free, Paid>;

  static RabbitHuntingPricer& shared();
  Price price = Free{};

  // {"free": true, "count"?: n} or {"currencyId": id, "amount": n}; false (price kept) for any
  // other shape or a negative amount or count.
  bool apply(const foundation::Json& payload);
  void reset() { price = Free{}; }
};

}  // namespace engine
