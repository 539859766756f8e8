#include <gtest/gtest.h>

#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/testing/PressRecordingView.h"
#include "ui/AdjustingReusablePopupView.h"

namespace app {
namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Content inset by 10 points that would like to be `contentHeight` high, so the container is
// 20 points higher unless the popup's cap holds it.
class TestPopup : public AdjustingReusablePopupView {
 public:
  using AdjustingReusablePopupView::AdjustingReusablePopupView;
  void setupView() override {
    AdjustingReusablePopupView::setupView();
    content = ui::View::make<ui::View>();
    containerView()->addSubview(content);
    content->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(10); });
    setContentHeight(100);
  }
  void setContentHeight(double h) {
    content->updateConstraints(
        [h](layout::ConstraintMaker& make) { make.height.equalTo(h).priority(layout::priority::defaultHigh); });
  }
  std::shared_ptr<ui::View> content;
};

// A subclass with sets of its own, as a detail panel over a table writes them.
class OwnSetsPopup : public AdjustingReusablePopupView {
 public:
  using AdjustingReusablePopupView::AdjustingReusablePopupView;
  void setupConstraints(layout::ConstraintMaker& make) override {
    iPadPortraitConstraints = {make.width.equalTo(500).constraint()};
    iPhonePortraitConstraints = {make.width.equalToSuperview().constraint()};
    landscapeConstraints = {make.width.equalTo(420).constraint(), make.height.equalTo(200).constraint()};
    make.center.equalToSuperview();
  }
};

class AdjustingReusablePopupViewTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 700});
  std::shared_ptr<ui::testing::PressRecordingView> screen =
      ui::View::make<ui::testing::PressRecordingView>(Rect{0, 0, 1000, 700});

  void SetUp() override {
    window->addSubview(screen);
    fillBackground(*screen);
    window->setSafeAreaInsets({0, 0, 20, 0});
    window->layoutPass();
  }
  template <class T = TestPopup>
  std::shared_ptr<T> shown() {
    auto p = ui::View::make<T>(false, screen);
    p->show();
    settle();
    return p;
  }
  void layout() { window->layoutPass(); }
  void settle() {
    layout();
    advance(0.31);
    layout();
  }
  static bool allActive(const AdjustingReusablePopupView::Constraints& list, bool active) {
    for (auto& c : list)
      if (c->isActive() != active) return false;
    return !list.empty();
  }
};

// 300 wide, centred, 18 above the 20-point safe-area bottom, and never higher than the window
// less 24 at each end.
TEST_F(AdjustingReusablePopupViewTest, TheBaseSetsPlaceTheContainerAboveTheSafeBottomWithinTheWindow) {
  struct Case {
    double content;
    Rect expected;
  } cases[] = {
      {100, {350, 700 - 20 - 18 - 120, 300, 120}},
      {900, {350, 700 - 20 - 18 - 652, 300, 652}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    auto p = ui::View::make<TestPopup>(false, screen);
    p->setContentHeight(c.content);
    p->show();
    settle();
    EXPECT_EQ(p->frame(), (Rect{0, 0, 1000, 700}));
    EXPECT_EQ(p->containerView()->frame(), c.expected);
    EXPECT_TRUE(allActive(p->landscapeConstraints, true));
    EXPECT_TRUE(allActive(p->iPadPortraitConstraints, false));
    EXPECT_TRUE(allActive(p->iPhonePortraitConstraints, false));
    p->hide();
    advance(0.31);
  }
}

TEST_F(AdjustingReusablePopupViewTest, EveryLayoutPassSwitchesBackToTheLandscapeSet) {
  auto p = shown();
  // Someone turns the phone set on and landscape off; the window is then made tall and narrow.
  p->iPhonePortraitConstraints.front()->setActive(true);
  p->landscapeConstraints.front()->setActive(false);
  Size old = window->size();
  window->setSize({600, 1000});
  OrientationCenter::shared().windowDidChangeSize(*window, old);
  layout();
  EXPECT_TRUE(allActive(p->landscapeConstraints, true));
  EXPECT_TRUE(allActive(p->iPhonePortraitConstraints, false));
  EXPECT_TRUE(allActive(p->iPadPortraitConstraints, false));
  EXPECT_EQ(p->containerView()->frame(), (Rect{150, 1000 - 20 - 18 - 120, 300, 120}));
  // A pass that finds the landscape set in force asks for nothing more.
  layout();
  EXPECT_FALSE(p->needsLayout());
}

TEST_F(AdjustingReusablePopupViewTest, ASubclassWritesItsOwnSetsInPlaceOfTheBase) {
  auto p = shown<OwnSetsPopup>();
  EXPECT_EQ(p->containerView()->frame(), (Rect{290, 250, 420, 200}));
  EXPECT_EQ(p->landscapeConstraints.size(), 2u);
  EXPECT_TRUE(allActive(p->iPadPortraitConstraints, false));
  EXPECT_TRUE(allActive(p->iPhonePortraitConstraints, false));
}

TEST_F(AdjustingReusablePopupViewTest, ShowGrowsTheContainerFromNinetyPercentInPlace) {
  auto p = ui::View::make<TestPopup>(false, screen);
  int shows = 0;
  p->onShow = [&] {
    ++shows;
    EXPECT_TRUE(ui::hasAnimations(*p));
  };
  p->show();
  p->show();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(p->backgroundColor(), ui::Color::black().withAlpha(0.7));
  layout();
  const auto& container = *p->containerView();
  EXPECT_EQ(ui::presentedTransform(container), AffineTransform::scale(0.9, 0.9));
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(container), 0);
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*p), 0);
  advance(0.15);
  EXPECT_GT(ui::presentedAlpha(*p), 0.1);
  EXPECT_LT(ui::presentedAlpha(*p), 0.9);
  EXPECT_EQ(ui::presentedTransform(container).tx, 0);  // grows, does not move
  advance(0.16);
  EXPECT_TRUE(ui::presentedTransform(container).isIdentity());
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(container), 1);
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*p), 1);
}

TEST_F(AdjustingReusablePopupViewTest, OnlyATapOutsideClosesItInThreeTenthsOfASecond) {
  auto p = shown();
  std::vector<bool> showingAtHide;
  p->onHide = [&] { showingAtHide.push_back(p->isShowing()); };
  ui::testing::EventGenerator events(*window);
  events.click(*p->content);
  advance(0.5);
  EXPECT_TRUE(p->isShowing());
  events.click(Point{20, 20});
  p->hide();  // already on its way out
  advance(0.29);
  EXPECT_TRUE(p->isShowing());
  EXPECT_EQ(p->superview(), screen.get());
  advance(0.02);
  EXPECT_EQ(showingAtHide, (std::vector<bool>{true}));
  EXPECT_FALSE(p->isShowing());
  EXPECT_EQ(p->superview(), nullptr);
  EXPECT_TRUE(p->madeConstraints().empty());
  EXPECT_EQ(p->containerView()->transform(), AffineTransform::scale(0.9, 0.9));
  EXPECT_EQ(screen->heard, std::vector<std::string>{});  // no press went through

  // Shown again, it starts from 90 % once more and ends whole.
  p->show();
  settle();
  EXPECT_TRUE(p->containerView()->transform().isIdentity());
  EXPECT_EQ(p->containerView()->frame(), (Rect{350, 700 - 20 - 18 - 120, 300, 120}));
  p->hide();
  advance(0.31);
  EXPECT_EQ(showingAtHide.size(), 2u);
}

TEST_F(AdjustingReusablePopupViewTest, TheBackdropTapCanBeTurnedOff) {
  auto p = shown();
  p->tapBackgroundEnabled = false;
  p->setupTapGesture();
  EXPECT_TRUE(p->gestureRecognizers().empty());
  ui::testing::EventGenerator events(*window);
  events.click(Point{20, 20});
  advance(0.5);
  EXPECT_TRUE(p->isShowing());
  p->dismissOnBackgroundTap();
  advance(0.31);
  EXPECT_FALSE(p->isShowing());
}

}  // namespace
}  // namespace app
