// The lobby screen's two layouts: which regions show and where they sit, the chat opened and
// closed, and the casino button.

#include <gtest/gtest.h>

#include <memory>

#include "lobby/LobbyViewController.h"
#include "lobby/tests/support/LobbyRowsFixture.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Skin.h"
#include "platform/ui/Window.h"

namespace app {
namespace {

using foundation::Json;
using ui::Rect;

// The window's size in points. Expected frames are worked out from it, so the numbers in the
// comments below hold for 1280 by 800.
constexpr double kW = 1280, kH = 800;

class LobbyScreenLayoutTest : public testing::LobbyRowsFixture {
 protected:
  // Tests change the layout flag and the skin id on the shared Skin and put settings in the shared
  // session, so both go back to their defaults before the next test.
  void TearDown() override {
    engine::SessionManager::shared().resetForTesting();
    engine::Skin::shared().resetToDefault();
  }
  // The room's settings: the lobby chat on or off, and its casinos.
  static void settings(bool chat, Json casinos = Json::array()) {
    Json raw{{engine::protocol::setting::kLobbyChatEnabled, chat}, {engine::protocol::setting::kCasinos, casinos}};
    // Setting this while a screen is up also notifies it, so a test can call it before show to
    // prepare a room or after it to change one.
    engine::SessionManager::shared().setSetting(engine::Setting::fromJson(raw));
  }
  // Builds a new controller on each call. The layout flag and the rows are in place before the
  // controller exists, and settings has to be called earlier still if the first layout should
  // reflect it. Pending work is drained before the layout pass, so the frames read afterwards are
  // settled ones.
  void show(bool tabbed) {
    engine::Skin::shared().useTabbedLayout = tabbed;
    land(cashRows(20));
    screen = std::make_shared<LobbyViewController>(model);
    screenWindow->setRootViewController(screen);
    screenWindow->makeKeyAndVisible();
    runUntilIdle();
    screenWindow->layoutPass();
  }
  // Converting to a null view gives window coordinates, which makes regions with different
  // superviews comparable.
  Rect frameOf(const std::shared_ptr<ui::View>& v) {
    screenWindow->layoutIfNeeded();
    return v->convertRectTo(v->bounds(), nullptr);
  }
  // A view counts as shown if neither it nor an ancestor is hidden and it hangs in a window. Size
  // plays no part: a view of zero height that is not hidden would still count.
  static bool shown(const std::shared_ptr<ui::View>& v) {
    for (const ui::View* p = v.get(); p; p = p->superview())
      if (p->isHidden()) return false;
    return v->window() != nullptr;
  }

  // The screen gets a window of its own with a fixed size, apart from the one the base fixture
  // provides.
  std::shared_ptr<ui::Window> screenWindow = ui::View::make<ui::Window>(ui::Size{kW, kH});
  std::shared_ptr<LobbyViewController> screen;
};

TEST_F(LobbyScreenLayoutTest, EachLayoutShowsItsOwnRegions) {
  struct Case {
    bool tabbed, chat;
  };
  for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    settings(c.chat);
    show(c.tabbed);
    const std::string name = std::string(c.tabbed ? "tabbed" : "desktop") + (c.chat ? " with chat" : "");
    const bool desktop = !c.tabbed;
    EXPECT_TRUE(shown(screen->lobbyTableView())) << name;
    EXPECT_EQ(shown(screen->topBannerImageView()), desktop) << name;
    EXPECT_EQ(shown(screen->sectionsView()), desktop) << name;
    EXPECT_EQ(shown(screen->desktopSupplementaryView()), desktop) << name;
    EXPECT_EQ(shown(screen->profileView()), desktop) << name;
    EXPECT_EQ(shown(screen->segmentContainerView()), desktop) << name;
    EXPECT_EQ(shown(screen->footer()), desktop) << name;
    // The chat depends on the room's setting alone and not on the layout, unlike the regions
    // around it.
    EXPECT_EQ(shown(screen->chatView()), c.chat) << name;
    EXPECT_EQ(shown(screen->bannerView()), c.tabbed) << name;
    EXPECT_EQ(shown(screen->cellStackView()), c.tabbed) << name;
    EXPECT_EQ(shown(screen->tabbedFiltersView()), c.tabbed) << name;
    EXPECT_FALSE(shown(screen->filterDetailView())) << name;  // collapsed
    // The two views have different types, so both are cast to GameTypeView to give the conditional
    // one type. The comparison is by identity: the navigation must be the very view this layout
    // shows.
    EXPECT_EQ(screen->gameNavigationView(), c.tabbed ? static_cast<GameTypeView*>(screen->cellStackView().get())
                                                     : static_cast<GameTypeView*>(screen->sectionsView().get()))
        << name;
    // Takes the old screen out of the window before the next case builds another.
    screenWindow->setRootViewController(nullptr);
  }
}

TEST_F(LobbyScreenLayoutTest, TheDesktopRegionsSitWhereTheyBelong) {
  settings(true);
  show(false);
  const Rect list = frameOf(screen->lobbyTableView());
  const Rect banner = frameOf(screen->topBannerImageView());
  const Rect strip = frameOf(screen->sectionsView());
  const Rect bar = frameOf(screen->desktopSupplementaryView());
  const Rect profile = frameOf(screen->profileView());
  const Rect previews = frameOf(screen->segmentContainerView());
  const Rect footer = frameOf(screen->footer());
  // The left column: banner, strip, bar and list, each under the one before.
  EXPECT_EQ(banner, (Rect{8, 8, list.maxX() - 8, LobbyViewController::kTopBannerHeight}));
  EXPECT_EQ(strip, (Rect{8, banner.maxY() + 4, list.maxX() - 8, LobbyViewController::kStripHeight}));
  EXPECT_EQ(bar, (Rect{list.minX(), strip.maxY() + 4, list.width(), LobbyDesktopSupplementaryView::kHeight}));
  EXPECT_DOUBLE_EQ(list.minY(), bar.maxY() + 4);
  EXPECT_DOUBLE_EQ(list.minX(), 8);
  // The footer starts at 774, so the list ends at 772.
  EXPECT_DOUBLE_EQ(list.maxY(), footer.minY() - 2);
  // The right column: profile at the top, previews down to the list's middle.
  EXPECT_EQ(profile, (Rect{kW - 12 - 330, 8, 330, 174}));
  EXPECT_DOUBLE_EQ(list.maxX(), profile.minX() - 8);
  // The previews run from 194, which is 12 below the profile's end at 182, to 4 above the list's
  // middle. The closed chat starts 4 below that middle, leaving a gap of 8.
  EXPECT_EQ(previews, (Rect{profile.minX(), profile.maxY() + 12, 330, list.midY() - 4 - profile.maxY() - 12}));
  EXPECT_EQ(footer, (Rect{0, kH - 26, kW, 26}));

  // The chat under the previews while closed, from the profile's top while open.
  struct Case {
    bool open;
    double top;
  };
  // Closed comes twice, so that closing is shown to restore the first frame. Open or closed, the
  // chat ends level with the list at 772; only its top moves. It is 334 wide, from 938 to 1272, a
  // little wider than the profile.
  for (const Case c : {Case{false, list.midY() + 4}, Case{true, profile.minY()}, Case{false, list.midY() + 4}}) {
    // toggle flips the state, so it is called only when the state differs; the first case finds
    // the chat closed already.
    if (screen->isChatViewOpened() != c.open) screen->chatView()->toggle();
    runUntilIdle();
    advance(1.0);  // the layout's animation
    EXPECT_EQ(frameOf(screen->chatView()),
              (Rect{list.maxX() + 8, c.top, kW - 8 - list.maxX() - 8, list.maxY() - c.top}))
        << (c.open ? "open" : "closed");
  }
}

TEST_F(LobbyScreenLayoutTest, TheTabbedRegionsStackUnderTheCarousel) {
  settings(false);
  show(true);
  const Rect carousel = frameOf(screen->bannerView());
  const Rect strip = frameOf(screen->cellStackView());
  const Rect filters = frameOf(screen->tabbedFiltersView());
  const Rect list = frameOf(screen->lobbyTableView());
  EXPECT_EQ(carousel, (Rect{0, 0, kW, LobbyViewController::kTabbedBannerHeight}));
  EXPECT_EQ(strip, (Rect{0, carousel.maxY(), kW, LobbyViewController::kTabbedStripHeight}));
  EXPECT_DOUBLE_EQ(filters.minY(), strip.maxY());
  // With no footer taking up space in this layout, the list reaches the window's bottom edge.
  EXPECT_EQ(list, (Rect{8, filters.maxY() + 4, kW - 16, kH - filters.maxY() - 4}));
  EXPECT_EQ(frameOf(screen->footer()).height(), 0);

  // The filter button opens the panel between the filters and the list, and closes it again.
  for (bool open : {true, false}) {
    // The event goes straight into the callback the screen has set on the filters view, as a tap
    // on the filter button would. The first pass opens the panel and the second closes it.
    screen->tabbedFiltersView()->onEvent({TabbedGameFiltersView::Event::Kind::filterTapped});
    const Rect panel = frameOf(screen->filterDetailView());
    EXPECT_EQ(shown(screen->filterDetailView()), open);
    EXPECT_DOUBLE_EQ(panel.height(), open ? screen->filterDetailView()->expandedHeight() : 0);
    // The list gives way by exactly the panel's height, so a closed panel of height 0 brings it
    // back to 4 below the filters.
    EXPECT_DOUBLE_EQ(frameOf(screen->lobbyTableView()).minY(), filters.maxY() + panel.height() + 4);
  }

  // With the lobby chat, the chat's header comes between the carousel and the strip.
  screenWindow->setRootViewController(nullptr);
  // The setting changes while no screen is in the window, and show then builds a new one that has
  // the chat from the start.
  settings(true);
  show(true);
  const Rect chat = frameOf(screen->chatView());
  // The carousel's frame from the first screen still serves, because the chat is inserted below
  // it. Only the chat's header takes up room here.
  EXPECT_EQ(chat, (Rect{8, carousel.maxY(), kW - 16, LobbyChatView::kHeaderHeight}));
  EXPECT_DOUBLE_EQ(frameOf(screen->cellStackView()).minY(), chat.maxY());
}

TEST_F(LobbyScreenLayoutTest, TheCasinoButtonComesOnceWithTheRoomsCasinos) {
  settings(true);
  show(false);
  EXPECT_FALSE(screen->casinoButton());  // the room has none yet
  const Json casinos = Json::array({Json{{"id", 1}, {"name", "Live"}}});
  // The screen is already up, so the button has to come from the notification and not from
  // building the screen.
  settings(true, casinos);  // posts casinosReceived
  auto button = screen->casinoButton();
  ASSERT_TRUE(button);
  settings(true, casinos);
  EXPECT_EQ(screen->casinoButton(), button);  // no second button
  int buttons = 0;
  // Adds 1 for each subview that is the button, so the same view listed twice would be noticed as
  // well.
  for (const auto& v : screen->containerView()->subviews()) buttons += v == button;
  EXPECT_EQ(buttons, 1);
  const Rect list = frameOf(screen->lobbyTableView());
  // The button is 54 square, 20 in from the list's right edge and 20 above the footer: x is 930 -
  // 74 = 856 and y is 774 - 74 = 700.
  EXPECT_EQ(frameOf(button), (Rect{list.maxX() - 20 - 54, frameOf(screen->footer()).minY() - 20 - 54, 54, 54}));
  ASSERT_TRUE(button->imageView()->image());
  EXPECT_EQ(button->imageView()->image()->frames().size(), 30u);
}

TEST_F(LobbyScreenLayoutTest, TheCasinoButtonFollowsTheSkinAndTheLayout) {
  struct Case {
    int skin;
    bool tabbed;
    std::size_t frames;  // 0: no button
  };
  const Json casinos = Json::array({Json{{"id", 1}, {"name", "Live"}}});
  // The room has casinos in all three cases, so in the last one it is the tabbed layout that keeps
  // the button away. Here they are known before the screen is built, so the button must also
  // appear without a later notification.
  for (const Case c : {Case{149, false, 24}, Case{113, false, 30}, Case{1, true, 0}}) {
    // The skin is chosen before show, since the button's animation differs by skin: 24 frames for
    // 149 and 30 for 113.
    engine::Skin::shared().skinID = c.skin;
    settings(true, casinos);
    show(c.tabbed);
    const auto& button = screen->casinoButton();
    EXPECT_EQ(button != nullptr, c.frames > 0) << c.skin;
    if (button) {
      EXPECT_EQ(button->imageView()->image()->frames().size(), c.frames) << c.skin;
    }
    screenWindow->setRootViewController(nullptr);
  }
}

}  // namespace
}  // namespace app
