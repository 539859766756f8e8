// A table window against the local room on virtual time: the join, a whole hand's events and a
// table opened in the middle of a hand, the window's state checked against the engine's model
// after each event.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/design/ColorManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/tests/support/RoomTableFixture.h"
#include "platform/ui/Window.h"
#include "table/PokerTableController.h"

namespace app {
namespace {

using engine::testing::Heard;

// Joins a real table window to the room fixture, so that what the window shows can be compared
// with the engine's model as events arrive.
class LiveTableWindowTest : public engine::testing::RoomTableTest {
 protected:
  // The window lets go of its controller first, then both are released, so neither is still
  // listening when the base class takes the room down.
  void TearDown() override {
    if (window) window->setRootViewController(nullptr);
    controller.reset();
    window.reset();
    RoomTableTest::TearDown();
  }

  // A window on the table, as the lobby opens one; the recorder hears each event after it.
  void openWindow(int64_t id) {
    // Skin and colours are shared state, so they are put back to their defaults before the window
    // is built from them.
    engine::Skin::shared().resetToDefault();
    design::ColorManager::reset();
    // The lobby's row is copied out of the pointer, and a table the lobby does not list opens with
    // no row.
    std::optional<engine::LobbyTable> row;
    if (const auto* r = engine::LobbyManager::shared().table(id)) row = *r;
    engine::TableManager::shared().openTable(id, row);
    provider = std::make_shared<engine::CurrentTableProvider>(id);
    controller = std::make_shared<PokerTableController>(provider);
    window = ui::View::make<ui::Window>(ui::Size{1000, 700});
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // Removing the recorder and adding it again moves it behind the listeners the window has
    // registered. Ahead of them, it would compare the model with a window that has not yet taken
    // in the event.
    engine::ServerMessageHandler::shared().removeDelegate(recorder.get());
    engine::ServerMessageHandler::shared().addDelegate(recorder);
  }

  std::shared_ptr<engine::ActiveTableModel> model() const { return engine::TableManager::shared().table(tableId); }

  // Where the window disagrees with the model after an event; empty when it follows it.
  std::vector<std::string> mismatches(const Heard& h) const {
    std::vector<std::string> out;
    auto m = model();
    // Without a model or game there is nothing to compare, so the list is empty. The test
    // therefore asserts separately that both exist.
    if (!m || !m->game) return out;
    const auto& felt = *controller->gameContainer();
    auto say = [&](const std::string& what) { out.push_back(h.event + ": " + what); };
    if (felt.tableData.lock() != m) say("the felt shows another table");
    if (h.event == "turnStarted" || h.event == "turnTimerStarted") {
      auto seat = m->game->seatIndex(h.player);
      if (felt.activeIndex() != seat) say("the active seat is not the player's");
    }
    if (h.event == "gameStatusChanged") {
      if (felt.tableTextDetailLabel->text() != engine::stringValue(m->status)) say("status line");
      // The pot label must be invisible at hand over and visible in all other states, so a
      // mismatch in either direction is reported.
      const bool over = m->status == engine::GameStatusType::handOver;
      if ((felt.potAmountlabel->alpha() == 0) != over) say("pot label alpha");
      if (over && felt.activeIndex()) say("a turn still runs at hand over");
    }
    if (h.event == "playerBid" || h.event == "playerChanged" || h.event == "betsCollected") {
      for (int i = 0; i < static_cast<int>(m->game->players.size()); ++i) {
        // A seat with no chip cell or no player is passed over, and a chip without an amount
        // counts as a bet of 0.
        auto chip = felt.chipCellWithTag(i);
        const auto& p = m->game->players[static_cast<std::size_t>(i)];
        if (chip && p.id != 0 && chip->amount().value_or(0) != static_cast<int64_t>(p.betAmount) &&
            h.event != "betsCollected")
          say("seat " + std::to_string(i) + " bet");
      }
    }
    if (h.event == "communityCardsChanged" || h.event == "tableCleared" || h.event == "handReset") {
      if (felt.communityCardsView->cards(0).size() != m->game->publicCards.size()) say("board");
    }
    if (h.event == "potResults" && felt.activeIndex()) say("a turn still runs at the results");
    if (h.event == "playerCardsChanged" || h.event == "playerSeatUpdated" || h.event == "playerStatusChanged") {
      // A player without a cell on the felt is not an error; a cell that carries another player's
      // id is.
      if (auto cell = felt.cell(h.player); cell && cell->playerID() != h.player) say("seat cell");
    }
    return out;
  }

  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::shared_ptr<PokerTableController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(LiveTableWindowTest, AWindowJoinsAndFollowsAWholeHandEventByEvent) {
  tableId = pickTable(1, 3);
  openWindow(tableId);
  advance(1.0);
  auto m = model();
  ASSERT_TRUE(m && m->game);
  EXPECT_EQ(controller->gameContainer()->tableData.lock(), m);
  EXPECT_GE(count("tableDataLoaded"), 1u);

  std::vector<std::string> wrong;
  std::vector<std::string> order;
  // The window may join during a hand, so events are ignored until the first handReset and again
  // after the tableCleared that ends that hand.
  bool inHand = false, handDone = false;
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "handReset") inHand = true;
    if (!inHand || handDone) return;
    order.push_back(h.event);
    for (auto& w : mismatches(h)) wrong.push_back(w);
    if (h.event == "tableCleared") handDone = true;
  };
  ASSERT_TRUE(runUntil([&] { return handDone; }, 900));
  // The callback refers to this test's local variables while the recorder belongs to the fixture,
  // so it is taken off once the hand is done.
  recorder->onEvent = nullptr;
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  // The hand's outline, in the room's order.
  auto at = [&](const char* e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
  EXPECT_EQ(order.front(), "handReset");
  // The helper gives an event's first position, or the list's length if it never came. As each one
  // must precede the next, up to a tableCleared known to be there, a missing event fails one of
  // these lines.
  EXPECT_LT(at("playerBid"), at("turnStarted"));
  EXPECT_LT(at("turnStarted"), at("potResults"));
  EXPECT_LT(at("potResults"), at("tableCleared"));
  EXPECT_EQ(order.back(), "tableCleared");
  // After the hand the board is empty and no turn runs.
  EXPECT_TRUE(controller->gameContainer()->communityCardsView->cards(0).empty());
  EXPECT_FALSE(controller->gameContainer()->activeIndex());
}

TEST_F(LiveTableWindowTest, ATableOpenedInTheMiddleOfAHandShowsItsBoardAndRunningTurn) {
  tableId = pickTable(1, 3);
  // Bots play on; the window opens once the flop is out and a turn runs.
  engine::Socket::shared().joinTable(tableId);
  advance(0.5);
  ASSERT_TRUE(runUntil(
      [&] {
        // The session and its hand are checked before the rest is read. The status is compared as
        // a number, so the flop or any later status will do as long as a turn is open.
        auto* s = session();
        return s && s->hand() && s->turnOpen() && s->status() >= static_cast<int>(engine::GameStatusType::flop);
      },
      900));
  // The table is left and its model removed, so the window has to build its state from a new join
  // and not from what the first one gathered.
  engine::Socket::shared().leaveTable(tableId);
  engine::TableManager::shared().removeTable(tableId);
  advance(0.05);
  openWindow(tableId);
  advance(0.3);
  auto m = model();
  ASSERT_TRUE(m && m->game);
  const auto& felt = *controller->gameContainer();
  EXPECT_GE(m->game->publicCards.size(), 3u);
  EXPECT_EQ(felt.communityCardsView->cards(0).size(), m->game->publicCards.size());
  // The turn is asserted first because the next line reads its player.
  ASSERT_TRUE(m->currentTurn());
  EXPECT_EQ(felt.activeIndex(), m->game->seatIndex(m->currentTurn()->playerID()));
  EXPECT_EQ(felt.tableTextDetailLabel->text(), engine::stringValue(m->status));
  EXPECT_EQ(felt.potAmountlabel->text(), m->potText());
}

// ---- The HUD's refresh at live tables ----

// The names the waiting-list panel shows.
std::vector<std::string> waitingNames(const PokerTableController& c) {
  std::vector<std::string> out;
  // Rows are read in the stack's order, and each must be a LabelText because the cast is used
  // directly.
  for (const auto& row : c.screen()->waitingListView->namesStack()->arrangedSubviews())
    out.push_back(std::dynamic_pointer_cast<viewlayer::LabelText>(row)->text());
  return out;
}

TEST_F(LiveTableWindowTest, TheWaitingListPanelFollowsTheRoomsList) {
  // With no bots joining, the seats and the waiting list change only through what the test does.
  dealer().timing().botJoinChance = 0;
  tableId = pickTable();
  // Full up before anyone looks.
  auto* entry = room().lobby().mutableEntry(tableId);
  for (std::size_t i = 0; i < entry->seatList.size(); ++i)
    if (!entry->seatList[i].occupied)
      entry->seatList[i] = engine::room::LobbySeat{true, "Filler" + std::to_string(i), entry->maxBuyIn};
  openWindow(tableId);
  advance(1.0);
  ASSERT_TRUE(model() && model()->game);
  EXPECT_TRUE(waitingNames(*controller).empty());
  auto& button = *controller->screen()->waitingListView->joinLeaveButton;
  EXPECT_EQ(button.title(ui::ControlState::normal), engine::clean("BUTTON.JOIN"));

  // The one button both joins and leaves. After each press the room's list, the model's summary
  // and the panel must agree, and the title must offer the opposite action.
  button.sendActions(ui::ControlEvent::touchUpInside);
  advance(0.5);
  ASSERT_EQ(session()->waiting().size(), 1u);
  EXPECT_EQ(model()->summary.waitingList, std::vector<std::string>{"demo"});
  EXPECT_EQ(waitingNames(*controller), std::vector<std::string>{"demo"});
  EXPECT_EQ(button.title(ui::ControlState::normal), engine::clean("BUTTON.LEAVE"));

  button.sendActions(ui::ControlEvent::touchUpInside);
  advance(0.5);
  EXPECT_TRUE(session()->waiting().empty());
  EXPECT_TRUE(waitingNames(*controller).empty());
  EXPECT_EQ(button.title(ui::ControlState::normal), engine::clean("BUTTON.JOIN"));
}

// At a deuce-to-seven table: the strength label reads the low, and a draw chosen ahead while
// another player draws goes by itself when the user's turn to draw comes.
TEST_F(LiveTableWindowTest, AtATripleDrawTableTheLabelReadsTheLowAndAPreCheckedDrawGoesByItself) {
  dealer().timing().botJoinChance = 0;
  // Zero stands for no table found, which the assertion after the loop catches.
  int64_t draw = 0;
  // Looks for a cash triple-draw table without a password, with a free seat, that the room can
  // deal. The loop does not stop at a match, so the last one is taken.
  for (const auto& e : room().lobby().entries())
    if (e.kind == engine::room::GameKind::cash && e.variant == engine::room::variant::tripleDraw &&
        e.password.empty() && e.seats - e.seated() >= 1 && engine::room::TableSession::deals(e))
      draw = e.id;
  ASSERT_NE(draw, 0);
  openWindow(draw);
  joinAndSit(0, draw);
  // The user calls every bet, as the bar's call button does.
  engine::BetManager bets(provider);
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "bettingControlsChanged") bets.call();
  };
  auto& label = *controller->screen()->hsLabelView;
  // True while another seat is drawing and the user, dealt in and not folded, has not drawn yet in
  // this hand. Being dealt in is tested first, before the hand is read.
  auto othersDrawFirst = [&] {
    const auto* mine = model() ? model()->myPlayer() : nullptr;
    return dealtIn() && session()->drawOpen() && session()->hand()->drawer() != seat && mine &&
           mine->drawCounts.empty() && !mine->isFolded;
  };
  ASSERT_TRUE(runUntil(othersDrawFirst, 2400));
  // While others draw, the toggle for choosing ahead is already offered.
  EXPECT_TRUE(model()->drawUIState.precheckToggled);
  EXPECT_FALSE(controller->screen()->precheckToggleView->isHidden());
  advance(PokerTableController::kStrengthInterval);  // a tick of the strength timer
  ASSERT_FALSE(label.isHidden());
  EXPECT_FALSE(label.nameLabel->text().empty());
  EXPECT_EQ(label.nameLabel->text(), model()->handStrengthText());
  EXPECT_NE(label.nameLabel->text(), engine::clean("HAND.HIGHCARD")) << "a high-card name at a lowball table";

  // The first and the fourth card go, chosen ahead.
  const int before = static_cast<int>(session()->hand()->drawNumber());
  // A copy, because the room replaces cards in the seat when the draw is made.
  std::vector<engine::poker::Card> held = session()->hand()->seat(seat)->cards;
  // The indexes count from zero, so 0 and 3 are the first and fourth card. The choice is handed
  // over before the pre-check is switched on.
  controller->drawSelectionChanged({0, 3});
  controller->preCheckToggled(true);
  // The wait also ends if the user is no longer at the table, so the player is asserted again
  // before the counts are read.
  ASSERT_TRUE(runUntil([&] { return !model()->myPlayer() || !model()->myPlayer()->drawCounts.empty(); }, 120));
  recorder->onEvent = nullptr;
  ASSERT_TRUE(model()->myPlayer());
  // One entry means one draw so far, and its value means two cards were exchanged.
  EXPECT_EQ(model()->myPlayer()->drawCounts, std::vector<int>{2}) << "drawn at once, not stood pat at the clock";
  EXPECT_EQ(static_cast<int>(session()->hand()->drawNumber()), before);
  const auto& now = session()->hand()->seat(seat)->cards;
  ASSERT_EQ(now.size(), 5u);
  // Both sides are true or false: cards 1, 2 and 4 must be the ones held before, and cards 0 and 3
  // must have changed.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(now[k] == held[k], k != 0 && k != 3) << "card " << k;
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

}  // namespace
}  // namespace app
