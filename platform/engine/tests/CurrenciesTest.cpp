/*
 * Checks how money amounts get from the room's settings to text on the screen. Settings and JSON
 * lists fill a process-wide registry of currencies, and Currency::withId reads it back. A currency
 * divides an amount in smallest units for display, then CurrencyDisplayer or ChipMoneyDisplayer
 * turns it into text. SessionManager and Skin are shared objects too, so a test must register its
 * currencies before it looks them up or asks for a balance.
 */
#include <gtest/gtest.h>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {
namespace {

using foundation::Json;

class CurrenciesTest : public ::testing::Test {
 protected:
  // The state lives in shared objects rather than in the fixture, so it is cleared before a test
  // and again after it. Otherwise a currency registered here could change the result of whichever
  // test runs next.
  CurrenciesTest() { reset(); }
  ~CurrenciesTest() override { reset(); }
  static void reset() {
    Currency::clearRegisteredForTesting();
    SessionManager::shared().resetForTesting();
    Skin::shared().resetToDefault();
  }
};

TEST_F(CurrenciesTest, TheRoomsSettingsRegisterItsCurrenciesAndTheSkinStartsOnOneOfThem) {
  Skin::shared().currentCurrency = "EUR";  // a skin whose currency the room does not have
  room::RoomConfig config;
  room::ServerInfo info(config);
  // One call both registers the currencies and moves the skin off EUR, so the skin has to be set
  // up before it.
  SessionManager::shared().setSetting(Setting::fromJson(info.gameSettings()));

  Currency usd = Currency::withId(1);
  EXPECT_EQ(usd.code, "USD");
  EXPECT_EQ(usd.divider, 100);
  EXPECT_EQ(usd.symbol, "$");
  EXPECT_EQ(usd.decimalPlaces, 2);
  Currency play = Currency::withId(2);
  EXPECT_EQ(play.code, "PLAY");
  EXPECT_EQ(play.effectiveDivider(), 1);
  EXPECT_EQ(play.decimalPlaces, 0);
  // An id the room does not have stays unknown: no code, nothing divided.
  EXPECT_EQ(Currency::withId(9).code, "");
  EXPECT_FALSE(Currency::registered(9));

  // EUR is not among the room's currencies, so the skin falls back to USD, the first in its new
  // list.
  EXPECT_EQ(Skin::shared().currentCurrency, "USD");
  ASSERT_EQ(Skin::shared().currencies.size(), 2u);
  EXPECT_EQ(Skin::shared().currencies[0].code, "USD");
  EXPECT_EQ(Skin::shared().currencies[1].code, "PLAY");
}

TEST_F(CurrenciesTest, EntriesOfTheWrongShapeAreSkippedAndTheRestRegistered) {
  Json list = Json::array({
      Json{{"id", 1}, {"code", "USD"}, {"symbol", "$"}, {"divisor", 100}},
      Json{{"code", "NOID"}, {"divisor", 100}},
      Json{{"id", 3}, {"divisor", 100}},                  // no code
      Json{{"id", 4}, {"code", "ZERO"}, {"divisor", 0}},  // divides by nothing
      Json{{"id", 5}, {"code", "NEG"}, {"divisor", -100}},
      Json{{"id", "6"}, {"code", "TEXTID"}},
      Json{{"id", 7}, {"code", "ODD"}, {"divisor", 2.5}},  // a fractional divisor
      Json{{"id", 8}, {"code", "BTC"}, {"divisor", 1e8}, {"decimalPlaces", 8}},
      Json("not an object"),
  });
  // Ids 1, 7 and 8 count. A missing id or code, a divisor of zero or below, an id given as text
  // and a non-object are each skipped without stopping the rest.
  EXPECT_EQ(Currency::registerFromJson(list), 3);
  EXPECT_EQ(Currency::registerFromJson(Json::object()), 0);
  EXPECT_TRUE(Currency::registered(1));
  for (int id : {3, 4, 5, 6}) EXPECT_FALSE(Currency::registered(id)) << id;
  EXPECT_DOUBLE_EQ(Currency::withId(7).divider, 2.5);
  // A fractional divisor is kept as it is: 5 / 2.5 = 2.
  EXPECT_DOUBLE_EQ(Currency::withId(7).display(5), 2);
  EXPECT_EQ(Currency::withId(8).decimalPlaces, 8);
}

TEST_F(CurrenciesTest, AmountsAreWrittenWithTheCurrencysDecimalsCodeOrSymbol) {
  Currency::registerFromJson(Json::array({
      Json{{"id", 1}, {"code", "USD"}, {"symbol", "$"}, {"divisor", 100}},
      Json{{"id", 2}, {"code", "PLAY"}, {"symbol", ""}, {"divisor", 1}},
  }));
  struct Case {
    int currency;
    double amount;  // smallest units
    bool symbol;
    std::string text;
  };
  // Decimals appear only when there is a fraction: 123450 / 100 = 1234.5 is written "1,234.50",
  // while 123400 / 100 = 1234 is written without any.
  const Case cases[] = {
      {1, 123450, false, "1,234.50 USD"},
      {1, 123400, false, "1,234 USD"},
      {1, 5, false, "0.05 USD"},
      {1, 123450, true, "$ 1,234.50"},
      {2, 1500, false, "1,500 PLAY"},
      {2, 1500, true, "1,500 PLAY"},
      {9, 1500, false, "1,500"},  // unknown: undivided, without a code
      // Commas every three digits from the right, none before the first or after the sign.
      {2, 123, false, "123 PLAY"},
      {2, 123456, false, "123,456 PLAY"},
      {2, 1234567, false, "1,234,567 PLAY"},
      {2, -123456, false, "-123,456 PLAY"},
      {1, 100000000, false, "1,000,000 USD"},
  };
  for (const auto& c : cases) {
    Currency currency = Currency::withId(c.currency);
    EXPECT_EQ(
        CurrencyDisplayer::display(currency.display(c.amount), CurrencyDisplayer::configuration(currency, c.symbol)),
        c.text)
        << c.currency << " " << c.amount;
  }
  // The balance of a table's currency, found by its code.
  SessionManager::shared().setBalances(Json{{"USD", 1250}, {"PLAY", 4000}});  // smallest units
  // Balances are held in smallest units and divided on reading, 1250 / 100 = 12.5, whereas
  // balanceUnits gives the undivided 1250.
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor(Currency::withId(1)), 12.5);
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor("USD"), 12.5);
  EXPECT_EQ(SessionManager::shared().balanceUnits("USD"), 1250);
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor(Currency{2, "", 1}), 4000);
  EXPECT_DOUBLE_EQ(SessionManager::shared().availableCurrencyFor(Currency::withId(9)), 0);
}

TEST_F(CurrenciesTest, ChipsInUnitsOrAsMoney) {
  Currency usd{1, "USD", 100, "$", 2};
  struct Case {
    double amount;
    std::optional<ChipMoneyDisplayer::DisplayType> type;
    std::string text;
  };
  // With a unit number the raw amount is divided by the unit and the currency is left out: 250000
  // / 2000 = 125. As money it is divided by the currency's 100 instead, giving 2,500 USD.
  const Case cases[] = {
      {250000, std::nullopt, "2,500 USD"},
      {250000, ChipMoneyDisplayer::DisplayType::money(), "2,500 USD"},
      {250000, ChipMoneyDisplayer::DisplayType::withUnitNumber(2000), "125"},  // big blinds of 20 USD
      {255000, ChipMoneyDisplayer::DisplayType::withUnitNumber(2000), "127.50"},
      {250000, ChipMoneyDisplayer::DisplayType::withUnitNumber(0), "2,500 USD"},  // no unit: money
  };
  for (const auto& c : cases) EXPECT_EQ(ChipMoneyDisplayer::showMoney(c.amount, usd, c.type), c.text) << c.text;
}

}  // namespace
}  // namespace engine
