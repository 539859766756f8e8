#include <gtest/gtest.h>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/InputWaiting.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

using namespace ui;
using State = GestureRecognizer::State;

namespace {

// Records what the press reached: the view's own handlers.
class PressView : public View {
 public:
  using View::View;
  int downs = 0, drags = 0, ups = 0, cancels = 0;
  bool mouseDown(const Event&) override { return ++downs, true; }
  bool mouseDragged(const Event&) override { return ++drags, true; }
  bool mouseUp(const Event&) override { return ++ups, true; }
  void mouseCancelled(const Event&) override { ++cancels; }
};

class GestureTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    window = View::make<Window>(Size{400, 300});
    target = View::make<PressView>(Rect{100, 100, 200, 100});
    window->addSubview(target);
  }
  template <typename G>
  std::shared_ptr<G> add(std::vector<State>* states) {
    auto g = std::make_shared<G>([states](GestureRecognizer& r) { states->push_back(r.state()); });
    target->addGestureRecognizer(g);
    return g;
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<PressView> target;
  std::unique_ptr<ui::testing::EventGenerator> gen_;
  ui::testing::EventGenerator& gen() {
    if (!gen_) gen_ = std::make_unique<ui::testing::EventGenerator>(*window);
    return *gen_;
  }
};

TEST_F(GestureTest, SingleTapRecognisesOnReleaseAndCancelsTheViewsPress) {
  std::vector<State> states;
  auto tap = add<TapGestureRecognizer>(&states);
  Point at;
  tap->addTarget([&](GestureRecognizer& g) { at = g.locationIn(target.get()); });
  gen().click({150, 120});
  EXPECT_EQ(states, std::vector<State>{State::recognized});
  EXPECT_EQ(at, (Point{50, 20}));
  EXPECT_EQ(tap->view(), target.get());
  EXPECT_EQ(target->downs, 1);
  EXPECT_EQ(target->ups, 0);
  EXPECT_EQ(target->cancels, 1);
  EXPECT_EQ(tap->state(), State::possible);  // ready for the next one
}

TEST_F(GestureTest, TapThatDoesNotCancelLetsTheViewFinishItsPress) {
  std::vector<State> states;
  auto tap = add<TapGestureRecognizer>(&states);
  tap->cancelsTouchesInView = false;
  gen().click({150, 120});
  EXPECT_EQ(states.size(), 1u);
  EXPECT_EQ(target->ups, 1);
  EXPECT_EQ(target->cancels, 0);
}

TEST_F(GestureTest, TapFailsWhenThePressMovesTooFar) {
  std::vector<State> states;
  add<TapGestureRecognizer>(&states);
  gen().dragFromTo({150, 120}, {170, 120});
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(target->ups, 1);
}

TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail) {
  std::vector<State> single, twice;
  auto one = add<TapGestureRecognizer>(&single);
  auto two = add<TapGestureRecognizer>(&twice);
  two->numberOfTapsRequired = 2;
  one->requireToFail(two);

  gen().doubleClick({150, 150});
  EXPECT_EQ(twice.size(), 1u);
  advance(1);
  EXPECT_TRUE(single.empty());

  gen().click({150, 150});
  EXPECT_TRUE(single.empty()) << "still waiting for a second tap";
  advance(0.2);
  EXPECT_TRUE(single.empty());
  advance(0.2);
  EXPECT_EQ(single.size(), 1u);
  EXPECT_EQ(twice.size(), 1u);
}

TEST_F(GestureTest, SecondTapTooLateIsNotADoubleTap) {
  std::vector<State> twice;
  auto two = add<TapGestureRecognizer>(&twice);
  two->numberOfTapsRequired = 2;
  gen().click({150, 150});
  advance(0.5);
  gen().click({150, 150});
  EXPECT_TRUE(twice.empty());
}

// The main thread was busy past the interval after the first click: the timer runs before the
// second click, which waits in the platform's queue stamped 80 ms after the first.
TEST_F(GestureTest, ADoubleClickQueuedBehindABusyFrameIsStillADoubleTap) {
  for (bool queued : {true, false}) {
    SCOPED_TRACE(queued ? "the second click waits in the queue" : "nothing waits");
    std::vector<State> twice;
    auto two = add<TapGestureRecognizer>(&twice);
    two->numberOfTapsRequired = 2;
    bool waiting = false;
    setInputWaiting([&waiting] { return waiting; });
    auto send = [&](EventType type, double stamp) {
      Event e;
      e.type = type;
      e.location = {150, 150};
      e.timestamp = stamp;
      window->sendEvent(e);
    };
    const double t0 = now();
    send(EventType::mouseDown, t0);
    send(EventType::mouseUp, t0 + 0.01);
    waiting = queued;
    advance(0.6);
    waiting = false;
    send(EventType::mouseDown, t0 + 0.08);
    send(EventType::mouseUp, t0 + 0.09);
    EXPECT_EQ(twice, queued ? std::vector<State>{State::recognized} : std::vector<State>{});
    setInputWaiting(nullptr);
    target->removeGestureRecognizer(two.get());
    advance(1);
  }
}

// Input that keeps coming (a stream of moves) does not keep a lone click waiting for ever.
TEST_F(GestureTest, WaitingInputHoldsTheTapOnlyABoundedWhile) {
  std::vector<State> twice;
  auto two = add<TapGestureRecognizer>(&twice);
  two->numberOfTapsRequired = 2;
  setInputWaiting([] { return true; });
  const double t0 = now();
  gen().click({150, 150});
  advance(1.5);
  Event e;
  e.location = {150, 150};
  for (auto [type, stamp] : {std::pair{EventType::mouseDown, t0 + 0.08}, std::pair{EventType::mouseUp, t0 + 0.09}}) {
    e.type = type;
    e.timestamp = stamp;
    window->sendEvent(e);
  }
  EXPECT_TRUE(twice.empty()) << "the first click was given up on";
  setInputWaiting(nullptr);
}

TEST_F(GestureTest, LongPressBeginsAfterTheMinimumDurationOnTheClock) {
  std::vector<State> states;
  auto lp = add<LongPressGestureRecognizer>(&states);
  gen().press({150, 150});
  advance(0.49);
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(target->cancels, 0);
  advance(0.02);
  EXPECT_EQ(states, std::vector<State>{State::began});
  EXPECT_EQ(target->cancels, 1) << "the view's press is taken when the gesture begins";
  gen().drag({155, 150});
  gen().release();
  EXPECT_EQ(states, (std::vector<State>{State::began, State::changed, State::ended}));
  EXPECT_EQ(target->ups, 0);
}

TEST_F(GestureTest, LongPressFailsOnEarlyReleaseOrMovement) {
  std::vector<State> states;
  add<LongPressGestureRecognizer>(&states);
  gen().longPress({150, 150}, 0.3);
  gen().press({150, 150});
  gen().drag({170, 150});
  advance(1);
  gen().release();
  EXPECT_TRUE(states.empty());
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity) {
  std::vector<State> states;
  auto pan = add<PanGestureRecognizer>(&states);
  std::vector<Point> translations;
  Point endVelocity;
  pan->addTarget([&](GestureRecognizer&) {
    translations.push_back(pan->translationIn(target.get()));
    if (pan->state() == State::ended) endVelocity = pan->velocityIn(nullptr);
  });
  gen().press({110, 110});
  gen().drag({112, 110});
  EXPECT_TRUE(states.empty()) << "under the minimum distance";
  gen().drag({150, 130}, 4, 0.1);  // 400 pt/s by 200 pt/s
  gen().release();
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.front(), State::began);
  EXPECT_EQ(states.back(), State::ended);
  EXPECT_EQ(translations.back(), (Point{40, 20}));
  EXPECT_NEAR(endVelocity.x, 400, 1e-6);
  EXPECT_NEAR(endVelocity.y, 200, 1e-6);
}

TEST_F(GestureTest, PanSetTranslationRebasesTheOrigin) {
  std::vector<State> states;
  auto pan = add<PanGestureRecognizer>(&states);
  gen().press({110, 110});
  gen().drag({130, 110});
  pan->setTranslation({}, nullptr);
  gen().drag({135, 112});
  EXPECT_EQ(pan->translationIn(nullptr), (Point{5, 2}));
  gen().release();
}

TEST_F(GestureTest, SwipeRecognisesOnlyItsDirections) {
  struct Case {
    unsigned direction;
    Point to;
    double seconds;
    bool recognised;
  } cases[] = {
      {SwipeGestureRecognizer::right, {250, 150}, 0.1, true},
      {SwipeGestureRecognizer::left, {250, 150}, 0.1, false},
      {SwipeGestureRecognizer::left | SwipeGestureRecognizer::up, {110, 150}, 0.1, true},
      {SwipeGestureRecognizer::down, {190, 199}, 0.1, true},
      {SwipeGestureRecognizer::right, {250, 150}, 1.0, false},   // too slow
      {SwipeGestureRecognizer::right, {200, 150}, 0.05, false},  // too short
  };
  for (const auto& c : cases) {
    std::vector<State> states;
    auto swipe = add<SwipeGestureRecognizer>(&states);
    swipe->direction = c.direction;
    gen().dragFromTo({180, 140}, c.to, 5, c.seconds);
    EXPECT_EQ(!states.empty(), c.recognised) << c.direction << " to " << c.to;
    target->removeGestureRecognizer(swipe.get());
  }
}

TEST_F(GestureTest, FirstToRecogniseWinsOverTheOthers) {
  std::vector<State> pans, longPresses;
  add<PanGestureRecognizer>(&pans);
  add<LongPressGestureRecognizer>(&longPresses);
  gen().press({150, 150});
  advance(0.6);
  gen().drag({190, 150});
  gen().release();
  EXPECT_EQ(longPresses.size(), 3u);
  EXPECT_TRUE(pans.empty());
}

struct RefusingDelegate : GestureRecognizerDelegate {
  std::shared_ptr<View> content;
  bool gestureRecognizerShouldReceive(GestureRecognizer&, const Touch& touch) override {
    Point p = touch.locationIn(content.get());
    return !content->bounds().contains(p);
  }
};

TEST_F(GestureTest, DelegateRefusingTheTouchKeepsTheRecogniserOut) {
  // A backdrop tap that closes a popup, but not when the tap lands on the popup's content.
  auto content = View::make<View>(Rect{50, 25, 100, 50});
  target->addSubview(content);
  std::vector<State> states;
  auto tap = add<TapGestureRecognizer>(&states);
  auto delegate = std::make_shared<RefusingDelegate>();
  delegate->content = content;
  tap->delegate = delegate;
  gen().click({200, 150});  // on the content
  EXPECT_TRUE(states.empty());
  gen().click({110, 110});  // on the backdrop
  EXPECT_EQ(states.size(), 1u);
}

TEST_F(GestureTest, NearestRecogniserFirstAndDisabledOnesSkipped) {
  auto inner = View::make<View>(Rect{10, 10, 50, 50});
  target->addSubview(inner);
  std::vector<State> outerStates, innerStates;
  add<TapGestureRecognizer>(&outerStates);
  auto innerTap =
      std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& g) { innerStates.push_back(g.state()); });
  inner->addGestureRecognizer(innerTap);
  gen().click({120, 120});
  EXPECT_EQ(innerStates.size(), 1u);
  EXPECT_TRUE(outerStates.empty());
  innerTap->setEnabled(false);
  gen().click({120, 120});
  EXPECT_EQ(innerStates.size(), 1u);
  EXPECT_EQ(outerStates.size(), 1u);
}

}  // namespace
