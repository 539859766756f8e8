/*
 * Drives a three-page screen built on the controller under test and checks that its page index,
 * selected tab and scroll offset agree after taps, drags, rotations and resizes. The fixture holds
 * the window and the screen; tests call show() first, act through generated events, delegate
 * calls, notifications or window sizes, then read the state back. Some effects are immediate,
 * while others wait for queued work, a layout pass or the test clock, so the order of settle(),
 * runUntilIdle() and advance() is part of what is tested.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ExperimentalController.h"
#include "app/PokerNavigationController.h"
#include "ui/testing/ConfigDirTest.h"
#include "platform/render/RenderToPNG.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

using N = NotificationNames;

// A paged screen as the cashier builds one: three pages, rebuilt on every orientation change.
class PagedScreen : public ExperimentalController {
 public:
  void viewDidLoad() override {
    ExperimentalController::viewDidLoad();
    build();
  }
  // The base handler empties the container, so build() has to follow it; in the opposite order the
  // new pages would be thrown away at once.
  void handleOrientationChange() override {
    ExperimentalController::handleOrientationChange();
    build();
  }
  void build() {
    ++builds;
    std::vector<std::shared_ptr<ui::View>> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(ui::View::make<ui::View>());
    setupPages(pages, {{"Deposit", "tab_deposit"}, {"Withdraw", "tab_casino"}, {"History", "icon_history"}});
  }
  // Loading the view counts as the first build, so a single orientation change brings this to 2.
  int builds = 0;
};

class ExperimentalControllerTest : public testing::ConfigDirTest {
 protected:
  // Runs after the window and screen members are constructed but before show(), so each test
  // starts with an empty in-memory keychain and the default skin.
  void SetUp() override {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    engine::Skin::shared().resetToDefault();
  }
  // The screen alone as the window's root (orientation changes posted by hand), or inside the
  // main navigation, which posts them when the window is resized.
  void show(bool inNavigation = false) {
    if (inNavigation)
      window->setRootViewController(std::make_shared<PokerNavigationController>(screen));
    else
      window->setRootViewController(screen);
    window->makeKeyAndVisible();
    settle();
  }
  // Queued work runs before the layout pass, so the frames and offsets read afterwards include
  // changes that work made.
  void settle() {
    runUntilIdle();
    window->layoutPass();
  }
  double width() { return screen->pagingScrollView()->frame().width(); }
  double offset() { return screen->pagingScrollView()->contentOffset().x; }
  // Views in the strip that are not tabs are skipped, so positions in the result count tabs only
  // and can differ from positions in the stack.
  std::vector<bool> tabs() {
    std::vector<bool> selected;
    for (auto& v : screen->tabStrip()->stackView->arrangedSubviews())
      if (auto tab = std::dynamic_pointer_cast<QelLobbyNavigationItemView>(v)) selected.push_back(tab->isSelected);
    return selected;
  }
  // Calls the delegate method directly with the point where the scroll would come to rest; no
  // touch events are involved. The velocity is the same for each target, so differing results come
  // from the target alone.
  void endDrag(double targetX) {
    ui::Point target{targetX, 0};
    screen->scrollViewWillEndDragging(*screen->pagingScrollView(), {-1, 0}, target);
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  std::shared_ptr<PagedScreen> screen = std::make_shared<PagedScreen>();
};

TEST_F(ExperimentalControllerTest, BuildsTheStripOverThePagesInTheContainer) {
  show();
  ASSERT_TRUE(screen->scrollView);
  EXPECT_EQ(screen->scrollView->superview(), screen->containerView().get());
  // The container leaves 12 points on each side: 1000 - 24 = 976, which is also the width of one
  // page.
  EXPECT_EQ(screen->scrollView->frame(), (ui::Rect{12, 0, 976, 700}));
  EXPECT_EQ(width(), 976);
  EXPECT_EQ(screen->pagingScrollView()->contentSize().width, 3 * 976);
  EXPECT_FALSE(screen->pagingScrollView()->showsHorizontalScrollIndicator());
  EXPECT_EQ(screen->pagingScrollView()->delegate().lock().get(), static_cast<ui::ScrollViewDelegate*>(screen.get()));
  EXPECT_EQ(tabs(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(screen->tabStrip()->stackView->arrangedSubviews()[2]->tag(), 2);
  EXPECT_EQ(screen->currentIndex, 0);
  // The cover lies over the whole screen, hidden.
  EXPECT_EQ(screen->resizingLabelView->superview(), screen->view().get());
  EXPECT_TRUE(screen->resizingLabelView->isHidden());
  EXPECT_EQ(screen->resizingLabelView->frame(), (ui::Rect{0, 0, 1000, 700}));
  EXPECT_EQ(screen->resizingLabelView->label->text(), "Resizing.");
  // The skin's gradient replaces the container's colour.
  EXPECT_TRUE(screen->containerView()->layer().gradient.has_value());
}

// With its navigation bar shown (the cashier), the band above the bar has the bar's colour:
// the window shows no white strip over the title.
TEST_F(ExperimentalControllerTest, TheBandAboveTheNavigationBarHasTheBarsColour) {
  show();
  screen->showNavigationView();
  window->layoutPass();
  const auto path = (configDir() / "paged.png").string();
  // At scale 1.0 one point is one pixel, so view coordinates can be used directly to sample the
  // image.
  ASSERT_TRUE(render::renderToPNG(*window, path, 1.0));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports a failed load through the surface's status, not through a null pointer.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  auto pixel = [&](int x, int y) {
    cairo_surface_flush(png);
    // The stride is in bytes and may include padding, so the row is found before the cast to
    // 32-bit pixels. The mask then drops the top byte, leaving the colour alone.
    const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  };
  const double barTop = screen->navigationView()->frame().minY();
  // Keeps the sample at y = 1 inside the band; the other sample lies two pixels below the bar's
  // top edge.
  ASSERT_GT(barTop, 2) << "the bar leaves a band at the top";
  EXPECT_NE(pixel(500, 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(500, 1), pixel(500, int(barTop) + 2)) << "the band and the bar alike";
  cairo_surface_destroy(png);
}

TEST_F(ExperimentalControllerTest, TappingATabScrollsToItsPageAnimated) {
  show();
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById("lobby.section.2"));
  EXPECT_EQ(screen->currentIndex, 2);
  EXPECT_EQ(tabs(), (std::vector<bool>{false, false, true}));
  // The index and the tab have already changed while the pages are still moving.
  EXPECT_TRUE(screen->pagingScrollView()->isAnimating());
  advance(ui::ScrollView::scrollAnimationDuration + 0.05);
  EXPECT_EQ(offset(), 2 * width());
  ASSERT_TRUE(gen.tapById("lobby.section.0"));
  advance(ui::ScrollView::scrollAnimationDuration + 0.05);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(screen->currentIndex, 0);
}

TEST_F(ExperimentalControllerTest, TheEndOfADragPicksThePageByTruncatingTheTargetOverTheWidth) {
  show();
  struct Case {
    double pages;
    int index;
  };
  // 1.6 pages is 1561.6 / 976, which gives 1 where rounding would give 2; 0.99 likewise stays on
  // 0.
  const Case cases[] = {{2, 2}, {1.6, 1}, {0.99, 0}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    endDrag(c.pages * width());
    EXPECT_EQ(screen->currentIndex, c.index) << c.pages;
    std::vector<bool> expected(3, false);
    expected[c.index] = true;
    EXPECT_EQ(tabs(), expected) << c.pages;
  }
}

TEST_F(ExperimentalControllerTest, ASwipeMovesPageAndTabTogether) {
  show();
  ui::testing::EventGenerator gen(*window);
  ui::Point middle{500, 400};
  // The finger travels 600 of 976 points, about 0.61 of a page, which truncates to 0 by itself.
  // Reaching page 1 therefore depends on where the scroll settles, not just on where the finger
  // lifts.
  gen.dragFromTo(middle, {middle.x - 600, middle.y}, 6, 0.1);
  advance(2);
  EXPECT_EQ(screen->currentIndex, 1);
  EXPECT_EQ(offset(), width());
  EXPECT_EQ(tabs(), (std::vector<bool>{false, true, false}));
}

TEST_F(ExperimentalControllerTest, ADragWithoutAWidthLeavesThePageAlone) {
  show();
  // Starting from page 2 makes an unchanged index distinguishable from one reset to 0.
  endDrag(2 * width());
  screen->pagingScrollView()->setFrame({0, 0, 0, 0});
  endDrag(100);
  EXPECT_EQ(screen->currentIndex, 2);
}

TEST_F(ExperimentalControllerTest, TheStripIsBroughtInStepOnlyUpToItsFirstViewThatIsNoTab) {
  show();
  auto& stack = *screen->tabStrip()->stackView;
  // The order becomes tab 0, tab 1, plain view, tab 2. Updating stops at the plain view, so
  // choosing page 2 clears the first two tabs and never reaches the third.
  stack.insertArrangedSubview(ui::View::make<ui::View>(), 2);
  endDrag(2 * width());
  EXPECT_EQ(tabs(), (std::vector<bool>{false, false, false}));  // tab 2 sits after the plain view
  endDrag(width());
  EXPECT_EQ(tabs(), (std::vector<bool>{false, true, false}));
}

TEST_F(ExperimentalControllerTest, AfterAnOrientationChangeTheRebuiltPagesComeBackOnTheCurrentPage) {
  show();
  endDrag(2 * width());
  postNotification(N::orientationChanged);
  EXPECT_EQ(screen->builds, 2);
  ASSERT_EQ(screen->containerView()->subviews().size(), 1u);  // the old pages are gone
  window->layoutPass();
  // The new strip starts on tab 0 and the new pages at their start...
  EXPECT_EQ(tabs(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(screen->currentIndex, 2);
  // ...until the relayout a moment later.
  advance(ExperimentalController::kRotationRelayoutDelay + 0.01);
  EXPECT_EQ(offset(), 2 * width());
  EXPECT_EQ(tabs(), (std::vector<bool>{false, false, true}));
}

TEST_F(ExperimentalControllerTest, TheBaseHandlerAloneEmptiesTheContainer) {
  show();
  // The qualified name bypasses the override, so no build() refills the container.
  screen->ExperimentalController::handleOrientationChange();
  EXPECT_TRUE(screen->containerView()->subviews().empty());
}

TEST_F(ExperimentalControllerTest, AResizeCoversTheScreenUntilTheThrottledRelayoutPutsThePageBack) {
  show();
  endDrag(2 * width());
  screen->pagingScrollView()->setContentOffset({2 * width(), 0}, false);

  window->setSize({1200, 700});
  EXPECT_FALSE(screen->resizingLabelView->isHidden());
  window->setSize({1300, 700});  // a quick second step, damped into the same relayout
  // The clock is not advanced here: the first relayout needs only the queue to run, and it uses
  // the latest width, 1300 - 24 = 1276.
  runUntilIdle();
  EXPECT_TRUE(screen->resizingLabelView->isHidden());
  EXPECT_EQ(width(), 1276);
  EXPECT_EQ(offset(), 2 * 1276);

  window->setSize({1250, 700});  // within the throttle's delay of the last relayout
  runUntilIdle();
  EXPECT_FALSE(screen->resizingLabelView->isHidden());
  // This relayout is held back by the throttle, so the cover stays up until the clock moves.
  advance(ExperimentalController::kResizeThrottle);
  EXPECT_TRUE(screen->resizingLabelView->isHidden());
  EXPECT_EQ(offset(), 2 * 1226);
  EXPECT_EQ(screen->currentIndex, 2);
}

TEST_F(ExperimentalControllerTest, ResizingAcrossPortraitAndLandscapeRebuildsThePagesOnTheCurrentPage) {
  show(true);
  endDrag(2 * width());
  int buildsBefore = screen->builds;
  // The window starts at 1000 by 700, so both sizes switch orientation, and each must add exactly
  // one build.
  for (ui::Size size : {ui::Size{600, 900}, ui::Size{1200, 700}}) {
    window->setSize(size);
    EXPECT_EQ(screen->builds, ++buildsBefore);  // the main navigation posted the orientation change
    settle();
    advance(0.3);
    window->layoutPass();
    EXPECT_TRUE(screen->resizingLabelView->isHidden());
    // Page widths are 576 and then 1176, putting page 2 at offsets 1152 and 2352.
    EXPECT_EQ(width(), size.width - 24);
    EXPECT_EQ(offset(), 2 * width());
    EXPECT_EQ(tabs(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(screen->currentIndex, 2);
  }
}

TEST_F(ExperimentalControllerTest, OffScreenTheRotationRelayoutStopsButThePagesAreStillRebuilt) {
  show();
  EXPECT_EQ(engine::ObservableClass::listenerCount(N::orientationChanged), 2u);  // rebuild, relayout
  window->setVisible(false);
  settle();
  // The listener left is the one that rebuilds, as the extra build below shows.
  EXPECT_EQ(engine::ObservableClass::listenerCount(N::orientationChanged), 1u);
  int builds = screen->builds;
  postNotification(N::orientationChanged);
  EXPECT_EQ(screen->builds, builds + 1);
  window->setVisible(true);
  settle();
  EXPECT_EQ(engine::ObservableClass::listenerCount(N::orientationChanged), 2u);
}

TEST_F(ExperimentalControllerTest, AResizeJobForAScreenThatIsGoneDoesNothing) {
  show();
  window->setSize({700, 900});
  // The window shares ownership of the screen, so it must let go before the reset below can
  // destroy it.
  window->setRootViewController(nullptr);
  std::weak_ptr<PagedScreen> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());
  advance(1);  // the throttled job runs into an empty weak reference
}

}  // namespace
}  // namespace app
