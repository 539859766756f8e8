/*
 * Checks the banner carousel's own timer on virtual time: it advances only while the view is in a
 * window, visible and holding more than one banner, and it does not keep the view alive. Tests
 * place a carousel in the fixture's window, move the clock with advance and read shownIndex.
 */
#include "lobby/LobbyTabbedViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

class LobbyTabbedViewsTest : public testing::ComponentWindowTest {
 protected:
  static std::vector<engine::Banner> banners(int n) {
    std::vector<engine::Banner> out;
    for (int i = 0; i < n; ++i) {
      engine::Banner b;
      b.id = i + 1;
      b.placement = 4;
      out.push_back(b);
    }
    return out;
  }
};

TEST_F(LobbyTabbedViewsTest, TheCarouselMovesOnByItselfOnlyWhileOnScreenWithBannersToShow) {
  const double step = InfiniteCarouselView::kAdvanceInterval;
  auto carousel = ui::View::make<InfiniteCarouselView>(banners(3));
  advance(step * 2);  // not in a window: nothing moves
  EXPECT_EQ(carousel->shownIndex(), 0u);

  place(carousel, {0, 0, 800, 160});
  // Stops 0.01 s short of the interval; the next 0.02 s crosses it, so exactly one move is due.
  advance(step - 0.01);
  EXPECT_EQ(carousel->shownIndex(), 0u);
  advance(0.02);
  EXPECT_EQ(carousel->shownIndex(), 1u);
  // Two more steps from index 1 of three banners: 2, then back to 0.
  advance(step * 2);
  EXPECT_EQ(carousel->shownIndex(), 0u);  // after the last, the first again

  carousel->setHidden(true);
  advance(step);
  EXPECT_EQ(carousel->shownIndex(), 0u);
  carousel->setHidden(false);

  carousel->removeFromSuperview();
  advance(step * 3);
  EXPECT_EQ(carousel->shownIndex(), 0u);

  // One banner, or none, stays where it is.
  for (int n : {0, 1}) {
    auto still = place(ui::View::make<InfiniteCarouselView>(banners(n)), {0, 0, 800, 160});
    advance(step * 2);
    EXPECT_EQ(still->shownIndex(), 0u) << n;
  }
}

TEST_F(LobbyTabbedViewsTest, ACarouselLetGoWhileOnScreenLeavesNoTimerBehind) {
  std::weak_ptr<InfiniteCarouselView> gone;
  {
    auto carousel = place(ui::View::make<InfiniteCarouselView>(banners(2)), {0, 0, 800, 160});
    gone = carousel;
    // Leaving, re-entering and leaving again gives a timer two chances to start. The last removal
    // also takes away the window's hold, so only the local pointer is left.
    carousel->removeFromSuperview();
    window->addSubview(carousel);
    window->layoutIfNeeded();
    carousel->removeFromSuperview();
  }
  EXPECT_TRUE(gone.expired());
  advance(InfiniteCarouselView::kAdvanceInterval * 2);  // a timer left over would run on a freed view
}

}  // namespace
}  // namespace app
