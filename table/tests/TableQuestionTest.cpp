// The table's yes/no question (run it twice): the prompt at the foot of the window, its
// countdown on the clock, the answer it sends, one prompt at a time, and nothing left running
// once the window has closed.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/engine/table/RunItTwiceQuestion.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

class TableQuestionTest : public testing::OpenTablesTest {
 protected:
  // Shown, with what its opening sent forgotten.
  std::shared_ptr<PokerTableController> show(int64_t id) {
    auto controller = showTable(id);
    takeSent();
    return controller;
  }
  std::shared_ptr<engine::ActiveTableModel> seatedTable(int64_t id) {
    auto t = openTable(id, "Aurora");
    seatUser(*t, {"AS", "KD"});
    return t;
  }
  // How many prompts the window holds.
  std::size_t promptsShown() const {
    std::string tree = ui::dumpTree(window);
    std::size_t n = 0;
    for (std::size_t at = tree.find("AskQuestionPromptYesNoView"); at != std::string::npos;
         at = tree.find("AskQuestionPromptYesNoView", at + 1))
      ++n;
    return n;
  }
  static std::string answer(int64_t id, bool yes) {
    return std::string("table.runItTwiceAnswer {\"tableId\":") + std::to_string(id) +
           ",\"value\":" + (yes ? "true" : "false") + "}";
  }
};

TEST_F(TableQuestionTest, TheQuestionShowsAtTheFootWithItsCountdownAndTheTapAnswersIt) {
  auto table = seatedTable(7);
  auto controller = show(7);
  table->setPendingQuestion(engine::run_it_twice::makeQuestion(7, 10));
  window->layoutIfNeeded();
  auto prompt = controller->currentYesNoQuestionView();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(promptsShown(), 1u);
  EXPECT_EQ(prompt->confirmButton->title(ui::ControlState::normal), "Run it twice");
  EXPECT_EQ(prompt->cancelButton->title(ui::ControlState::normal), "Run once");
  // At the foot, centred, at most 320 wide and 50 high; confirm on the left.
  ui::Rect r = frameInWindow(*prompt);
  EXPECT_NEAR(r.maxY(), 600 - 12, 0.5);
  EXPECT_NEAR(r.midX(), 400, 0.5);
  EXPECT_NEAR(r.size.width, 320, 0.5);
  EXPECT_NEAR(r.size.height, 50, 0.5);
  EXPECT_LT(frameInWindow(*prompt->confirmButton).midX(), frameInWindow(*prompt->cancelButton).midX());

  // Half the time gone: the border shows its left half.
  auto& mask = *prompt->percentageWrapperView;
  EXPECT_NEAR(mask.maskRect().size.width, mask.bounds().size.width, 0.5);
  advance(5);
  window->layoutIfNeeded();
  EXPECT_NEAR(mask.visibilityPercentage, 50, 1.5);
  EXPECT_NEAR(mask.maskRect().size.width, mask.bounds().size.width / 2, 2);

  ASSERT_TRUE(gen->click(*prompt->confirmButton));
  runUntilIdle();
  EXPECT_EQ(takeSent(), (std::vector<std::string>{answer(7, true)}));
  EXPECT_EQ(promptsShown(), 0u) << "answered, the prompt goes";
  EXPECT_FALSE(table->pendingQuestion());
  // Tapping the prompt kept after it went sends nothing more.
  prompt->cancelButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableQuestionTest, ASecondQuestionReplacesTheFirstAndTheTimeRunningOutTakesItAway) {
  auto table = seatedTable(7);
  auto controller = show(7);
  table->setPendingQuestion(engine::run_it_twice::makeQuestion(7, 10));
  auto first = table->pendingQuestion();
  auto firstPrompt = controller->currentYesNoQuestionView();
  advance(2);
  table->setPendingQuestion(engine::run_it_twice::makeQuestion(7, 4));
  EXPECT_EQ(promptsShown(), 1u);
  EXPECT_NE(controller->currentYesNoQuestionView(), firstPrompt);
  EXPECT_FALSE(first->isCounting()) << "one countdown at a time";
  // The replaced prompt's model no longer drives anything on screen.
  const double shownFirst = firstPrompt->percentageWrapperView->visibilityPercentage;
  advance(3.9);
  EXPECT_EQ(firstPrompt->percentageWrapperView->visibilityPercentage, shownFirst);
  EXPECT_EQ(promptsShown(), 1u);
  advance(0.2);
  EXPECT_EQ(promptsShown(), 0u);
  EXPECT_TRUE(takeSent().empty()) << "silence sends no answer: the room counts it as no";
}

TEST_F(TableQuestionTest, AWindowOpenedDuringTheQuestionShowsItAndClosingLeavesNoCountdown) {
  auto table = seatedTable(7);
  table->setPendingQuestion(engine::run_it_twice::makeQuestion(7, 10));
  std::weak_ptr<engine::AskQuestionPromptYesNoViewModel> question = table->pendingQuestion();
  advance(3);
  auto controller = show(7);
  auto prompt = controller->currentYesNoQuestionView();
  ASSERT_TRUE(prompt);
  EXPECT_NEAR(prompt->percentageWrapperView->visibilityPercentage, 70, 1.5);
  table.reset();
  controller->closeTableAndLeave();
  EXPECT_EQ(promptsShown(), 0u);
  // The prompt the controller kept holds the model; its countdown has stopped all the same.
  ASSERT_FALSE(question.expired());
  EXPECT_FALSE(question.lock()->isCounting());
  const double shown = prompt->percentageWrapperView->visibilityPercentage;
  advance(20);
  EXPECT_EQ(prompt->percentageWrapperView->visibilityPercentage, shown);
}

}  // namespace
}  // namespace app
