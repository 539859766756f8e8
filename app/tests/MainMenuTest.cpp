#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppOperations.h"
#include "app/HandHistoryFlow.h"
#include "app/RootViewController.h"
#include "app/tests/support/LaunchedShell.h"
#include "menu/FeedbackReportView.h"
#include "menu/MainMenuActions.h"
#include "menu/MainMenuView.h"
#include "handhistory/HandHistoryView.h"
#include "menu/SkinSettingsController.h"
#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/Protocol.h"
#include "ui/Presenters.h"

namespace app {
namespace {

namespace p = engine::protocol;
namespace f = engine::protocol::field;

// The lobby of a signed-in player in the launched shell, with its menu.
class MainMenuTest : public testing::LaunchedShell {
 protected:
  void SetUp() override {
    LaunchedShell::SetUp();
    signIn(true);
    auto root = Presenters::shared().makeLobbyRoot();
    mainNavigation()->push(root, false);
    settle();
    lobby = std::dynamic_pointer_cast<RootViewController>(root);
    ASSERT_TRUE(lobby);
  }
  void TearDown() override {
    lobby.reset();
    LaunchedShell::TearDown();
  }

  static void signIn(bool profileComplete) {
    engine::SessionManager::shared().resetForTesting();
    engine::SessionManager::shared().applyLogin(foundation::Json{
        {f::kUser, {{f::kId, 3}, {f::kUserName, "demo"}, {f::kIsProfileComplete, profileComplete}}}, {f::kToken, "t"}});
  }

  // Opens the menu with the lobby's button.
  std::shared_ptr<MainMenuView> openMenu() {
    ui::testing::EventGenerator gen(*mainWindow());
    mainWindow()->layoutPass();
    EXPECT_TRUE(gen.tapById("lobby.menu"));
    settle();
    auto menu = lobby->drawerView();
    EXPECT_TRUE(menu->isShowing());
    return menu;
  }
  // Chooses a row of the open menu; its command runs once the panel has slid out.
  void choose(const std::string& row) {
    auto menu = openMenu();
    // Rows below the panel's edge are scrolled into view first, as a player would.
    const auto& options = menu->datasource->options;
    for (std::size_t i = 0; i < options.size(); ++i) {
      const auto* normal = options[i].asNormal();
      if (normal && normal->label == row)
        menu->table->scrollToRow(ui::IndexPath{0, static_cast<int>(i)}, ui::TableViewScrollPosition::middle, false);
    }
    mainWindow()->layoutPass();
    ui::testing::EventGenerator gen(*mainWindow());
    ASSERT_TRUE(gen.tapByText(row)) << row;
    advance(0.3);
    settle();
    EXPECT_FALSE(menu->isShowing()) << row;
  }
  std::shared_ptr<ui::ViewController> presented() const { return lobby->presentedViewController(); }

  std::shared_ptr<RootViewController> lobby;
};

TEST_F(MainMenuTest, TheMenuButtonSlidesInTheHeaderRowsAndVersion) {
  auto menu = openMenu();
  EXPECT_EQ(menu->headerView->usernameLbl->text(), "demo");
  EXPECT_EQ(menu->footerLabel->text(), "Version: 1.0.0");
  EXPECT_EQ(menu->table->numberOfRows(0), static_cast<int>(menu->datasource->options.size()));
  // The skin has help links: one "Contact us", however often the menu opens.
  menu->hide(false);
  menu->show();
  int contacts = 0;
  for (const auto& v : menu->contactUsButton->superview()->subviews()) contacts += v == menu->contactUsButton;
  EXPECT_EQ(contacts, 1);
  // Rows are 50 points; the run-it-twice row opened shows its three choices.
  ui::IndexPath r2t{0, 0};
  for (std::size_t i = 0; i < menu->datasource->options.size(); ++i)
    if (menu->datasource->options[i].asExpandable()) {
      r2t = ui::IndexPath{0, static_cast<int>(i)};
      break;
    }
  EXPECT_EQ(menu->heightForRow(*menu->table, r2t), 50);
  menu->didSelectRow(*menu->table, r2t);
  EXPECT_EQ(menu->heightForRow(*menu->table, r2t), 182);
}

TEST_F(MainMenuTest, EveryCommandOpensItsScreenOverTheLobby) {
  choose("Skin Settings");
  EXPECT_TRUE(std::dynamic_pointer_cast<SkinSettingsController>(mainNavigation()->topViewController()));
  mainNavigation()->popTo(lobby, false);
  settle();

  choose("Transaction History");
  auto history = mainNavigation()->topViewController();
  ASSERT_NE(history, lobby);
  EXPECT_EQ(history->title(), "Transaction History");
  mainNavigation()->popTo(lobby, false);
  settle();

  choose("Report an issue");
  auto report = std::dynamic_pointer_cast<FeedbackReportView>(presented());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  // The answer's "Ok." closes the report.
  messages.clear();
  report->model()->answerReceived(engine::BugReportingStatus::allowed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Success");
  const auto* ok = std::get_if<engine::EngineMessage::Single>(&messages[0].actions);
  ASSERT_TRUE(ok);
  ok->action.handler();
  settle();
  EXPECT_FALSE(presented());
}

TEST_F(MainMenuTest, TheCashierOpensForACompleteProfileAndAsksForTheProfileOtherwise) {
  choose("Cashier");
  EXPECT_TRUE(presented()) << "the cashier";
  if (presented()) {
    lobby->dismiss(false);
    settle();
  }
  signIn(false);
  choose("Cashier");
  EXPECT_FALSE(presented());
  EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(MainMenuTest, ResetPasswordSendsOnlyTwoEqualTextsAndKeepsThemInTheKeychain) {
  choose("Reset Password");
  // The menu shows the alert with its own manager, in the main window.
  auto& manager = lobby->drawerView()->alertManager;
  struct Case {
    const char* first;
    const char* second;
    bool sent;
  };
  for (const Case& c :
       {Case{"", "", false}, Case{"secret-1", "secret-2", false}, Case{"n3w-secret", "n3w-secret", true}}) {
    auto shown = manager.visibleAlerts();
    ASSERT_FALSE(shown.empty()) << c.first;
    auto alert = shown.back();
    ASSERT_EQ(alert->textfields().size(), 2u);
    alert->textfields()[0]->setText(c.first);
    alert->textfields()[1]->setText(c.second);
    engine::Socket::shared().clearSentRequests();
    ui::testing::EventGenerator gen(*mainWindow());
    mainWindow()->layoutPass();
    ASSERT_TRUE(gen.click(*alert->buttons().back()));
    settle();
    EXPECT_EQ(sent(p::kResetPassword).size(), c.sent ? 1u : 0u) << c.first;
    if (!c.sent) {
      // A fresh alert, empty.
      ASSERT_FALSE(manager.visibleAlerts().empty());
      EXPECT_EQ(manager.visibleAlerts().back()->textfields()[0]->text(), "");
    }
  }
  // What went out (the socket's own history withholds it).
  std::string password;
  for (const auto& r : socketTransport->sent)
    if (r.name == p::kResetPassword) password = r.payload[f::kPassword];
  EXPECT_EQ(password, "n3w-secret");
  EXPECT_EQ(foundation::Keychain::shared().password("com.zarvo.poker", "temp_password"), "n3w-secret");
}

TEST_F(MainMenuTest, LogoutAsksAndMarksTheCredentialsForRemovalWhateverTheAnswer) {
  choose("Log Out");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Log out");
  EXPECT_TRUE(foundation::Preferences::standard().boolean(kRemoveCredentialsKey, false));
  EXPECT_TRUE(engine::SessionManager::shared().isLoggedIn());  // nothing chosen yet
}

// With the rakeback flag off the side list of recent hands slides in, 336 wide, and asks the
// room for them; the answer fills it, and the next opening shows the same list until its own
// answer comes. With the flag on the quick replay opens instead and no list is asked for.
TEST_F(MainMenuTest, HandHistoryOpensTheFlowTheRakebackFlagPicks) {
  namespace hp = engine::protocol::history;
  auto& features = engine::SkinFeatures::shared();
  features.rakeback = false;
  choose("Hand History");
  auto popup = legacyHandHistoryView();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->viewWidth, handhistory::HandHistoryView::kWidth);
  EXPECT_FALSE(presented());
  ASSERT_EQ(sent(hp::kRecent).size(), 1u);
  EXPECT_TRUE(popup->histories.empty());

  const engine::RoomRequest request = socketTransport->sent.back();
  ASSERT_EQ(request.name, hp::kRecent);
  foundation::Json hands = foundation::Json::array();
  for (int64_t id : {100007, 100006})
    hands.push_back({{hp::kId, id}, {hp::kCards, "As Kd"}, {hp::kVariant, 1}, {hp::kDate, "2024-03-05 14:07:09"}});
  socketTransport->onEvent(engine::RoomEvent::reply(request, {{hp::kHandsList, hands}}));
  settle();
  ASSERT_EQ(popup->histories.size(), 2u);
  EXPECT_EQ(popup->histories[0].id, 100007);
  EXPECT_EQ(popup->tableView->numberOfRows(0), 2);

  popup->hide(false);
  choose("Hand History");
  EXPECT_EQ(legacyHandHistoryView(), popup);
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->histories.size(), 2u);
  EXPECT_EQ(sent(hp::kRecent).size(), 2u);
  popup->hide(false);

  features.rakeback = true;
  choose("Hand History");
  EXPECT_FALSE(popup->isShowing());
  EXPECT_EQ(sent(hp::kRecent).size(), 2u);
  EXPECT_TRUE(ui::topMostController(mainWindow()->rootViewController())->presentingViewController());
}

TEST_F(MainMenuTest, ACommandWhoseScreenTheClientLacksSaysSo) {
  MainMenuActions::shared().openHandHistory = nullptr;
  choose("Hand History");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "This screen is not available yet.");
}

}  // namespace
}  // namespace app
