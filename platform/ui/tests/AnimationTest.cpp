#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <functional>
#include <string>

using namespace ui;

namespace {

class AnimationTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override { view = View::make<View>(Rect{0, 0, 100, 100}); }
  std::shared_ptr<View> view;
};

TEST_F(AnimationTest, ModelChangesAtOncePresentationInterpolates) {
  std::vector<bool> done;
  animate(
      1.0, 0, {.curve = AnimationCurve::linear},
      [&] {
        view->setAlpha(0);
        view->setFrame({100, 0, 100, 100});
      },
      [&](bool f) { done.push_back(f); });
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->frame(), (Rect{100, 0, 100, 100}));
  EXPECT_DOUBLE_EQ(presentedAlpha(*view), 1);
  advance(0.5);
  EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9);
  EXPECT_NEAR(presentedFrame(*view).x(), 50, 1e-9);
  EXPECT_TRUE(hasAnimations(*view));
  EXPECT_TRUE(done.empty());
  advance(0.5);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_FALSE(hasAnimations(*view));
  EXPECT_EQ(presentedAlpha(*view), 0);
}

TEST_F(AnimationTest, CurvesShapeTheMiddle) {
  struct Case {
    AnimationCurve curve;
    double lo, hi;  // presented alpha at a quarter of the way
  } cases[] = {
      {AnimationCurve::linear, 0.25, 0.25},
      {AnimationCurve::easeIn, 0.0, 0.2},
      {AnimationCurve::easeOut, 0.3, 0.6},
      {AnimationCurve::easeInOut, 0.05, 0.2},
  };
  for (auto& c : cases) {
    view->setAlpha(0);
    animate(1.0, 0, {.curve = c.curve}, [&] { view->setAlpha(1); });
    advance(0.25);
    double a = presentedAlpha(*view);
    EXPECT_GE(a, c.lo - 1e-9);
    EXPECT_LE(a, c.hi + 1e-9);
    advance(1);
  }
}

TEST_F(AnimationTest, NewAnimationOfTheSamePropertyInterruptsTheOld) {
  std::vector<std::string> events;
  animate(
      1.0, [&] { view->setAlpha(0); }, [&](bool f) { events.push_back(f ? "first:true" : "first:false"); });
  advance(0.5);
  animate(
      1.0, [&] { view->setAlpha(1); }, [&](bool f) { events.push_back(f ? "second:true" : "second:false"); });
  runUntilIdle();
  EXPECT_EQ(events, std::vector<std::string>{"first:false"});
  EXPECT_DOUBLE_EQ(presentedAlpha(*view), 0) << "starts from the last model value";
  advance(1);
  EXPECT_EQ(events, (std::vector<std::string>{"first:false", "second:true"}));
}

TEST_F(AnimationTest, BeginFromCurrentStateStartsWhereTheScreenIs) {
  animate(1.0, 0, {.curve = AnimationCurve::linear}, [&] { view->setAlpha(0); });
  advance(0.5);
  animate(1.0, 0, {.curve = AnimationCurve::linear, .beginFromCurrentState = true}, [&] { view->setAlpha(1); });
  EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9);
  advance(0.5);
  EXPECT_NEAR(presentedAlpha(*view), 0.75, 1e-9);
}

TEST_F(AnimationTest, DelayHoldsTheStartValue) {
  bool finished = false;
  animate(
      1.0, 0.5, {.curve = AnimationCurve::linear},
      [&] {
        view->setCenter({150, 50});
      },
      [&](bool f) { finished = f; });
  advance(0.4);
  EXPECT_EQ(presentedCenter(*view), (Point{50, 50}));
  advance(0.6);
  EXPECT_NEAR(presentedCenter(*view).x, 100, 1e-9);
  advance(0.49);
  EXPECT_FALSE(finished);
  advance(0.02);
  EXPECT_TRUE(finished);
}

// An animation repaints its view at the frames where it moves: not while it waits out its delay
// or holds between keyframes (a text that stays a second before it fades), at every frame
// while it moves, and once more where it ends.
TEST_F(AnimationTest, AnAnimationRepaintsOnlyTheFramesWhereItsViewChanges) {
  constexpr double kFrame = 1.0 / 60;
  auto window = View::make<Window>(Size{300, 300});
  window->addSubview(view);
  // Which of the next `frames` frames repaint the view.
  auto repainted = [&](int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      window->clearDirty();
      advance(kFrame);
      out += window->damage().isEmpty() ? '.' : '#';
    }
    return out;
  };
  struct Case {
    const char* name;
    std::function<void()> start;
    std::string frames;  // from the first frame after the start
  } cases[] = {
      {"a fade after a delay",
       [&] { animate(0.1, 0.2, {.curve = AnimationCurve::linear}, [&] { view->setAlpha(0); }); },
       // its first frame shows the start value; then it waits; it fades over six frames, and
       // repaints once more where it ends
       "#...........#######........."},
      {"a move", [&] { animate(0.1, 0, {.curve = AnimationCurve::linear}, [&] {
                         view->setCenter({60, 50});
                       }); },
       "######......................"},
      {"keyframes holding in the middle",
       [&] {
         animateKeyframes(0.3, 0, [&](const AddKeyframe& add) {
           add(0, 0.2, [&] { view->setAlpha(0.5); });
           add(0.8, 0.2, [&] { view->setAlpha(0); });
         });
       },
       "####..........#####..........."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view->setAlpha(1);
    view->setCenter({50, 50});
    c.start();
    EXPECT_EQ(repainted(int(c.frames.size())), c.frames);
    removeAllAnimations(*view);
    advance(1);
  }
}

// The frame painted as a move starts shows the view where it was; the first frame of the move
// repaints that place as well as the new one, or the old picture stays behind.
TEST_F(AnimationTest, TheFirstFrameOfAMoveRepaintsWhereTheViewWas) {
  auto window = View::make<Window>(Size{300, 300});
  window->addSubview(view);
  animate(0.3, 0, {.curve = AnimationCurve::linear}, [&] { view->setCenter({250, 50}); });
  window->clearDirty();  // painted: the view shows at its start
  advance(1.0 / 60);
  EXPECT_GT(presentedFrame(*view).minX(), 0);
  EXPECT_TRUE(window->damage().covers(Rect{0, 0, 100, 100}));
  EXPECT_TRUE(window->damage().covers(presentedFrame(*view)));
}

TEST_F(AnimationTest, RemoveAllAnimationsEndsAtTheModelWithFalse) {
  std::optional<bool> finished;
  animate(
      1.0, [&] { view->setTransform(AffineTransform::scale(0.8, 0.8)); }, [&](bool f) { finished = f; });
  advance(0.3);
  removeAllAnimations(*view);
  EXPECT_EQ(presentedTransform(*view), AffineTransform::scale(0.8, 0.8));
  runUntilIdle();
  EXPECT_EQ(finished, false);
}

TEST_F(AnimationTest, PerformWithoutAnimationAndUnchangedValuesDoNotAnimate) {
  bool finished = false;
  animate(
      1.0,
      [&] {
        performWithoutAnimation([&] { view->setAlpha(0.5); });
        view->setBackgroundColor(view->backgroundColor());
      },
      [&](bool f) { finished = f; });
  EXPECT_FALSE(hasAnimations(*view));
  EXPECT_EQ(presentedAlpha(*view), 0.5);
  advance(1);
  EXPECT_TRUE(finished) << "the completion still waits for the duration";
}

TEST_F(AnimationTest, SpringOvershootsWhenUnderdampedAndSettlesAtTheEnd) {
  animateSpring(1.0, 0, 0.3, 0, {}, [&] { view->setCenter({150, 50}); });
  double highest = 0;
  for (int i = 0; i < 100; ++i) {
    advance(0.01);
    highest = std::max(highest, presentedCenter(*view).x);
  }
  EXPECT_GT(highest, 150);
  EXPECT_EQ(presentedCenter(*view), (Point{150, 50}));

  animateSpring(1.0, 0, 1.0, 0, {}, [&] { view->setCenter({50, 50}); });
  highest = 200;
  double lowest = 200;
  for (int i = 0; i < 100; ++i) {
    advance(0.01);
    lowest = std::min(lowest, presentedCenter(*view).x);
  }
  EXPECT_GE(lowest, 50 - 1e-6) << "critically damped: no overshoot";
  EXPECT_FALSE(hasAnimations(*view));
}

TEST_F(AnimationTest, KeyframesStepThroughTheirValues) {
  bool finished = false;
  animateKeyframes(
      1.0, 0,
      [&](const AddKeyframe& add) {
        add(0, 0.5, [&] { view->setAlpha(0); });
        add(0.5, 0.5, [&] { view->setAlpha(0.5); });
      },
      [&](bool f) { finished = f; });
  EXPECT_EQ(view->alpha(), 0.5);
  advance(0.25);
  EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9);
  advance(0.25);
  EXPECT_NEAR(presentedAlpha(*view), 0, 1e-9);
  advance(0.25);
  EXPECT_NEAR(presentedAlpha(*view), 0.25, 1e-9);
  advance(0.25);
  EXPECT_TRUE(finished);
  EXPECT_EQ(presentedAlpha(*view), 0.5);
}

TEST_F(AnimationTest, AutoreverseRepeatRunsUntilRemoved) {
  std::optional<bool> finished;
  animate(
      0.5, 0, {.curve = AnimationCurve::linear, .repeat = true, .autoreverse = true}, [&] { view->setAlpha(0); },
      [&](bool f) { finished = f; });
  advance(0.75);
  EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9);
  advance(10.0);
  EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9);
  EXPECT_FALSE(finished);
  removeAllAnimations(*view);
  runUntilIdle();
  EXPECT_EQ(finished, false);
}

TEST_F(AnimationTest, PropertyAnimatorReportsProgressAndStopsWhereItIs) {
  auto animator = std::make_shared<PropertyAnimator>(1.0, AnimationCurve::linear, [&] { view->setAlpha(0); });
  std::vector<PropertyAnimator::Position> ends;
  animator->addCompletion([&](PropertyAnimator::Position p) { ends.push_back(p); });
  animator->startAnimation();
  advance(0.4);
  EXPECT_NEAR(animator->fractionComplete(), 0.4, 1e-9);
  animator->stopAnimation(false);
  EXPECT_NEAR(view->alpha(), 0.6, 1e-9);
  EXPECT_FALSE(hasAnimations(*view));
  advance(1);
  EXPECT_EQ(ends, std::vector<PropertyAnimator::Position>{PropertyAnimator::Position::current});
}

// The animator keeps notes on the views it animates; every way a track ends must leave the
// view's other tracks presented.
TEST_F(AnimationTest, EveryWayOneAnimationEndsLeavesTheOthersRunning) {
  struct Case {
    std::string name;
    double moveFor;
    std::function<void()> end;  // ends the move, a second after it began
  };
  std::shared_ptr<PropertyAnimator> mover;
  std::vector<Case> cases = {
      {"it runs out", 1.0, [&] {}},
      {"another move replaces it", 3.0, [&] { animate(0.5, [&] {
                                                view->setCenter({20, 20});
                                              }); }},
      {"its animator stops", 3.0, [&] { mover->stopAnimation(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    performWithoutAnimation([&] {
      view->setAlpha(1);
      view->setCenter({50, 50});
    });
    animate(4.0, 0, {.curve = AnimationCurve::linear}, [&] { view->setAlpha(0); });
    mover = std::make_shared<PropertyAnimator>(c.moveFor, AnimationCurve::linear, [&] { view->setCenter({0, 0}); });
    mover->startAnimation();
    advance(1);
    c.end();
    advance(1);
    EXPECT_NEAR(presentedAlpha(*view), 0.5, 1e-9) << "the fade still runs";
    EXPECT_TRUE(hasAnimations(*view));
    advance(3);
    EXPECT_FALSE(hasAnimations(*view));
    EXPECT_EQ(presentedAlpha(*view), 0);
    EXPECT_EQ(presentedCenter(*view), view->center());
  }
}

TEST_F(AnimationTest, AMoveMarksTheViewAndItsAncestorsUntilNothingMoves) {
  struct Case {
    std::string name;
    std::function<void()> change;
    bool moves;
  };
  std::vector<Case> cases = {
      {"alpha", [&] { view->setAlpha(0.5); }, false},
      {"background", [&] { view->setBackgroundColor(Color::red()); }, false},
      {"bounds", [&] { view->setBounds(Rect(0, 0, 50, 50)); }, true},
      {"center",
       [&] {
         view->setCenter({10, 10});
       },
       true},
      {"transform", [&] { view->setTransform(AffineTransform::scale(2, 2)); }, true},
  };
  auto root = View::make<View>(Rect(0, 0, 300, 300));
  auto parent = View::make<View>(Rect(0, 0, 200, 200));
  auto sibling = View::make<View>(Rect(0, 0, 10, 10));
  root->addSubview(parent);
  parent->addSubview(view);
  parent->addSubview(sibling);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animate(1, c.change);
    EXPECT_EQ(mayPresentOffModel(*view), c.moves);
    EXPECT_EQ(mayPresentOffModel(*parent), c.moves);
    EXPECT_EQ(mayPresentOffModel(*root), c.moves);
    EXPECT_FALSE(mayPresentOffModel(*sibling));
    advance(1.5);
    EXPECT_FALSE(mayPresentOffModel(*view));
    EXPECT_FALSE(mayPresentOffModel(*root));
  }

  // A subtree that moves takes the mark to its new ancestors.
  animate(1, [&] { view->setCenter({30, 30}); });
  auto holder = View::make<View>(Rect(0, 0, 10, 10));
  holder->addSubview(parent);
  EXPECT_TRUE(mayPresentOffModel(*holder));
  removeAllAnimations(*view);
  EXPECT_FALSE(mayPresentOffModel(*holder));
  EXPECT_FALSE(mayPresentOffModel(*view));
}

}  // namespace
