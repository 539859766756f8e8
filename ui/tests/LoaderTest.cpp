#include <gtest/gtest.h>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"
#include "ui/Loader.h"

namespace app {
namespace {

using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;

class LoaderTest : public runloop::testing::VirtualTimeTest {
 protected:
  Loader& loader = Loader::shared();
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 700});
  // Away from its superview's origin, so a box centred on the wrong point shows it.
  std::shared_ptr<ui::View> avatar = ui::View::make<ui::View>(Rect{200, 100, 400, 300});
  std::shared_ptr<ui::View> table = ui::View::make<ui::View>(Rect{0, 0, 1000, 700});

  void SetUp() override {
    window->addSubview(table);
    window->addSubview(avatar);
  }
  void TearDown() override { loader.reset(); }
};

TEST_F(LoaderTest, ShowPopsOneBoxInTheMiddleOfTheViewAndASecondShowAddsNothing) {
  loader.show(*avatar);
  loader.show(*avatar);
  loader.show(*table);
  EXPECT_TRUE(loader.isShown());
  ASSERT_EQ(loader.bgView->superview(), avatar.get());
  EXPECT_EQ(avatar->subviews().size(), 1u);
  EXPECT_TRUE(table->subviews().empty());
  EXPECT_EQ(loader.bgView->frame(), (Rect{160, 110, 80, 80}));
  EXPECT_EQ(ui::presentedTransform(*loader.bgView), AffineTransform::scale(0.6, 0.6));
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*loader.bgView), 0);
  EXPECT_TRUE(loader.activity->isAnimating());
  advance(0.31);
  EXPECT_TRUE(ui::presentedTransform(*loader.bgView).isIdentity());
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*loader.bgView), 1);
  EXPECT_EQ(loader.activity->superview(), loader.bgView.get());
  window->layoutPass();
  EXPECT_EQ(loader.activity->frame(), (Rect{15, 15, 50, 50}));

  loader.hide();
  advance(0.15);
  EXPECT_TRUE(loader.isShown());  // until the exit ends
  EXPECT_LT(ui::presentedTransform(*loader.bgView).a, 1);
  advance(0.16);
  EXPECT_FALSE(loader.isShown());
  EXPECT_EQ(loader.bgView->superview(), nullptr);
  EXPECT_FALSE(loader.activity->isAnimating());
  EXPECT_TRUE(loader.bgView->transform().isIdentity());
}

TEST_F(LoaderTest, AShowDuringTheExitIsIgnoredAndTheBoxGoes) {
  loader.show(*avatar);
  advance(0.31);
  loader.hide();
  advance(0.1);
  loader.show(*table);
  advance(0.25);
  EXPECT_EQ(loader.bgView->superview(), nullptr);
  EXPECT_TRUE(table->subviews().empty());
  EXPECT_FALSE(loader.isShown());

  // Once gone, the next show moves the one box to the view it names.
  loader.show(*table);
  advance(0.31);
  EXPECT_EQ(loader.bgView->superview(), table.get());
  EXPECT_EQ(loader.bgView->frame(), (Rect{460, 310, 80, 80}));
}

TEST_F(LoaderTest, AHideWithNothingShownLeavesNothingBehind) {
  loader.hide();
  loader.hide();
  advance(0.31);
  EXPECT_FALSE(loader.isShown());
  EXPECT_EQ(loader.bgView->superview(), nullptr);
  loader.show(*avatar);
  advance(0.31);
  EXPECT_EQ(ui::presentedAlpha(*loader.bgView), 1);
}

}  // namespace
}  // namespace app
