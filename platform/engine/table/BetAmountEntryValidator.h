#pragma once
// Reads the amount the user typed into the betting bar's field, in display units (money, or
// units where the table counts in units), into the table's smallest units, and holds it to the
// turn's range. Plain decimal digits with at most one point; a sign, blanks, letters, more
// decimals than the currency has (any, where chips are whole) are not an amount.
//
//   valid(amount)             within the turn's minimum and maximum
//   invalid(clamped, reason)  a number below the minimum or above the maximum (the stack or the
//                             pot limit): the nearer end of the range
//   invalid(nullopt, reason)  not an amount at all
// reason is a text key of the localisation tables, for the line the bar shows.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/table/PlayerTurnChangeModel.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {

class BetAmountEntryValidator {
 public:
  struct Result {
    bool valid = false;
    std::optional<int64_t> amount;
    std::string reason;  // empty when valid

    static Result validAmount(int64_t a) { return {true, a, {}}; }
    static Result invalid(std::optional<int64_t> a, std::string reason) { return {false, a, std::move(reason)}; }
    bool operator==(const Result&) const = default;
  };

  static constexpr const char* kEmpty = "BET.ENTRY.EMPTY";
  static constexpr const char* kNotANumber = "BET.ENTRY.NOT_A_NUMBER";
  static constexpr const char* kSigned = "BET.ENTRY.SIGNED";
  static constexpr const char* kWholeChips = "BET.ENTRY.WHOLE_CHIPS";
  static constexpr const char* kTooManyDecimals = "BET.ENTRY.TOO_MANY_DECIMALS";
  static constexpr const char* kBelowMinimum = "BET.ENTRY.BELOW_MINIMUM";
  static constexpr const char* kAboveMaximum = "BET.ENTRY.ABOVE_MAXIMUM";
  static constexpr const char* kNoBet = "BET.ENTRY.NO_BET";

  static Result validate(const std::optional<std::string>& text, const PlayerTurnChangeModel& turn,
                         const Currency& currency,
                         const std::optional<ChipMoneyDisplayer::DisplayType>& chipDisplayMode, bool isPotLimit,
                         bool isFixedLimit);
};

}  // namespace engine
