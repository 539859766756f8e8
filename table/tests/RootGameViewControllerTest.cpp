/*
 * Checks how the root controller of a game window swaps its content between a poker table and a
 * casino game. A casino tap, a strip selection or a replayer request makes the root change the
 * model's game, attach the matching controller as its child and put that controller's view into
 * the game container. Going from table to table keeps the controller and sets only its table id,
 * while going to the casino replaces it. With no casino game running, the casino tap goes to the
 * creator through the model's delegate callback, which show records in delegateEvents. Leaving and
 * going home need a navigation stack, so those tests push the root onto one instead of using show.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Analytics.h"
#include "platform/engine/Socket.h"
#include "platform/ui/NavigationController.h"
#include "table/RootGameViewController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using UiEvent = PokerTableNavigationBarView::UiEvent;
using DelegateEvent = GameModel::DelegateEvent;

class RootGameViewControllerTest : public testing::OpenTablesTest {
 protected:
  // The breadcrumbs are shared by the whole process, so each test starts by clearing them and can
  // compare exact counts.
  RootGameViewControllerTest() { engine::Analytics::shared().clear(); }

  // Must run before a test uses model, which it fills; the root built on that model then sets its
  // handlers. Running until idle and laying out come last, so that children are attached and
  // frames are final on return.
  std::shared_ptr<RootGameViewController> show(GameModel::Game game) {
    model = std::make_shared<GameModel>(
        nullptr, game, casino, [this](DelegateEvent e) { delegateEvents.push_back(e); }, nullptr);
    auto root = std::make_shared<RootGameViewController>(model);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutIfNeeded();
    return root;
  }
  // The children of the root and the views in its game container.
  static std::pair<std::size_t, std::size_t> attached(const RootGameViewController& root) {
    // A pair of {1, 1} means one child and one view; a controller or view left behind by a switch
    // would raise one of them to 2.
    return {root.children().size(), root.gameContainerView()->subviews().size()};
  }
  static int breadcrumbs(const std::string& text) {
    const auto& all = engine::Analytics::shared().breadcrumbs();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }

  // Has no page and no web controller at first, which counts as no running game; a test sets both
  // to start one.
  std::shared_ptr<ActiveCasinoSessionModel> casino = std::make_shared<ActiveCasinoSessionModel>();
  std::shared_ptr<GameModel> model;
  std::vector<DelegateEvent> delegateEvents;
};

TEST_F(RootGameViewControllerTest, ATableWindowShowsItsTableControllerUnderTheBar) {
  openTable(42, "Aurora");
  auto root = show(GameModel::table(42));
  auto controller = root->activeGameViewController().tableController();
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->tableIDProvider()->currentValue(), 42);
  EXPECT_TRUE(root->configuredViewController());
  EXPECT_EQ(attached(*root), (std::pair<std::size_t, std::size_t>{1, 1}));
  EXPECT_EQ(controller->view()->superview(), root->gameContainerView().get());
  // The bar sits on top of the game, full width, and no back button is offered.
  const auto bar = frameInWindow(*root->gameNavigationBarView());
  const auto game = frameInWindow(*controller->view());
  EXPECT_EQ(bar.size, (ui::Size{800, RootGameViewController::kNavigationBarHeight}));
  EXPECT_LE(bar.maxY(), game.minY());
  EXPECT_EQ(game.maxY(), 600);
  EXPECT_TRUE(root->navigationView()->leftButton()->isHidden());
  EXPECT_EQ(root->gameNavigationBarView()->collection->currentTableId, 42);
  // The root's handlers replaced what the creator put in the model.
  EXPECT_TRUE(model->onGameChange);
  EXPECT_TRUE(model->onViewEvent);
}

TEST_F(RootGameViewControllerTest, SwitchingTablesKeepsTheOneControllerAndSetsItsProvider) {
  openTable(42, "Aurora");
  openTable(43, "Borealis");
  auto root = show(GameModel::table(42));
  auto controller = root->activeGameViewController().tableController();
  std::vector<int64_t> ids;
  // The sink is called at once with the current id, which is why 42 is in the list before any
  // switch.
  auto watch = controller->tableIDProvider()->onChange().sink([&](const int64_t& id) { ids.push_back(id); });

  ASSERT_TRUE(engine::TableManager::shared().table(43));
  // Takes the path of a tap on the strip: its delegate is the bar, which hands the table on to the
  // root.
  root->gameNavigationBarView()->collection->activeDelegate.lock()->didSelect(
      *engine::TableManager::shared().table(43));
  EXPECT_EQ(model->game, GameModel::table(43));
  EXPECT_EQ(root->activeGameViewController().tableController(), controller);
  EXPECT_EQ(attached(*root), (std::pair<std::size_t, std::size_t>{1, 1}));
  EXPECT_EQ(root->gameNavigationBarView()->collection->currentTableId, 43);

  model->onViewEvent(GameModel::ViewEvent::requestOpenReplayer);
  EXPECT_EQ(model->game, GameModel::table(RootGameViewController::replayerTableID));
  EXPECT_EQ(root->activeGameViewController().tableController(), controller);
  // One entry for each id and none twice: 42 on subscribing, 43 from the strip and -11, the
  // replayer's table id, from the view event.
  EXPECT_EQ(ids, (std::vector<int64_t>{42, 43, -11}));
  EXPECT_EQ(attached(*root), (std::pair<std::size_t, std::size_t>{1, 1}));
}

TEST_F(RootGameViewControllerTest, TheCasinoButtonOpensTheRunningSessionOrAsksTheCreator) {
  openTable(42, "Aurora");
  auto root = show(GameModel::table(42));
  auto tableController = root->activeGameViewController().tableController();

  // No casino game runs: the creator is asked; no breadcrumb for this button.
  root->handleTitleBarAction(UiEvent::casinoButtonTapped);
  EXPECT_EQ(delegateEvents, (std::vector<DelegateEvent>{DelegateEvent::deeplinkToCasino}));
  EXPECT_EQ(model->game, GameModel::table(42));
  EXPECT_EQ(breadcrumbs("handleTitleBarAction(event:)"), 0);

  auto web = std::make_shared<ui::ViewController>();
  casino->activeWebViewController = web;
  casino->setUrl(foundation::URL::parse("https://casino.zarvo.local/game"));
  root->handleTitleBarAction(UiEvent::casinoButtonTapped);
  EXPECT_EQ(model->game, GameModel::casino());
  EXPECT_EQ(root->activeGameViewController().controller(), web);
  EXPECT_EQ(web->parent(), root);
  // The test's own pointer keeps the old table controller alive, so its detached state can still
  // be read.
  EXPECT_EQ(tableController->parent(), nullptr);
  EXPECT_FALSE(tableController->view()->superview());
  EXPECT_EQ(attached(*root), (std::pair<std::size_t, std::size_t>{1, 1}));
  EXPECT_TRUE(root->gameNavigationBarView()->menuButton->isHidden());
  EXPECT_FALSE(root->gameNavigationBarView()->collection->currentTableId);

  // Info and menu do nothing while the casino shows; each still leaves its breadcrumb.
  root->handleTitleBarAction(UiEvent::titleViewInfoTapped);
  root->handleTitleBarAction(UiEvent::titleViewMenuTapped);
  EXPECT_FALSE(tableController->hasGameSettingMenu());
  // One for info and one for the menu; the two casino taps before them added none.
  EXPECT_EQ(breadcrumbs("handleTitleBarAction(event:)"), 2);

  // Back to a table: a new controller, attached once.
  ASSERT_TRUE(engine::TableManager::shared().table(42));
  root->openTable(*engine::TableManager::shared().table(42));
  auto again = root->activeGameViewController().tableController();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tableIDProvider()->currentValue(), 42);
  EXPECT_EQ(attached(*root), (std::pair<std::size_t, std::size_t>{1, 1}));
  EXPECT_EQ(web->parent(), nullptr);
}

TEST_F(RootGameViewControllerTest, LeavingACasinoGameAsksFirstAndYesClosesTheSession) {
  int closed = 0;
  casino->onClosedSession = [&] { ++closed; };
  casino->activeWebViewController = std::make_shared<ui::ViewController>();
  casino->setUrl(foundation::URL::parse("https://casino.zarvo.local/game"));
  // The extra controller below the root gives leaving something to go back to: the stack holds 2
  // until Yes takes it to 1.
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window->setRootViewController(nav);
  model = std::make_shared<GameModel>(
      nullptr, GameModel::casino(), casino, [](DelegateEvent) {}, nullptr);
  auto root = std::make_shared<RootGameViewController>(model);
  nav->push(root, false);
  window->makeKeyAndVisible();
  runUntilIdle();

  // Taps leave, lets time pass for the alert to appear and lays it out so its buttons can be
  // clicked. It returns null when there is no alert, so callers assert on the result before using
  // it; ASSERT macros cannot be used inside, since they need a function returning void.
  auto alertFor = [&] {
    root->handleTitleBarAction(UiEvent::titleViewLeaveTapped);
    advance(1.0);
    window->layoutIfNeeded();
    auto alerts = root->alertManager().visibleAlerts();
    EXPECT_EQ(alerts.size(), 1u);
    return alerts.empty() ? nullptr : alerts.back();
  };
  auto alert = alertFor();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleLabel()->text(), "Are you sure?");
  EXPECT_EQ(alert->descriptionLabel()->text(), "You are about to close your casino game.");
  ASSERT_EQ(alert->buttons().size(), 2u);
  EXPECT_EQ(alert->buttons()[0]->title(ui::ControlState::normal), std::optional<std::string>("Yes"));
  EXPECT_EQ(alert->buttons()[1]->title(ui::ControlState::normal), std::optional<std::string>("No"));

  // No comes first because Yes ends the session: the counter, the page and the stack must all be
  // untouched here.
  ASSERT_TRUE(gen->click(*alert->buttons()[1]));
  advance(1.0);
  EXPECT_FALSE(alert->isShown());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(casino->url());
  EXPECT_EQ(nav->viewControllers().size(), 2u);

  alert = alertFor();
  ASSERT_TRUE(alert);
  ASSERT_TRUE(gen->click(*alert->buttons()[0]));
  advance(1.0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(casino->url());
  EXPECT_FALSE(casino->activeWebViewController);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(RootGameViewControllerTest, MenuTapTogglesTheTablesSettingsMenuAndHomeGoesBackInTheMainWindow) {
  openTable(42, "Aurora");
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window->setRootViewController(nav);
  model = std::make_shared<GameModel>(
      nullptr, GameModel::table(42), casino, [](DelegateEvent) {}, nullptr);
  auto root = std::make_shared<RootGameViewController>(model);
  nav->push(root, false);
  window->makeKeyAndVisible();
  runUntilIdle();
  auto table = root->activeGameViewController().tableController();

  root->handleTitleBarAction(UiEvent::titleViewMenuTapped);
  ASSERT_TRUE(table->hasGameSettingMenu());
  auto menu = table->gameSettingMenu();
  EXPECT_TRUE(menu->isShowing());
  root->handleTitleBarAction(UiEvent::titleViewMenuTapped);
  EXPECT_FALSE(menu->isShowing());
  // Gives the menu time to finish closing before the next tap opens it.
  advance(1.0);
  // Made once and kept.
  root->handleTitleBarAction(UiEvent::titleViewMenuTapped);
  EXPECT_EQ(table->gameSettingMenu(), menu);
  EXPECT_TRUE(menu->isShowing());
  // Three menu taps, whether they opened or closed the menu, leave three breadcrumbs; the home tap
  // comes after this count.
  EXPECT_EQ(breadcrumbs("handleTitleBarAction(event:)"), 3);

  root->handleTitleBarAction(UiEvent::titleViewHomeTapped);
  advance(1.0);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace app
