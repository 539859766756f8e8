#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/engine/table/BuyChipsHelper.h"

namespace engine {
namespace {

using E = AmountError;
using L = BuyLimit;

const Currency kDollars{1, "USD", 100, "$", 2};
// Buy-ins of 40.00 to 200.00 at 1/2 blinds.
constexpr ChipsScreenModel kTable{4000, 20000, 20000};

std::string describe(const BuyRefusal& r) {
  if (std::holds_alternative<std::monostate>(r)) return "none";
  if (const auto* e = std::get_if<AmountError>(&r)) return amountErrorKey(*e);
  switch (std::get<BuyLimit>(r)) {
    case L::belowMinimum:
      return "below the minimum";
    case L::aboveMaximum:
      return "above the maximum";
    case L::aboveBalance:
      return "above the balance";
  }
  return "?";
}

TEST(BuyChipsHelper, KeepsWhyATypedAmountCannotBeBought) {
  struct Case {
    const char* what;
    int64_t chips, balance;
    const char* typed;
    BuyRefusal expected;
  };
  const Case cases[] = {
      {"the minimum", 0, 15000, "40", std::monostate{}},
      {"the whole balance", 0, 15000, "150", std::monostate{}},
      {"a cent short of the minimum", 0, 15000, "39.99", L::belowMinimum},
      {"a cent past the balance", 0, 15000, "150.01", L::aboveBalance},
      // Past both the maximum and the balance: the table's limit is the one named.
      {"past the maximum", 0, 15000, "200.01", L::aboveMaximum},
      // Short of the minimum with a balance short of it too: the minimum is named.
      {"under the minimum and the balance", 0, 3000, "35", L::belowMinimum},
      {"a third decimal", 0, 15000, "12.349", E::tooManyDecimals},
      {"a group separator", 0, 15000, "1,000", E::separator},
      {"letters", 0, 15000, "abc", E::notANumber},
      {"zero", 0, 15000, "0", E::zero},
      {"nothing", 0, 15000, "", E::empty},
      // With chips on the table any cent tops them up, as far as the maximum.
      {"a cent on a stack", 15000, 15000, "0.01", std::monostate{}},
      {"past the top-up", 15000, 15000, "50.01", L::aboveMaximum},
      {"on a full stack", 20000, 15000, "0.01", L::aboveMaximum},
  };
  for (const auto& c : cases) {
    BuyChipsHelper helper(200, kTable, c.chips, kDollars, c.balance);
    helper.setText(c.typed);
    EXPECT_EQ(describe(helper.refusal()), describe(c.expected)) << c.what << ": \"" << c.typed << "\"";
    EXPECT_EQ(helper.canBuy(), std::holds_alternative<std::monostate>(c.expected)) << c.what;
    EXPECT_EQ(helper.typedUnits().has_value(), !std::holds_alternative<AmountError>(c.expected)) << c.what;
  }
}

TEST(BuyChipsHelper, ARefusedTextGivesWayToTheNextAndTheLimitsNameTheirAmounts) {
  BuyChipsHelper helper(200, kTable, 0, kDollars, 15000);
  // Nothing typed yet counts as an empty field.
  EXPECT_EQ(describe(helper.refusal()), describe(E::empty));
  EXPECT_FALSE(helper.canBuy());

  helper.setText("250");
  EXPECT_EQ(describe(helper.refusal()), describe(L::aboveMaximum));
  helper.setText("100");
  EXPECT_TRUE(helper.canBuy());
  helper.setText("1e3");
  EXPECT_EQ(describe(helper.refusal()), describe(E::notANumber));
  EXPECT_FALSE(helper.typedUnits());

  EXPECT_EQ(helper.limitAmount(L::belowMinimum), 4000);
  EXPECT_EQ(helper.limitAmount(L::aboveMaximum), 20000);
  EXPECT_EQ(helper.limitAmount(L::aboveBalance), 15000);
  // A top-up's limits are what is left to the maximum.
  BuyChipsHelper topUp(200, kTable, 15000, kDollars, 15000);
  EXPECT_EQ(topUp.limitAmount(L::belowMinimum), 1);
  EXPECT_EQ(topUp.limitAmount(L::aboveMaximum), 5000);
}

}  // namespace
}  // namespace engine
