/*
 * Opens a table in a window and checks how the controller joins it: which requests go out, and
 * whether the password prompt, the loader or the request to buy chips appears. Further tests cover
 * asking for an empty seat and moving the window to another table after a merge. Expected requests
 * are written as the name followed by the JSON payload, and each takeSent call also forgets what
 * it returns, so its place between the steps matters. Tests that loop over cases reuse one window
 * and empty it after each case.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "ui/Loader.h"
#include "ui/SlidingMessage.h"

namespace app {
namespace {

using Sent = std::vector<std::string>;

// Collects each request to buy chips in buyChips and keeps the provider that says which table the
// window is on.
class TableJoinTest : public testing::OpenTablesTest {
 protected:
  // The callback is set in the hook given to showTable because the load itself can ask for chips;
  // setting it on the returned controller could miss that call.
  std::shared_ptr<PokerTableController> show(int64_t id) {
    auto controller = showTable(id, *window, [this](PokerTableController& c) {
      c.onBuyChipsNeeded = [this](bool rebuy) { buyChips.push_back(rebuy); };
    });
    provider = controller->tableIDProvider();
    return controller;
  }

  // Taps the prompt's action with this title, after typing `text` into its field.
  void answer(const std::shared_ptr<ui::AlertController>& alert, const std::string& title,
              const std::optional<std::string>& text = std::nullopt) {
    // The assertions here end only this helper, so the calling test goes on after a failure.
    ASSERT_TRUE(alert);
    advance(0.5);  // presented
    // Checks whether a text was given, not whether it has characters: an empty string is typed in,
    // while no value leaves the field alone.
    if (text) alert->textFields().at(0)->setText(*text);
    for (const auto& action : alert->actions())
      if (action->title() == title) {
        // The click goes to the button's place on screen, which needs a finished layout.
        window->layoutIfNeeded();
        auto button = alert->buttonFor(*action);
        ASSERT_TRUE(button);
        ASSERT_TRUE(gen->click(*button));
        advance(0.5);  // dismissed, the action run
        return;
      }
    FAIL() << "no action " << title;
  }

  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::vector<bool> buyChips;
};

// A table that already has its game isn't joined again, even when it is private. Without a game, a
// private table waits for the password before sending anything, a cash table sends the join and
// asks for details, and a tournament table sends the join only.
TEST_F(TableJoinTest, TheJoinDecisionFollowsTheTablesKindAndState) {
  struct Case {
    const char* name;
    bool password, tournament, hasGame;
    Sent sent;
    bool prompt, loader;
  };
  const std::vector<Case> cases{
      {"cash table",
       false,
       false,
       false,
       {R"(table.join {"tableId":7})", R"(table.details {"tableId":7})"},
       false,
       true},
      {"tournament table", false, true, false, {R"(table.join {"tableId":7})"}, false, false},
      {"private table", true, false, false, {}, true, false},
      {"table with its data", true, false, true, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The loader is shared by the whole process, so one left showing by the cash case would make
    // the next case fail.
    Loader::shared().hide();
    advance(1.0);
    auto table = openTable(7, "Aurora");
    table->summary.isPasswordProtected = c.password;
    table->isTournament = c.tournament;
    if (c.hasGame) seatUser(*table, {"AS", "KD"});
    takeSent();
    auto controller = show(7);
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(controller->tablePasswordPrompt() != nullptr, c.prompt);
    EXPECT_EQ(Loader::shared().isShown(), c.loader);
    // Only opening the tournament table records it as the session's current table.
    EXPECT_EQ(engine::SessionManager::shared().currentTableiD.has_value(), c.tournament);
    if (c.hasGame) {
      EXPECT_EQ(controller->gameContainer()->tableData.lock(), table);
    }
    // Releases the case's controller from the window before the next case shows its own there.
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
}

TEST_F(TableJoinTest, AUserWithoutChipsIsAskedToBuyAtACashTableOnly) {
  for (bool tournament : {false, true}) {
    SCOPED_TRACE(tournament ? "tournament" : "cash");
    reset();
    buyChips.clear();
    auto table = openTable(7, "Aurora");
    table->isTournament = tournament;
    seatUser(*table, {"AS", "KD"});
    // Set before show, because the question comes up while the table loads.
    table->game->players[0].chips = 0;
    show(7);
    // A single false is expected: asked once, and as a first purchase instead of a rebuy.
    EXPECT_EQ(buyChips, tournament ? std::vector<bool>{} : std::vector<bool>{false});
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
}

TEST_F(TableJoinTest, ThePasswordPromptRepeatsUntilAnsweredAndCancelLeaves) {
  auto table = openTable(7, "Aurora");
  table->summary.isPasswordProtected = true;
  auto controller = show(7);
  auto prompt = controller->tablePasswordPrompt();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title(), engine::clean("ALERT.TABLEPASSWORD"));
  EXPECT_EQ(prompt->textFields().at(0)->placeholder(), engine::clean("PLACEHOLDER.ENTERAPASSWORD"));

  // Empty: nothing is sent and the prompt comes back, empty.
  answer(prompt, engine::clean("TEXT.APPLY"), "");
  EXPECT_TRUE(takeSent().empty());
  auto again = controller->tablePasswordPrompt();
  ASSERT_TRUE(again);
  // The first prompt is still held here, so a different pointer means that a new prompt was made.
  EXPECT_NE(again, prompt);
  EXPECT_EQ(again->textFields().at(0)->text(), "");

  // A password goes with the join; no details are asked for until the room accepts it.
  answer(again, engine::clean("TEXT.APPLY"), "felt");
  // The recorded text masks the password, so this line only shows that one was sent. The real
  // value is read from the transport below, where a missing key would give an empty string and
  // fail.
  EXPECT_EQ(takeSent(), Sent{R"x(table.join {"password":"(withheld)","tableId":7})x"});
  ASSERT_FALSE(transport->sent.empty());
  EXPECT_EQ(transport->sent.back().payload.value("password", ""), "felt");

  // Refused: asked again. Accepted: the details are asked for.
  controller->joinResult(false);
  runUntilIdle();
  auto third = controller->tablePasswordPrompt();
  ASSERT_TRUE(third);
  EXPECT_NE(third, again);
  controller->joinResult(true);
  // The third prompt was never answered, which is why it can still be cancelled after the join was
  // accepted.
  EXPECT_EQ(takeSent(), Sent{R"(table.details {"tableId":7})"});

  // Cancel leaves the table.
  answer(third, engine::clean("BUTTON.CANCEL"));
  EXPECT_TRUE(controller->hasLeft());
  const auto sent = takeSent();
  ASSERT_FALSE(sent.empty());
  // Only the first request is pinned down; others may follow it during the teardown.
  EXPECT_EQ(sent[0], R"(table.leave {"reasonWasChips":false,"tableId":7})");
  EXPECT_EQ(engine::TableManager::shared().table(7), nullptr);
}

TEST_F(TableJoinTest, ThePasswordGoesAlsoWhenNothingHoldsThePromptOnceItIsDismissed) {
  auto table = openTable(7, "Aurora");
  table->summary.isPasswordProtected = true;
  auto controller = show(7);
  // Held weakly, so the test doesn't keep the prompt alive and hide a password lost with it.
  std::weak_ptr<ui::AlertController> prompt = controller->tablePasswordPrompt();
  advance(0.5);  // presented
  // Only the button is kept past the block below; the strong pointer to the prompt ends with the
  // block, before the click.
  std::shared_ptr<ui::Button> apply;
  if (auto shown = prompt.lock()) {
    shown->textFields().at(0)->setText("felt");
    window->layoutIfNeeded();
    for (const auto& action : shown->actions())
      if (action->title() == engine::clean("TEXT.APPLY")) apply = shown->buttonFor(*action);
  }
  ASSERT_TRUE(apply);
  takeSent();
  ASSERT_TRUE(gen->click(*apply));
  advance(0.5);  // dismissed and released, then the action runs
  // Confirms that the prompt was really gone; without this the check on the password would prove
  // nothing about its release.
  EXPECT_TRUE(prompt.expired());
  ASSERT_FALSE(transport->sent.empty());
  EXPECT_EQ(transport->sent.back().name, "table.join");
  EXPECT_EQ(transport->sent.back().payload.value("password", ""), "felt");
}

TEST_F(TableJoinTest, AnEmptySeatIsAskedForWhenTheUserCanPayAndSitsNowhereElseAtTheTable) {
  struct Case {
    const char* name;
    double minimumBuyIn;  // smallest units, the balance is 5000 of them (50.00)
    bool tournament, seated;
    bool sent, noFunds;
  };
  const std::vector<Case> cases{
      {"enough money", 2000, false, false, true, false},     {"exactly the minimum", 5000, false, false, true, false},
      {"too little money", 5001, false, false, false, true}, {"already seated", 2000, false, true, false, false},
      {"tournament table", 2000, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    signIn();
    // Balance and minimum are compared in the same smallest units and the limit is inclusive: 5000
    // against 5000 asks for the seat, 5001 brings the alert instead.
    engine::SessionManager::shared().setBalance("USD", 5000);
    auto table = openTable(7, "Aurora");
    table->summary.seatCount = 2;
    table->currency.code = "USD";
    table->currency.divider = 100;
    table->minimumBuyIn = c.minimumBuyIn;
    table->isTournament = c.tournament;
    engine::TableGame game(7);
    // Both seats start empty. The seated case puts the user at seat 0, so the tap on seat 1 is a
    // request for a second seat.
    game.players = {engine::Player::empty(), engine::Player::empty()};
    if (c.seated) {
      game.players[0].id = kUserId;
      game.players[0].name = "demo";
    }
    table->game = game;
    auto controller = show(7);
    takeSent();
    controller->didSelectPlayerCell(1);
    EXPECT_EQ(takeSent(), c.sent ? Sent{R"(table.takeSeat {"seat":1,"tableId":7})"} : Sent{});
    EXPECT_EQ(controller->noFundsAlert() != nullptr, c.noFunds);
    // The tag of a slot no seat uses asks for nothing.
    controller->didSelectPlayerCell(GameContainerView::kUnusedSlotTag);
    EXPECT_TRUE(takeSent().empty());
    window->setRootViewController(nullptr);
    runUntilIdle();
  }
}

// Each post is checked straight after it, with no time passing, so the controller has to react
// before postNotification returns.
TEST_F(TableJoinTest, AMergeOfTheWindowsTableMovesTheWindowToTheNewTable) {
  auto from = openTable(31, "Final");
  seatUser(*from, {"AS", "KD"});
  // The target table is opened and has its game before the merge, so the window can show it at
  // once.
  auto to = openTable(44, "Merged");
  seatUser(*to, {"QH", "QS"});
  auto controller = show(31);

  // Another table's merge, and a payload of another type, leave the window where it is.
  engine::postNotification(NotificationNames::mergeTable, engine::MTTTableAssigned{12, 44});
  // Carries the right table number as a bare integer, so only the payload's type can make the
  // controller ignore it.
  engine::postNotification(NotificationNames::mergeTable, int64_t{44});
  EXPECT_EQ(provider->currentValue(), 31);

  engine::postNotification(NotificationNames::mergeTable, engine::MTTTableAssigned{31, 44});
  EXPECT_EQ(provider->currentValue(), 44);
  // The provider, the felt and the filter for table events must all move together; otherwise the
  // window would show one table and react to the events of another.
  EXPECT_EQ(controller->gameContainer()->tableData.lock(), to);
  EXPECT_TRUE(controller->isEventForThisTable(44));
  EXPECT_FALSE(controller->isEventForThisTable(31));
  // The notice says why the table changed.
  std::shared_ptr<viewlayer::PaddedLabel> banner;
  // The notice is found by its identifier among the view's children, and its label is the first
  // child inside it.
  for (const auto& v : controller->view()->subviews())
    if (v->accessibilityIdentifier() == kSlidingMessageId && !v->subviews().empty())
      banner = std::dynamic_pointer_cast<viewlayer::PaddedLabel>(v->subviews()[0]);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->text(), "Merging table");
  // A merge from and to the same table is handled the same way.
  engine::postNotification(NotificationNames::mergeTable, engine::MTTTableAssigned{44, 44});
  EXPECT_EQ(provider->currentValue(), 44);
}

}  // namespace
}  // namespace app
