#include <gtest/gtest.h>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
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
    EXPECT_EQ(overlay->backgroundColor(), ui::Color::black().withAlpha(0.2));
    EXPECT_DOUBLE_EQ(ui::presentedAlpha(*overlay), 0);
    EXPECT_DOUBLE_EQ(ui::presentedFrame(*banner).minX(), 1000);  // just beyond the right edge

    advance(0.3);
    const Rect rest = banner->frame();
    EXPECT_DOUBLE_EQ(rest.midX(), 500);
    EXPECT_DOUBLE_EQ(rest.midY(), 0.3 * 350);
    EXPECT_EQ(ui::presentedFrame(*banner), rest);
    EXPECT_DOUBLE_EQ(ui::presentedAlpha(*overlay), 1);

    advance(hold);  // held the whole time
    EXPECT_EQ(ui::presentedFrame(*banner), rest);
    advance(0.15);
    EXPECT_LT(ui::presentedFrame(*banner).minX(), rest.minX());
    EXPECT_EQ(overlays().size(), 1u);
    advance(0.15);
    EXPECT_TRUE(overlays().empty());  // gone 0.3 + hold + 0.3 after the call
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
