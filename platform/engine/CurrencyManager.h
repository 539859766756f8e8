#pragma once
// Money as text, from amounts in the currency's smallest unit: the one place that divides by the
// currency's divider before display.

#include <cstdint>
#include <string>

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {

class CurrencyManager {
 public:
  static CurrencyManager& manager();

  // 1050 in a currency of divider 100: "10.50 USD".
  std::string format(int64_t amount, const Currency& currency) const;
  std::string format(int64_t amount, const Currency& currency,
                     const CurrencyDisplayer::Configuration& configuration) const;
};

}  // namespace engine
