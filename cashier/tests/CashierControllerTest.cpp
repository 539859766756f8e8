#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cashier/CashierController.h"
#include "cashier/gateway/GatewayContainerViewController.h"
#include "cashier/tests/support/CashierFixture.h"
#include "cashier/CashierPresenters.h"
#include "cashier/CasinoViewController.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "ui/Presenters.h"

namespace app {
namespace {

using N = NotificationNames;

class CashierControllerTest : public testing::CashierFixture {
 protected:
  std::vector<std::string> tabTitles() {
    std::vector<std::string> titles;
    for (const auto& item : screen->tabStrip()->items) titles.push_back(item.title);
    return titles;
  }
  std::vector<std::string> pageTypes() {
    std::vector<std::string> types;
    for (auto& page : screen->scrollView->views) types.push_back(page->typeName());
    return types;
  }

  std::shared_ptr<CashierController> screen;
};

TEST_F(CashierControllerTest, EachPageShowsOnlyWhenTheSessionOrTheSkinEnablesIt) {
  struct Case {
    const char* what;
    bool deposits, withdraw, history, tabbed, transfer;
    std::vector<std::string> titles;
    std::vector<std::string> pages;
  };
  const std::string gateway = "GatewayContainerViewController";
  const Case cases[] = {
      {"all",
       true,
       true,
       true,
       false,
       true,
       {"Deposit", "Withdraw", "History", "Transfer"},
       {gateway, gateway, "HistoryCollection", "TransferMoneyView"}},
      {"no deposits", false, true, true, false, false, {"Withdraw", "History"}, {gateway, "HistoryCollection"}},
      {"tabbed lobby", true, false, true, true, false, {"Deposit"}, {gateway}},
      {"nothing", false, false, false, false, false, {}, {}},
  };
  for (const auto& c : cases) {
    auto& skin = engine::Skin::shared();
    skin.showsWithdrawPage = c.withdraw;
    skin.showsHistoryPage = c.history;
    skin.useTabbedLayout = c.tabbed;
    skin.showsTransferPage = c.transfer;
    if (!c.deposits)
      engine::SessionManager::shared().applyLogin(foundation::Json{{"user", {{"id", 7}, {"isProfileComplete", true}}}});
    else
      signIn(true);
    screen = std::make_shared<CashierController>();
    show(screen);
    EXPECT_EQ(tabTitles(), c.titles) << c.what;
    EXPECT_EQ(pageTypes(), c.pages) << c.what;
    // Each gateway form is a child of the cashier, so it lives while the cashier does.
    for (auto& page : screen->scrollView->views)
      if (auto g = std::dynamic_pointer_cast<GatewayContainerViewController>(page)) {
        EXPECT_EQ(g->controller->parent().get(), screen.get()) << c.what;
      }
  }
}

TEST_F(CashierControllerTest, TheRoomsMessagesShowAsSuccessOnlyForValueOne) {
  screen = std::make_shared<CashierController>();
  show(screen);
  ASSERT_EQ(engine::cashierListener().lock().get(), screen.get());
  const std::pair<foundation::Json, const char*> cases[] = {
      {{{"Value", 1}, {"Text", "Paid."}}, "LABEL.SUCCESS"}, {{{"Value", 0}, {"Text", "Paid."}}, "TEXT.ERROR"},
      {{{"Value", 2}, {"Text", "Paid."}}, "TEXT.ERROR"},    {{{"Text", "Paid."}}, "TEXT.ERROR"},
      {{{"Value", "1"}, {"Text", "Paid."}}, "TEXT.ERROR"},
  };
  for (const auto& [message, title] : cases) {
    popups.clear();
    screen->showServerMessage(message);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, engine::clean(title)) << message.dump();
    EXPECT_EQ(popups[0].text, "Paid.");
  }
  screen->showServerMessage(foundation::Json::object());
  EXPECT_EQ(popups.back().text, "");
}

TEST_F(CashierControllerTest, AnOrientationChangeBuildsThePagesAfreshAndTypedValuesGo) {
  screen = std::make_shared<CashierController>();
  show(screen);
  auto withdraw = std::dynamic_pointer_cast<GatewayContainerViewController>(screen->scrollView->views[1]);
  ASSERT_TRUE(withdraw);
  withdraw->controller->textFieldTextChange(0, "50");
  postNotification(N::orientationChanged);
  window->layoutPass();
  auto rebuilt = std::dynamic_pointer_cast<GatewayContainerViewController>(screen->scrollView->views[1]);
  ASSERT_TRUE(rebuilt);
  EXPECT_NE(rebuilt, withdraw);
  EXPECT_EQ(rebuilt->controller->amount, "");
  EXPECT_EQ(screen->containerView()->subviews().size(), 1u);
  EXPECT_EQ(tabTitles().size(), 4u);
}

TEST_F(CashierControllerTest, ThePresentersBuildTheCashierAndTheCasino) {
  auto saved = Presenters::shared();
  installCashierPresenters();
  ASSERT_TRUE(Presenters::shared().makeCashier);
  ASSERT_TRUE(Presenters::shared().makeCasino);
  EXPECT_TRUE(std::dynamic_pointer_cast<CashierController>(Presenters::shared().makeCashier()));
  EXPECT_TRUE(std::dynamic_pointer_cast<CasinoViewController>(Presenters::shared().makeCasino()));
  Presenters::shared() = saved;
}

TEST_F(CashierControllerTest, TheCasinoListLocksPortraitWhenItAppearsAndListsTheCategories) {
  ui::Device::current().setValue(static_cast<int>(ui::InterfaceOrientation::landscapeLeft), "orientation");
  auto casino = std::make_shared<CasinoViewController>();
  show(casino);
  EXPECT_EQ(ui::Device::current().orientation(), ui::InterfaceOrientation::portrait);
  EXPECT_FALSE(casino->model()->categories.get().empty());
  EXPECT_EQ(casino->navigationView()->navigationItemTitle()->text(), "Casino");
  EXPECT_TRUE(casino->model()->onShowCompleteProfile);
}

}  // namespace
}  // namespace app
