#include "platform/engine/table/BetAmountEntryValidator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"

namespace engine {

BetAmountEntryValidator::Result BetAmountEntryValidator::validate(
    const std::optional<std::string>& text, const PlayerTurnChangeModel& turn, const Currency& currency,
    const std::optional<ChipMoneyDisplayer::DisplayType>& chipDisplayMode, bool isPotLimit, bool isFixedLimit) {
  if (!text || text->empty()) return Result::invalid(std::nullopt, kEmpty);
  const std::string& s = *text;
  if (s.front() == '+' || s.front() == '-') return Result::invalid(std::nullopt, kSigned);

  // Digits, at most one point, nothing else; read as a whole part and a fraction of digits.
  std::string whole, fraction;
  bool point = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? fraction : whole).push_back(c);
    } else {
      return Result::invalid(std::nullopt, kNotANumber);
    }
  }
  if (whole.empty() && fraction.empty()) return Result::invalid(std::nullopt, kNotANumber);

  bool units = chipDisplayMode && chipDisplayMode->carriesUnit();
  double scale = units ? chipDisplayMode->unit : currency.effectiveDivider();
  int decimals = units ? 2 : std::max(0, currency.decimalPlaces);
  // Trailing zeros of the fraction say nothing ("10.00" is 10).
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (static_cast<int>(fraction.size()) > decimals)
    return Result::invalid(std::nullopt, decimals == 0 ? kWholeChips : kTooManyDecimals);

  // Leading zeros carry nothing; more digits than any amount has is above every maximum.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  int64_t lo = turn.minRaise > 0 ? turn.minRaise : turn.maxRaise;
  int64_t hi = turn.maxRaise;
  if (hi <= 0) return Result::invalid(std::nullopt, kNoBet);
  if (whole.size() > 15) return Result::invalid(hi, kAboveMaximum);
  double value = std::stod((whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction));
  double smallest = std::round(value * scale);
  if (!std::isfinite(smallest) || smallest > static_cast<double>(protocol::kMaxAmount))
    return Result::invalid(hi, kAboveMaximum);
  // A fraction of the smallest unit (a divisor of 2.5) is no amount either.
  if (std::fabs(smallest - value * scale) > 1e-6 * std::max(1.0, smallest))
    return Result::invalid(std::nullopt, decimals == 0 ? kWholeChips : kTooManyDecimals);
  auto amount = static_cast<int64_t>(smallest);
  (void)isPotLimit;  // the turn's maximum already is the pot limit there
  if (isFixedLimit && amount != hi && amount != turn.doubleBet)
    return Result::invalid(amount < hi ? lo : hi, amount < hi ? kBelowMinimum : kAboveMaximum);
  if (amount < lo) return Result::invalid(lo, kBelowMinimum);
  if (amount > hi) return Result::invalid(hi, kAboveMaximum);
  return Result::validAmount(amount);
}

}  // namespace engine
