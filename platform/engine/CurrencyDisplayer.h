#pragma once
// Money as the player reads it: an amount in the currency's display units with its code,
// thousands grouped, and decimals only where the currency has them.

#include <string>

#include "platform/engine/table/TableTypes.h"

namespace engine {

class CurrencyDisplayer {
 public:
  struct Configuration {
    Currency currency;
    bool showsCode = true;
    // Fewest decimals shown; a currency with cents shows two when the amount has cents.
    int minimumFractionDigits = 0;
    bool groupsThousands = true;
    // The symbol before the amount ("$ 12.50") in place of the code after it; a currency
    // without a symbol keeps its code.
    bool usesSymbol = false;
  };

  // The configuration the client uses for a currency; `currencyDisplayMode` is the skin's
  // symbol switch where a screen follows it.
  static Configuration configuration(const Currency& currency, bool currencyDisplayMode = false) {
    return Configuration{currency, true, 0, true, currencyDisplayMode};
  }
  // `value` is in display units (already divided by the currency's divider).
  static std::string display(double value, const Configuration& configuration);
};

}  // namespace engine
