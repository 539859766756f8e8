#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/VerificationPage.h"
#include "cashier/CashierController.h"
#include "cashier/tests/support/CashierFixture.h"

namespace app {
namespace {

// The cashier reaches the account subsystem's verification page only through the hook the
// application fills: with it the page sits between the history and the transfer pages.
class VerificationPageTest : public testing::CashierFixture {
 protected:
  ~VerificationPageTest() override { CashierController::makeVerificationView() = nullptr; }
};

TEST_F(VerificationPageTest, TheApplicationGivesTheCashierItsVerificationPage) {
  struct Case {
    bool installed, skinShowsIt;
    std::vector<std::string> pages;
  };
  const std::string gateway = "GatewayContainerViewController";
  const Case cases[] = {
      {true, true, {gateway, gateway, "HistoryCollection", "VerificationView", "TransferMoneyView"}},
      {true, false, {gateway, gateway, "HistoryCollection", "TransferMoneyView"}},
      {false, true, {gateway, gateway, "HistoryCollection", "TransferMoneyView"}},
  };
  for (const auto& c : cases) {
    CashierController::makeVerificationView() = nullptr;
    if (c.installed) installVerificationPage();
    engine::Skin::shared().showsVerificationPage = c.skinShowsIt;
    auto screen = std::make_shared<CashierController>();
    show(screen);
    std::vector<std::string> pages;
    for (auto& page : screen->scrollView->views) pages.push_back(page->typeName());
    EXPECT_EQ(pages, c.pages) << c.installed << c.skinShowsIt;
    std::vector<std::string> titles;
    for (const auto& item : screen->tabStrip()->items) titles.push_back(item.title);
    EXPECT_EQ(titles.size(), c.pages.size());
    if (c.pages.size() == 5) {
      EXPECT_EQ(titles[3], engine::clean("TITLE.VERIFICATION"));
    }
  }
}

}  // namespace
}  // namespace app
