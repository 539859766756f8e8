#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/declarative/Observation.h"
#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/CarouselView.h"

namespace app {
namespace {

using declarative::Node;

TEST(CarouselPositions, ItemsFanOutSmallerAndFurtherBackWithDistance) {
  struct Case {
    std::size_t index;
    double position, scale, offset, z;
  };
  const double one = std::tanh(1.0), two = std::tanh(2.0);
  for (const auto& c : std::vector<Case>{
           {2, 2, 1, 0, 5},
           {3, 2, 1 - 0.2 * one, 100 * one, 5 - one},
           {1, 2, 1 - 0.2 * one, -100 * one, 5 - one},
           {4, 2, 1 - 0.2 * two, 100 * two, 5 - two},
           {2, 2.5, 1 - 0.2 * std::tanh(0.5), -100 * std::tanh(0.5), 5 - std::tanh(0.5)},
       }) {
    auto p = carousel::placement(carousel::distance(c.index, c.position), 5);
    EXPECT_NEAR(p.scale, c.scale, 1e-12) << c.index << " at " << c.position;
    EXPECT_NEAR(p.offsetX, c.offset, 1e-12) << c.index << " at " << c.position;
    EXPECT_NEAR(p.zIndex, c.z, 1e-12) << c.index << " at " << c.position;
  }
  // The figures people see: 0.848 and about 76.2 points one place away, 96.4 two places away.
  auto neighbour = carousel::placement(carousel::distance(3, 2), 5);
  EXPECT_NEAR(neighbour.scale, 0.848, 1e-3);
  EXPECT_NEAR(neighbour.offsetX, 76.2, 0.05);
  EXPECT_NEAR(carousel::placement(carousel::distance(4, 2), 5).offsetX, 96.4, 0.05);
  EXPECT_EQ(carousel::distance(std::nullopt, 3), 0) << "an item not in the list sits at the position";
}

TEST(CarouselPositions, ADragMovesOneItemPerHundredPointsAndSettlesOnAWholeOne) {
  EXPECT_DOUBLE_EQ(carousel::draggingPosition(2, -130), 3.3);
  EXPECT_DOUBLE_EQ(carousel::draggingPosition(2, 50), 1.5);
  struct Case {
    double snapped, predicted;
    std::size_t count;
    double settled;
  };
  for (const auto& c : std::vector<Case>{
           {2, -130, 5, 3},   // 3.3 rounds to 3
           {2, -170, 5, 4},   // 3.7 rounds to 4
           {2, -50, 5, 3},    // a half rounds away from zero
           {2, 50, 5, 2},     // 1.5 rounds to 2
           {0, -1000, 4, 3},  // a fling stops at the last item
           {0, 200, 4, 0},    // and at the first
           {0, 50, 4, 0},     // -0.5 rounds to -1, raised to 0
           {0, -300, 1, 0},   // a single item: always that one
           {0, -300, 0, -1},  // no items: 0 lowered to count - 1
       }) {
    EXPECT_EQ(carousel::settledPosition(c.snapped, c.predicted, c.count), c.settled)
        << "from " << c.snapped << " by " << c.predicted << " of " << c.count;
  }
}

struct Card {
  int id;
  std::string name;
};

class CarouselTest : public declarative::testing::HostFixture {
 protected:
  std::vector<Card> cards(int n) {
    std::vector<Card> out;
    for (int i = 0; i < n; ++i) out.push_back({10 + i, "card " + std::to_string(i)});
    return out;
  }
  CarouselView<Card, int> carousel(std::vector<Card> items, bool allow, bool bound, int initialActive,
                                   double initialPosition = 0) {
    CarouselView<Card, int> c;
    c.items = std::move(items);
    c.id = [](const Card& card) { return card.id; };
    c.allowChangingIndex = allow;
    c.content = [](const Card& card) {
      return declarative::Text(card.name).frame(80, 120).accessibilityIdentifier("card." + std::to_string(card.id));
    };
    if (bound) c.activeItemBinding = declarative::bind(active);
    c.internalActiveItemID = initialActive;
    c.snappedItem = c.draggingItem = initialPosition;
    return c;
  }
  void showCarousel(const CarouselView<Card, int>& c) {
    window = ui::View::make<ui::Window>(foundation::Size{400, 200});
    show([c] { return c.body(); }, {0, 0, 400, 200});
    settle();  // the appearance's positions
  }
  double offsetOf(int id) { return byId("card." + std::to_string(id))->transform().tx; }
  double scaleOf(int id) { return byId("card." + std::to_string(id))->transform().a; }
  // Where the items are drawn, as a position: the item whose offset is 0 (interpolated).
  void slowDrag(double dx) {
    ui::testing::EventGenerator events(*window);
    events.press({200, 100});
    events.drag({200 + dx, 100}, 10, 1.0);
    events.drag({200 + dx, 100}, 1, 0.5);  // the finger rests: no momentum
    events.release();
    settle();
  }
  void fling(double dx) {
    ui::testing::EventGenerator events(*window);
    events.press({200, 100});
    events.drag({200 + dx, 100}, 5, 0.05);
    events.release();
    settle();
  }

  runloop::Published<int> active{12};
};

TEST_F(CarouselTest, AppearsOnTheActiveItemAndASlowDragMovesOnByTheFingersTravel) {
  showCarousel(carousel(cards(5), true, true, 0));
  EXPECT_EQ(offsetOf(12), 0);
  EXPECT_EQ(scaleOf(12), 1);
  EXPECT_NEAR(offsetOf(13), 100 * std::tanh(1.0), 1e-9);
  EXPECT_NEAR(offsetOf(11), -100 * std::tanh(1.0), 1e-9);
  EXPECT_NEAR(scaleOf(14), 1 - 0.2 * std::tanh(2.0), 1e-9);
  // The front item is drawn last.
  auto* stack = byId("card.12")->superview();
  EXPECT_EQ(stack->subviews().back(), byId("card.12"));

  slowDrag(-130);
  EXPECT_EQ(active.get(), 13);
  advance(1);  // past the settling animation
  EXPECT_EQ(offsetOf(13), 0);
  EXPECT_EQ(stack->subviews().back(), byId("card.13"));
}

TEST_F(CarouselTest, TheItemsFollowTheFingerWhileItIsDown) {
  showCarousel(carousel(cards(5), true, true, 0));
  ui::testing::EventGenerator events(*window);
  events.press({200, 100});
  events.drag({150, 100}, 5, 0.5);
  settle();
  // Half an item to the left: item 2 and item 3 are equally far from the position.
  EXPECT_NEAR(offsetOf(12), -100 * std::tanh(0.5), 1e-9);
  EXPECT_NEAR(offsetOf(13), 100 * std::tanh(0.5), 1e-9);
  EXPECT_EQ(active.get(), 12) << "nothing is published before the release";
  events.release();
  settle();
}

TEST_F(CarouselTest, AFlingStopsAtTheLastItemAndADragPastTheFirstReturnsToIt) {
  active = 10;
  showCarousel(carousel(cards(4), true, true, 0));
  fling(-200);
  EXPECT_EQ(active.get(), 13);
  active = 99;  // a change by the caller does not move a carousel on screen
  settle();
  advance(1);
  EXPECT_EQ(offsetOf(13), 0);
  slowDrag(300);
  slowDrag(300);
  slowDrag(300);
  slowDrag(300);
  EXPECT_EQ(active.get(), 10);
  slowDrag(150);  // from the first, further right: the first again, written again
  EXPECT_EQ(active.get(), 10);
}

TEST_F(CarouselTest, WhenChangingIsNotAllowedTheItemsSpringBackAndNothingIsWritten) {
  showCarousel(carousel(cards(5), false, true, 0));
  slowDrag(-250);
  EXPECT_EQ(active.get(), 12);
  advance(1);
  EXPECT_EQ(offsetOf(12), 0);
  // Without an item of the active identity, the items stay where the drag left them.
  active = 99;
  slowDrag(-100);
  advance(1);
  EXPECT_NEAR(offsetOf(13), 0, 1e-9);
  EXPECT_EQ(active.get(), 99);
}

TEST_F(CarouselTest, AnUnknownActiveItemAtAppearanceKeepsTheInitialPositions) {
  active = 99;
  showCarousel(carousel(cards(5), true, true, 0, 1));
  EXPECT_EQ(offsetOf(11), 0);
}

TEST_F(CarouselTest, WithoutABindingTheActiveItemIsTheCarouselsOwn) {
  active = 99;  // not bound: ignored
  showCarousel(carousel(cards(3), true, false, 11));
  EXPECT_EQ(offsetOf(11), 0);
  slowDrag(-100);
  advance(1);
  EXPECT_EQ(offsetOf(12), 0);
  EXPECT_EQ(active.get(), 99);
}

TEST_F(CarouselTest, AnEmptyCarouselTakesDragsAndPublishesNothing) {
  showCarousel(carousel({}, true, true, 0));
  fling(-300);
  EXPECT_EQ(active.get(), 12);
}

}  // namespace
}  // namespace app
