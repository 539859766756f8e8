#pragma once
// Amounts the user types, turned into whole smallest units of a currency without a
// floating-point step: "12.50" of a currency of divisor 100 is 1250 units. Only plain decimal
// notation is taken: digits, at most one leading "+", and a point followed by no more digits
// than the currency's units can hold. Blanks, other signs, group separators and exponents are
// refused with the reason, so the form can say what to change.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/table/TableTypes.h"

namespace engine {

enum class AmountError {
  empty,
  notANumber,       // letters, blanks, exponents, a second point
  negative,         // a minus sign
  separator,        // "1,500", "1 500", "1'500", "1_500"
  tooManyDecimals,  // more digits after the point than the currency's units hold
  zero,
  tooLarge,  // above protocol::kMaxAmount units
};

// The localisation key of the error's message.
const char* amountErrorKey(AmountError error);

// The text of a limit's message ("CASHIER.AMOUNT.BELOW_MIN" and its kin) with the limit shown
// in place of its "#value".
std::string amountLimitMessage(const char* key, const std::string& value);

// Units per typed unit: the currency's divisor truncated to a whole number, at least 1 (a
// divisor of 2.5 makes 2 units of every typed one; NaN or less than 1 makes 1).
std::int64_t unitsPerTypedUnit(const Currency& currency);

// The units of a typed amount in the currency, or why it is none.
std::variant<std::int64_t, AmountError> parseTypedAmount(std::string_view text, const Currency& currency);

// The units of a typed whole number (no point), as the chips and the units of a currency of
// divisor 1 are typed.
std::variant<std::int64_t, AmountError> parseTypedUnits(std::string_view text);

}  // namespace engine
