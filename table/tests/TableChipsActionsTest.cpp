// Adding chips at a table within its buy-in range, the tournament's offers and the two hand
// actions (asking for the rabbit hunt, posting the big blind).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cashier/BuyChipsPopup.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

// The controller answers a tap on the add-chips button with either a message or the buy-chips
// popup. The fixture catches both, so a test can tell which way a tap went. Requests to the server
// are read through takeSent, which hands over what was sent and empties the list.
class TableChipsActionsTest : public testing::OpenTablesTest {
 protected:
  void SetUp() override {
    // Both hooks are shared by the whole process and their lambdas hold this, so TearDown clears
    // them; left in place, they would write into a destroyed fixture.
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { messages.push_back(m); };
    buyChipsButtonHandler() = [this](const auto&, const auto&) { ++popupsOpened; };
  }
  void TearDown() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    buyChipsButtonHandler() = nullptr;
  }
  // Shown, with what its opening sent forgotten.
  std::shared_ptr<PokerTableController> show(int64_t id) {
    auto controller = showTable(id);
    takeSent();
    return controller;
  }
  // A cash table of limits 400 to 2000 units in USD; the user seated with `chips`.
  std::shared_ptr<engine::ActiveTableModel> cashTable(double chips, bool seated = true) {
    auto table = openTable(7, "Aurora");
    if (seated) {
      seatUser(*table, {"AS", "KD"});
      table->game->players[0].chips = chips;
    } else {
      // A watcher has a session and a game but no seat, so the chips argument counts for nothing
      // on this path.
      signIn();
      table->game = engine::TableGame(7);
    }
    // With 100 units to the dollar the buy-in range reads as 4 to 20 dollars, and a balance of 250
    // units as 2.5.
    table->currency = engine::Currency{1, "USD", 100, "$", 2};
    table->minimumBuyIn = 400;
    table->maximumBuyIn = 2000;
    return table;
  }
  std::vector<engine::EngineMessage> messages;
  int popupsOpened = 0;
};

TEST_F(TableChipsActionsTest, AddingChipsFollowsTheTableLimitsAndTheBalance) {
  struct Case {
    const char* name;
    double chips;
    int64_t balance;
    bool seated;
    bool opensPopup;
    std::string title;  // of the message shown instead, if any
  };
  // The rows sit on the edges of the range. Holding 2000 leaves no room below the maximum,
  // whatever the balance. A balance of 400 equals the minimum and still opens the popup. 250 falls
  // short of it, so only a player who already has chips on the table is offered a purchase; a
  // watcher or an empty stack gets an error.
  const std::vector<Case> cases{
      {"at the largest buy-in", 2000, 100000, true, false, engine::clean("TEXT.ERROR")},
      {"balance exactly the smallest buy-in", 500, 400, true, true, ""},
      {"balance below the smallest, seated with chips", 500, 250, true, false, engine::clean("BUTTON.BUY")},
      {"a watcher with too little", 0, 250, false, false, engine::clean("TEXT.ERROR")},
      {"seated without chips and too little", 0, 250, true, false, engine::clean("TEXT.ERROR")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = cashTable(c.chips, c.seated);
    engine::SessionManager::shared().setBalance("USD", c.balance);
    auto controller = show(7);
    messages.clear();
    popupsOpened = 0;
    controller->buyChipsTapped();
    EXPECT_EQ(popupsOpened, c.opensPopup ? 1 : 0);
    ASSERT_EQ(messages.size(), c.title.empty() ? 0u : 1u);
    if (!c.title.empty()) {
      EXPECT_EQ(messages[0].title, c.title);
    }
    EXPECT_TRUE(takeSent().empty());  // nothing is bought before the user says so
    // Each row opens table 7 afresh, so the previous row's state has to go first.
    reset();
  }
}

TEST_F(TableChipsActionsTest, TheWholeBalanceIsAddedOnlyWhenTheUserSaysOK) {
  // The balance of 250 is below the minimum of 400 while the seat holds chips, which leads to the
  // offer message instead of the popup.
  cashTable(500);
  engine::SessionManager::shared().setBalance("USD", 250);
  auto controller = show(7);
  controller->buyChipsTapped();
  ASSERT_EQ(messages.size(), 1u);
  const auto* single = std::get_if<engine::EngineMessage::Single>(&messages[0].actions);
  ASSERT_TRUE(single && single->action.handler);
  EXPECT_TRUE(single->hasCancel);
  EXPECT_NE(messages[0].text.find("2.5"), std::string::npos) << messages[0].text;
  EXPECT_TRUE(takeSent().empty());
  single->action.handler();
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.buyChips {"amount":250,"tableId":7})"}));
  // The table gone meanwhile: the answer sends nothing.
  controller->buyChipsTapped();
  // The handler is copied out of the second message and run only after the table is removed, as
  // when a user answers a dialog that outlived its table.
  auto later = std::get<engine::EngineMessage::Single>(messages.back().actions).action.handler;
  engine::TableManager::shared().removeTable(7);
  later();
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableChipsActionsTest, ATournamentTableOffersTheAddOnOrTheRebuyAndSendsTheAnswer) {
  auto table = openTable(8, "Rebuy MTT");
  seatUser(*table, {"AS", "KD"});
  table->isTournament = true;
  table->summary.tournamentID = 908;
  auto controller = show(8);
  controller->buyChipsTapped();
  EXPECT_EQ(popupsOpened, 0);
  ASSERT_TRUE(controller->rebuyPopupView()->isShowing());
  EXPECT_EQ(controller->rebuyPopupView()->type(), AddonRebuyPopupView::Type::rebuy);
  controller->rebuyPopupView()->onDoubleRebuy();
  controller->rebuyPopupView()->onRebuy();
  // The flag is read at the tap, not when the window opens: the same button offered the rebuy a
  // moment ago and now offers the add-on.
  table->isAddonAvailable = true;
  controller->buyChipsTapped();
  EXPECT_EQ(controller->rebuyPopupView()->type(), AddonRebuyPopupView::Type::addon);
  controller->rebuyPopupView()->onAddon();
  // Only the double rebuy sends isDouble as true; the add-on carries the field too, as false.
  EXPECT_EQ(takeSent(),
            (std::vector<std::string>{R"(tournament.rebuy {"isDouble":true,"tableId":8,"tournamentId":908})",
                                      R"(tournament.rebuy {"isDouble":false,"tableId":8,"tournamentId":908})",
                                      R"(tournament.addOn {"isDouble":false,"tableId":8,"tournamentId":908})"}));
}

TEST_F(TableChipsActionsTest, TheHandActionsSendTheHandNumberOnceAndHideTheirButtons) {
  auto table = cashTable(500);
  table->game->handNumber = 4411;
  table->rabbitHuntingOffered = true;
  table->playerStatus = engine::PlayerStatus::waitingForBigBlind;
  auto controller = show(7);
  controller->askRabbitTapped();
  EXPECT_FALSE(table->rabbitHuntingOffered);
  EXPECT_TRUE(controller->screen()->askRabbitHuntingButton->isHidden());
  controller->postBigBlindTapped();
  EXPECT_FALSE(table->canPostBigBlind());
  EXPECT_TRUE(controller->screen()->postBigBlindButton->isHidden());
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.askRabbitHunting {"handNumber":4411,"tableId":7})",
                                                  R"(table.postBigBlind {"handNumber":4411,"tableId":7})"}));
  // Without a game state nothing is sent.
  table->game.reset();
  controller->askRabbitTapped();
  controller->postBigBlindTapped();
  EXPECT_TRUE(takeSent().empty());
}

}  // namespace
}  // namespace app
