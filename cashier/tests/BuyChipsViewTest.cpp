/*
 * Drives the buy-in popup against a seated cash table and a recorded transport, checking both what
 * the player sees and which messages go out. The fixture opens the table and builds the popup; a
 * test then sets balance and stack, calls show, and types or taps by calling the popup's own
 * methods. Balance and stack must be set before show, which takes its limits from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cashier/shop/BuyChipsView.h"
#include "cashier/tests/support/CashierFixture.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace app {
namespace {

namespace p = engine::protocol;
using foundation::Json;
// The opened table and the provider share this id; if they differed, show would find no table and
// the popup would have no limits.
constexpr int64_t kTable = 42;

// A cash table in dollars, 1/2 blinds, buy-ins of 40.00 to 200.00, the user seated.
class BuyChipsTest : public testing::CashierFixture {
 protected:
  BuyChipsTest() {
    table = openSeatedCashTable(kTable);
    // Not playing, so that a confirmed buy has to be preceded by the status change; the tests that
    // need otherwise set it themselves.
    table->playerStatus = engine::PlayerStatus::noChips;
    root = ui::View::make<ui::View>();
    root->setFrame({0, 0, 1000, 700});
    window->addSubview(root);
    popup = ui::View::make<BuyChipsView>(provider, root, BuyChipsView::kWidth);
  }
  // The table manager is shared by the whole process, so the table is removed here before the next
  // test opens its own.
  ~BuyChipsTest() override { engine::TableManager::shared().clear(); }

  void setChips(double chips) { table->game->players[0].chips = chips; }
  // Calls textChanged directly after setting the text, standing in for the editing event that
  // typing would raise.
  void typeAmount(const std::string& text) {
    popup->amountTextField->setText(text);
    popup->textChanged();
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<engine::CurrentTableProvider> provider = std::make_shared<engine::CurrentTableProvider>(kTable);
  std::shared_ptr<ui::View> root;
  std::shared_ptr<BuyChipsView> popup;
};

// Balances and stacks are in cents. With 15000 of the 20000 maximum already on the table, 5000 may
// still be added, so Max and the pre-filled amount both read 50. A full stack leaves 0, which
// shows as "N/A" and turns all three buttons off.
TEST_F(BuyChipsTest, TheLimitsFollowTheTableTheStackAndTheBalance) {
  struct Case {
    const char* what;
    Json balances;
    double chips;
    std::string min, max, prefill;
    bool minEnabled, maxEnabled, confirmEnabled;
  };
  const Case cases[] = {
      // The suggestion is 100 big blinds (200.00), kept within the limits.
      {"first buy", {{"USD", 250000}}, 0, "Min: 40 USD", "Max: 200 USD", "200", true, true, true},
      {"short of the maximum", {{"USD", 10000}}, 0, "Min: 40 USD", "Max: 200 USD", "200", true, false, false},
      {"short of the minimum", {{"USD", 3999}}, 0, "Min: 40 USD", "Max: 200 USD", "200", false, false, false},
      {"topping up", {{"USD", 250000}}, 15000, "Min: 0.01 USD", "Max: 50 USD", "50", true, true, true},
      {"full stack", {{"USD", 250000}}, 20000, "Min: 0 USD", "N/A", "0", false, false, false},
  };
  for (const auto& c : cases) {
    signIn(true, c.balances);
    setChips(c.chips);
    popup->show();
    EXPECT_EQ(popup->minButton->title(ui::ControlState::normal).value_or(""), c.min) << c.what;
    EXPECT_EQ(popup->maxButton->title(ui::ControlState::normal).value_or(""), c.max) << c.what;
    EXPECT_EQ(popup->amountTextField->text(), c.prefill) << c.what;
    EXPECT_EQ(popup->minButton->isEnabled(), c.minEnabled) << c.what;
    EXPECT_EQ(popup->maxButton->isEnabled(), c.maxEnabled) << c.what;
    EXPECT_EQ(popup->confirmButton->isEnabled(), c.confirmEnabled) << c.what;
    popup->hide(false);
  }
}

// Covers the edges of the 40.00 to 200.00 range, texts the helper refuses, and then the messages
// themselves: status 1 before the buy, and the amount as an integer, so 123.45 goes out as 12345.
TEST_F(BuyChipsTest, ConfirmSendsWholeUnitsAndComesBackFirstWhenNotPlaying) {
  popup->show();
  struct Case {
    const char* typed;
    bool enabled;
  };
  const Case cases[] = {{"39.99", false},  {"40", true},     {"200", true},  {"200.01", false},
                        {"12.349", false}, {"1,000", false}, {"abc", false}, {"", false}};
  for (const auto& c : cases) {
    typeAmount(c.typed);
    EXPECT_EQ(popup->confirmButton->isEnabled(), c.enabled) << c.typed;
  }
  // Letters never get into the field; digits, points and commas do.
  EXPECT_FALSE(popup->shouldChangeCharacters(*popup->amountTextField, {0, 0}, "1a"));
  EXPECT_TRUE(popup->shouldChangeCharacters(*popup->amountTextField, {0, 0}, "1.5,"));
  EXPECT_TRUE(popup->shouldChangeCharacters(*popup->amountTextField, {0, 0}, ""));

  typeAmount("123.45");
  popup->confirm();
  ASSERT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(transport->sent[0].name, p::kChangeTableStatus);
  EXPECT_EQ(transport->sent[0].payload["status"], 1);
  EXPECT_EQ(transport->sent[1].name, p::kBuyChips);
  EXPECT_EQ(transport->sent[1].payload["amount"], 12345);
  EXPECT_TRUE(transport->sent[1].payload["amount"].is_number_integer());
  EXPECT_FALSE(popup->isShowing());

  // A playing player sends only the buy; an amount past the limits sends nothing.
  transport->sent.clear();
  table->playerStatus = engine::PlayerStatus::playing;
  // A stack of 10000 lowers the maximum to 20000 - 10000 = 10000, which makes 100.01 one cent too
  // much while Max still fills in 100.
  setChips(10000);
  popup->show();
  typeAmount("100.01");
  popup->confirm();
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_TRUE(popup->isShowing());
  popup->minOrMax(1);
  EXPECT_EQ(popup->amountTextField->text(), "100");
  popup->confirm();
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->sent[0].payload["amount"], 10000);
}

// The balance of 150.00 lies between the two limits, so each limit can fail by itself. Some
// amounts break more than one rule and fix which reason wins: 200.01 is over both maximum and
// balance but names the maximum, and 0 is reported as not positive rather than below the minimum.
TEST_F(BuyChipsTest, AnAmountThatCannotBeBoughtSaysWhyWhereTheBalanceStands) {
  signIn(true, {{"USD", 15000}});
  popup->show();
  struct Case {
    const char* typed;
    std::string reason;
  };
  const Case cases[] = {
      {"40", ""},
      {"39.99", "The smallest amount here is 40 USD."},
      {"200.01", "The largest amount here is 200 USD."},
      {"150.01", "That is more than your balance of 150 USD."},
      {"12.349", engine::clean("CASHIER.AMOUNT.DECIMALS")},
      {"1,000", engine::clean("CASHIER.AMOUNT.SEPARATOR")},
      {"abc", engine::clean("CASHIER.AMOUNT.NOT_A_NUMBER")},
      {"0", engine::clean("CASHIER.AMOUNT.NOT_POSITIVE")},
      {"", engine::clean("CASHIER.AMOUNT.EMPTY")},
  };
  for (const auto& c : cases) {
    typeAmount(c.typed);
    EXPECT_EQ(popup->typedAmountProblem(), c.reason) << c.typed;
    EXPECT_EQ(popup->confirmButton->isEnabled(), c.reason.empty()) << c.typed;
    if (c.reason.empty())
      EXPECT_EQ(popup->availableLblView->text(), "Available: 150 USD") << c.typed;
    else
      EXPECT_EQ(popup->availableLblView->text(), c.reason) << c.typed;
  }
}

// 60 is within the table's limits but over the balance of 50, so even a direct confirm sends
// nothing. Exactly 50 is allowed. Buys are counted by name because the status change goes out as
// well.
TEST_F(BuyChipsTest, TooLittleBalanceSendsNothing) {
  signIn(true, Json{{"USD", 5000}});
  popup->show();
  typeAmount("60");
  EXPECT_FALSE(popup->confirmButton->isEnabled());
  popup->confirm();
  EXPECT_TRUE(sent(p::kBuyChips).empty());
  typeAmount("50");
  popup->confirm();
  ASSERT_EQ(sent(p::kBuyChips).size(), 1u);
  EXPECT_EQ(sent(p::kBuyChips)[0].payload["amount"], 5000);
}

// The pairs hold the rebuy flag and the number of status messages expected: one with status 7 for
// an ordinary cancel, none for a rebuy.
TEST_F(BuyChipsTest, CancellingWithoutChipsGivesUpTheSeatUnlessItIsARebuy) {
  const std::pair<bool, std::size_t> cases[] = {{false, 1u}, {true, 0u}};
  for (const auto& [rebuy, expected] : cases) {
    transport->sent.clear();
    popup->isRebuySituation = rebuy;
    popup->show();
    popup->cancelButtonTapped();
    EXPECT_FALSE(popup->isShowing());
    ASSERT_EQ(sent(p::kChangeTableStatus).size(), expected) << rebuy;
    if (expected) {
      EXPECT_EQ(sent(p::kChangeTableStatus)[0].payload["status"], 7);
    }
  }
  // The backdrop does the same; with chips nothing is sent.
  transport->sent.clear();
  popup->isRebuySituation = false;
  popup->show();
  popup->backgroundTapped();
  EXPECT_EQ(sent(p::kChangeTableStatus).size(), 1u);
  transport->sent.clear();
  setChips(5000);
  popup->show();
  popup->cancelButtonTapped();
  EXPECT_TRUE(transport->sent.empty());
}

// The first text is taken before any time passes, so three seconds give four texts, the last one
// empty as the popup closes. The player has no chips here, yet no leave-seat status is sent.
TEST_F(BuyChipsTest, TheCountdownShowsEachSecondAndClosesThePopupWithoutSendingAnything) {
  popup->show();
  popup->startTimer(3);
  std::vector<std::string> shown{popup->timeLabel->text()};
  for (int i = 0; i < 3; ++i) {
    advance(1.0);
    shown.push_back(popup->timeLabel->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", ""}));
  EXPECT_FALSE(popup->isShowing());
  EXPECT_TRUE(transport->sent.empty());

  popup->show();
  popup->startTimer(0);
  EXPECT_FALSE(popup->isShowing()) << "no time at all closes it at once";
}

}  // namespace
}  // namespace app
