#include <gtest/gtest.h>

#include "platform/render/Backbuffer.h"
#include "platform/render/tests/support/FullPaint.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/testing/PressRecordingView.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "ui/SlidingMessage.h"

namespace app {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

class SlidingMessageTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 700});
  std::shared_ptr<ui::testing::PressRecordingView> screen =
      ui::View::make<ui::testing::PressRecordingView>(Rect{0, 0, 1000, 700});

  void SetUp() override {
    window->addSubview(screen);
    window->layoutPass();
  }
  std::vector<std::shared_ptr<ui::View>> overlays() const {
    std::vector<std::shared_ptr<ui::View>> out;
    for (const auto& v : screen->subviews())
      if (v->accessibilityIdentifier() == kSlidingMessageId) out.push_back(v);
    return out;
  }
  // How dark the overlay makes the view under it.
  static double dimOf(const ui::View& overlay) {
    return ui::presentedAlpha(overlay) * ui::presented(overlay).backgroundColor.a;
  }
  static std::shared_ptr<viewlayer::PaddedLabel> bannerOf(const std::shared_ptr<ui::View>& overlay) {
    return overlay->subviews().empty() ? nullptr
                                       : std::dynamic_pointer_cast<viewlayer::PaddedLabel>(overlay->subviews()[0]);
  }
};

TEST_F(SlidingMessageTest, TheBannerComesFromTheRightHoldsAndLeavesToTheLeft) {
  for (double hold : {1.0, 2.0}) {
    SCOPED_TRACE(hold);
    showSlidingMessage(*screen, "Merging table", hold);
    auto all = overlays();
    ASSERT_EQ(all.size(), 1u);
    auto overlay = all[0];
    auto banner = bannerOf(overlay);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), "Merging table");
    EXPECT_EQ(overlay->frame(), (Rect{0, 0, 1000, 700}));
    EXPECT_LT(dimOf(*overlay), kSlidingMessageDim);  // coming
    EXPECT_DOUBLE_EQ(ui::presentedAlpha(*banner), 0);
    EXPECT_DOUBLE_EQ(ui::presentedFrame(*banner).minX(), 1000);  // just beyond the right edge

    advance(0.3);
    const Rect rest = banner->frame();
    EXPECT_DOUBLE_EQ(rest.midX(), 500);
    EXPECT_DOUBLE_EQ(rest.midY(), 0.3 * 350);
    EXPECT_EQ(ui::presentedFrame(*banner), rest);
    EXPECT_DOUBLE_EQ(dimOf(*overlay), kSlidingMessageDim);
    EXPECT_DOUBLE_EQ(ui::presentedAlpha(*banner), 1);

    advance(hold);  // held the whole time
    EXPECT_EQ(ui::presentedFrame(*banner), rest);
    advance(0.15);
    EXPECT_LT(ui::presentedFrame(*banner).minX(), rest.minX());
    EXPECT_EQ(overlays().size(), 1u);
    advance(0.15);
    EXPECT_TRUE(overlays().empty());  // gone 0.3 + hold + 0.3 after the call
  }
}

// The banner slides and fades at every frame, but the dim over the whole view changes only in
// a few steps: a frame that repaints the whole view is rare.
TEST_F(SlidingMessageTest, TheDimComesAndGoesInAFewStepsAndRarelyRepaintsTheWholeView) {
  const double slide = kSlidingMessageSlideDuration, hold = 1.0, frame = 1.0 / 60;
  window->layoutPass();
  window->clearDirty();
  showSlidingMessage(*screen, "Merging table", hold);
  auto overlay = overlays().at(0);
  auto banner = bannerOf(overlay);
  const struct {
    double at;  // seconds after the call
    int step;   // of kSlidingMessageDimSteps
  } steps[] = {{0.0, 1},
               {slide / 3 + 0.01, 2},
               {2 * slide / 3 + 0.01, 3},
               {slide + hold + 0.01, 2},
               {slide + hold + slide / 3 + 0.01, 1},
               {slide + hold + 2 * slide / 3 + 0.01, 0}};
  double now = 0;
  int wholeFrames = 0, frames = 0;
  std::vector<double> bannerAlphas;
  for (const auto& s : steps) {
    while (now + frame <= s.at) {
      advance(frame);
      now += frame;
      window->layoutPass();
      ++frames;
      if (window->damage().covers(screen->frame())) ++wholeFrames;
      window->clearDirty();
      bannerAlphas.push_back(ui::presentedAlpha(*banner));
    }
    advance(s.at - now);
    now = s.at;
    EXPECT_NEAR(dimOf(*overlay), kSlidingMessageDim * s.step / kSlidingMessageDimSteps, 1e-9) << s.at;
  }
  // Each step repaints the whole view once, and so do the overlay's coming and going.
  EXPECT_GT(frames, 60);
  EXPECT_LE(wholeFrames, 2 * kSlidingMessageDimSteps + 2);
  // The banner fades in smoothly, frame by frame.
  ASSERT_GE(bannerAlphas.size(), 18u);
  EXPECT_GT(bannerAlphas[8], 0.1);
  EXPECT_LT(bannerAlphas[8], 0.9);
  advance(1);
  EXPECT_TRUE(overlays().empty());
}

// A seat under the overlay, away from the banner's row, that counts its paints.
class CountedSeat : public ui::View {
 public:
  using View::View;
  void draw(ui::PaintContext& ctx, Rect) const override {
    ++draws;
    ctx.fillRect(bounds(), ui::Color::rgb(30, 120, 60));
  }
  mutable int draws = 0;
};

// Painted frame by frame into a backbuffer, a message's whole life repaints nothing under the
// overlay away from the banner: its coming and going while clear and each step of its dim are
// composed over what lies under it. Every frame looks as a full repaint of the window (within 1
// level of a channel: the copy of what lies under is painted with the device moved by whole
// pixels, where text may round a coverage differently).
TEST_F(SlidingMessageTest, ItsDimIsComposedOverTheScreenAndLooksAsAFullRepaint) {
  const double frame = 1.0 / 60, hold = 0.5;
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto seat = ui::View::make<CountedSeat>(Rect{100, 520, 200, 80});
    screen->setBackgroundColor(ui::Color::rgb(20, 90, 50));
    screen->addSubview(seat);
    window->setScaleFactor(scale);
    render::Backbuffer buffer(*window);
    buffer.update();
    showSlidingMessage(*screen, "Player wins 1,200", hold);
    int frames = 0, worst = 0, drawn = 0;
    auto update = [&] {
      const int before = seat->draws;
      buffer.update();
      drawn += seat->draws - before;  // the full paint below draws it too
    };
    for (double now = 0; now < 2 * kSlidingMessageSlideDuration + hold + 0.1; now += frame) {
      update();
      const int d = render::testing::differenceFromFullPaint(buffer, *window);
      EXPECT_LE(d, 1) << "frame " << frames;
      worst = std::max(worst, d);
      advance(frame);
      ++frames;
    }
    update();
    EXPECT_TRUE(overlays().empty());
    EXPECT_LE(worst, 1);
    EXPECT_GT(frames, 60);
    EXPECT_EQ(drawn, 0) << "the seat under the overlay was repainted";
    EXPECT_LE(render::testing::differenceFromFullPaint(buffer, *window), 1);
    seat->removeFromSuperview();
  }
}

TEST_F(SlidingMessageTest, PressesReachTheScreenBelowWhileItShows) {
  showSlidingMessage(*screen, "Merging table", 1.0);
  advance(0.5);
  ui::testing::EventGenerator events(*window);
  auto banner = bannerOf(overlays().at(0));
  events.click(banner->convertPointTo({banner->bounds().midX(), banner->bounds().midY()}, nullptr));
  events.click(Point{500, 600});
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"down", "up", "down", "up"}));
}

TEST_F(SlidingMessageTest, ALongMessageWrapsWithin24PointsOfEachSide) {
  showSlidingMessage(*screen, "Short", 1.0);
  showSlidingMessage(*screen,
                     "The table you were playing at has been merged with another one, and your seat, "
                     "your stack and your place in the blinds have all moved with you to the new table",
                     1.0);
  auto all = overlays();
  ASSERT_EQ(all.size(), 2u);  // two calls, two banners
  advance(0.3);
  auto shortBanner = bannerOf(all[0]);
  auto longBanner = bannerOf(all[1]);
  EXPECT_LE(longBanner->frame().width(), 1000 - 48);
  EXPECT_GE(longBanner->frame().minX(), 24);
  EXPECT_GT(longBanner->frame().height(), 1.5 * shortBanner->frame().height());  // more than one line
  EXPECT_LT(shortBanner->frame().width(), 200);
  advance(1.3);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(SlidingMessageTest, AnInterruptedSlideInTakesTheOverlayAwayAtOnce) {
  showSlidingMessage(*screen, "Merging table", 1.0);
  advance(0.1);
  auto overlay = overlays().at(0);
  ui::removeAllAnimations(*overlay);
  ui::removeAllAnimations(*bannerOf(overlay));
  runUntilIdle();  // the interrupted animation reports on the next turn, at the same time
  EXPECT_TRUE(overlays().empty());
  advance(2);
  EXPECT_TRUE(overlays().empty());
}

}  // namespace
}  // namespace app
