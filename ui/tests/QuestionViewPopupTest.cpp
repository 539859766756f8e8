#include <gtest/gtest.h>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/testing/PressRecordingView.h"
#include "ui/QuestionViewPopup.h"

namespace app {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

class QuestionViewPopupTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 700});
  std::shared_ptr<ui::testing::PressRecordingView> screen =
      ui::View::make<ui::testing::PressRecordingView>(Rect{0, 0, 1000, 700});
  ui::testing::EventGenerator events{*window};
  std::vector<int> answers;

  void SetUp() override {
    window->addSubview(screen);
    fillBackground(*screen);
    window->layoutPass();
  }
  // The table's show-cards prompt: two answers, 240 x 110.
  std::shared_ptr<QuestionViewPopup> prompt(std::string message = "Show your cards?",
                                            std::optional<std::string> top = std::string("Hand over")) {
    auto p = ui::View::make<QuestionViewPopup>(std::move(top), std::move(message),
                                               std::vector<std::string>{"Cancel", "Yes"}, screen, 240, 110);
    p->actionCompletion = [this](int index) { answers.push_back(index); };
    return p;
  }
  void settle() {
    window->layoutPass();
    advance(0.31);
    window->layoutPass();
  }
};

TEST_F(QuestionViewPopupTest, TheContainerHoldsTheTopLineTheMessageWhenThereIsOneAndTheAnswers) {
  auto withMessage = prompt("Show your cards?");
  auto without = prompt("");
  EXPECT_EQ(withMessage->topTextLabel->text(), "");  // not filled before show
  EXPECT_EQ(withMessage->bottomTextLabel->text(), "");
  for (auto* p : {&withMessage, &without}) {
    (*p)->show();
    settle();
  }
  auto* column = dynamic_cast<ui::StackView*>(withMessage->bottomStack->superview());
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->arrangedSubviews(),
            (std::vector<std::shared_ptr<ui::View>>{withMessage->topTextLabel, withMessage->bottomTextLabel,
                                                    withMessage->bottomStack}));
  auto* shortColumn = dynamic_cast<ui::StackView*>(without->bottomStack->superview());
  ASSERT_NE(shortColumn, nullptr);
  EXPECT_EQ(shortColumn->arrangedSubviews(),
            (std::vector<std::shared_ptr<ui::View>>{without->topTextLabel, without->bottomStack}));
  EXPECT_EQ(without->bottomTextLabel->superview(), nullptr);

  EXPECT_EQ(withMessage->topTextLabel->text(), "Hand over");
  EXPECT_EQ(withMessage->bottomTextLabel->text(), "Show your cards?");
  EXPECT_EQ(withMessage->containerView()->frame().size, (Size{240, 110}));
  // The column stands 8 points inside the container.
  EXPECT_EQ(column->frame(), (Rect{8, 8, 224, 94}));
}

TEST_F(QuestionViewPopupTest, EachAnswerReportsItsIndexAtOnceAndOnlyTheFirstLooksSecondary) {
  for (int tapped : {0, 1}) {
    SCOPED_TRACE(tapped);
    answers.clear();
    auto p = prompt();
    p->show();
    settle();
    auto buttons = p->answerButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->tag(), 0);
    EXPECT_EQ(buttons[1]->tag(), 1);
    EXPECT_EQ(buttons[0]->currentTitle(), "Cancel");
    EXPECT_LT(buttons[0]->convertRectTo(buttons[0]->bounds(), nullptr).maxX(),
              buttons[1]->convertRectTo(buttons[1]->bounds(), nullptr).minX());
    auto side = ui::Image::named(engine::SkinImages::ctaSideThemed());
    auto main = ui::Image::named(engine::SkinImages::ctaMainThemed());
    ASSERT_NE(side, main);
    EXPECT_EQ(buttons[0]->backgroundImage(ui::ControlState::normal), side);
    EXPECT_EQ(buttons[1]->backgroundImage(ui::ControlState::normal), main);

    ASSERT_TRUE(events.click(*buttons[tapped]));
    EXPECT_EQ(answers, std::vector<int>{tapped});  // before the exit has run
    EXPECT_TRUE(p->isShowing());
    advance(0.31);
    EXPECT_FALSE(p->isShowing());
    EXPECT_EQ(p->superview(), nullptr);
    EXPECT_EQ(answers, std::vector<int>{tapped});
  }
}

TEST_F(QuestionViewPopupTest, TheTopLineCountsDownOnceASecondAndTheEndIsNoAnswer) {
  auto p = prompt();
  p->startCountdown(3);
  EXPECT_TRUE(p->isShowing());
  const char* expected[] = {"Hand over(3s)", "Hand over(2s)", "Hand over(1s)", "Hand over(0s)"};
  for (const char* line : expected) {
    EXPECT_EQ(p->topTextLabel->text(), line);
    advance(0.999);
    EXPECT_EQ(p->topTextLabel->text(), line);  // not a moment early
    advance(0.001);
  }
  // Four seconds in, the count passed 0: the popup leaves with no answer.
  EXPECT_EQ(p->topTextLabel->text(), "Hand over(0s)");
  EXPECT_EQ(p->timers.count(), 0u);
  advance(0.31);
  EXPECT_FALSE(p->isShowing());
  EXPECT_EQ(p->superview(), nullptr);
  EXPECT_TRUE(answers.empty());
}

TEST_F(QuestionViewPopupTest, WithoutACountdownTheTopTextStandsAloneAndThePopupStays) {
  struct Case {
    std::optional<std::string> top;
    int seconds;
    const char* line;
  } cases[] = {{std::string("Fold?"), 0, "Fold?"}, {std::nullopt, 0, ""}, {std::nullopt, 5, "(5s)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto p = prompt("", c.top);
    p->seconds = c.seconds;
    p->show();
    EXPECT_EQ(p->topTextLabel->text(), c.line);
    advance(30);
    EXPECT_TRUE(p->isShowing());  // no timer was started, whatever `seconds` says
    EXPECT_EQ(p->topTextLabel->text(), c.line);
    p->hide();
    advance(0.31);
  }
}

TEST_F(QuestionViewPopupTest, EveryWayOutStopsTheCountdown) {
  enum class Way { outsideTap, answer, hide };
  for (Way way : {Way::outsideTap, Way::answer, Way::hide}) {
    SCOPED_TRACE(static_cast<int>(way));
    answers.clear();
    auto p = prompt();
    p->startCountdown(5);
    settle();
    advance(0.7);  // one tick in
    EXPECT_EQ(p->topTextLabel->text(), "Hand over(4s)");
    switch (way) {
      case Way::outsideTap:
        events.click(Point{20, 20});
        break;
      case Way::answer:
        ASSERT_TRUE(events.click(*p->answerButtons()[1]));
        break;
      case Way::hide:
        p->hide();
        break;
    }
    EXPECT_EQ(p->timers.count(), 0u);
    advance(10);
    EXPECT_FALSE(p->isShowing());
    EXPECT_EQ(p->topTextLabel->text(), "Hand over(4s)");
    EXPECT_EQ(answers, way == Way::answer ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(screen->heard, std::vector<std::string>{});
  }
}

// A running countdown holds nothing alive: a popup whose host goes mid-count goes with it and
// its ticks stop.
TEST_F(QuestionViewPopupTest, ACountdownNeverOutlivesItsPopup) {
  std::weak_ptr<QuestionViewPopup> gone;
  {
    auto host = ui::View::make<ui::View>(Rect{0, 0, 1000, 700});
    window->addSubview(host);
    auto p = ui::View::make<QuestionViewPopup>(std::string("T"), "", std::vector<std::string>{"OK"}, host, 240, 136);
    p->actionCompletion = [this](int i) { answers.push_back(i); };
    p->startCountdown(3);
    gone = p;
    host->removeFromSuperview();
  }
  EXPECT_FALSE(gone.lock());
  advance(10);
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace app
