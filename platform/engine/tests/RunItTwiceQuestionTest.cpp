// The run-it-twice question on the client's side: its countdown on the run loop's clock, the
// wire event that opens and closes it, and the answers it sends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/LocalTransport.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/engine/table/RunItTwiceQuestion.h"
#include "platform/engine/table/TableWire.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using foundation::Json;

// Both answer callbacks stay null in these tests, so only the timer is exercised.
class QuestionCountdownTest : public runloop::testing::VirtualTimeTest {};

TEST_F(QuestionCountdownTest, CountsDownOnTheClockAndExpiresOnce) {
  auto q = std::make_shared<AskQuestionPromptYesNoViewModel>("Yes", nullptr, "No", nullptr);
  std::vector<double> reports;
  q->onProgress = [&](double pct) { reports.push_back(pct); };
  int expired = 0;
  // Starting reports 100 at once, before the clock has moved. The expiry callback is separate from
  // the progress reports and runs when the time is up.
  q->startCountdown(2, [&] { ++expired; });
  ASSERT_EQ(reports, (std::vector<double>{100}));
  advance(1.0);
  // Half of two seconds leaves 50 percent. A tolerance absorbs the rounding of repeated ticks,
  // while the last report is compared exactly: the countdown has to end on 0 itself, not on a tiny
  // remainder.
  EXPECT_NEAR(reports.back(), 50, 1e-6);
  EXPECT_EQ(expired, 0);
  EXPECT_TRUE(q->isCounting());
  advance(1.0);
  EXPECT_EQ(reports.back(), 0);
  EXPECT_EQ(expired, 1);
  EXPECT_FALSE(q->isCounting());
  // Every report falls, one per tick, and nothing runs once the time is up.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i], reports[i - 1]);
  // The start makes one report and each tick another. Adding 0.5 rounds the quotient to the
  // nearest whole number before the cast cuts it. At ten ticks a second that is 1 + 20 = 21
  // reports.
  EXPECT_EQ(reports.size(), 1 + static_cast<std::size_t>(2 / AskQuestionPromptYesNoViewModel::kTick + 0.5));
  const std::size_t after = reports.size();
  advance(5);
  EXPECT_EQ(reports.size(), after);
  EXPECT_EQ(expired, 1);
  EXPECT_EQ(loop().pendingCount(), 0u) << "no timer left";
}

TEST_F(QuestionCountdownTest, StartingAgainKeepsOneTimerAndStoppingOrDroppingEndsIt) {
  auto q = std::make_shared<AskQuestionPromptYesNoViewModel>("Yes", nullptr, "No", nullptr);
  int reports = 0, expired = 0;
  q->onProgress = [&](double) { ++reports; };
  q->startCountdown(5, [&] { ++expired; });
  q->startCountdown(5, [&] { ++expired; });
  EXPECT_EQ(loop().pendingCount(), 1u);
  advance(1.0);
  // Each start reports at once, which gives 2, and one second adds ten ticks. Two live timers
  // would have given 2 + 20.
  EXPECT_EQ(reports, 2 + 10) << "one tick stream, not two";
  q->stop();
  // Ten seconds is well past the five the countdown had, so a timer that survived the stop would
  // have expired by now.
  advance(10);
  EXPECT_EQ(expired, 0);
  EXPECT_EQ(loop().pendingCount(), 0u);

  q->startCountdown(5, [&] { ++expired; });
  // This works only because the timer holds no strong reference to the model; one that did would
  // keep it alive and ticking.
  q.reset();  // the last holder lets go: the timer goes with it
  advance(10);
  EXPECT_EQ(expired, 0);
  EXPECT_EQ(loop().pendingCount(), 0u);
}

// The table model and the socket against a room that records requests.
class RunItTwiceWireTest : public runloop::testing::VirtualTimeTest {
 protected:
  // The manager and the socket are process-wide, so tables left by another test go first. The
  // transport must be set before connecting, and the second of virtual time lets the connection
  // settle before the table opens.
  void SetUp() override {
    TableManager::shared().clear();
    room_ = std::make_shared<testing::FakeRoom>();
    Socket::shared().setTransport(std::make_shared<LocalTransport>(room_));
    Socket::shared().connect();
    advance(1.0);
    table_ = TableManager::shared().openTable(kTable);
  }
  void TearDown() override {
    TableManager::shared().clear();
    Socket::shared().resetForTesting();
  }
  // Hands the event straight to the client's handler, bypassing the room. The result tells whether
  // the payload was accepted.
  bool event(Json payload) {
    return handleTableEvent(
        Json{{"tableId", kTable}, {"event", run_it_twice::kQuestionEvent}, {"payload", std::move(payload)}});
  }
  // Lets requests still on their way reach the room before it picks out the answers by name.
  std::vector<Json> answers() {
    runUntilIdle();
    std::vector<Json> out;
    for (const auto& r : room_->requests)
      if (r.name == run_it_twice::kAnswer) out.push_back(r.payload);
    return out;
  }

  static constexpr int64_t kTable = 41;
  std::shared_ptr<testing::FakeRoom> room_;
  std::shared_ptr<ActiveTableModel> table_;
};

TEST_F(RunItTwiceWireTest, TheEventPutsAQuestionWhoseAnswersAreSentOnce) {
  struct Case {
    const char* name;
    bool confirm;
  };
  for (const Case c : {Case{"yes", true}, Case{"no", false}}) {
    SCOPED_TRACE(c.name);
    room_->requests.clear();
    ASSERT_TRUE(event(Json{{"seconds", 10}}));
    // Held here because answering makes the table let go of the question, and the second tap below
    // still needs it alive.
    auto q = table_->pendingQuestion();
    ASSERT_TRUE(q);
    EXPECT_TRUE(run_it_twice::isQuestion(q));
    EXPECT_TRUE(q->isCounting());
    EXPECT_EQ(q->confirmTitle, "Run it twice");
    EXPECT_EQ(q->cancelTitle, "Run once");
    (c.confirm ? q->onConfirm : q->onCancel)();
    EXPECT_FALSE(table_->pendingQuestion()) << "answered, the question goes";
    // A second tap (the view still on screen for a moment) sends nothing more.
    q->onConfirm();
    auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    // The second tap is a yes in both rounds, so the false in the "no" round also shows that a
    // late tap can't overturn the first answer.
    EXPECT_EQ(sent[0], (Json{{"tableId", kTable}, {"value", c.confirm}}));
  }
}

TEST_F(RunItTwiceWireTest, ASecondQuestionReplacesTheFirstAndTheRoomOrTheClockClosesIt) {
  std::vector<bool> changes;
  table_->onQuestionChanged = [&](const auto& q) { changes.push_back(q != nullptr); };
  ASSERT_TRUE(event(Json{{"seconds", 10}}));
  auto first = table_->pendingQuestion();
  ASSERT_TRUE(event(Json{{"seconds", 10}}));
  EXPECT_NE(table_->pendingQuestion(), first);
  EXPECT_FALSE(first->isCounting()) << "the one replaced stops its timer";
  // The room decided: closed without an answer.
  ASSERT_TRUE(event(Json{{"seconds", 0}}));
  EXPECT_FALSE(table_->pendingQuestion());
  // Replacing a question is one change, from question to question, with no empty state reported in
  // between.
  EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
  // Unanswered until the time is up: it goes by itself, and nothing is sent.
  ASSERT_TRUE(event(Json{{"seconds", 3}}));
  // A weak pointer, so that the test itself does not keep the question alive past its time.
  std::weak_ptr<AskQuestionPromptYesNoViewModel> timed = table_->pendingQuestion();
  advance(2.9);
  EXPECT_TRUE(table_->pendingQuestion());
  // Together 3.05 seconds: the two checks stand on either side of the 3-second end, so rounding in
  // the ticks can't decide them.
  advance(0.15);
  EXPECT_FALSE(table_->pendingQuestion());
  EXPECT_TRUE(timed.expired());
  EXPECT_TRUE(answers().empty());
  // The table going takes its question's timer with it.
  ASSERT_TRUE(event(Json{{"seconds", 10}}));
  std::weak_ptr<AskQuestionPromptYesNoViewModel> last = table_->pendingQuestion();
  table_->onQuestionChanged = {};
  // The test and the manager both hold the table, so both must let go before it and its question
  // are destroyed.
  table_.reset();
  TableManager::shared().clear();
  EXPECT_TRUE(last.expired());
}

TEST_F(RunItTwiceWireTest, AQuestionOfTheWrongShapeIsDroppedAndChangesNothing) {
  // A missing key, a string, a negative number, one above the maximum and null. Zero is not among
  // them, because it is the valid way to close a question.
  for (const Json& payload : {Json::object(), Json{{"seconds", "10"}}, Json{{"seconds", -1}},
                              Json{{"seconds", run_it_twice::kMaxSeconds + 1}}, Json{{"seconds", nullptr}}}) {
    SCOPED_TRACE(payload.dump());
    EXPECT_FALSE(event(payload));
    EXPECT_FALSE(table_->pendingQuestion());
  }
}

}  // namespace
}  // namespace engine
