// Leaving a table: the confirmation for a seated user, its choices that stop short of leaving,
// call time, and the one teardown every path ends in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Socket.h"
#include "platform/engine/Localisation.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

// Checks each way out of a table by the exact requests it sends, in order, and by whether the
// table is still in the manager. The helpers build the expected text as takeSent renders it, so
// leave(7) is table.leave {"reasonWasChips":false,"tableId":7}.
class TableLeaveTest : public testing::OpenTablesTest {
 protected:
  // Shown, with what its opening sent forgotten.
  std::shared_ptr<PokerTableController> show(int64_t id) {
    auto controller = showTable(id);
    takeSent();
    return controller;
  }
  // Fires the control's action directly, with no pointer position or layout involved.
  static void press(ui::Control& c) { c.sendActions(ui::ControlEvent::touchUpInside); }
  static std::string leave(int64_t id) {
    return R"(table.leave {"reasonWasChips":false,"tableId":)" + std::to_string(id) + "}";
  }
  // Follows the leave request when a cash table is torn down; a tournament table keeps its
  // subscription and doesn't send it.
  static std::string unsubscribe(int64_t id) {
    return R"(lobby.subscribeSelected {"tableId":)" + std::to_string(id) + R"(,"value":0})";
  }
};

// Nobody is seated, so there is nothing to confirm and no presenter is created. The leave request
// goes out before the lobby one.
TEST_F(TableLeaveTest, AWatcherLeavesAtOnceAndTheTeardownRunsOnce) {
  openTable(7, "Aurora");
  auto controller = show(7);
  controller->leaveTableTapped();
  EXPECT_FALSE(controller->hasLeaveTablePresenter());
  EXPECT_EQ(takeSent(), (std::vector<std::string>{leave(7), unsubscribe(7)}));
  EXPECT_FALSE(engine::TableManager::shared().hasTable(7));
  EXPECT_TRUE(controller->hasLeft());
  // Every later path finds the table gone and does nothing: the window's closing, the menu,
  // the title bar.
  controller->closeTableAndLeave();
  controller->leaveTableTapped();
  controller->closeFlaggedTableAndLeave();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableLeaveTest, ASeatedUserConfirmsAndEachChoiceSendsItsOneRequest) {
  struct Case {
    const char* name;
    // A pointer to a member, so that each case can name its button before the panel it belongs to
    // exists.
    std::shared_ptr<viewlayer::BetButton> LeaveTableView::*button;
    std::vector<std::string> sent;
    bool left;
  };
  const std::vector<Case> cases{
      {"leave the table", &LeaveTableView::leaveTableButton, {leave(7), unsubscribe(7)}, true},
      {"leave the seat", &LeaveTableView::leaveSeatButton, {R"(table.changeStatus {"status":7,"tableId":7})"}, false},
      {"sit out next hand",
       &LeaveTableView::sitoutNextHandButton,
       {R"(table.changeStatus {"status":4,"tableId":7})"},
       false},
      {"sit out next big blind",
       &LeaveTableView::sitoutNextBBButton,
       {R"(table.changeStatus {"status":8,"tableId":7})"},
       false},
      {"cancel", &LeaveTableView::cancelButton, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = openTable(7, "Aurora");
    seatUser(*table, {"AS", "KD"});
    table->game->players[0].status = engine::PlayerStatus::playing;
    // Copies of the user's player under two other ids bring the table above two players, since
    // sitting out the next big blind is refused heads-up.
    engine::Player other = table->game->players[0];
    for (int64_t id : {101, 102}) {
      other.id = id;
      table->game->players.push_back(other);
    }
    auto controller = show(7);
    controller->leaveTableTapped();
    ASSERT_TRUE(controller->hasLeaveTablePresenter());
    auto& presenter = controller->leaveTablePresenter();
    auto panel = presenter.mainView();
    EXPECT_TRUE(panel->isShown);
    EXPECT_EQ(presenter.backgroundView()->superview(), controller->view().get());
    EXPECT_TRUE(takeSent().empty());  // nothing until the user chooses
    // press would fire the action without regard to this, so the button's state is checked on its
    // own.
    EXPECT_TRUE((*panel.*c.button)->isEnabled());
    press(*(*panel.*c.button));
    EXPECT_EQ(takeSent(), c.sent);
    // Giving up the seat or sitting out only sends a status change; the table stays open for
    // watching.
    EXPECT_EQ(engine::TableManager::shared().hasTable(7), !c.left);
    // The panel goes after its animation.
    advance(LeaveTablePresenter::kAnimationSeconds + 0.1);
    EXPECT_EQ(presenter.backgroundView()->superview(), nullptr);
    // Takes table 7 away so that the next case opens it anew.
    reset();
  }
}

TEST_F(TableLeaveTest, TheBackdropClosesThePanelAndItsRefreshStops) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  auto controller = show(7);
  controller->leaveTableTapped();
  auto& presenter = controller->leaveTablePresenter();
  presenter.tappedBackground();
  EXPECT_FALSE(presenter.mainView()->isShown);
  // Runs past the closing animation and two of the panel's one-second refreshes, which must
  // neither bring it back nor send anything.
  advance(2.0);
  EXPECT_EQ(presenter.backgroundView()->superview(), nullptr);
  EXPECT_TRUE(takeSent().empty());
  EXPECT_TRUE(engine::TableManager::shared().hasTable(7));
  // Sitting out the next big blind needs more than two players: heads-up it is refused.
  controller->leaveTableTapped();
  // The reference taken before the first closing is used again: the presenter is kept and
  // reopened, not replaced.
  EXPECT_FALSE(presenter.mainView()->sitoutNextBBButton->isEnabled());
  // Calls the action past the disabled button, so the panel's own check has to refuse it too.
  presenter.mainView()->sitoutNextBB();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableLeaveTest, AtACallTimeTableTheSeatIsGivenUpOnlyOnceCallTimeHasRun) {
  auto table = openTable(7, "Aurora");
  seatUser(*table, {"AS", "KD"});
  // A reference into the list of players. It stays valid only while no player is added and the
  // game isn't replaced, so the test changes fields and nothing else.
  auto& me = table->game->players[0];
  me.status = engine::PlayerStatus::playing;
  // A default value means that the table uses call time but it hasn't begun; without a value the
  // ordinary choices would apply.
  me.callTime = engine::CallTime{};
  auto controller = show(7);
  controller->leaveTableTapped();
  auto panel = controller->leaveTablePresenter().mainView();
  // Not started: the leave-table choice is hidden and leaving the seat starts call time.
  EXPECT_TRUE(panel->leaveTableButton->isHidden());
  EXPECT_EQ(panel->leaveSeatButton->title(ui::ControlState::normal), engine::clean("BUTTON.STARTCALLTIME"));
  EXPECT_FALSE(panel->timeoStringLabel->isHidden());
  press(*panel->leaveSeatButton);
  // The same button that later gives up the seat sends a different request here, as call time has
  // to run first.
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.acceptCallTime {"tableId":7})"}));

  // Running: the seat waits, the button counts down once a second.
  me.callTime = engine::CallTime{0, 3, false, true, std::nullopt};
  controller->leaveTableTapped();
  EXPECT_FALSE(panel->leaveSeatButton->isEnabled());
  EXPECT_TRUE(panel->leaveTableButton->isHidden());
  EXPECT_EQ(panel->leaveSeatButton->title(ui::ControlState::normal), me.callTime->timeRemainingString());
  // Called directly because the button is disabled: the action itself must also hold back while
  // the time runs.
  panel->leaveSeat();
  EXPECT_TRUE(takeSent().empty());
  me.callTime = engine::CallTime{0, 2, false, true, std::nullopt};
  // Only the model was changed, so the new title has to come from the panel's own refresh after
  // one second.
  advance(1.0);
  EXPECT_EQ(panel->leaveSeatButton->title(ui::ControlState::normal), me.callTime->timeRemainingString());
  // Over: both choices again.
  me.callTime = engine::CallTime{0, 0, false, true, std::nullopt};
  // At 0, 0 the next refresh restores both choices without the panel being reopened, and the seat
  // button now sends the status change.
  advance(1.0);
  EXPECT_TRUE(panel->leaveSeatButton->isEnabled());
  EXPECT_FALSE(panel->leaveTableButton->isHidden());
  press(*panel->leaveSeatButton);
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.changeStatus {"status":7,"tableId":7})"}));
}

TEST_F(TableLeaveTest, ATableGoneBeforeTheUserLeavesClosesTheWindowWithoutARequest) {
  openTable(7, "Aurora");
  auto controller = show(7);
  // Removed straight from the manager, so the controller learns of it only when it is asked to
  // leave.
  engine::TableManager::shared().removeTable(7);
  controller->leaveTableTapped();  // the title bar: no table to ask about
  EXPECT_TRUE(controller->hasLeft());
  EXPECT_FALSE(controller->hasLeaveTablePresenter());
  controller->closeTableAndLeave();  // and the window's own closing after it
  // Neither call may send a leave for a table that no longer exists, though the window still
  // counts as left.
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableLeaveTest, ATournamentTableStopsSpectatingAndKeepsTheLobbySubscription) {
  auto table = openTable(8, "Final table");
  table->isTournament = true;
  table->summary.tournamentID = 908;
  auto controller = show(8);
  controller->leaveTableTapped();
  // Spectating is stopped under the tournament's id, 908, before the table itself is left under
  // its own, 8. The full comparison also rules out the lobby request that a cash table would add.
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(tournament.stopSpectating {"tournamentId":908})", leave(8)}));
  EXPECT_FALSE(engine::TableManager::shared().hasTable(8));
}

// Resetting the replay belongs to the route taken, not to the shared teardown: the back action
// resets it and stays, while the title bar leaves without touching it. From the menu, a seated
// user's reset waits for the confirmation, so cancelling keeps the replay playing.
TEST_F(TableLeaveTest, TheBackActionAndALeaveFromTheMenuResetAPlayingReplayTheTitleBarsLeaveDoesNot) {
  struct Case {
    const char* name;
    bool seated;
    std::function<void(PokerTableController&)> act;
    bool replayReset;
    bool left;
  };
  const std::vector<Case> cases{
      {"the back action", true, [](PokerTableController& c) { c.backTapped(); }, true, false},
      {"the menu's leave, watching", false, [](PokerTableController& c) { press(*c.gameSettingMenu()->leaveTable); },
       true, true},
      {"the menu's leave, seated and confirmed", true,
       [](PokerTableController& c) {
         press(*c.gameSettingMenu()->leaveTable);
         // The tap above only opens the panel for a seated user; this second press is what leaves
         // and resets the replay.
         press(*c.leaveTablePresenter().mainView()->leaveTableButton);
       },
       true, true},
      {"the menu's leave, seated and cancelled", true,
       [](PokerTableController& c) {
         press(*c.gameSettingMenu()->leaveTable);
         press(*c.leaveTablePresenter().mainView()->cancelButton);
       },
       false, false},
      {"the title bar's leave, watching", false, [](PokerTableController& c) { c.leaveTableTapped(); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = openTable(7, "Aurora");
    if (c.seated) {
      seatUser(*table, {"AS", "KD"});
      table->game->players[0].status = engine::PlayerStatus::playing;
    }
    auto controller = show(7);
    // A replay playing in the replayer's window (the table's load resets one already playing).
    auto replayer = std::make_shared<engine::HandReplayer>();
    replayer->isRunning = true;
    // Set after show, because loading the table would have reset the replay before the action
    // could.
    engine::TableManager::shared().setReplayer(replayer);
    c.act(*controller);
    EXPECT_EQ(!replayer->isRunning, c.replayReset);
    EXPECT_EQ(controller->hasLeft(), c.left);
    // The back action never leaves: the table stays and nothing goes to the room.
    EXPECT_EQ(engine::TableManager::shared().hasTable(7), !c.left);
    // The cases that leave do send requests, which are checked elsewhere and dropped at the end of
    // the loop.
    if (!c.left) {
      EXPECT_TRUE(takeSent().empty());
    }
    // The window lets go of the controller first, then the test does, and pending work runs out
    // before the replayer and the table are taken away for the next case.
    window->setRootViewController(nullptr);
    controller.reset();
    runUntilIdle();
    engine::TableManager::shared().setReplayer(nullptr);
    reset();
    takeSent();
  }
}

}  // namespace
}  // namespace app
