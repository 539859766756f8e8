// The replayer's controls: titles and offered buttons follow the engine's replayer, each button
// sends its command, skip and the step back cancel the felt's animations first, and without a
// replayer nothing changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/Notification.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/TableManager.h"
#include "table/screen/BottomReplayerView.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

// Plays nothing: takes the commands down and flips its flags as a player would.
class RecordingReplayer : public engine::HandReplayControls {
 public:
  // Kept in order of arrival; its size also serves as a clock that dates the cancel calls.
  std::vector<std::string> commands;
  double rate = 1;
  // Clears the pause as well, so a replay stopped while paused does not start again paused.
  void startOrStop() override {
    commands.push_back("startStop");
    isRunning = !isRunning;
    isPaused = false;
  }
  void pauseOrResume() override {
    commands.push_back("pause");
    isPaused = !isPaused;
  }
  void skip() override { commands.push_back("skip"); }
  void stepBack() override { commands.push_back("back"); }
  // Runs 1, 2, 4 and back to 1.
  void nextSpeed() override {
    commands.push_back("speed");
    rate = rate == 4 ? 1 : rate * 2;
  }
  double speed() const override { return rate; }
};

class BottomReplayerViewTest : public testing::ConfigDirTest {
 protected:
  // The replayer is held by a shared manager, so it is cleared before and after each test;
  // otherwise one test's replayer would drive the next test's bar.
  void SetUp() override { engine::TableManager::shared().setReplayer(nullptr); }
  void TearDown() override { engine::TableManager::shared().setReplayer(nullptr); }
  // Fires the action directly, without a pointer event, so the bar needs neither a window nor a
  // layout.
  static void tap(viewlayer::ZarvoButton& button) { button.sendActions(ui::ControlEvent::touchUpInside); }
};

TEST_F(BottomReplayerViewTest, TitlesAndOfferedButtonsFollowTheReplayersState) {
  auto replayer = std::make_shared<RecordingReplayer>();
  engine::TableManager::shared().setReplayer(replayer);
  auto bar = ui::View::make<BottomReplayerView>();
  struct Case {
    bool running, paused;
    const char *first, *second;
  };
  // All four combinations of the two flags. The first title depends on running alone and the
  // second on paused alone, so a stopped but paused replayer gives "Start" and "Play".
  for (const Case& c : {Case{false, false, "Start", "Pause"}, Case{true, false, "Stop", "Pause"},
                        Case{true, true, "Stop", "Play"}, Case{false, true, "Start", "Play"}}) {
    replayer->isRunning = c.running;
    replayer->isPaused = c.paused;
    // The flags were set directly on the replayer, not through a button, so this notice is what
    // makes the bar read them again.
    engine::postNotification(engine::NotificationNames::resetHistoryViewState);
    SCOPED_TRACE(std::string(c.first) + "/" + c.second);
    EXPECT_EQ(bar->startStopButton->currentTitle(), c.first);
    EXPECT_EQ(bar->pauseButton->currentTitle(), c.second);
    EXPECT_EQ(bar->skipButton->currentTitle(), "Skip");
    EXPECT_EQ(bar->speedButton->currentTitle(), "1×");
    EXPECT_TRUE(bar->startStopButton->isEnabled());
    EXPECT_TRUE(bar->speedButton->isEnabled());
    // These three follow running and ignore paused: in the "Stop"/"Play" case they stay enabled.
    // Start and speed are offered in all four cases.
    for (auto* b : {bar->pauseButton.get(), bar->skipButton.get(), bar->stepBackButton.get()})
      EXPECT_EQ(b->isEnabled(), c.running);
  }
}

TEST_F(BottomReplayerViewTest, EachButtonSendsItsCommandAndTheTitlesFollowAtOnce) {
  auto replayer = std::make_shared<RecordingReplayer>();
  engine::TableManager::shared().setReplayer(replayer);
  auto bar = ui::View::make<BottomReplayerView>();
  int cancelled = 0;
  std::vector<std::string> order;
  bar->onCancelAnimations = [&] {
    ++cancelled;
    // Notes how many commands had arrived when the cancel ran. Before the skip there are four
    // (start, two pauses, speed), so the entry must be "cancel@4"; had the skip been sent first,
    // it would read "cancel@5".
    order.push_back("cancel@" + std::to_string(replayer->commands.size()));
  };
  tap(*bar->startStopButton);
  // No notice is posted between the taps in this test, so each title must change through the tap
  // itself.
  EXPECT_EQ(bar->startStopButton->currentTitle(), "Stop");
  tap(*bar->pauseButton);
  EXPECT_EQ(bar->pauseButton->currentTitle(), "Play");
  tap(*bar->pauseButton);
  EXPECT_EQ(bar->pauseButton->currentTitle(), "Pause");
  tap(*bar->speedButton);
  EXPECT_EQ(bar->speedButton->currentTitle(), "2×");
  tap(*bar->skipButton);
  tap(*bar->stepBackButton);
  EXPECT_EQ(replayer->commands, (std::vector<std::string>{"startStop", "pause", "pause", "speed", "skip", "back"}));
  // The animations end before the skip and before the step back.
  EXPECT_EQ(order, (std::vector<std::string>{"cancel@4", "cancel@5"}));
  EXPECT_EQ(cancelled, 2);
}

TEST_F(BottomReplayerViewTest, WithoutAReplayerOnlyTheSkipsCancellingRuns) {
  auto bar = ui::View::make<BottomReplayerView>();
  // Nothing titled them yet, and nothing does while no hand is replayed.
  engine::postNotification(engine::NotificationNames::resetHistoryViewState);
  for (auto* b : {bar->startStopButton.get(), bar->pauseButton.get(), bar->skipButton.get()})
    EXPECT_EQ(b->currentTitle(), "");
  int cancelled = 0;
  bar->onCancelAnimations = [&] { ++cancelled; };
  tap(*bar->skipButton);
  tap(*bar->startStopButton);
  tap(*bar->pauseButton);
  // Three taps but one cancel: skip cancels even with no replayer to command, while start and
  // pause do not cancel at all.
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(bar->startStopButton->currentTitle(), "");

  // A replayer's titles stay when it goes.
  auto replayer = std::make_shared<RecordingReplayer>();
  // Running gives the title "Stop", which differs both from the untitled state and from an idle
  // replayer's "Start". If the notice after the replayer's removal reset the title to either, the
  // last check would fail.
  replayer->isRunning = true;
  engine::TableManager::shared().setReplayer(replayer);
  engine::postNotification(engine::NotificationNames::resetHistoryViewState);
  engine::TableManager::shared().setReplayer(nullptr);
  engine::postNotification(engine::NotificationNames::resetHistoryViewState);
  EXPECT_EQ(bar->startStopButton->currentTitle(), "Stop");
}

}  // namespace
}  // namespace app
