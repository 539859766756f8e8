#include "platform/engine/ChipMoneyDisplayer.h"

#include <cmath>

#include "platform/engine/CurrencyDisplayer.h"

namespace engine {

std::string ChipMoneyDisplayer::showMoney(double amount, const Currency& currency,
                                          const std::optional<DisplayType>& displayType) {
  if (!std::isfinite(amount)) amount = 0;
  if (displayType && displayType->carriesUnit()) {
    // Units: a plain number, whole where it is whole, else with up to two decimals.
    double units = amount / displayType->unit;
    Currency plain;
    plain.decimalPlaces = 2;
    CurrencyDisplayer::Configuration c{plain, false, 0, true};
    return CurrencyDisplayer::display(units, c);
  }
  return CurrencyDisplayer::display(currency.display(amount), CurrencyDisplayer::configuration(currency));
}

}  // namespace engine
