/*
 * Shows a poker table controller in the test window and checks what appears on screen, which
 * messages go out and which table's events it accepts. Tables are put into the shared TableManager
 * before showTable runs in nearly every case, because what the controller loads, plays and asks
 * for depends on whether the engine holds the table and its game data. Later steps reach the
 * controller through its table id provider, direct calls or posted notifications. The records of
 * sent messages and played sounds are emptied when read, so a check sees only what happened since
 * the last read.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Localisation.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

class PokerTableControllerTest : public testing::OpenTablesTest {
 protected:
  static std::vector<std::string> sent() { return takeSent(); }
  // Copies the names before clearing the shared record, so a second call returns only the sounds
  // played since the first.
  static std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& p : engine::SoundManager::shared().played()) out.push_back(p.name);
    engine::SoundManager::shared().clearRecord();
    return out;
  }
};

TEST_F(PokerTableControllerTest, AChangeOfTheWindowsTableIdReloadsTheControllerForTheNewTable) {
  auto aurora = openTable(7, "Aurora");
  seatUser(*aurora, {"AS", "KD"});
  // No user is seated here, so this table has no game data and the switch to it below has to ask
  // the server.
  openTable(8, "Borealis");
  auto controller = showTable(7);
  const std::string auroraText = aurora->blindAndNameText();
  EXPECT_EQ(controller->blindAndNameLabel()->text(), auroraText);
  // Its data is there: the table loads without a join.
  EXPECT_TRUE(sent().empty());

  // Setting the id is all it takes: the controller on screen reloads itself without being shown
  // again.
  controller->tableIDProvider()->set(8);
  EXPECT_EQ(controller->blindAndNameLabel()->text(), engine::TableManager::shared().table(8)->blindAndNameText());
  EXPECT_NE(controller->blindAndNameLabel()->text(), auroraText);
  // Without its data the new table is joined and asked for, once.
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(table.join {"tableId":8})", R"(table.details {"tableId":8})"}));

  // Game events of the old table are no longer this window's.
  EXPECT_FALSE(controller->isEventForThisTable(7));
  EXPECT_TRUE(controller->isEventForThisTable(8));

  // An id the engine does not hold empties the screen and sends nothing.
  controller->tableIDProvider()->set(9);
  EXPECT_EQ(controller->blindAndNameLabel()->text(), "");
  EXPECT_TRUE(sent().empty());
}

TEST_F(PokerTableControllerTest, AppearanceJoinsPlaysTheSoundAndCountsTheFirstOnlyForAHeldTable) {
  auto controller = showTable(7);  // the engine does not hold table 7
  EXPECT_TRUE(controller->isViewLoaded());
  // Still true: an appearance while the engine lacks the table does not use up the first one, so
  // the sound is kept for later.
  EXPECT_TRUE(controller->initialViewDidAppear());
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(sent().empty());

  openTable(7, "Aurora");
  window->setVisible(false);
  window->setVisible(true);
  runUntilIdle();
  EXPECT_FALSE(controller->initialViewDidAppear());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sound16"}));
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(table.join {"tableId":7})", R"(table.details {"tableId":7})"}));
}

TEST_F(PokerTableControllerTest, TheReplayersTableComesOnScreenWithoutTheSoundAndHearsOnlyItsOwnEvents) {
  auto replay = engine::TableManager::shared().openTable(engine::kReplayerTableID);
  replay->isReplay = true;
  replay->game = engine::TableGame(engine::kReplayerTableID);
  auto controller = showTable(engine::kReplayerTableID);
  // The appearance has been counted, so the missing sound is due to the replayer's table and not
  // to a table the engine lacks.
  EXPECT_FALSE(controller->initialViewDidAppear());
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(controller->isEventForThisTable(engine::kReplayerTableID));
  EXPECT_FALSE(controller->isEventForThisTable(7));
}

TEST_F(PokerTableControllerTest, TheFeltShowsTheSeatsOfItsTableAndFollowsOnlyItsOwnTurns) {
  auto aurora = openTable(7, "Aurora");
  aurora->summary.seatCount = 6;
  // The index is the seat and the value its place on the felt: seat 0 goes to position 5 and seat
  // 3 to position 0, as the cells report below.
  aurora->summary.seatPositions = {5, 6, 8, 0, 2, 3};
  seatUser(*aurora, {"AS", "KD"});
  // Comes before the writes to seat 3, since indexing does not grow the list, and keeps the user
  // already in seat 0.
  aurora->game->players.resize(6);
  aurora->game->players[3].id = 903;
  aurora->game->players[3].name = "Oskar";
  openTable(8, "Borealis");
  auto controller = showTable(7);
  const auto& felt = controller->gameContainer();
  ASSERT_TRUE(felt);
  EXPECT_EQ(felt->tableData.lock(), aurora);
  // The user's seat is the slot at the bottom; the other player's is the one its position names.
  ASSERT_TRUE(felt->userCellWithTag(0));
  EXPECT_EQ(felt->userCellWithTag(0)->cellPosition(), engine::CellPosition(5));
  EXPECT_EQ(felt->userCellWithTag(0)->playerID(), testing::OpenTablesTest::kUserId);
  ASSERT_TRUE(felt->userCellWithTag(3));
  EXPECT_EQ(felt->userCellWithTag(3)->cellPosition(), engine::CellPosition(0));
  EXPECT_EQ(felt->userCellWithTag(3)->playerID(), 903);

  // Another table's turn does not touch this felt; its own moves the active seat.
  controller->turnStarted(engine::PlayerTurnChange(8, 903, 20, 20, false));
  // Player 903 sits at table 7 too, so only the event's table id, 8, can have kept seat 3 from
  // becoming active.
  EXPECT_FALSE(felt->activeIndex());
  controller->turnStarted(engine::PlayerTurnChange(7, 903, 20, 20, false));
  EXPECT_EQ(felt->activeIndex(), 3);
  EXPECT_TRUE(felt->userCellWithTag(3)->isActive());
  EXPECT_EQ(felt->userCellWithTag(3)->remainingTimeToPlay(), 20);
  controller->turnStarted(engine::PlayerTurnChange(7, testing::OpenTablesTest::kUserId, 15, 15, false));
  EXPECT_EQ(felt->activeIndex(), 0);
  EXPECT_FALSE(felt->userCellWithTag(3)->isActive());

  // The felt stays inside the screen whatever its fixed size.
  const auto frame = frameInWindow(*felt);
  EXPECT_GE(frame.minX(), 0);
  EXPECT_LE(frame.maxX(), 800);
  EXPECT_GE(frame.minY(), 0);
  EXPECT_LE(frame.maxY(), 600);
}

TEST_F(PokerTableControllerTest, ReleaseDropsEveryRegistrationAndResetsAPausedReplayer) {
  auto replayer = std::make_shared<engine::HandReplayer>();
  replayer->isRunning = replayer->isPaused = true;
  engine::TableManager::shared().setReplayer(replayer);
  openTable(7, "Aurora");
  // Counted before the controller exists, so that the difference of one is its own registration
  // whatever else listens.
  const auto listeners = engine::ObservableClass::listenerCount(NotificationNames::reloadTable);
  auto controller = showTable(7);
  EXPECT_EQ(engine::ServerMessageHandler::shared().delegateCount(), 1u);
  EXPECT_EQ(engine::ObservableClass::listenerCount(NotificationNames::reloadTable), listeners + 1);

  // The window and the test both hold the controller; both references must go before it can be
  // released.
  window->setRootViewController(nullptr);
  controller.reset();
  runUntilIdle();
  EXPECT_EQ(engine::ServerMessageHandler::shared().delegateCount(), 0u);
  EXPECT_EQ(engine::ObservableClass::listenerCount(NotificationNames::reloadTable), listeners);
  EXPECT_FALSE(replayer->isPaused);

  // A running replayer that is not paused is left running.
  replayer->isRunning = true;
  // isPaused is false since the first release, so this second one meets a replayer that only runs.
  controller = showTable(7);
  window->setRootViewController(nullptr);
  controller.reset();
  EXPECT_TRUE(replayer->isRunning);
}

TEST_F(PokerTableControllerTest, TheFoldQuestionOfItsOwnTableFoldsOnlyOnYes) {
  auto aurora = openTable(7, "Aurora");
  seatUser(*aurora, {"AS", "KD"});
  openTable(8, "Borealis");
  auto controller = showTable(7);
  // Drops what showing the table sent, so the checks below see only the answers to the question.
  sent();
  // Another table's question, or one without a table id, is not this window's.
  engine::postNotification(NotificationNames::showFold, int64_t{8});
  // The text spells 7 but is no integer id, so it is ignored; the int64_t and the plain int
  // further down both count.
  engine::postNotification(NotificationNames::showFold, std::string("7"));
  EXPECT_FALSE(controller->foldPopup()->isShowing());

  engine::postNotification(NotificationNames::showFold, int64_t{7});
  const auto& popup = controller->foldPopup();
  ASSERT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->bottomText, engine::clean("LABEL.WANTTOFOLD"));
  ASSERT_EQ(popup->answerButtons().size(), 2u);
  // Button 0 is No: it sends nothing, and the question can be asked again afterwards.
  popup->answerButtons()[0]->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_TRUE(sent().empty());

  engine::postNotification(NotificationNames::showFold, 7);
  ASSERT_TRUE(popup->isShowing());
  popup->answerButtons()[1]->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(table.action {"action":)" +
                                              std::to_string(static_cast<int>(engine::BidType::fold)) +
                                              R"(,"amount":0,"tableId":7})"}));
  // The confirmation counts for that turn only: the next turn starts unconfirmed.
  EXPECT_TRUE(controller->betManager()->foldConfirmed());
  controller->turnStarted(engine::PlayerTurnChange(7, testing::OpenTablesTest::kUserId, 15, 15, false));
  EXPECT_FALSE(controller->betManager()->foldConfirmed());
}

}  // namespace
}  // namespace app
