// Animated images: frames kept in order, and an image view playing them on the run loop's
// clock while it is on screen.

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

std::vector<ImagePtr> solidFrames(int n) {
  std::vector<ImagePtr> frames;
  for (int i = 0; i < n; ++i) frames.push_back(Image::solid({10, 10}, Color(i / 10.0, 0, 0, 1)));
  return frames;
}

TEST(AnimatedImageTest, KeepsTheFoundFramesInOrder) {
  auto frames = solidFrames(3);
  auto image = Image::animated({frames[0], nullptr, frames[1], frames[2]}, 0.6);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames(), frames);
  EXPECT_TRUE(image->isAnimated());
  EXPECT_DOUBLE_EQ(image->duration(), 0.6);
  EXPECT_EQ(image->size(), (foundation::Size{10, 10}));
  // Nothing to play: no image.
  EXPECT_FALSE(Image::animated({}, 1.0));
  EXPECT_FALSE(Image::animated({nullptr, nullptr}, 1.0));
  // A duration that is no positive number is one second.
  for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_DOUBLE_EQ(Image::animated(frames, bad)->duration(), 1.0) << bad;
  // One frame is a still.
  EXPECT_FALSE(Image::animated({frames[0]}, 1.0)->isAnimated());
  EXPECT_EQ(image->withRenderingMode(ImageRenderingMode::alwaysTemplate)->frames().size(), 3u);
}

class AnimatedImageViewTest : public runloop::testing::VirtualTimeTest {
 protected:
  AnimatedImageViewTest() {
    holder->setFrame({0, 0, 100, 100});
    view->setFrame({0, 0, 10, 10});
    holder->addSubview(view);
    window->addSubview(holder);
    // Four frames over a second: one every quarter.
    view->setImage(Image::animated(solidFrames(4), 1.0));
  }
  // What the painter does for a view on screen.
  void draw() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    PaintContext ctx(cr);
    view->draw(ctx, view->bounds());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::shared_ptr<Window> window = View::make<Window>(foundation::Size{200, 200});
  std::shared_ptr<View> holder = View::make<View>();
  std::shared_ptr<ImageView> view = View::make<ImageView>();
};

TEST_F(AnimatedImageViewTest, AdvancesOnTheClockAndLoops) {
  EXPECT_EQ(view->currentFrame(), 0u);
  advance(0.24);
  EXPECT_EQ(view->currentFrame(), 0u);
  advance(0.02);
  EXPECT_EQ(view->currentFrame(), 1u);
  advance(0.5);
  EXPECT_EQ(view->currentFrame(), 3u);
  advance(0.25);
  EXPECT_EQ(view->currentFrame(), 0u);  // after the last, the first again
  advance(10.0);
  EXPECT_EQ(view->currentFrame(), 0u);  // 40 more frames: a whole number of rounds
  // A new image starts at its first frame.
  advance(0.25);
  view->setImage(Image::animated(solidFrames(2), 1.0));
  EXPECT_EQ(view->currentFrame(), 0u);
  advance(0.5);
  EXPECT_EQ(view->currentFrame(), 1u);
}

TEST_F(AnimatedImageViewTest, StopsOffScreenAndGoesOnFromThere) {
  advance(0.26);
  ASSERT_EQ(view->currentFrame(), 1u);
  struct Case {
    const char* name;
    std::function<void()> hide, show;
  };
  const Case cases[] = {
      {"out of the window", [&] { holder->removeFromSuperview(); }, [&] { window->addSubview(holder); }},
      {"superview hidden", [&] { holder->setHidden(true); }, [&] { holder->setHidden(false); }},
      {"itself hidden", [&] { view->setHidden(true); }, [&] { view->setHidden(false); }},
      {"transparent", [&] { holder->setAlpha(0); }, [&] { holder->setAlpha(1); }},
  };
  for (const auto& c : cases) {
    const auto frame = view->currentFrame();
    c.hide();
    advance(0.25);  // the step due finds it off screen and schedules no other
    advance(3.0);
    EXPECT_EQ(view->currentFrame(), frame) << c.name;
    EXPECT_FALSE(view->isAnimating()) << c.name;
    c.show();
    draw();  // drawn again: it goes on
    EXPECT_TRUE(view->isAnimating()) << c.name;
    advance(0.25);
    EXPECT_EQ(view->currentFrame(), (frame + 1) % 4) << c.name;
  }
}

TEST_F(AnimatedImageViewTest, AStillOrAReleasedViewSchedulesNothing) {
  view->setImage(Image::solid({10, 10}, Color::white()));
  EXPECT_FALSE(view->isAnimating());
  view->setImage(Image::animated(solidFrames(3), 0.3));
  EXPECT_TRUE(view->isAnimating());
  view->removeFromSuperview();
  view.reset();  // the pending step must not touch the view
  advance(1.0);
}

}  // namespace
}  // namespace ui
