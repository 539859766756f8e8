#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cashier/gateway/GatewayContainerViewController.h"
#include "cashier/gateway/GatewayViewController.h"
#include "cashier/tests/support/CashierFixture.h"
#include "platform/engine/Notification.h"
#include "platform/engine/ObservableClass.h"

namespace app {
namespace {

namespace p = engine::protocol;
using foundation::Json;

class GatewayFormTest : public testing::CashierFixture {
 protected:
  std::shared_ptr<GatewayViewController> form(GatewayViewType type) {
    auto f = std::make_shared<GatewayViewController>(
        type, type == GatewayViewType::deposit ? [] { return engine::SessionManager::shared().depositGateways(); }
                                               : [] { return engine::SessionManager::shared().withdrawResponse(); });
    show(f);
    return f;
  }
  // Types into the row of the gateway's field as the user would.
  void type(GatewayViewController& f, const std::string& key, const std::string& text) {
    auto gateway = f.selectedGateway();
    ASSERT_TRUE(gateway);
    for (std::size_t i = 0; i < gateway->fieldsObjects.size(); ++i) {
      const auto& field = gateway->fieldsObjects[i];
      if ((key == "amount" && field.isAmount) || field.key == key) {
        f.textFieldTextChange(static_cast<int>(i), text);
        return;
      }
    }
    FAIL() << "no field " << key;
  }
  void pick(GatewayViewController& f, const std::string& identifier) {
    auto list = f.visibleGateways();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].identifier == identifier) {
        f.selectedGatewayIndex = static_cast<int>(i);
        f.reloadForSelectedGateway();
        return;
      }
    FAIL() << "no gateway " << identifier;
  }
};

TEST_F(GatewayFormTest, TypedAmountsAreSentAsWholeUnitsWithinTheGatewaysLimitsOnly) {
  struct Case {
    const char* currency;
    const char* gateway;
    const char* typed;
    long long units;      // sent; -1: nothing sent
    const char* message;  // the refusal, when nothing is sent
  };
  const Case cases[] = {
      // The card takes 10.00 to 5,000.00 dollars.
      {"USD", "card", "10", 1000, ""},
      {"USD", "card", "10.00", 1000, ""},
      {"USD", "card", "+25.5", 2550, ""},
      {"USD", "card", "5000", 500000, ""},
      {"USD", "card", "9.99", -1, "The smallest amount here is 10 USD."},
      {"USD", "card", "5000.01", -1, "The largest amount here is 5,000 USD."},
      {"USD", "card", "12.349", -1, "This currency does not take that many decimals."},
      {"USD", "card", "1,500", -1, "Type the amount without separators: 1500, not 1,500 or 1 500."},
      {"USD", "card", "-50", -1, "The amount must be more than zero."},
      {"USD", "card", "fifty", -1, "Type the amount in digits, with a point for cents: 25 or 25.50."},
      {"USD", "card", "", -1, "DEPOSIT"},
      {"USD", "card", "10000000000001", -1, "This amount is too large."},
      // Play chips: whole chips, 1 to 100,000.
      {"PLAY", "chips", "100000", 100000, ""},
      {"PLAY", "chips", "1", 1, ""},
      {"PLAY", "chips", "100001", -1, "The largest amount here is 100,000 PLAY."},
      {"PLAY", "chips", "1.5", -1, "This currency does not take that many decimals."},
  };
  for (const auto& c : cases) {
    engine::Skin::shared().currentCurrency = c.currency;
    auto f = form(GatewayViewType::deposit);
    pick(*f, c.gateway);
    type(*f, "amount", c.typed);
    transport->sent.clear();
    popups.clear();
    f->submitTapped();
    auto deposits = sent(p::kDeposit);
    if (c.units < 0) {
      EXPECT_TRUE(deposits.empty()) << c.currency << " " << c.typed;
      std::string expected =
          std::string(c.message) == "DEPOSIT" ? engine::clean("TEXT.DEPOSITAMOUNTTOOSMALL") : c.message;
      EXPECT_EQ(lastPopupText(), expected) << c.currency << " " << c.typed;
      EXPECT_FALSE(f->isRequestPending());
    } else {
      ASSERT_EQ(deposits.size(), 1u) << c.currency << " " << c.typed << ": " << lastPopupText();
      EXPECT_EQ(deposits[0].payload["amount"], c.units) << c.typed;
      EXPECT_TRUE(deposits[0].payload["amount"].is_number_integer());
      EXPECT_EQ(deposits[0].payload["gateway"], c.gateway);
      EXPECT_EQ(deposits[0].payload["currency"], engine::Currency::withCode(c.currency)->id);
      EXPECT_EQ(deposits[0].payload["promo"], "");
    }
  }
}

TEST_F(GatewayFormTest, OneRequestAtATimeAndOnlyItsOwnAcceptedAnswerClearsTheForm) {
  auto deposit = form(GatewayViewType::deposit);
  auto withdraw = std::make_shared<GatewayViewController>(
      GatewayViewType::withdraw, [] { return engine::SessionManager::shared().withdrawResponse(); });
  withdraw->loadViewIfNeeded();
  pick(*withdraw, "bank");
  type(*withdraw, "amount", "50");
  type(*withdraw, "iban", "MT84");

  pick(*deposit, "card");
  type(*deposit, "amount", "20");
  deposit->submitTapped();
  deposit->submitTapped();  // pressed again before the answer
  ASSERT_EQ(sent(p::kDeposit).size(), 1u);
  EXPECT_FALSE(deposit->submitButton->isEnabled());

  // Refused: the values stay, and the form takes a new press.
  refuse(sent(p::kDeposit)[0], "over_limit", "The largest deposit by Card is $5,000.00.");
  EXPECT_EQ(deposit->amount, "20");
  EXPECT_FALSE(deposit->isRequestPending());
  EXPECT_TRUE(deposit->submitButton->isEnabled());

  // An answer that is no answer at all (a reply of the wrong shape) clears nothing either.
  deposit->submitTapped();
  answer(sent(p::kDeposit)[1], Json::array({1, 2}));
  EXPECT_EQ(deposit->amount, "20");
  EXPECT_FALSE(deposit->isRequestPending());

  // Accepted: the deposit form empties; the withdraw form keeps what was typed.
  deposit->submitTapped();
  answer(sent(p::kDeposit)[2], Json{{"Value", 1}, {"Text", "Your deposit of $20.00 has arrived."}});
  EXPECT_EQ(deposit->amount, "");
  EXPECT_EQ(withdraw->amount, "50");
  EXPECT_EQ(withdraw->hashMap.at("iban"), "MT84");
  // A deposit answer nobody waits for clears nothing.
  type(*deposit, "amount", "30");
  engine::postNotification(engine::NotificationNames::depositResponse, Json{{"Value", 1}});
  EXPECT_EQ(deposit->amount, "30");
}

TEST_F(GatewayFormTest, AWithdrawalNeedsTheBalanceAndEveryMandatoryFieldBeforeAnythingIsSent) {
  signIn(true, Json{{"USD", 9990}});  // 99.90 dollars
  auto f = form(GatewayViewType::withdraw);
  pick(*f, "bank");
  struct Case {
    const char* amount;
    const char* iban;
    const char* name;
    const char* message;  // empty: sent
  };
  const Case cases[] = {
      {"100", "MT84", "A", "LABEL.NOTENOUGHFUNDS"},
      {"99.91", "MT84", "A", "LABEL.NOTENOUGHFUNDS"},
      {"50", "", "", "IBAN is mandatory."},  // only the first missing field is named
      {"50", " ", "A", "IBAN is mandatory."},
      {"50", "MT84", "", "Account holder is mandatory."},
      {"99.90", "MT84", "A", ""},
  };
  for (const auto& c : cases) {
    f->hashMap.clear();
    type(*f, "amount", c.amount);
    if (*c.iban) type(*f, "iban", c.iban);
    if (*c.name) type(*f, "name", c.name);
    transport->sent.clear();
    popups.clear();
    f->submitTapped();
    auto withdrawals = sent(p::kWithdraw);
    if (*c.message) {
      EXPECT_TRUE(withdrawals.empty()) << c.amount;
      std::string expected =
          std::string(c.message).find(' ') == std::string::npos ? engine::clean(c.message) : c.message;
      EXPECT_EQ(lastPopupText(), expected) << c.amount << " " << c.iban << " " << c.name;
    } else {
      ASSERT_EQ(withdrawals.size(), 1u) << lastPopupText();
      EXPECT_EQ(withdrawals[0].payload["amount"], 9990);
      EXPECT_EQ(withdrawals[0].payload["bankingInfo"], (Json{{"iban", "MT84"}, {"name", "A"}}));
    }
  }
}

TEST_F(GatewayFormTest, WithoutACompleteProfileNothingIsSentWhateverTheFormHolds) {
  signIn(false);
  auto f = form(GatewayViewType::deposit);
  pick(*f, "card");
  type(*f, "amount", "20");
  f->submitTapped();
  EXPECT_TRUE(sent(p::kDeposit).empty());
  EXPECT_FALSE(f->isRequestPending());
}

TEST_F(GatewayFormTest, TheRowsFollowTheVisibleGatewaysAndAChangeOfGatewayEmptiesTheValues) {
  auto f = form(GatewayViewType::deposit);
  // Two dollar gateways: a selector row, then the card's three fields.
  ASSERT_EQ(f->visibleGateways().size(), 2u);
  EXPECT_EQ(f->tableView->numberOfSections(), 2);
  EXPECT_EQ(f->tableView->numberOfRows(0), 1);
  EXPECT_EQ(f->tableView->numberOfRows(1), 3);
  EXPECT_EQ(f->hintText->text(), "Deposits by card arrive at once. Questions: https://zarvo.local/help/cards");

  type(*f, "amount", "20");
  type(*f, "holder", "Ann");
  f->selectNextGateway();
  EXPECT_EQ(f->selectedGateway()->identifier, "wallet");
  EXPECT_TRUE(f->amount.empty());
  EXPECT_TRUE(f->hashMap.empty());
  f->selectNextGateway();
  EXPECT_EQ(f->selectedGateway()->identifier, "card") << "from the last back to the first";

  // A field with preset values takes a picked value as if it were typed.
  pick(*f, "wallet");
  auto gateway = f->selectedGateway();
  f->textFieldTextChange(1, gateway->fieldsObjects[1].valueStrings[1]);
  EXPECT_EQ(f->hashMap.at("wallet"), "QuickWallet");

  // One gateway (play chips): no selector, the fields directly.
  engine::Skin::shared().currentCurrency = "PLAY";
  engine::postNotification(engine::NotificationNames::currencyChanged);
  EXPECT_EQ(f->selectedGatewayIndex, 0);
  EXPECT_EQ(f->tableView->numberOfSections(), 1);
  EXPECT_EQ(f->tableView->numberOfRows(0), 1);
}

TEST_F(GatewayFormTest, TheSettingsFilterAndAnOutsidePaymentPage) {
  auto gateways = engine::SessionManager::shared().depositGateways();
  gateways[0].settingsFilter = 3;
  gateways[1].externalURL = "https://pay.example/start";
  auto f = std::make_shared<GatewayViewController>(GatewayViewType::deposit, [gateways] { return gateways; });
  show(f);
  ASSERT_EQ(f->visibleGateways().size(), 1u) << "filter 3 is offered only under the settings' filter 3";
  engine::Setting setting;
  setting.raw = Json{{"gatewayFilter", 3}};
  engine::SessionManager::shared().setSetting(setting);
  ASSERT_EQ(f->visibleGateways().size(), 2u);

  // The outside page opens whatever the form holds; no amount is checked and nothing is sent.
  std::vector<std::string> opened;
  engine::ObservableClass listener;
  listener.addListener(engine::NotificationNames::openUrl, [&](const engine::Notification& n) {
    if (auto* url = n.objectAs<std::string>()) opened.push_back(*url);
  });
  pick(*f, "wallet");
  f->submitTapped();
  EXPECT_EQ(opened, std::vector<std::string>{"https://pay.example/start"});
  EXPECT_TRUE(sent(p::kDeposit).empty());
  EXPECT_TRUE(popups.empty());
}

}  // namespace
}  // namespace app
