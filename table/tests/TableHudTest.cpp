#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Json.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using engine::PlayerStatus;
using engine::R2TState;

// One window at table 7 with the user at seat 0 (cards AS KD) and a player at seat 1.
class TableHudTest : public testing::OpenTablesTest {
 protected:
  static constexpr int64_t kTable = 7;

  TableHudTest() {
    table = openTable(kTable, "Gamma");
    table->summary.seatCount = 2;
    table->summary.seatPositions = {5, 0};
    seatUser(*table, {"AS", "KD", "QH", "JC", "9S"});
    table->game->players[1].id = 903;
    table->game->players[1].name = "Oskar";
    provider = std::make_shared<engine::CurrentTableProvider>(kTable);
    controller = std::make_shared<PokerTableController>(provider);
    window = ui::View::make<ui::Window>(ui::Size{900, 640});
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutIfNeeded();
  }

  const TableScreen& screen() const { return *controller->screen(); }
  std::string sitoutTitle() const {
    auto title = screen().backOrSitoutBtn->attributedTitle(ui::ControlState::normal);
    return title ? title->text : "<none>";
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::shared_ptr<PokerTableController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TableHudTest, TheSitOutButtonIsTitledWithTheUsersStatus) {
  const struct {
    std::optional<PlayerStatus> status;
    std::string title;
  } cases[] = {
      {std::nullopt, ""},
      {PlayerStatus::playing, engine::clean("PLAYERSTATUS.PLAYING")},
      {PlayerStatus::sittingOut, engine::clean("PLAYERSTATUS.SITTINGOUT")},
      {PlayerStatus::sitOutNextHand, engine::clean("PLAYERSTATUS.SITOUTNEXTHAND")},
      {PlayerStatus::noChips, engine::clean("PLAYERSTATUS.NOCHIPS")},
      {PlayerStatus::none, ""},
  };
  for (const auto& c : cases) {
    table->playerStatus = c.status;
    controller->updateHUD();
    EXPECT_EQ(sitoutTitle(), c.title) << "status " << (c.status ? static_cast<int>(*c.status) : -1);
  }
}

TEST_F(TableHudTest, HandNumbersFollowTheGameAndTheReplayHidesThePreviousHand) {
  const struct {
    int64_t hand;
    std::optional<int64_t> previous;
    bool replay;
    std::optional<std::string> current;    // nothing: hidden
    std::optional<std::string> previousT;  // nothing: hidden
  } cases[] = {
      {0, std::nullopt, false, std::nullopt, std::nullopt}, {41, std::nullopt, false, "Hand ID: 41", std::nullopt},
      {41, 0, false, "Hand ID: 41", std::nullopt},          {42, 41, false, "Hand ID: 42", "Previous\n41"},
      {0, 41, false, std::nullopt, "Previous\n41"},         {42, 41, true, "Hand ID: 42", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("hand " + std::to_string(c.hand) + (c.replay ? " replay" : ""));
    table->game->handNumber = c.hand;
    table->game->previousHandNumber = c.previous;
    table->isReplay = c.replay;
    controller->updateHUD();
    EXPECT_EQ(screen().currentHandView->isHidden(), !c.current);
    EXPECT_EQ(screen().currentHandView->text(), c.current.value_or(""));
    EXPECT_EQ(screen().previousHandView->isHidden(), !c.previousT);
    EXPECT_EQ(screen().previousHandView->label->text(), c.previousT.value_or(""));
  }
}

TEST_F(TableHudTest, RunItTwiceReadsTheTableStateThenTheUsersDefault) {
  const struct {
    std::optional<R2TState> atTable, preference;
    std::string text;
    R2TState colour;
  } cases[] = {
      {std::nullopt, std::nullopt, "R2T", R2TState::off},
      {std::nullopt, R2TState::alwaysAsk, "R2T?", R2TState::alwaysAsk},
      {std::nullopt, R2TState::on, "R2T", R2TState::on},
      {R2TState::on, R2TState::alwaysAsk, "R2T", R2TState::on},
      {R2TState::alwaysAsk, R2TState::off, "R2T?", R2TState::alwaysAsk},
  };
  for (const auto& c : cases) {
    table->game->players[0].r2tState = c.atTable;
    engine::UserModel user = *engine::SessionManager::shared().currentUser();
    user.preferences.r2tPreference = c.preference;
    engine::SessionManager::shared().setUser(user);
    controller->updateHUD();
    EXPECT_EQ(screen().r2tLabel->text(), c.text) << static_cast<int>(c.colour);
    EXPECT_EQ(screen().r2tLabel->textColor(), ui::Color::from(engine::selectedLabelColor(c.colour)));
  }
  // Nobody logged in: the preference counts as absent.
  engine::SessionManager::shared().resetForTesting();
  table->game->players[0].r2tState = std::nullopt;
  controller->updateHUD();
  EXPECT_EQ(screen().r2tLabel->text(), "R2T");
}

TEST_F(TableHudTest, TheBlindsLabelIsTheTitleInAccentOverTheBlinds) {
  engine::Skin::shared().showsBlindAndNameLabel = true;
  table->summary.smallBlind = 5;
  table->summary.bigBlind = 10;
  controller->updateHUD();
  const auto [title, blinds] = table->titleAndBlinds();
  const ui::AttributedString shown = screen().blindAndNameLabel->attributedText();
  ASSERT_EQ(shown.text, "Gamma\n" + blinds);
  ASSERT_FALSE(blinds.empty());
  ASSERT_GE(shown.runs.size(), 2u);
  EXPECT_EQ(shown.runs.front().start, 0u);
  EXPECT_EQ(shown.runs.front().attributes.color, design::Colors::accentText());
  EXPECT_EQ(shown.runs.back().attributes.color, design::Colors::primaryText());
  EXPECT_EQ(shown.runs.back().start + shown.runs.back().length, shown.length());
  EXPECT_EQ(controller->gameContainer()->blindAndNameLabel->text(), "Gamma - " + blinds);
}

// ---- The draw ----

class TableDrawTest : public TableHudTest {
 protected:
  TableDrawTest() {
    table->isTripleDraw = true;
    table->isDrawRound = true;
    table->game->handNumber = 314;
    takeSent();
  }
  // The card positions of every draw sent since the last look; -1 for a draw of another hand
  // or table.
  std::vector<std::vector<int>> drawsSent() {
    std::vector<std::vector<int>> out;
    for (const auto& r : engine::Socket::shared().sentRequests()) {
      if (r.name != "table.returnCards") continue;
      if (foundation::jsonInt(r.payload, "tableId") != kTable || foundation::jsonInt(r.payload, "handNumber") != 314)
        out.push_back({-1});
      else
        out.push_back(r.payload.at("cards").get<std::vector<int>>());
    }
    engine::Socket::shared().clearSentRequests();
    return out;
  }
  viewlayer::CardSelectionView& chooser() { return *controller->gameContainer()->cardSelectionView; }
  void openChooser() {
    auto& felt = *controller->gameContainer();
    felt.openedTripleDraw = true;
    felt.updateTripleDrawSelection();
    ASSERT_TRUE(chooser().isShown());
  }
};

TEST_F(TableDrawTest, PickedCardsAreSentWithTheDrawButtonAndTheChooserCloses) {
  controller->updateHUD();
  EXPECT_FALSE(screen().tripleDrawButtonsView->isHidden());
  EXPECT_FALSE(screen().tripleDrawButtonsView->drawButton->isEnabled());  // nothing picked yet
  openChooser();
  chooser().toggleCard(3);
  chooser().toggleCard(0);
  // The picks reach the table, the button counts them and the user's seat marks them.
  EXPECT_EQ(table->selectedDrawCards(), (std::vector<int>{0, 3}));
  EXPECT_EQ(screen().tripleDrawButtonsView->cardCount(), 2);
  EXPECT_TRUE(screen().tripleDrawButtonsView->drawButton->isEnabled());
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::discardSelected);

  screen().tripleDrawButtonsView->drawButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(drawsSent(), (std::vector<std::vector<int>>{{0, 3}}));
  EXPECT_FALSE(chooser().isShown());
  EXPECT_FALSE(controller->gameContainer()->openedTripleDraw);
  EXPECT_TRUE(table->selectedDrawCards().empty());
  EXPECT_TRUE(screen().tripleDrawButtonsView->isHidden());
}

TEST_F(TableDrawTest, StandPatSendsNoCardEvenWithCardsPicked) {
  controller->updateHUD();
  openChooser();
  chooser().toggleCard(1);
  screen().tripleDrawButtonsView->standPatButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(drawsSent(), (std::vector<std::vector<int>>{{}}));
  EXPECT_FALSE(chooser().isShown());
}

TEST_F(TableDrawTest, NothingIsSentOutsideTheUsersDraw) {
  const struct {
    const char* name;
    void (*set)(engine::ActiveTableModel&);
  } cases[] = {
      {"no draw round", [](engine::ActiveTableModel& t) { t.isDrawRound = false; }},
      {"a replay", [](engine::ActiveTableModel& t) { t.isReplay = true; }},
      {"not seated", [](engine::ActiveTableModel& t) { t.game->players[0].id = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto saved = *table->game;
    c.set(*table);
    controller->standPat();
    controller->drawSelectedCards();
    EXPECT_TRUE(drawsSent().empty());
    table->isDrawRound = true;
    table->isReplay = false;
    table->game = saved;
  }
  // The window's table is gone.
  engine::TableManager::shared().clear();
  controller->drawSelectedCards();
  controller->drawSelectionChanged({1});
  controller->preCheckToggled(true);
  EXPECT_TRUE(drawsSent().empty());
}

TEST_F(TableDrawTest, ThePreCheckFollowsThePicksUntilStandPatIsChosen) {
  table->drawUIState.precheckToggled = true;
  controller->updateHUD();
  EXPECT_FALSE(screen().precheckToggleView->isHidden());

  controller->drawSelectionChanged({2, 4});
  EXPECT_EQ(table->drawUIState.preCheckIndexes, (std::vector<int>{2, 4}));
  EXPECT_TRUE(screen().precheckToggleView->isOn());

  // Turned off: the pre-check is cleared, the picks stay.
  screen().precheckToggleView->toggle->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(table->drawUIState.preCheck, engine::DrawUIState::PreCheck::cleared);
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::none);
  EXPECT_EQ(table->selectedDrawCards(), (std::vector<int>{2, 4}));
  EXPECT_FALSE(screen().precheckToggleView->isOn());

  // Standing pat ahead of the draw is kept when the picks change afterwards.
  controller->drawSelectionChanged({});
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::standPat);
  controller->drawSelectionChanged({1});
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::standPat);
  EXPECT_TRUE(table->drawUIState.preCheckIndexes.empty());
  // The chooser on the felt shows the table's picks.
  EXPECT_EQ(screen().tripleDrawButtonsView->cardCount(), 1);
}

}  // namespace
}  // namespace app
