/*
 * Checks how BetAmountEntryValidator turns typed text into an amount in the currency's smallest
 * units, or into a refusal with a reason and, for some reasons, an amount. The first test runs a
 * table of texts against one bet range in two currencies. The second covers entry in units and
 * turns whose range is a single amount or empty.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/table/BetAmountEntryValidator.h"

namespace engine {
namespace {

using V = BetAmountEntryValidator;

}  // namespace

// googletest finds this through the namespace of the argument's type when it prints a failed
// comparison. It therefore stands in engine itself, between the two unnamed namespaces, where that
// lookup would not reach it.
void PrintTo(const V::Result& r, std::ostream* os) {
  *os << (r.valid ? "valid(" : "invalid(") << (r.amount ? std::to_string(*r.amount) : "none") << ", " << r.reason
      << ")";
}

namespace {

// Always the user's own turn; the tests vary only the two limits.
PlayerTurnChangeModel turn(int64_t minRaise, int64_t maxRaise) {
  PlayerTurnChangeModel t;
  t.mine = true;
  t.minRaise = minRaise;
  t.maxRaise = maxRaise;
  return t;
}

TEST(BetAmountEntryValidatorTest, TypedAmountsAgainstTheTurnAndTheCurrency) {
  const Currency chips{2, "PLAY", 1, "", 0};
  // One unit is 100 of the smallest units here, so "9.5" is expected as 950, while chips are
  // counted one to one.
  const Currency cents{1, "USD", 100, "$", 2};
  struct Case {
    std::optional<std::string> text;
    Currency currency;
    V::Result expected;
  };
  // All cases run against the range 100 to 1020. Text that can't be read as an amount is refused
  // without an amount; a readable one outside the range comes with the limit it missed, so "0.5"
  // in cents is 50 and brings back 100. "300.00" passes for chips because its fraction is zero,
  // and "150.5" does not. The long run of nines in chips exceeds int64_t and must still count as
  // above the maximum.
  const std::vector<Case> cases = {
      {"300", chips, V::Result::validAmount(300)},
      {"0300", chips, V::Result::validAmount(300)},
      {"300.", chips, V::Result::validAmount(300)},
      {"300.00", chips, V::Result::validAmount(300)},
      {"100", chips, V::Result::validAmount(100)},
      {"1020", chips, V::Result::validAmount(1020)},
      {"9.5", cents, V::Result::validAmount(950)},
      {"3", cents, V::Result::validAmount(300)},
      {std::nullopt, chips, V::Result::invalid(std::nullopt, V::kEmpty)},
      {"", chips, V::Result::invalid(std::nullopt, V::kEmpty)},
      {"abc", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {" 150", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {"150 ", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {"1e3", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {"1,000", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {"1.2.3", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {".", chips, V::Result::invalid(std::nullopt, V::kNotANumber)},
      {"+150", chips, V::Result::invalid(std::nullopt, V::kSigned)},
      {"-150", chips, V::Result::invalid(std::nullopt, V::kSigned)},
      {"150.5", chips, V::Result::invalid(std::nullopt, V::kWholeChips)},
      {"1.505", cents, V::Result::invalid(std::nullopt, V::kTooManyDecimals)},
      {"50", chips, V::Result::invalid(100, V::kBelowMinimum)},
      {"0", chips, V::Result::invalid(100, V::kBelowMinimum)},
      {"0.5", cents, V::Result::invalid(100, V::kBelowMinimum)},
      {"1021", chips, V::Result::invalid(1020, V::kAboveMaximum)},
      {"10.21", cents, V::Result::invalid(1020, V::kAboveMaximum)},
      {"99999999999999999999999999", chips, V::Result::invalid(1020, V::kAboveMaximum)},
      {"999999999999999", cents, V::Result::invalid(1020, V::kAboveMaximum)},
  };
  // The text goes into the failure message, since the expected result alone would not tell which
  // row failed.
  for (const auto& c : cases)
    EXPECT_EQ(V::validate(c.text, turn(100, 1020), c.currency, std::nullopt, false, false), c.expected)
        << (c.text ? *c.text : "(none)");
}

TEST(BetAmountEntryValidatorTest, UnitsAShortAllInAndNoBetAtAll) {
  const Currency chips{2, "PLAY", 1, "", 0};
  // The typed number counts units of 50 chips: 4 gives 200, and 2.5 gives 125, a whole number of
  // chips although the text has a fraction.
  auto units = ChipMoneyDisplayer::DisplayType::withUnitNumber(50);
  EXPECT_EQ(V::validate("4", turn(100, 1020), chips, units, false, false), V::Result::validAmount(200));
  EXPECT_EQ(V::validate("2.5", turn(100, 1020), chips, units, false, false), V::Result::validAmount(125));
  // Only the all-in is open: it is the whole range.
  EXPECT_EQ(V::validate("150", turn(0, 150), chips, std::nullopt, false, false), V::Result::validAmount(150));
  // A minimum of 0 beside a maximum of 150 makes 150 the lowest bet too, so 140 is below the
  // minimum.
  EXPECT_EQ(V::validate("140", turn(0, 150), chips, std::nullopt, false, false),
            V::Result::invalid(150, V::kBelowMinimum));
  // With both limits at 0 no bet is possible, so the refusal has no amount to offer.
  EXPECT_EQ(V::validate("100", turn(0, 0), chips, std::nullopt, false, false),
            V::Result::invalid(std::nullopt, V::kNoBet));
}

}  // namespace
}  // namespace engine
