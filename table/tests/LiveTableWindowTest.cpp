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
#include "platform/engine/tests/support/RoomTableFixture.h"
#include "platform/ui/Window.h"
#include "table/PokerTableController.h"

namespace app {
namespace {

using engine::testing::Heard;

class LiveTableWindowTest : public engine::testing::RoomTableTest {
 protected:
  void TearDown() override {
    if (window) window->setRootViewController(nullptr);
    controller.reset();
    window.reset();
    RoomTableTest::TearDown();
  }

  // A window on the table, as the lobby opens one; the recorder hears each event after it.
  void openWindow(int64_t id) {
    engine::Skin::shared().resetToDefault();
    design::ColorManager::reset();
    std::optional<engine::LobbyTable> row;
    if (const auto* r = engine::LobbyManager::shared().table(id)) row = *r;
    engine::TableManager::shared().openTable(id, row);
    provider = std::make_shared<engine::CurrentTableProvider>(id);
    controller = std::make_shared<PokerTableController>(provider);
    window = ui::View::make<ui::Window>(ui::Size{1000, 700});
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    engine::ServerMessageHandler::shared().removeDelegate(recorder.get());
    engine::ServerMessageHandler::shared().addDelegate(recorder);
  }

  std::shared_ptr<engine::ActiveTableModel> model() const { return engine::TableManager::shared().table(tableId); }

  // Where the window disagrees with the model after an event; empty when it follows it.
  std::vector<std::string> mismatches(const Heard& h) const {
    std::vector<std::string> out;
    auto m = model();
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
      const bool over = m->status == engine::GameStatusType::handOver;
      if ((felt.potAmountlabel->alpha() == 0) != over) say("pot label alpha");
      if (over && felt.activeIndex()) say("a turn still runs at hand over");
    }
    if (h.event == "playerBid" || h.event == "playerChanged" || h.event == "betsCollected") {
      for (int i = 0; i < static_cast<int>(m->game->players.size()); ++i) {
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
  bool inHand = false, handDone = false;
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "handReset") inHand = true;
    if (!inHand || handDone) return;
    order.push_back(h.event);
    for (auto& w : mismatches(h)) wrong.push_back(w);
    if (h.event == "tableCleared") handDone = true;
  };
  ASSERT_TRUE(runUntil([&] { return handDone; }, 900));
  recorder->onEvent = nullptr;
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  // The hand's outline, in the room's order.
  auto at = [&](const char* e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
  EXPECT_EQ(order.front(), "handReset");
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
        auto* s = session();
        return s && s->hand() && s->turnOpen() && s->status() >= static_cast<int>(engine::GameStatusType::flop);
      },
      900));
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
  ASSERT_TRUE(m->currentTurn());
  EXPECT_EQ(felt.activeIndex(), m->game->seatIndex(m->currentTurn()->playerID()));
  EXPECT_EQ(felt.tableTextDetailLabel->text(), engine::stringValue(m->status));
  EXPECT_EQ(felt.potAmountlabel->text(), m->potText());
}

}  // namespace
}  // namespace app
