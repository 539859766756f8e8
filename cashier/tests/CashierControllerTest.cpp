#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cashier/CashierController.h"
#include "cashier/CashierPresenters.h"
#include "cashier/CasinoViewController.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "ui/Presenters.h"

namespace app {
namespace {

using N = NotificationNames;

class CashierControllerTest : public runloop::testing::VirtualTimeTest {
 protected:
  void TearDown() override {
    engine::SessionManager::shared().resetForTesting();
    engine::Currency::clearRegisteredForTesting();
  }

  void show(std::shared_ptr<ui::ViewController> root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutPass();
  }
  std::vector<std::string> tabTitles() {
    std::vector<std::string> titles;
    for (const auto& item : screen->tabStrip()->items) titles.push_back(item.title);
    return titles;
  }
  std::vector<std::string> pageIds() {
    std::vector<std::string> ids;
    for (auto& page : screen->scrollView->views) ids.push_back(page->accessibilityIdentifier());
    return ids;
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  std::shared_ptr<CashierController> screen = std::make_shared<CashierController>();
};

TEST_F(CashierControllerTest, TheTabsAndPagesFollowItemsToShow) {
  struct Case {
    std::vector<CashierSection> items;
    std::vector<std::string> titles;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {{CashierSection::deposit, CashierSection::withdraw, CashierSection::history},
       {"Deposit", "Withdrawal", "History"},
       {"cashier.page.0", "cashier.page.1", "cashier.page.2"}},
      {{CashierSection::history, CashierSection::deposit},
       {"History", "Deposit"},
       {"cashier.page.2", "cashier.page.0"}},
  };
  for (const auto& c : cases) {
    screen = std::make_shared<CashierController>();
    screen->itemsToShow = c.items;
    show(screen);
    EXPECT_EQ(tabTitles(), c.titles);
    EXPECT_EQ(pageIds(), c.pages);
    EXPECT_EQ(screen->pagingScrollView()->contentSize().width,
              c.items.size() * screen->pagingScrollView()->frame().width());
  }
}

TEST_F(CashierControllerTest, AnOrientationChangeRebuildsThePagesOnce) {
  show(screen);
  auto before = screen->scrollView;
  postNotification(N::orientationChanged);
  window->layoutPass();
  EXPECT_NE(screen->scrollView, before);
  EXPECT_EQ(screen->containerView()->subviews().size(), 1u);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"Deposit", "Withdrawal", "History"}));
}

TEST_F(CashierControllerTest, ALanguageChangeRebuildsTheTabsWithoutLeavingTheOldOnes) {
  show(screen);
  postNotification(N::languageChanged);
  window->layoutPass();
  EXPECT_EQ(screen->containerView()->subviews().size(), 1u);
  EXPECT_EQ(tabTitles().size(), 3u);
}

TEST_F(CashierControllerTest, TheDepositPageShowsTheBalanceInTheUsersCurrency) {
  engine::UserModel user;
  user.userName = "player";
  user.currency = "USD";
  engine::SessionManager::shared().setUser(user);
  engine::Currency::registerCurrency(engine::Currency{1, "USD", 100, "$", 2});
  engine::SessionManager::shared().setBalance("USD", 1250);  // cents
  auto page = screen->sectionView(CashierSection::deposit);
  bool found = false;
  for (auto& v : page->subviews())
    if (auto label = std::dynamic_pointer_cast<LabelText>(v)) found |= label->text() == "Available: 12.50 USD";
  EXPECT_TRUE(found);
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
