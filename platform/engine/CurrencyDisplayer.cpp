#include "platform/engine/CurrencyDisplayer.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string CurrencyDisplayer::display(double value, const Configuration& c) {
  if (!std::isfinite(value)) value = 0;
  // A currency says how many decimals it has; one without a say has two when it is divided.
  const int places = c.currency.decimalPlaces > 0        ? std::min(c.currency.decimalPlaces, 8)
                     : c.currency.effectiveDivider() > 1 ? 2
                                                         : 0;
  const double half = 0.5 * std::pow(10.0, -places);
  const bool hasCents = places > 0 && std::fabs(value - std::round(value)) >= half;
  const int decimals = hasCents ? places : std::max(0, std::min(c.minimumFractionDigits, std::max(places, 2)));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
  std::string digits = buf;
  std::string fraction;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    fraction = digits.substr(dot);
    digits.resize(dot);
  }
  if (c.groupsThousands) {
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t k = 0; k < digits.size(); ++k) {
      if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
      grouped += digits[k];
    }
    digits = std::move(grouped);
  }
  std::string out = (value < 0 && (digits != "0" || !fraction.empty()) ? "-" : "") + digits + fraction;
  if (c.showsCode && c.usesSymbol && !c.currency.symbol.empty()) return c.currency.symbol + " " + out;
  if (c.showsCode && !c.currency.code.empty()) out += " " + c.currency.code;
  return out;
}

}  // namespace engine
