/*
 * Checks a navigation bar placed alone in the test window: which buttons it shows for a game,
 * which table its strip marks and what it reports when tapped. The fixture hooks both callbacks to
 * lists, so a test can compare the whole sequence of taps and opened tables. updateInfoButton
 * depends on the table the engine holds, while configure sets the strip, the menu button and the
 * casino button from the game, the session flag and the shared skin. The last test covers how
 * ViewState lists its differences, without using the bar.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Skin.h"
#include "platform/ui/Image.h"
#include "table/PokerTableNavigationBarView.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using UiEvent = PokerTableNavigationBarView::UiEvent;

class PokerTableNavigationBarViewTest : public testing::OpenTablesTest {
 protected:
  PokerTableNavigationBarViewTest() {
    bar = ui::View::make<PokerTableNavigationBarView>();
    bar->onEvent = [this](UiEvent e) { events.push_back(e); };
    bar->onOpenTable = [this](const engine::ActiveTableModel& t) { opened.push_back(t.tableID); };
    bar->setupActiveTables();
    place(bar, {0, 0, 800, 54});
  }

  std::shared_ptr<PokerTableNavigationBarView> bar;
  std::vector<UiEvent> events;
  std::vector<int64_t> opened;
};

TEST_F(PokerTableNavigationBarViewTest, InfoButtonShowsForTournamentAndMixedTablesTheEngineHolds) {
  struct Case {
    const char* name;
    GameModel::Game game;
    bool held;
    bool tournament;
    int variant;
    bool visible;
  };
  // The casino row has a held tournament table of variant 100, so only the kind of game can hide
  // the button there.
  const std::vector<Case> cases = {
      {"cash table of an ordinary variant", GameModel::table(5), true, false, 1, false},
      {"cash table of mixed games", GameModel::table(5), true, false, 100, true},
      {"tournament table", GameModel::table(5), true, true, 1, true},
      {"a table the engine no longer holds", GameModel::table(5), false, true, 100, false},
      {"the casino", GameModel::casino(), true, true, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row for a table no longer held needs table 5 gone, though the rows before it opened it.
    reset();
    if (c.held) {
      auto table = openTable(5, "Aurora");
      table->isTournament = c.tournament;
      table->summary.variant = c.variant;
    }
    bar->infoButton->setHidden(!c.visible);  // the answer must not come from the last case
    bar->updateInfoButton(c.game);
    EXPECT_EQ(!bar->infoButton->isHidden(), c.visible);
  }
}

TEST_F(PokerTableNavigationBarViewTest, ConfigureMarksTheShownTableAndSetsTheMenuAndCasinoButtons) {
  openTable(5, "Aurora");
  openTable(6, "Borealis");
  struct Case {
    const char* name;
    GameModel::Game game;
    bool tabbed;
    bool casinoSession;
    std::optional<int64_t> current;
    bool menuVisible;
    bool casinoVisible;
    const char* casinoImage;
  };
  // The menu button follows the kind of game, the casino button the tabbed layout and its image
  // the session, so the image is checked even while the button is hidden.
  const std::vector<Case> cases = {
      {"a table, desktop layout", GameModel::table(6), false, true, 6, true, false, "nav_casino_on"},
      {"a table, tabbed layout, no session", GameModel::table(5), true, false, 5, true, true, "nav_casino_off"},
      {"the casino, tabbed layout", GameModel::casino(), true, true, std::nullopt, false, true, "nav_casino_on"},
  };
  // One bar goes through all rows without a reset, so each configure has to replace the last
  // state: the marked table goes from 6 to 5 to none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Skin::shared().useTabbedLayout = c.tabbed;
    bar->configure(c.game, c.casinoSession);
    EXPECT_EQ(bar->collection->currentTableId, c.current);
    EXPECT_EQ(!bar->menuButton->isHidden(), c.menuVisible);
    EXPECT_EQ(!bar->casinoButton->isHidden(), c.casinoVisible);
    EXPECT_EQ(bar->casinoButton->image(ui::ControlState::normal), ui::Image::named(c.casinoImage));
  }
}

TEST_F(PokerTableNavigationBarViewTest, ButtonsReportTheirTapAndTheStripReportsItsTable) {
  // The tabbed layout, the tournament flag and a table game together make the casino, info and
  // menu buttons visible, so that each can be clicked.
  engine::Skin::shared().useTabbedLayout = true;
  auto table = openTable(5, "Aurora");
  table->isTournament = true;
  bar->updateInfoButton(GameModel::table(5));
  bar->configure(GameModel::table(5), false);
  window->layoutIfNeeded();

  for (auto* button : {bar->casinoButton.get(), bar->leaveTableButton.get(), bar->infoButton.get(),
                       bar->menuButton.get(), bar->homeButton.get()})
    EXPECT_TRUE(gen->click(*button));
  // The home button acts by itself and reports nothing.
  EXPECT_EQ(events, (std::vector<UiEvent>{UiEvent::casinoButtonTapped, UiEvent::titleViewLeaveTapped,
                                          UiEvent::titleViewInfoTapped, UiEvent::titleViewMenuTapped}));

  // Stands in for a tap on the strip by calling its weakly held delegate directly.
  bar->collection->activeDelegate.lock()->didSelect(*table);
  EXPECT_EQ(opened, (std::vector<int64_t>{5}));

  // Without callbacks a tap is harmless.
  bar->onEvent = nullptr;
  bar->onOpenTable = nullptr;
  bar->leaveTableButtonTapped();
  bar->homeButtonTapped();
  bar->didSelect(*table);
  // Still the four events and the one table from before the callbacks were removed.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PokerTableNavigationBarViewTest, ViewStateListsWhatChangedInItsOrder) {
  using D = ViewState::Difference;
  using O = ViewState::Orientation;
  struct Case {
    const char* name;
    ViewState state;
    std::optional<ViewState> previous;
    std::vector<D> changes;
  };
  // The order depends on the case: with nothing recorded the orientation comes first, but when
  // both differ from a recorded state the strip does.
  const std::vector<Case> cases = {
      {"nothing recorded yet", {O::vertical, false}, std::nullopt, {D::orientation, D::activeTables}},
      {"equal states", {O::landscape, true}, ViewState{O::landscape, true}, {}},
      {"both changed", {O::landscape, true}, ViewState{O::vertical, false}, {D::activeTables, D::orientation}},
      {"the strip alone", {O::vertical, true}, ViewState{O::vertical, false}, {D::activeTables}},
      {"the orientation alone", {O::vertical, true}, ViewState{O::landscape, true}, {D::orientation}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.state.changes(c.previous), c.changes);
  }
  EXPECT_NE((ViewState{O::vertical, true}), (ViewState{O::vertical, false}));
}

}  // namespace
}  // namespace app
