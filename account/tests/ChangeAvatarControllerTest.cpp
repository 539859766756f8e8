/*
 * Drives the profile screen and the web screen in a headless window under virtual time. A test
 * puts its controller on show, then taps by identifier, posts a notification or plays the part of
 * the page through the headless web backend. Results are read back from labels, frames, delegate
 * recorders and the navigation stack. Backend events come after the screen is shown, because the
 * page load starts only when the view loads. The session user and the presenters are process-wide,
 * so they are put back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/AccountPresenters.h"
#include "account/ChangeAvatarController.h"
#include "account/IFrameViewController.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/testing/HeadlessWebBackend.h"
#include "ui/Presenters.h"

namespace app {
namespace {

using N = NotificationNames;

// Signs in a known user before each test and resets the shared session afterwards, so a test that
// replaces the user does not affect the next one.
class AccountScreensTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    engine::UserModel user;
    user.userName = "aurora";
    user.email = "aurora@zarvo.test";
    engine::SessionManager::shared().setUser(user);
  }
  void TearDown() override { engine::SessionManager::shared().resetForTesting(); }

  // The idle run lets work queued by the appearance finish, and the layout pass then settles the
  // frames; tests that compare rectangles depend on both having happened.
  void show(std::shared_ptr<ui::ViewController> root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutPass();
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{420, 900});
};

TEST_F(AccountScreensTest, TheProfileScreenShowsTheSessionUser) {
  auto screen = std::make_shared<ChangeAvatarController>();
  show(screen);
  EXPECT_EQ(screen->nameLabel()->text(), "aurora");
  EXPECT_EQ(screen->emailLabel()->text(), "aurora@zarvo.test");
  EXPECT_EQ(screen->navigationView()->navigationItemTitle()->text(), "Profile");

  // The new user has no email, so the emptied label shows that the screen rereads the whole user,
  // not just the name. No idle run follows the post: the labels must change while the notification
  // is being delivered.
  engine::UserModel renamed;
  renamed.userName = "borealis";
  engine::SessionManager::shared().setUser(renamed);
  postNotification(N::profileUpdated);
  EXPECT_EQ(screen->nameLabel()->text(), "borealis");
  EXPECT_EQ(screen->emailLabel()->text(), "");
}

TEST_F(AccountScreensTest, SavingReportsTheUpdateOnce) {
  auto screen = std::make_shared<ChangeAvatarController>();
  int updates = 0;
  screen->onProfileUpdateChange = [&] { ++updates; };
  show(screen);
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(ChangeAvatarController::kSaveButtonId));
  EXPECT_EQ(updates, 1);
  // Without a callback a save does nothing.
  screen->onProfileUpdateChange = nullptr;
  ASSERT_TRUE(gen.tapById(ChangeAvatarController::kSaveButtonId));
  // The count stays at 1 from the first tap; the second tap must get through with no callback to
  // call.
  EXPECT_EQ(updates, 1);
}

TEST_F(AccountScreensTest, AppearingLocksPortrait) {
  // Starting in landscape matters: from portrait, the check below would pass even if the screen
  // locked nothing.
  ui::Device::current().setValue(static_cast<int>(ui::InterfaceOrientation::landscapeLeft), "orientation");
  show(std::make_shared<ChangeAvatarController>());
  EXPECT_EQ(ui::Device::current().orientation(), ui::InterfaceOrientation::portrait);
}

TEST_F(AccountScreensTest, ThePresentersMakeTheProfileScreenWithItsCallback) {
  // This is a copy, not a reference, so it keeps the presenters as they were before the install
  // and can be assigned back at the end.
  auto saved = Presenters::shared();
  installAccountPresenters();
  int updates = 0;
  ASSERT_TRUE(Presenters::shared().makeProfile);
  auto made = std::dynamic_pointer_cast<ChangeAvatarController>(Presenters::shared().makeProfile([&] { ++updates; }));
  ASSERT_TRUE(made);
  // The screen made here is never put in a window, so there is no button to tap and the action is
  // called directly.
  made->saveTapped();
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<ChangeAvatarController>(Presenters::shared().makeProfileSettings()));
  Presenters::shared() = saved;
}

// Counts finished loads and keeps failure codes in order of arrival, so a test can check both
// after driving the backend.
class Recorder : public IFrameViewControllerDelegate {
 public:
  void iFrameDidFinishLoading(IFrameViewController&) override { ++finished; }
  void iFrameDidFailLoading(IFrameViewController&, const ui::WebError& error) override {
    failures.push_back(error.code);
  }
  int finished = 0;
  std::vector<int> failures;
};

TEST_F(AccountScreensTest, TheWebScreenLoadsItsAddressWhenItsViewLoads) {
  auto recorder = std::make_shared<Recorder>();
  auto screen = std::make_shared<IFrameViewController>("https://zarvo.test/terms", true, recorder);
  // The web view exists before the screen is shown but has no address yet; the load waits for the
  // view.
  EXPECT_EQ(screen->webView()->url(), "");
  show(screen);
  auto* backend = ui::testing::HeadlessWebBackend::of(*screen->webView());
  ASSERT_TRUE(backend);
  ASSERT_EQ(backend->loads().size(), 1u);
  EXPECT_EQ(backend->loads()[0].url, "https://zarvo.test/terms");
  // Its own 44-point back button at the top left, not the shared bar; the page 8 points under it,
  // as wide as the screen and down to its bottom.
  EXPECT_EQ(screen->navigationView()->alpha(), 0);
  ASSERT_TRUE(screen->backButton());
  const ui::Rect back = screen->backButton()->frame();
  EXPECT_EQ(back, (ui::Rect{12, 0, 44, 44}));
  const ui::Rect page = screen->webView()->frame();
  // With the button ending at 0 + 44 = 44, the page starts at 52.
  EXPECT_EQ(page.minY(), back.maxY() + 8);
  EXPECT_EQ(page.width(), screen->containerView()->bounds().width());
  EXPECT_EQ(page.maxY(), screen->containerView()->bounds().maxY());

  backend->finishLoading();
  EXPECT_EQ(recorder->finished, 1);
  backend->failLoading({"net", -1009, "offline"});
  EXPECT_EQ(recorder->failures, std::vector<int>{-1009});
}

TEST_F(AccountScreensTest, TheWebScreenWithoutItsBarUsesTheWholeScreen) {
  auto screen = std::make_shared<IFrameViewController>("https://zarvo.test/signup", false);
  show(screen);
  EXPECT_EQ(screen->navigationView()->alpha(), 0);
  EXPECT_EQ(screen->containerView()->frame(), screen->view()->bounds());
  EXPECT_FALSE(screen->backButton());
  EXPECT_EQ(screen->webView()->frame().minY(), 8) << "8 points under the top";
  // No delegate: loading and failing report to nobody.
  auto* backend = ui::testing::HeadlessWebBackend::of(*screen->webView());
  // There is nothing to compare here: the test passes if both events are handled without a
  // delegate.
  backend->finishLoading();
  backend->failLoading({"net", -1, "x"});
}

// The back button leaves the screen: a pop when something is under it on the stack.
TEST_F(AccountScreensTest, TheWebScreensBackButtonPopsIt) {
  // A plain controller sits at the root so that the pop has somewhere to return to.
  auto under = std::make_shared<ui::ViewController>();
  auto nav = std::make_shared<ui::NavigationController>(under);
  show(nav);
  auto screen = std::make_shared<IFrameViewController>("https://zarvo.test/help", true);
  nav->push(screen, false);
  runUntilIdle();
  window->layoutPass();
  ASSERT_EQ(nav->topViewController(), screen);
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(IFrameViewController::kBackButtonId));
  // The pop is given time to complete before the top of the stack is read.
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), under);
}

class Registrations : public RegisterViewControllerDelegate {
 public:
  void didRegister(const std::string& username) override { names.push_back(username); }
  std::vector<std::string> names;
};

// Only the top document of the sign-up page itself completes a registration.
TEST_F(AccountScreensTest, TheSignUpBridgeTakesTheUserNameFromItsOwnPageOnly) {
  struct Case {
    const char* what;
    foundation::Json body;
    std::string origin;
    bool mainFrame;
    bool registers;
  };
  // Only the first row registers. Every other row changes a single field of it, the body, the
  // origin or the frame flag, so a failing row points to the one check that let it through.
  const std::vector<Case> cases = {
      {"the page", {{"Username", "nova"}}, "https://zarvo.test", true, true},
      {"another site", {{"Username", "nova"}}, "https://evil.example", true, false},
      {"a look-alike port", {{"Username", "nova"}}, "https://zarvo.test:8443", true, false},
      {"a frame of the page's origin", {{"Username", "nova"}}, "https://zarvo.test", false, false},
      {"no origin", {{"Username", "nova"}}, "null", true, false},
      {"an empty body", foundation::Json::object(), "https://zarvo.test", true, false},
      {"a number for the name", {{"Username", 7}}, "https://zarvo.test", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto registrations = std::make_shared<Registrations>();
    // The address carries a path and a query while the accepted origin is just scheme and host, so
    // the comparison has to be made on origins, not on whole addresses.
    auto screen = std::make_shared<IFrameViewController>("https://zarvo.test/signup?ref=app", true);
    screen->setRegisterDelegate(registrations);
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    show(nav);
    nav->push(screen, false);
    runUntilIdle();
    ASSERT_TRUE(screen->webView()->hasScriptMessageHandler(IFrameViewController::kMessageHandlerName));
    ::testing::internal::CaptureStdout();
    screen->webView()->backendDidReceiveScriptMessage(
        ui::ScriptMessage{IFrameViewController::kMessageHandlerName, c.body, c.origin, c.mainFrame});
    ::testing::internal::GetCapturedStdout();
    // Moving the clock on gives delayed work a chance to run, so a refused message is shown to do
    // nothing later either.
    advance(1);
    EXPECT_EQ(registrations->names, c.registers ? std::vector<std::string>{"nova"} : std::vector<std::string>{});
    // The stack starts with the root and the screen, 2 in all; a registration pops the screen and
    // leaves 1, a refused message leaves both.
    EXPECT_EQ(nav->viewControllers().size(), c.registers ? 1u : 2u);
  }
}

// Web addresses only: whatever else a page links to stays unopened, and the page stays put.
TEST_F(AccountScreensTest, TheWebScreenFollowsWebAddressesOnly) {
  auto screen = std::make_shared<IFrameViewController>("https://zarvo.test/signup", true);
  show(screen);
  auto* backend = ui::testing::HeadlessWebBackend::of(*screen->webView());
  backend->finishLoading();
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : {Case{"https://zarvo.test/terms", true}, Case{"http://127.0.0.1:8123/pages/help", true},
                        Case{"HTTPS://ZARVO.TEST/", true}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert('http://x')", false}, Case{"data:text/html,<b>http</b>", false},
                        Case{"about:blank", false}, Case{"zarvo://open?url=https://x", false},
                        Case{"mailto:help@zarvo.test", false}, Case{"http://", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    // The rule is checked by itself and then through the web view's navigation decision, for
    // tapped links and for other navigations alike, so the two cannot drift apart.
    EXPECT_EQ(isAllowedWebLink(c.url), c.allowed);
    for (auto type : {ui::NavigationType::linkActivated, ui::NavigationType::other})
      EXPECT_EQ(backend->navigate(c.url, type, false),
                c.allowed ? ui::NavigationPolicy::allow : ui::NavigationPolicy::cancel);
  }
}

TEST_F(AccountScreensTest, AWebScreenWithoutAnAddressLoadsNothing) {
  auto screen = std::make_shared<IFrameViewController>("", true);
  show(screen);
  // The view has already loaded by now, so an empty list means the request was skipped, not that
  // it is still to come.
  EXPECT_TRUE(ui::testing::HeadlessWebBackend::of(*screen->webView())->loads().empty());
}

}  // namespace
}  // namespace app
