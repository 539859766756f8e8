#pragma once
// Chip amounts at a table as the seats, pots and bets write them. A table shows money in its
// currency (the code, the currency's decimals), or, where it counts in units, the amount as a
// number of units of a given size without a code (a stack of 2,500 at a unit of 100 is "25").

#include <optional>
#include <string>

#include "platform/engine/table/TableTypes.h"

namespace engine {

class ChipMoneyDisplayer {
 public:
  // How an amount is written. `withUnit` carries the unit's size in the currency's smallest
  // units; a size of 0 or less writes the amount as money.
  struct DisplayType {
    enum class Kind { money, withUnit };
    Kind kind = Kind::money;
    double unit = 0;

    static DisplayType money() { return {}; }
    static DisplayType withUnitNumber(double unit) { return {Kind::withUnit, unit}; }
    bool carriesUnit() const { return kind == Kind::withUnit && unit > 0; }
    bool operator==(const DisplayType&) const = default;
  };

  // `amount` is in the currency's smallest units. No display type writes money.
  static std::string showMoney(double amount, const Currency& currency,
                               const std::optional<DisplayType>& displayType = std::nullopt);
};

}  // namespace engine
