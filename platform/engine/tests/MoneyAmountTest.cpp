#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/MoneyAmount.h"
#include "platform/engine/Protocol.h"

namespace engine {
namespace {

using E = AmountError;

struct Case {
  const char* text;
  std::variant<std::int64_t, AmountError> expected;
};

void check(const Currency& currency, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    auto got = parseTypedAmount(c.text, currency);
    EXPECT_EQ(got, c.expected) << "\"" << c.text << "\" in " << currency.code << " (divisor " << currency.divider
                               << "): got "
                               << (std::holds_alternative<std::int64_t>(got)
                                       ? std::to_string(std::get<std::int64_t>(got))
                                       : std::string(amountErrorKey(std::get<AmountError>(got))));
  }
}

TEST(MoneyAmount, EveryCurrencyDivisorTurnsTypedAmountsIntoExactUnits) {
  // Cents: two decimals at most; the room's dollars.
  check(Currency{1, "USD", 100, "$", 2}, {
                                             {"25", 2500},
                                             {"25.5", 2550},
                                             {"25.50", 2550},
                                             {"0.01", 1},
                                             {".5", 50},
                                             {"15.", 1500},
                                             {"+15", 1500},
                                             {"12.349", E::tooManyDecimals},
                                             {"0.001", E::tooManyDecimals},
                                             {"12.340", 1234},  // a trailing zero says nothing
                                             {"0", E::zero},
                                             {"0.00", E::zero},
                                             {"10000000000000", 1'000'000'000'000'000},
                                             {"10000000000000.01", E::tooLarge},
                                             {"10000000000001", E::tooLarge},
                                             {"99999999999999999999999", E::tooLarge},
                                         });
  // Play chips: whole units only.
  check(Currency{2, "PLAY", 1, "", 0}, {
                                           {"1500", 1500},
                                           {"1500.0", 1500},
                                           {"1.5", E::tooManyDecimals},
                                           {"1000000000000000", 1'000'000'000'000'000},
                                           {"1000000000000001", E::tooLarge},
                                       });
  // A fractional divisor counts as its whole part (2.5 -> 2), so 0.5 is one unit and 0.25 none.
  check(Currency{3, "ODD", 2.5, "", 1}, {{"10", 20}, {"0.5", 1}, {"0.25", E::tooManyDecimals}});
  // A divisor of 1 or less, or none at all, counts as 1.
  for (double d : {1.0, 0.5, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()})
    check(Currency{4, "ONE", d, "", 0}, {{"7", 7}, {"7.5", E::tooManyDecimals}});
  check(Currency{5, "MILLI", 1000, "", 3},
        {{"1.234", 1234}, {"1.2345", E::tooManyDecimals}, {"50000000", 50'000'000'000}});
}

TEST(MoneyAmount, SignsSeparatorsAndOtherNotationsAreRefusedWithTheirReason) {
  check(Currency{1, "USD", 100, "$", 2},
        {
            {"", E::empty},           {"-5", E::negative},     {"-0", E::negative},        {"+-5", E::notANumber},
            {"++5", E::notANumber},   {"5-", E::notANumber},   {"+", E::notANumber},       {".", E::notANumber},
            {"1,500", E::separator},  {"1 500", E::separator}, {"1'500.25", E::separator}, {"1_500", E::separator},
            {"12,5", E::separator},   {" 15", E::notANumber},  {"15 ", E::notANumber},     {",5", E::notANumber},
            {"1.2.3", E::notANumber}, {"1e3", E::notANumber},  {"0x10", E::notANumber},    {"inf", E::notANumber},
            {"nan", E::notANumber},   {"abc", E::notANumber},  {"１２", E::notANumber},  // full-width digits
        });
  // Each reason has its own text in the tables.
  EXPECT_STRNE(amountErrorKey(E::separator), amountErrorKey(E::tooManyDecimals));
  EXPECT_STRNE(amountErrorKey(E::notANumber), amountErrorKey(E::tooLarge));
}

TEST(MoneyAmount, UnitsAreTypedAsWholeNumbers) {
  EXPECT_EQ(parseTypedUnits("250"), (std::variant<std::int64_t, AmountError>(250)));
  EXPECT_EQ(parseTypedUnits("250.00"), (std::variant<std::int64_t, AmountError>(250)));
  EXPECT_EQ(parseTypedUnits("2.5"), (std::variant<std::int64_t, AmountError>(E::tooManyDecimals)));
  EXPECT_EQ(parseTypedUnits("1000000000000001"), (std::variant<std::int64_t, AmountError>(E::tooLarge)));
}

}  // namespace
}  // namespace engine
