#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

using namespace ui;

namespace {

// Logs enter and exit; on enter fades its view to alpha 0.5 in the animator, on exit back.
class LogDelegate : public PointerInteractionDelegate {
 public:
  std::vector<std::string> log;
  std::optional<PointerStyle> style;
  std::optional<PointerStyle> pointerInteractionStyleFor(PointerInteraction&, const PointerRegion&) override {
    return style;
  }
  void pointerInteractionWillEnter(PointerInteraction& i, const PointerRegion& r,
                                   PointerInteractionAnimating& animator) override {
    log.push_back("enter " + std::to_string(int(r.rect.width())));
    View* v = i.view();
    animator.addAnimations([v] { v->setAlpha(0.5); });
  }
  void pointerInteractionWillExit(PointerInteraction& i, const PointerRegion&,
                                  PointerInteractionAnimating& animator) override {
    log.push_back("exit");
    View* v = i.view();
    animator.addAnimations([v] { v->setAlpha(1); });
  }
};

class PointerInteractionTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    window = View::make<Window>(Size{400, 300});
    target = View::make<View>(Rect{50, 50, 100, 100});
    child = View::make<View>(Rect{10, 10, 20, 20});
    window->addSubview(target);
    target->addSubview(child);
    delegate = std::make_shared<LogDelegate>();
    interaction = std::make_shared<PointerInteraction>(delegate);
    target->addInteraction(interaction);
    gen = std::make_unique<ui::testing::EventGenerator>(*window);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<View> target, child;
  std::shared_ptr<LogDelegate> delegate;
  std::shared_ptr<PointerInteraction> interaction;
  std::unique_ptr<ui::testing::EventGenerator> gen;
};

TEST_F(PointerInteractionTest, EnterAndExitComeOncePerVisitOverTheViewOrItsSubviews) {
  gen->moveMouse({10, 10});
  gen->moveMouse({60, 60});
  gen->moveMouse({65, 65});  // into the child: still inside
  gen->moveMouse({120, 120});
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"enter 100"}));
  EXPECT_TRUE(interaction->isPointerInside());
  gen->exitWindow();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"enter 100", "exit"}));
  EXPECT_FALSE(interaction->isPointerInside());
}

TEST_F(PointerInteractionTest, TheAnimatorsAnimationsRunAnimatedOnTheClock) {
  gen->moveMouse({60, 60});
  EXPECT_DOUBLE_EQ(target->alpha(), 0.5);  // the model value at once
  EXPECT_TRUE(hasAnimations(*target));
  EXPECT_GT(presentedAlpha(*target), 0.5);
  advance(PointerInteractionAnimating::kDuration + 0.01);
  EXPECT_FALSE(hasAnimations(*target));
  EXPECT_DOUBLE_EQ(presentedAlpha(*target), 0.5);
}

TEST_F(PointerInteractionTest, NothingHappensOnceTheDelegateIsGoneOrWhileDisabled) {
  interaction->isEnabled = false;
  gen->moveMouse({60, 60});
  gen->exitWindow();
  interaction->isEnabled = true;
  EXPECT_TRUE(delegate->log.empty());
  delegate.reset();
  gen->moveMouse({60, 60});
  gen->exitWindow();
  EXPECT_DOUBLE_EQ(target->alpha(), 1);
}

TEST_F(PointerInteractionTest, RemovedWhileThePointerIsInsideTheDelegateHearsTheExit) {
  gen->moveMouse({60, 60});
  target->removeInteraction(interaction.get());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"enter 100", "exit"}));
  EXPECT_EQ(interaction->view(), nullptr);
  gen->exitWindow();
  EXPECT_EQ(delegate->log.size(), 2u);
}

TEST_F(PointerInteractionTest, CursorFromTheViewThenFromAStyleElseTheArrow) {
  struct Case {
    const char* name;
    std::optional<Cursor> childCursor;
    std::optional<PointerStyle> style;
    Cursor expected;
  };
  for (const Case& c :
       {Case{"no style: the arrow", std::nullopt, std::nullopt, Cursor::arrow},
        Case{"the style's", std::nullopt, PointerStyle{Cursor::iBeam}, Cursor::iBeam},
        Case{"the nearer view's", Cursor::closedHand, PointerStyle{Cursor::iBeam}, Cursor::closedHand}}) {
    SCOPED_TRACE(c.name);
    child->setCursor(c.childCursor);
    delegate->style = c.style;
    gen->moveMouse({65, 65});
    EXPECT_EQ(window->currentCursor(), c.expected);
    gen->exitWindow();
    EXPECT_EQ(window->currentCursor(), std::nullopt);
  }
}

TEST_F(PointerInteractionTest, ACursorChangedUnderThePointerIsResolvedAtOnce) {
  std::vector<std::optional<Cursor>> changes;
  window->onCursorChange = [&](std::optional<Cursor> c) { changes.push_back(c); };
  gen->moveMouse({120, 120});  // over the target, beside its child
  target->setCursor(Cursor::pointingHand);
  target->setCursor(Cursor::pointingHand);  // no change, no report
  child->setCursor(Cursor::notAllowed);     // not under the pointer: nothing yet
  target->setCursor(std::nullopt);
  EXPECT_EQ(changes, (std::vector<std::optional<Cursor>>{Cursor::arrow, Cursor::pointingHand, Cursor::arrow}));
}

TEST(AssociatedValueTest, ValuesAreKeptPerKeyAndPerViewAndAnEmptyValueRemovesThem) {
  static const char keyA = 0, keyB = 0;
  auto one = View::make<View>();
  auto two = View::make<View>();
  EXPECT_EQ(one->associatedValue(&keyA), nullptr);
  one->setAssociatedValue(&keyA, Color::white());
  one->setAssociatedValue(&keyB, std::string("b"));
  two->setAssociatedValue(&keyA, Color::black());
  ASSERT_NE(one->associatedValue(&keyA), nullptr);
  EXPECT_EQ(std::any_cast<Color>(*one->associatedValue(&keyA)), Color::white());
  EXPECT_EQ(std::any_cast<Color>(*two->associatedValue(&keyA)), Color::black());
  one->setAssociatedValue(&keyA, Color::red());
  EXPECT_EQ(std::any_cast<Color>(*one->associatedValue(&keyA)), Color::red());
  one->setAssociatedValue(&keyA, std::any{});
  EXPECT_EQ(one->associatedValue(&keyA), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(*one->associatedValue(&keyB)), "b");
}

}  // namespace
