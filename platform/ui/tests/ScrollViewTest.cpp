#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

Event wheel(Point at, Point delta, bool precise = true) {
  Event e;
  e.type = EventType::scrollWheel;
  e.location = at;
  e.scrollDelta = delta;
  e.preciseScroll = precise;
  return e;
}

Event mouse(EventType type, Point at, double time) {
  Event e;
  e.type = type;
  e.location = at;
  e.timestamp = time;
  return e;
}

struct Recorder : ScrollViewDelegate {
  std::vector<std::string> calls;
  std::optional<Point> retarget;
  Point lastVelocity;
  void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("beginDrag"); }
  void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& target) override {
    lastVelocity = velocity;
    calls.push_back("willEndDrag");
    if (retarget) target = *retarget;
  }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    calls.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("endDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("endAnimation"); }
};

struct ScrollFixture : ::testing::Test {
  std::shared_ptr<Window> window = View::make<Window>(Size{400, 400});
  std::shared_ptr<ScrollView> scroll = View::make<ScrollView>(Rect{0, 0, 300, 200});
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  double clock = 0;

  void SetUp() override {
    runloop::RunLoop::main().reset();
    runloop::RunLoop::main().useVirtualClock(100);
    clock = runloop::RunLoop::main().now();
    window->addSubview(scroll);
    scroll->setContentSize({300, 1000});
    scroll->setDelegate(recorder);
    window->layoutIfNeeded();
  }
  void TearDown() override { runloop::RunLoop::main().reset(); }

  // A press, moves of `step` each 10 ms, and a release; optionally a pause before releasing.
  void drag(Point from, Point step, int moves, double pauseBeforeRelease = 0) {
    window->sendEvent(mouse(EventType::mouseDown, from, clock));
    Point at = from;
    for (int i = 0; i < moves; ++i) {
      clock += 0.01;
      at = at + step;
      window->sendEvent(mouse(EventType::mouseDragged, at, clock));
    }
    clock += 0.01 + pauseBeforeRelease;
    window->sendEvent(mouse(EventType::mouseUp, at, clock));
  }
  void advance(double seconds) {
    runloop::RunLoop::main().advance(seconds);
    clock = runloop::RunLoop::main().now();
  }
};

}  // namespace

TEST_F(ScrollFixture, WheelScrollsAndClampsToTheContent) {
  struct Case {
    double start, delta, expected;
  } cases[] = {{0, 150, 150}, {700, 500, 800}, {100, -5000, 0}, {800, 1, 800}};
  for (auto c : cases) {
    scroll->setContentOffset({0, c.start});
    window->sendEvent(wheel({50, 50}, {0, c.delta}));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, c.expected})) << "from " << c.start << " by " << c.delta;
  }
  // Sideways wheel over vertical content moves nothing.
  scroll->setContentOffset({0, 10});
  EXPECT_FALSE(scroll->scrollWheel(wheel({50, 50}, {30, 0})));
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 10}));
}

TEST_F(ScrollFixture, AWheelAtTheEdgeGoesToTheEnclosingScrollView) {
  auto outer = View::make<ScrollView>(Rect{0, 0, 400, 400});
  outer->setContentSize({400, 2000});
  scroll->removeFromSuperview();
  window->addSubview(outer);
  outer->addSubview(scroll);
  scroll->setContentOffset({0, 800});  // at the bottom already
  window->sendEvent(wheel({50, 50}, {0, 40}));
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 800}));
  EXPECT_EQ(outer->contentOffset(), (Point{0, 40}));
}

TEST_F(ScrollFixture, TheOffsetMovesChildrenInWindowSpaceAndHitTesting) {
  auto child = View::make<View>(Rect{20, 500, 100, 50});
  scroll->addSubview(child);
  scroll->setContentOffset({0, 450});
  EXPECT_EQ(scroll->bounds().origin, (Point{0, 450}));
  EXPECT_EQ(child->convertRectTo(child->bounds(), nullptr), (Rect{20, 50, 100, 50}));
  EXPECT_EQ(window->hitTest({30, 60}), child);
  EXPECT_EQ(window->hitTest({30, 110}), scroll);
  Event e = mouse(EventType::mouseDown, {30, 60}, 0);
  EXPECT_EQ(e.locationIn(child.get()), (Point{10, 10}));
}

TEST_F(ScrollFixture, DraggingScrollsWithTheMouseAndAFlingDecelerates) {
  drag({100, 150}, {0, -10}, 5);  // 50 points up in 50 ms: a fling
  EXPECT_EQ(scroll->contentOffset().y, 40) << "the first move only crosses the slop";
  EXPECT_TRUE(scroll->isDecelerating());
  EXPECT_GT(recorder->lastVelocity.y, 0.5) << "the offset grows: a positive velocity";
  advance(10);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_GT(scroll->contentOffset().y, 100);
  EXPECT_LE(scroll->contentOffset().y, 800);
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"beginDrag", "willEndDrag", "endDrag+decelerate", "endDecelerating"}));
}

TEST_F(ScrollFixture, APauseBeforeReleaseStopsWithoutDeceleration) {
  drag({100, 150}, {0, -10}, 5, 0.5);
  EXPECT_EQ(scroll->contentOffset().y, 40) << "the first move only crosses the slop";
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"beginDrag", "willEndDrag", "endDrag"}));
}

TEST_F(ScrollFixture, TheDelegateChangesTheTargetOfADrag) {
  recorder->retarget = Point{0, 300};
  drag({100, 150}, {0, -10}, 5);
  advance(0.2);
  EXPECT_GT(scroll->contentOffset().y, 50);
  EXPECT_LT(scroll->contentOffset().y, 300);
  advance(10);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
  EXPECT_EQ(recorder->calls.back(), "endDecelerating");
}

TEST_F(ScrollFixture, PagingSnapsToAPageOnTheVirtualClock) {
  scroll->setContentSize({1500, 200});
  scroll->setPagingEnabled(true);
  struct Case {
    double stepX;
    int moves;
    double pause;
    double expectedX;
  } cases[] = {
      {-10, 5, 0, 300},    // a quick flick left: next page, though it moved only 50
      {-10, 5, 0.5, 0},    // the same distance slowly: back to the nearest page
      {-40, 5, 0.5, 300},  // 160 slowly: nearest is the next page
      {-100, 8, 0, 300},   // a long fast fling still moves one page
  };
  for (auto c : cases) {
    scroll->setContentOffset({0, 0});
    recorder->calls.clear();
    drag({250, 100}, {c.stepX, 0}, c.moves, c.pause);
    advance(5);
    EXPECT_EQ(scroll->contentOffset(), (Point{c.expectedX, 0})) << "step " << c.stepX << " pause " << c.pause;
    EXPECT_FALSE(scroll->isAnimating());
  }
}

TEST_F(ScrollFixture, PagingWheelMovesOnePagePerNotch) {
  scroll->setContentSize({300, 600});
  scroll->setPagingEnabled(true);
  window->sendEvent(wheel({50, 50}, {0, 3}, false));
  window->sendEvent(wheel({50, 50}, {0, 3}, false));  // during the animation: one more page
  advance(1);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 400}));
  window->sendEvent(wheel({50, 50}, {0, 3}, false));
  advance(1);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 400})) << "no page beyond the content";
}

TEST_F(ScrollFixture, AnimatedOffsetEndsOnTimeAndTellsTheDelegate) {
  scroll->setContentOffset({0, 400}, true);
  advance(0.15);
  double mid = scroll->contentOffset().y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 400);
  advance(0.2);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 400}));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"endAnimation"}));
  // A press stops a running animation where it is.
  scroll->setContentOffset({0, 0}, true);
  advance(0.1);
  window->sendEvent(mouse(EventType::mouseDown, {50, 50}, clock));
  window->sendEvent(mouse(EventType::mouseUp, {50, 50}, clock));
  double stopped = scroll->contentOffset().y;
  advance(1);
  EXPECT_EQ(scroll->contentOffset().y, stopped);
  EXPECT_FALSE(scroll->isAnimating());
}

TEST_F(ScrollFixture, ScrollRectToVisibleMovesTheLeastDistance) {
  struct Case {
    double start;
    Rect rect;
    double expected;
  } cases[] = {{0, {0, 250, 10, 50}, 100},
               {300, {0, 100, 10, 50}, 100},
               {300, {0, 350, 10, 50}, 300},
               {0, {0, 990, 10, 50}, 800}};
  for (auto c : cases) {
    scroll->setContentOffset({0, c.start});
    scroll->scrollRectToVisible(c.rect, false);
    EXPECT_EQ(scroll->contentOffset().y, c.expected) << c.rect;
  }
}

TEST_F(ScrollFixture, InsetsWidenTheRangeOfOffsets) {
  scroll->setContentInset({20, 0, 30, 0});
  EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -20}));
  EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 830}));
  scroll->setContentSize({300, 100});  // smaller than the view
  EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, -20}));
}

// The indicators keep inside the insets: the vertical one runs from the top inset to the bottom
// inset and stands off the right one, at either end of the scroll, content insets included.
TEST_F(ScrollFixture, TheIndicatorsStayInsideTheirInsets) {
  struct Case {
    const char* name;
    EdgeInsets indicator, content;
  };
  const double thickness = 3, margin = 2;
  for (const Case& c :
       {Case{"no insets", {}, {}}, Case{"18 top and bottom", {18, 0, 18, 0}, {}}, Case{"all sides", {10, 4, 30, 6}, {}},
        Case{"with a content inset below", {18, 0, 18, 0}, {0, 0, 40, 0}}}) {
    scroll->setContentInset(c.content);
    scroll->setScrollIndicatorInsets(c.indicator);
    EXPECT_EQ(scroll->scrollIndicatorInsets(), c.indicator) << c.name;
    for (bool atEnd : {false, true}) {
      scroll->setContentOffset(atEnd ? scroll->maximumContentOffset() : scroll->minimumContentOffset());
      const Rect b = scroll->bounds();
      auto frame = scroll->verticalScrollIndicatorFrame();
      ASSERT_TRUE(frame) << c.name;
      const std::string where = std::string(c.name) + (atEnd ? ", at the end" : ", at the start");
      EXPECT_DOUBLE_EQ(frame->maxX(), b.maxX() - c.indicator.right - margin) << where;
      EXPECT_DOUBLE_EQ(frame->width(), thickness) << where;
      if (atEnd)
        EXPECT_DOUBLE_EQ(frame->maxY(), b.maxY() - c.indicator.bottom - margin) << where;
      else
        EXPECT_DOUBLE_EQ(frame->minY(), b.minY() + c.indicator.top + margin) << where;
      EXPECT_GE(frame->minY(), b.minY() + c.indicator.top) << where;
      EXPECT_LE(frame->maxY(), b.maxY() - c.indicator.bottom) << where;
      EXPECT_FALSE(scroll->horizontalScrollIndicatorFrame()) << where << ": the content is no wider";
    }
  }
}

TEST_F(ScrollFixture, TheHorizontalIndicatorKeepsInsideItsSideInsetsAndAboveTheBottomOne) {
  scroll->setContentSize({1200, 200});
  scroll->setScrollIndicatorInsets({0, 16, 12, 24});
  EXPECT_FALSE(scroll->verticalScrollIndicatorFrame());
  scroll->setContentOffset(scroll->minimumContentOffset());
  auto start = scroll->horizontalScrollIndicatorFrame();
  ASSERT_TRUE(start);
  EXPECT_DOUBLE_EQ(start->minX(), 16 + 2);
  EXPECT_DOUBLE_EQ(start->maxY(), 200 - 12 - 2);
  scroll->setContentOffset(scroll->maximumContentOffset());
  auto end = scroll->horizontalScrollIndicatorFrame();
  ASSERT_TRUE(end);
  EXPECT_DOUBLE_EQ(end->maxX(), scroll->bounds().maxX() - 24 - 2);
  // A track shorter than the shortest indicator: the indicator fits the track.
  scroll->setScrollIndicatorInsets({0, 150, 0, 140});
  auto squeezed = scroll->horizontalScrollIndicatorFrame();
  ASSERT_TRUE(squeezed);
  EXPECT_LE(squeezed->width(), 300 - 150 - 140 - 2 * 2);
}

namespace {

// The offsets an animated scroll shows at each frame until it ends, the frames that marked
// damage, and whether each of those moved.
struct ScrollFrames {
  std::vector<double> offsets;
  int framesWithDamage = 0, framesWithDamageButNoMove = 0;
};

ScrollFrames runFrames(Window& window, ScrollView& scroll, int frames) {
  ScrollFrames out;
  for (int i = 0; i < frames; ++i) {
    window.clearDirty();
    const double before = scroll.contentOffset().y;
    runloop::RunLoop::main().advance(1.0 / 60);
    const double after = scroll.contentOffset().y;
    out.offsets.push_back(after);
    if (!window.damage().isEmpty()) {
      ++out.framesWithDamage;
      if (after == before) ++out.framesWithDamageButNoMove;
    }
  }
  return out;
}

}  // namespace

// On its way the content moves by whole device pixels from where it started, and ends exactly
// where it was asked to; a frame that would move it by less than a pixel repaints nothing.
TEST_F(ScrollFixture, AnAnimatedScrollMovesByWholeDevicePixelsAndRepaintsOnlyWhenItMoves) {
  const struct {
    double scale, from, to;
  } cases[] = {
      {1, 0, 400}, {1, 0, 20}, {1, 0.25, 20.6}, {2, 0, 20}, {2, 3.3, 23.7}, {3, 10, 4}, {1, 100, 97}, {2, 0, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " from " << c.from << " to " << c.to);
    window->setScaleFactor(c.scale);
    scroll->setContentOffset({0, c.from});
    scroll->setContentOffset({0, c.to}, true);
    auto frames = runFrames(*window, *scroll, 30);
    EXPECT_FALSE(scroll->isAnimating());
    ASSERT_EQ(frames.offsets.back(), c.to);
    int moves = 0;
    double last = c.from;
    for (double y : frames.offsets) {
      if (y == c.to) break;
      const double pixels = (y - c.from) * c.scale;
      EXPECT_NEAR(pixels, std::round(pixels), 1e-9) << y;
      if (y != last) ++moves;
      last = y;
    }
    EXPECT_EQ(frames.framesWithDamageButNoMove, 0);
    EXPECT_EQ(frames.framesWithDamage, moves + 1);  // the last frame lands on the target
    // A move of a few pixels takes a few frames, not one per frame of the 0.3 s.
    if (std::abs(c.to - c.from) * c.scale <= 6) {
      EXPECT_LE(frames.framesWithDamage, 7);
    }
  }
}

// An animated scroll asked for while one runs takes the new offset into it: the content keeps
// moving the same way, without a stop, and arrives when the first scroll would have ended.
// Asked for near its end, a new scroll of its own starts from where the content is.
TEST_F(ScrollFixture, AScrollAskedForDuringAnAnimatedScrollJoinsIt) {
  const struct {
    const char* what;
    std::vector<int> askedAt;  // frames after the first ask, each 20 points further
    int endsAfter;             // frames
  } cases[] = {
      {"one", {0}, 18},
      {"four in quick succession", {0, 3, 6, 9}, 18},
      {"one near the end", {0, 15}, 33},
      {"a late one after a quick pair", {0, 3, 13}, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runloop::RunLoop::main().reset();
    runloop::RunLoop::main().useVirtualClock(100);
    scroll->setContentOffset({0, 0});
    recorder->calls.clear();
    const double start = runloop::RunLoop::main().now();
    std::vector<double> offsets;
    double target = 0;
    std::size_t asked = 0;
    std::optional<double> endedAt;
    for (int frame = 0; frame < 60 && !endedAt; ++frame) {
      while (asked < c.askedAt.size() && c.askedAt[asked] == frame) {
        target += 20;
        scroll->setContentOffset({0, target}, true);
        ++asked;
      }
      runloop::RunLoop::main().advance(1.0 / 60);
      offsets.push_back(scroll->contentOffset().y);
      if (!scroll->isAnimating()) endedAt = runloop::RunLoop::main().now() - start;
    }
    ASSERT_TRUE(endedAt);
    EXPECT_NEAR(*endedAt, c.endsAfter / 60.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(scroll->contentOffset().y, target);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"endAnimation"}));
    for (std::size_t i = 1; i < offsets.size(); ++i) {
      EXPECT_GE(offsets[i], offsets[i - 1]) << "frame " << i;       // never back
      EXPECT_LE(offsets[i] - offsets[i - 1], 12) << "frame " << i;  // never a jump
    }
  }
}
