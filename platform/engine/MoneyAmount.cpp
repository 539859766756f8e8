#include "platform/engine/MoneyAmount.h"

#include <cmath>

#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"

namespace engine {

std::string amountLimitMessage(const char* key, const std::string& value) { return cleanFilled(key, value); }

const char* amountErrorKey(AmountError error) {
  switch (error) {
    case AmountError::empty:
      return "CASHIER.AMOUNT.EMPTY";
    case AmountError::notANumber:
      return "CASHIER.AMOUNT.NOT_A_NUMBER";
    case AmountError::negative:
    case AmountError::zero:
      return "CASHIER.AMOUNT.NOT_POSITIVE";
    case AmountError::separator:
      return "CASHIER.AMOUNT.SEPARATOR";
    case AmountError::tooManyDecimals:
      return "CASHIER.AMOUNT.DECIMALS";
    case AmountError::tooLarge:
      return "CASHIER.AMOUNT.TOO_LARGE";
  }
  return "CASHIER.AMOUNT.NOT_A_NUMBER";
}

std::int64_t unitsPerTypedUnit(const Currency& currency) {
  double d = currency.divider;
  if (!(d >= 1)) return 1;  // NaN too
  if (d >= static_cast<double>(protocol::kMaxAmount)) return protocol::kMaxAmount;
  return static_cast<std::int64_t>(std::trunc(d));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\'' || c == '_'; }

// Digits to a number, false past `limit`.
bool accumulate(std::string_view digits, std::int64_t limit, std::int64_t& out) {
  out = 0;
  for (char c : digits) {
    if (out > (limit - (c - '0')) / 10) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

std::variant<std::int64_t, AmountError> parse(std::string_view text, std::int64_t perUnit, bool pointAllowed) {
  if (text.empty()) return AmountError::empty;
  if (text.front() == '-') return AmountError::negative;
  if (text.front() == '+') text.remove_prefix(1);
  std::size_t point = std::string_view::npos;
  bool sawSeparator = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isDigit(c)) continue;
    if (c == '.' && point == std::string_view::npos) {
      point = i;
      continue;
    }
    // A comma or blank between digits groups them; anywhere else it is no number at all.
    if (isSeparator(c) && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
      sawSeparator = true;
      continue;
    }
    return AmountError::notANumber;
  }
  if (sawSeparator) return AmountError::separator;
  std::string_view whole = text.substr(0, point), fraction;
  if (point != std::string_view::npos) fraction = text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return AmountError::notANumber;
  if (point != std::string_view::npos && !pointAllowed) {
    // "15." or "15.00" still name a whole number; any other digit after the point does not.
    if (fraction.find_first_not_of('0') != std::string_view::npos) return AmountError::tooManyDecimals;
    fraction = {};
  }
  // Trailing zeros of the fraction say nothing.
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::int64_t wholeUnits = 0;
  if (!accumulate(whole, protocol::kMaxAmount, wholeUnits) || wholeUnits > protocol::kMaxAmount / perUnit)
    return AmountError::tooLarge;
  wholeUnits *= perUnit;
  std::int64_t fractionUnits = 0;
  if (!fraction.empty()) {
    // fraction / 10^k of a typed unit must be a whole number of units: f * perUnit % 10^k == 0.
    if (fraction.size() > 18) return AmountError::tooManyDecimals;
    std::int64_t f = 0, scale = 1;
    accumulate(fraction, protocol::kMaxAmount * 1000, f);
    for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
    // f < scale <= 10^18 and perUnit <= 10^15: work in 128 bits.
    __int128 product = static_cast<__int128>(f) * perUnit;
    if (product % scale != 0) return AmountError::tooManyDecimals;
    fractionUnits = static_cast<std::int64_t>(product / scale);
  }
  if (fractionUnits > protocol::kMaxAmount - wholeUnits) return AmountError::tooLarge;
  std::int64_t units = wholeUnits + fractionUnits;
  if (units == 0) return AmountError::zero;
  return units;
}

}  // namespace

std::variant<std::int64_t, AmountError> parseTypedAmount(std::string_view text, const Currency& currency) {
  return parse(text, unitsPerTypedUnit(currency), true);
}

std::variant<std::int64_t, AmountError> parseTypedUnits(std::string_view text) { return parse(text, 1, false); }

}  // namespace engine
