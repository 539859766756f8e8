// The tabbed lobby's tab bar in the launched shell: its five tabs, the home grid's taps and the
// banners as tab switches and lobby selections, the casino token, and the banner actions the
// handler carries out by itself (the cashier, the profile alert, the profile-settings window).

#include "app/TabBarViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RootViewController.h"
#include "app/tests/support/LaunchedShell.h"
#include "platform/engine/CasinoAuthToken.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Skin.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "lobby/HomeView.h"
#include "platform/ui/Label.h"
#include "ui/JackpotBannerView.h"
#include "ui/Presenters.h"

namespace app {
namespace {

namespace f = engine::protocol::field;
using Tap = HomeEvent::HomeTap;

class TabBarViewControllerTest : public testing::LaunchedShell {
 protected:
  void SetUp() override {
    LaunchedShell::SetUp();
    engine::Skin::shared().useTabbedLayout = true;
    signIn(true);
    engine::Socket::shared().clearSentRequests();
    root = std::dynamic_pointer_cast<RootViewController>(Presenters::shared().makeLobbyRoot());
    ASSERT_TRUE(root);
    mainNavigation()->push(root, false);
    settle();
    tabs = std::dynamic_pointer_cast<TabBarViewController>(root->mainViewController());
    ASSERT_TRUE(tabs);
  }
  void TearDown() override {
    tabs.reset();
    root.reset();
    engine::Skin::shared().useTabbedLayout = false;
    engine::PokerFilters::shared().reset();
    LaunchedShell::TearDown();
  }
  static void signIn(bool profileComplete) {
    engine::SessionManager::shared().resetForTesting();
    engine::SessionManager::shared().applyLogin(foundation::Json{
        {f::kUser, {{f::kId, 3}, {f::kUserName, "demo"}, {f::kIsProfileComplete, profileComplete}}}, {f::kToken, "t"}});
  }
  static void deliverToken(std::any object) {
    foundation::NotificationCenter::defaultCenter().post(engine::kAuthTokenNotification, std::move(object));
  }
  std::vector<std::string> tileNames() const {
    std::vector<std::string> out;
    for (const auto& item : tabs->homeModel()->items.get()) out.push_back(item.name);
    return out;
  }
  static engine::Banner banner(engine::BannerActionKind kind) {
    engine::Banner b;
    b.actionKind = static_cast<int64_t>(kind);
    return b;
  }

  std::shared_ptr<RootViewController> root;
  std::shared_ptr<TabBarViewController> tabs;
};

TEST_F(TabBarViewControllerTest, FiveTabsInOrderWithTheLobbyLoadedAndTheCasinoTokenAskedFor) {
  std::vector<std::string> titles;
  for (const auto& vc : tabs->viewControllers()) titles.push_back(vc->tabBarItem()->title());
  EXPECT_EQ(titles, (std::vector<std::string>{"Home", "Poker", "Deposit", "Casino", "Account"}));
  EXPECT_EQ(tabs->viewControllers()[TabBarViewController::poker], tabs->lobbyViewController());
  EXPECT_TRUE(tabs->lobbyViewController()->isViewLoaded());
  for (const auto& vc : tabs->viewControllers()) EXPECT_TRUE(vc->tabBarItem()->image()) << vc->tabBarItem()->title();
  EXPECT_FALSE(tabs->tabBar()->isTranslucent());
  EXPECT_EQ(sent(engine::protocol::kCasinoAuthToken).size(), 1u);
  // No token yet: no tiles.
  EXPECT_TRUE(tileNames().empty());
}

TEST_F(TabBarViewControllerTest, TheCasinoTokenBuildsTheTilesWithTheCategoriesBeforeTheCasinoTile) {
  deliverToken(std::string("not an answer"));
  EXPECT_TRUE(tileNames().empty());
  EXPECT_FALSE(tabs->casinoModel()->casinoToken.get());

  deliverToken(engine::AuthTokenResponse{"casino-3"});
  EXPECT_EQ(tabs->casinoModel()->casinoToken.get(), std::optional<std::string>("casino-3"));
  EXPECT_EQ(tileNames(), (std::vector<std::string>{"Hold'em", "Omaha", "Sit&Go", "Tournaments", "Casino Games"}));
  EXPECT_TRUE(tabs->homeModel()->loadingCasinos.get());
  runUntilIdle();
  EXPECT_FALSE(tabs->homeModel()->loadingCasinos.get());
  std::vector<std::string> expected{"Hold'em", "Omaha", "Sit&Go", "Tournaments"};
  for (const auto& category : tabs->casinoModel()->repository()->categories()) expected.push_back(category.name);
  expected.push_back("Casino Games");
  EXPECT_EQ(tileNames(), expected);

  // A second token starts over: the categories once, not twice.
  deliverToken(engine::AuthTokenResponse{"casino-3b"});
  runUntilIdle();
  EXPECT_EQ(tileNames(), expected);
}

TEST_F(TabBarViewControllerTest, HomeTapsAndModeBannersSwitchTabsAndTheLobby) {
  struct Case {
    const char* name;
    HomeEvent event;
    int tab;
    engine::LobbyGameModel mode;
  };
  const std::vector<Case> cases = {
      {"hold'em", {HomeEvent::TappedItem{Tap::holdemTapped}}, 1, engine::LobbyGameModel::ring},
      {"sit and go", {HomeEvent::TappedItem{Tap::sitNGoTapped}}, 1, engine::LobbyGameModel::sitAndGo},
      {"omaha", {HomeEvent::TappedItem{Tap::omahaTapped}}, 1, engine::LobbyGameModel::ring},
      {"tournaments", {HomeEvent::TappedItem{Tap::tournamentsTapped}}, 1, engine::LobbyGameModel::tournament},
      {"cash banner",
       {HomeEvent::TappedBanner{banner(engine::BannerActionKind::cashGames)}},
       1,
       engine::LobbyGameModel::ring},
      {"sit and go banner",
       {HomeEvent::TappedBanner{banner(engine::BannerActionKind::sitAndGo)}},
       1,
       engine::LobbyGameModel::sitAndGo},
  };
  for (const auto& c : cases) {
    tabs->setSelectedIndex(TabBarViewController::home);
    tabs->handle(c.event);
    EXPECT_EQ(tabs->selectedIndex(), c.tab) << c.name;
    EXPECT_EQ(engine::PokerFilters::shared().gameModel, c.mode) << c.name;
    EXPECT_EQ(tabs->lobbyViewController()->selectedGameModel(), c.mode) << c.name;
  }
  // The variant of the poker tiles.
  tabs->handle({HomeEvent::TappedItem{Tap::omahaTapped}});
  EXPECT_EQ(tabs->model()->selectedVariant, engine::Variant2::omahaGames);
  tabs->handle({HomeEvent::TappedItem{Tap::holdemTapped}});
  EXPECT_EQ(tabs->model()->selectedVariant, engine::Variant2::holdem);
}

TEST_F(TabBarViewControllerTest, CasinoTapsShowTheCasinoTabAtTheOverviewOrTheCategory) {
  const int category = tabs->casinoModel()->repository()->categories().front().id;
  tabs->handle({HomeEvent::TappedCasinoId{category}});
  EXPECT_EQ(tabs->selectedIndex(), TabBarViewController::casino);
  EXPECT_EQ(tabs->casinoModel()->selectedCategoryId.get(), category);

  tabs->setSelectedIndex(TabBarViewController::home);
  tabs->handle({HomeEvent::TappedItem{Tap::casinoTapped}});
  EXPECT_EQ(tabs->selectedIndex(), TabBarViewController::casino);
  EXPECT_EQ(tabs->casinoModel()->selectedCategoryId.get(), CasinoModel::kOverview);
  EXPECT_FALSE(tabs->casinoModel()->loadedItems.get());

  // The game's "casino" deep link goes to the same overview.
  tabs->setSelectedIndex(TabBarViewController::home);
  tabs->model()->onOpenCasinoView();
  EXPECT_EQ(tabs->selectedIndex(), TabBarViewController::casino);
}

// What the handler does by itself, whichever surface the banner is on.
TEST_F(TabBarViewControllerTest, DepositAndProfileBannersOpenTheCashierTheAlertOrTheSettingsWindow) {
  auto tap = [this](engine::BannerActionKind kind) {
    tabs->handle({HomeEvent::TappedBanner{banner(kind)}});
    settle();
  };
  tap(engine::BannerActionKind::deposit);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController()))
      << "a complete profile: the cashier";
  EXPECT_TRUE(alerts().empty());
  root->dismiss(false);
  settle();

  signIn(false);
  tap(engine::BannerActionKind::deposit);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(alerts().size(), 1u) << "an incomplete profile: the alert";

  engine::SessionManager::shared().resetForTesting();  // nobody logged in
  tap(engine::BannerActionKind::deposit);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(alerts().size(), 2u);

  const std::size_t before = scenes().size();
  tap(engine::BannerActionKind::profileSettings);
  EXPECT_EQ(scenes().size(), before + 1);
  tap(engine::BannerActionKind::profileSettings);
  EXPECT_EQ(scenes().size(), before + 1) << "focused, not opened twice";

  // Nothing to do: no window, no alert, no tab change.
  tabs->setSelectedIndex(TabBarViewController::account);
  for (int64_t kind : {7, 8, 100}) {
    engine::Banner b;
    b.actionKind = kind;
    tabs->handle({HomeEvent::TappedBanner{b}});
  }
  settle();
  EXPECT_EQ(scenes().size(), before + 1);
  EXPECT_EQ(alerts().size(), 2u);
  EXPECT_EQ(tabs->selectedIndex(), TabBarViewController::account);
}

// The home grid's jackpot strip: the room's jackpots one at a time, a step every 5 seconds
// while the home tab shows, none while another tab does; a tap goes to the banner's action.
TEST_F(TabBarViewControllerTest, TheJackpotStripRotatesWhileTheHomeTabShowsAndItsTapGoesToItsBanner) {
  auto& banners = engine::BannerManager::shared();
  banners.setJackpotEnabled(true);
  banners.setJackpotBanners(foundation::Json::array({foundation::Json{{"id", 10}, {"actionKind", 3}}}));
  engine::SessionManager::shared().setJackpotInfos({{1, "Aurora", 250000}, {2, "Borealis", 120000}});
  deliverToken(engine::AuthTokenResponse{"casino-3"});
  settle();
  ASSERT_EQ(tabs->selectedIndex(), TabBarViewController::home);
  auto shown = [this]() -> std::string {
    auto label = std::dynamic_pointer_cast<ui::Label>(mainWindow()->findById(SUJackpotBannerView::kNameId));
    return label ? label->text() : "";
  };
  auto amount = [this]() -> std::string {
    auto label = std::dynamic_pointer_cast<ui::Label>(mainWindow()->findById(SUJackpotBannerView::kAmountId));
    return label ? label->text() : "";
  };
  const auto& model = *tabs->homeModel();
  ASSERT_TRUE(model.isRotating());
  const int first = model.currentIndex.get();
  EXPECT_EQ(shown(), first == 0 ? "Aurora" : "Borealis");
  EXPECT_EQ(amount(), jackpotAmountText(first == 0 ? 250000 : 120000));
  advance(5.0);
  runUntilIdle();
  mainWindow()->layoutPass();
  EXPECT_EQ(model.currentIndex.get(), (first + 1) % 2);
  EXPECT_EQ(shown(), first == 0 ? "Borealis" : "Aurora");

  // Off the home tab the strip is out of view: no steps.
  tabs->setSelectedIndex(TabBarViewController::poker);
  settle();
  EXPECT_TRUE(model.isPaused());
  const int away = model.currentIndex.get();
  advance(30.0);
  EXPECT_EQ(model.currentIndex.get(), away);
  tabs->setSelectedIndex(TabBarViewController::home);
  settle();
  EXPECT_TRUE(model.isRotating());

  // The strip's banner shows the cash tables.
  auto strip = mainWindow()->findById(HomeView::kJackpotStripId);
  ASSERT_TRUE(strip);
  engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::tournament;
  EXPECT_TRUE(tap(*strip));
  settle();
  EXPECT_EQ(tabs->selectedIndex(), TabBarViewController::poker);
  EXPECT_EQ(tabs->lobbyViewController()->selectedGameModel(), engine::LobbyGameModel::ring);

  banners.setJackpotEnabled(false);
  banners.setJackpotBanners(foundation::Json::array());
}

}  // namespace
}  // namespace app
