#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cashier/gateway/TransferMoneyView.h"
#include "cashier/history/HistoryCollection.h"
#include "cashier/tests/support/CashierFixture.h"
#include "ui/EmptyDataTableCell.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

namespace p = engine::protocol;
using foundation::Json;

class HistoryPageTest : public testing::CashierFixture {
 protected:
  std::shared_ptr<HistoryCollection> page() {
    auto h = ui::View::make<HistoryCollection>();
    h->setFrame({0, 0, 900, 500});
    window->addSubview(h);
    window->layoutPass();
    return h;
  }
  static Json movement(int id, const char* kind, const char* state, int statusCode, int currency, long long amount) {
    return Json{
        {"id", id},         {"kind", kind},  {"state", state},      {"statusCode", statusCode}, {"currency", currency},
        {"amount", amount}, {"date", 1.7e9}, {"counterpart", "bob"}};
  }
};

TEST_F(HistoryPageTest, ThePageAsksOnceShowsThePlaceholderUntilTheHistoryComesAndCancelsAPendingWithdrawal) {
  auto h = page();
  ASSERT_EQ(sent(p::kTransactionHistory).size(), 1u);
  EXPECT_EQ(h->table->numberOfRows(0), 1);
  EXPECT_EQ(h->table->rectForRow({0, 0}).height(), 100);
  auto placeholder = std::dynamic_pointer_cast<EmptyDataTableCell>(h->table->cellForRow({0, 0}));
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->nameLabel->text(), engine::clean("LABEL.NODATA"));

  answer(sent(p::kTransactionHistory)[0],
         Json{{"transactions", Json::array({movement(9, "withdrawal", "pending", 2, 2, 500),
                                            movement(8, "transferOut", "completed", 1, 1, 1250),
                                            movement(7, "deposit", "completed", 1, 1, 5000),
                                            Json{{"kind", "deposit"}, {"amount", 12.5}}})}});  // malformed: left out
  ASSERT_EQ(h->table->numberOfRows(0), 3);
  EXPECT_EQ(h->table->rectForRow({0, 1}).height(), 44);
  window->layoutPass();
  auto pending = std::dynamic_pointer_cast<CashierHistoryCell>(h->table->cellForRow({0, 0}));
  auto sentOut = std::dynamic_pointer_cast<CashierHistoryCell>(h->table->cellForRow({0, 1}));
  ASSERT_TRUE(pending && sentOut);
  EXPECT_FALSE(pending->cancelButton->isHidden());
  EXPECT_TRUE(sentOut->cancelButton->isHidden());
  EXPECT_EQ(sentOut->amountLabel->text().front(), '-');
  EXPECT_EQ(sentOut->typeLabel->text(), "Transfer to bob");
  EXPECT_NE(sentOut->dateLabel->text().find('\n'), std::string::npos) << "the date above the time";
  EXPECT_LT(pending->statusLabel->frame().midY(), pending->dateLabel->frame().midY()) << "moved up over the button";

  // Cancelling names the row's currency and changes nothing until the room reports again.
  ui::testing::EventGenerator gen(*window);
  EXPECT_TRUE(gen.click(*pending->cancelButton));
  auto cancels = sent(p::kCancelWithdrawal);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].payload["currency"], 2);
  EXPECT_EQ(h->table->numberOfRows(0), 3);

  // A later build of the page neither asks again nor listens twice.
  h->setupView();
  EXPECT_EQ(sent(p::kTransactionHistory).size(), 1u);
  engine::postNotification(engine::NotificationNames::transactionHistoryUpdated, std::vector<engine::Transaction>{});
  EXPECT_EQ(h->table->numberOfRows(0), 1) << "an empty history shows the placeholder again";
  engine::postNotification(engine::NotificationNames::transactionHistoryUpdated, std::string("not a history"));
  EXPECT_TRUE(h->transactions.empty());
}

class TransferPageTest : public testing::CashierFixture {};

TEST_F(TransferPageTest, TheAmountGoesOutInWholeUnitsOfTheSelectedCurrency) {
  engine::Currency::registerCurrency(engine::Currency{3, "ODD", 2.5, "o", 1});
  struct Case {
    const char* currency;
    const char* amount;
    const char* player;
    long long units;  // -1: nothing sent
    bool popup;
  };
  const Case cases[] = {
      {"USD", "25", "bob", 2500, false}, {"PLAY", "25", "bob", 25, false}, {"ODD", "10", "bob", 20, false},
      {"USD", "0.5", "bob", 50, false},  {"PLAY", "2.5", "bob", -1, true}, {"USD", "1,000", "bob", -1, true},
      {"USD", "-5", "bob", -1, true},    {"USD", "25", "", -1, false},     {"USD", "", "bob", -1, false},
  };
  for (const auto& c : cases) {
    engine::Skin::shared().currentCurrency = c.currency;
    auto v = ui::View::make<TransferMoneyView>();
    v->amountTextField->textField()->setText(c.amount);
    v->destinationTextField->textField()->setText(c.player);
    transport->sent.clear();
    popups.clear();
    v->transferTapped();
    auto transfers = sent(p::kSendMoney);
    if (c.units < 0) {
      EXPECT_TRUE(transfers.empty()) << c.currency << " " << c.amount;
    } else {
      ASSERT_EQ(transfers.size(), 1u) << c.currency << " " << c.amount;
      EXPECT_EQ(transfers[0].payload["amount"], c.units);
      EXPECT_EQ(transfers[0].payload["playerName"], c.player);
    }
    EXPECT_EQ(popups.size(), c.popup ? 1u : 0u) << c.currency << " " << c.amount;
    if (c.popup) {
      EXPECT_EQ(popups[0].text, engine::clean("TITLE.TRANSFERAMOUNT"));
    }
  }
}

// A double press while a transfer is under way sends it once; the button comes back with the
// room's answer, its refusal, or the request's time-out, and then a new press sends again.
TEST_F(TransferPageTest, TheButtonIsHeldUntilTheTransferIsAnswered) {
  enum class End { accepted, refused, timedOut };
  for (End end : {End::accepted, End::refused, End::timedOut}) {
    SCOPED_TRACE(static_cast<int>(end));
    transport->sent.clear();
    auto v = ui::View::make<TransferMoneyView>();
    v->setFrame({0, 0, 900, 100});
    window->addSubview(v);
    window->layoutPass();
    v->amountTextField->textField()->setText("25");
    v->destinationTextField->textField()->setText("bob");
    ui::testing::EventGenerator gen(*window);
    EXPECT_TRUE(gen.click(*v->actionButton));
    gen.click(*v->actionButton);
    v->transferTapped();  // also a press that reaches the action while the button is off
    ASSERT_EQ(sent(p::kSendMoney).size(), 1u);
    EXPECT_FALSE(v->actionButton->isEnabled());
    EXPECT_TRUE(v->isSending());

    const auto request = sent(p::kSendMoney)[0];
    if (end == End::accepted) answer(request, Json{{"Value", 1}, {"Text", "sent"}});
    if (end == End::refused) refuse(request, "unknown_player", "No such player");
    if (end == End::timedOut) {
      advance(engine::Socket::shared().requestTimeout - 1);
      EXPECT_FALSE(v->actionButton->isEnabled()) << "still waiting before the time-out";
      advance(2);
      runUntilIdle();
    }
    EXPECT_TRUE(v->actionButton->isEnabled());
    EXPECT_FALSE(v->isSending());
    EXPECT_TRUE(gen.click(*v->actionButton));
    EXPECT_EQ(sent(p::kSendMoney).size(), 2u) << "a new press after the answer sends again";
    v->removeFromSuperview();
  }
}

// The answer may come after the page is gone (the cashier closed): nothing is touched.
TEST_F(TransferPageTest, AnAnswerAfterThePageIsGoneIsHarmless) {
  auto v = ui::View::make<TransferMoneyView>();
  v->amountTextField->textField()->setText("25");
  v->destinationTextField->textField()->setText("bob");
  v->transferTapped();
  ASSERT_EQ(sent(p::kSendMoney).size(), 1u);
  const auto request = sent(p::kSendMoney)[0];
  v.reset();
  answer(request, Json{{"Value", 1}, {"Text", "sent"}});
  EXPECT_EQ(lastPopupText(), "sent");
}

TEST_F(TransferPageTest, ThePlaceholderCarriesTheSymbolUnlessTheSkinSaysNot) {
  auto v = ui::View::make<TransferMoneyView>();
  EXPECT_EQ(v->amountTextField->textField()->placeholder(), engine::clean("LABEL.SENDAMOUNT") + "($)");
  engine::Skin::shared().symbolCurrency = true;
  v = ui::View::make<TransferMoneyView>();
  EXPECT_EQ(v->amountTextField->textField()->placeholder(), engine::clean("LABEL.SENDAMOUNT"));
}

}  // namespace
}  // namespace app
