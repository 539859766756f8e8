/*
 * Checks a table's settings menu from its rows down to what is stored and sent to the room. The
 * fixture opens a table, shows the menu and finds rows by their label; running a row's action
 * changes a setting and rebuilds the rows, so each check looks its row up again. Preferences live
 * in a folder of the test's own, which lets a second store opened on it play the part of a
 * restart. Settings kept by the room are applied at once, sent, and taken back if the room
 * refuses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SortCardState.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "table/GameSettingsMenu.h"
#include "table/tests/support/OpenTables.h"
#include "ui/MainMenuCell.h"

namespace app {
namespace {

using Datasource = GameSettingsMenuDatasource;

// The process id keeps test runs that go on at the same time out of each other's folders.
std::filesystem::path configDir() {
  return std::filesystem::temp_directory_path() / ("zarvo-settings-test-" + std::to_string(::getpid()));
}

class GameSettingsMenuTest : public testing::OpenTablesTest {
 protected:
  static constexpr int64_t kTable = 41;

  // The standard store lives in a folder of this process's own, so a "restart" (a new store
  // on the same folder) reads what the rows wrote.
  static void SetUpTestSuite() {
    // Runs once, before the first fixture of this suite is built. The folder is emptied first in
    // case an earlier process with the same id left files, and the variable is set here so that it
    // is in place when the fixture's constructor asks for the standard store.
    std::filesystem::remove_all(configDir());
    std::filesystem::create_directories(configDir());
    ::setenv("ZARVO_CONFIG_DIR", configDir().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configDir()); }

  // Brings shared state back to a known start, because the stores, the sort order and the table
  // settings outlive a single test. The listed keys are removed so that a switch flipped in one
  // test does not change what the next one finds.
  GameSettingsMenuTest() {
    engine::EnginePreferences::standard().appDefaults();
    for (const char* key : {"engine.auto_muck_enabled", "engine.auto_bring_in_enabled", "engine.never_rabbit_hunting",
                            "engine.is_muted", "engine.jump_to_table_enabled", "engine.warn_when_folding"})
      foundation::Preferences::standard().remove(key);
    engine::resetTableSettingsForTesting();
    engine::SortCardStates::setCurrent(engine::SortCardState::original);
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) {
      messages.push_back(m.text);
    };
    provider = std::make_shared<engine::CurrentTableProvider>(kTable);
    host = place(ui::View::make<ui::View>(), {0, 0, 800, 600});
  }
  // The display closure holds the fixture's address and is dropped here, since a later message
  // would otherwise write into a destroyed object.
  ~GameSettingsMenuTest() override { engine::UIMessageDisplayer::shared().display = {}; }

  // A cash table that offers run it twice and straddling, dealing the variant of that number.
  std::shared_ptr<engine::ActiveTableModel> table(int variantNumber = 1, bool seated = true) {
    auto t = openTable(kTable, "Ridge");
    t->summary.OptionEnableR2T = true;
    engine::setStraddleOffered(kTable, true);
    t->summary.variant = variantNumber;
    if (seated)
      seatUser(*t, {"AS", "KD"});
    else
      signIn();
    return t;
  }

  std::shared_ptr<GameSettingsMenu> openMenu() {
    // The menu reads the table through the provider while it builds its rows, so a test sets up
    // the table and the user before this call. Time is moved on and the layout done before
    // returning, so rows and frames can be read straight away.
    menu = ui::View::make<GameSettingsMenu>(provider, host);
    menu->show();
    advance(1);
    window->layoutIfNeeded();
    return menu;
  }

  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const auto& c : menu->datasource.cells) out.push_back(c.label());
    return out;
  }
  // The reference points into the current rows and is good only until they are rebuilt. A missing
  // label is recorded as a failure, and a blank switch row is returned so that there is something
  // to refer to.
  const Datasource::CellType& row(const std::string& label) const {
    for (const auto& c : menu->datasource.cells)
      if (c.label() == label) return c;
    ADD_FAILURE() << "no row " << label;
    static Datasource::CellType none{MainMenuCellOption::SwitchViewData{}};
    return none;
  }
  // Runs a closure of the rows from a copy: running it rebuilds the rows that hold it.
  static void run(std::function<void()> action) { action(); }
  void flip(const std::string& label) { run(row(label).asSwitch()->onAction); }
  void choose(const std::string& rowLabel, std::size_t option) {
    // An option number past the end throws, so a wrong index cannot pass unnoticed.
    run(row(rowLabel).asExpandable()->options.at(option).onAction);
  }

  // Searches the cells on screen, not the rows. A row scrolled out of view gives null, which is
  // why the test that clicks the switches makes the window taller.
  std::shared_ptr<MainMenuSwitchCell> switchCell(const std::string& label) {
    for (const auto& c : menu->tableView->visibleCells())
      if (auto sw = std::dynamic_pointer_cast<MainMenuSwitchCell>(c); sw && sw->textLabel()->text() == label) return sw;
    return nullptr;
  }

  std::shared_ptr<engine::CurrentTableProvider> provider;
  std::shared_ptr<ui::View> host;
  std::shared_ptr<GameSettingsMenu> menu;
  std::vector<std::string> messages;
};

const std::string kR2T = "RUN IT TWICE (this table)";

TEST_F(GameSettingsMenuTest, RowsComeInTheirOrderWithTheTablesOwnRowsOnlyWhereTheyApply) {
  struct Case {
    const char* what;
    int variant;
    bool seated;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> tail{"Never rabbit hunt",     "Mute",     "Show empty seats",
                                      "Jump to table",         "Straddle", "Warn when folding",
                                      "Show winning animation"};
  // The head is a copy, so the common tail can be added to it for each case without changing
  // another.
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Case cases[] = {
      {"seated, hold'em", 1, true, with({"Sort Cards", kR2T, "Auto muck"})},
      {"a spectator has no run it twice", 1, false, with({"Sort Cards", "Auto muck"})},
      {"a bring-in variant", 20, true, with({"Sort Cards", kR2T, "Auto muck", "Always Bring-in"})},
      {"another bring-in variant", 34, true, with({"Sort Cards", kR2T, "Auto muck", "Always Bring-in"})},
  };
  for (const auto& c : cases) {
    // Without this, the table of the case before would still be open under the same id.
    engine::TableManager::shared().clear();
    table(c.variant, c.seated);
    openMenu();
    EXPECT_EQ(labels(), c.rows) << c.what;
  }

  // The table gone: its three rows go and the rest stay.
  engine::TableManager::shared().clear();
  // The menu is still that of the last case, with four rows ahead of the seven common ones. Losing
  // run it twice, bring-in and straddle leaves 11 - 3 = 8.
  menu->datasource.reloadCells();
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"Sort Cards", "Auto muck", "Never rabbit hunt", "Mute", "Show empty seats",
                                      "Jump to table", "Warn when folding", "Show winning animation"}));
}

// Clicks the real switches and compares three values: what the switch showed before, what it shows
// afterwards and what a newly opened store reads.
TEST_F(GameSettingsMenuTest, EachSwitchStoresWhatItNowShowsAndReadsItBackAfterARestart) {
  using Prefs = engine::EnginePreferences;
  using TablePrefs = engine::TablePreferences;
  struct Case {
    const char* label;
    std::function<bool(foundation::Preferences&)> read;  // from a store opened afresh
  };
  foundation::MemoryKeychain keychain;
  // Turns a getter into a function that works on whatever store it is given. The closures refer to
  // the keychain, which is declared before the cases and so outlives them.
  auto engineValue = [&keychain](bool (Prefs::*get)() const) {
    return [&keychain, get](foundation::Preferences& store) { return (Prefs(store, keychain).*get)(); };
  };
  auto tableValue = [](bool (TablePrefs::*get)() const) {
    return [get](foundation::Preferences& store) { return (TablePrefs(store).*get)(); };
  };
  const Case cases[] = {
      {"Auto muck", tableValue(&TablePrefs::autoMuckEnabled)},
      {"Always Bring-in", tableValue(&TablePrefs::autoBringInEnabled)},
      {"Never rabbit hunt", tableValue(&TablePrefs::neverRabbitHunting)},
      {"Mute", tableValue(&TablePrefs::isMuted)},
      {"Show empty seats", engineValue(&Prefs::showEmptySeat)},
      {"Jump to table", tableValue(&TablePrefs::jumpToTableEnabled)},
      {"Warn when folding", tableValue(&TablePrefs::warnWhenFolding)},
      {"Show winning animation", engineValue(&Prefs::showWinningAnimation)},
  };
  // Variant 20 has a bring-in, so the "Always Bring-in" row is there to be clicked.
  table(20);
  window->setFrame({0, 0, 800, 1200});  // every row on screen
  host->setFrame({0, 0, 800, 1200});
  openMenu();
  for (const auto& c : cases) {
    // Two taps test both directions and leave each setting as it was found.
    for (int tap = 0; tap < 2; ++tap) {
      auto cell = switchCell(c.label);
      ASSERT_TRUE(cell) << c.label;
      const bool shown = cell->rightSwitch->isOn();
      ASSERT_TRUE(gen->click(*cell->rightSwitch)) << c.label;
      window->layoutIfNeeded();
      // The click rebuilds the rows, so the cell is looked up again before its switch is read.
      cell = switchCell(c.label);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->rightSwitch->isOn(), !shown) << c.label << ": the switch shows the new value";
      foundation::Preferences restarted(foundation::Preferences::defaultDirectory());
      EXPECT_EQ(c.read(restarted), !shown) << c.label << ": stored after a restart";
    }
  }
  EXPECT_EQ(engine::SoundManager::shared().muted, TablePrefs::standard().isMuted()) << "muting silences at once";
}

// The action goes by the value the row was built with. The row shows off and the store is then set
// to on; turning over the stored value would write off, while the user, who saw off, asked for on.
TEST_F(GameSettingsMenuTest, ASwitchWritesTheOppositeOfWhatItShowsEvenWhenTheStoreChangedBehindIt) {
  table();
  openMenu();
  ASSERT_FALSE(row("Mute").asSwitch()->isOn);
  engine::TablePreferences::standard().setIsMuted(true);  // the main menu muted meanwhile
  flip("Mute");                                           // the row showed "off": the user turned it on
  EXPECT_TRUE(engine::TablePreferences::standard().isMuted());
  EXPECT_TRUE(row("Mute").asSwitch()->isOn);
}

TEST_F(GameSettingsMenuTest, TheRoomKeptSettingsAreSentAtOnce) {
  table();
  openMenu();
  // Throws away what opening the table and the menu sent, so that the lists below hold only the
  // settings.
  takeSent();
  flip("Auto muck");
  flip("Auto muck");
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(player.autoMuck {"value":1})", R"(player.autoMuck {"value":0})"}));

  run(row(kR2T).asExpandable()->toggleExpand);
  ASSERT_TRUE(row(kR2T).asExpandable()->isExpanded);
  // The options' order is not the order of the values sent: options 0, 1 and 2 send 1, 0 and 2.
  // The row is looked up afresh for each choice, since the choice before it rebuilt the rows.
  for (std::size_t option = 0; option < 3; ++option) choose(kR2T, option);
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.runItTwice {"tableId":41,"value":1})",
                                                  R"(table.runItTwice {"tableId":41,"value":0})",
                                                  R"(table.runItTwice {"tableId":41,"value":2})"}));
  EXPECT_TRUE(row(kR2T).asExpandable()->isExpanded) << "the row stays open";

  flip("Straddle");
  EXPECT_TRUE(engine::straddleChoice(kTable)) << "set before it is sent";
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.straddle {"tableId":41,"value":true})"}));
  EXPECT_TRUE(row("Straddle").asSwitch()->isOn);
}

TEST_F(GameSettingsMenuTest, ARefusedSettingGoesBackToWhatIsInForceWithTheRoomsMessage) {
  table();
  openMenu();
  transport->sent.clear();
  flip("Straddle");
  flip("Auto muck");
  ASSERT_EQ(transport->sent.size(), 2u);
  // Both settings hold their new values although the room has not answered yet.
  EXPECT_TRUE(engine::straddleChoice(kTable));
  EXPECT_TRUE(engine::TablePreferences::standard().autoMuckEnabled());

  // Each failure is made from the request it answers, which is how it finds its way back to the
  // right setting. The requests are answered in the order they were sent, and the messages are
  // expected in that order.
  for (const auto& request : transport->sent)
    transport->onEvent(engine::RoomEvent::failure(request, "refused",
                                                  request.name == "table.straddle"
                                                      ? "Straddling is not allowed at this table."
                                                      : "Log in to change this setting."));
  // The values and messages are read only after pending work has run.
  runUntilIdle();
  EXPECT_FALSE(engine::straddleChoice(kTable));
  EXPECT_FALSE(engine::TablePreferences::standard().autoMuckEnabled());
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Straddling is not allowed at this table.", "Log in to change this setting."}));
  EXPECT_FALSE(row("Straddle").asSwitch()->isOn) << "the panel redrew with what is in force";
  EXPECT_FALSE(row("Auto muck").asSwitch()->isOn);
}

// The player's record at the table comes before the user's default. In the first case both are set
// and differ, and the record wins. On and off share the label "R2T", so the ticked option is what
// tells them apart.
TEST_F(GameSettingsMenuTest, TheRunItTwiceRowShowsThePlayersStateElseTheDefaultElseOff) {
  struct Case {
    const char* what;
    std::optional<engine::R2TState> atTable, userDefault;
    std::string selected;
    std::size_t ticked;
  };
  const Case cases[] = {
      {"the player's record", engine::R2TState::alwaysAsk, engine::R2TState::on, "R2T?", 2},
      {"the user's default", std::nullopt, engine::R2TState::on, "R2T", 0},
      {"neither: off", std::nullopt, std::nullopt, "R2T", 1},
  };
  for (const auto& c : cases) {
    auto t = table();
    t->game->players[0].r2tState = c.atTable;
    // The user is copied, changed and set again before the menu opens, because the row takes its
    // state when it is built.
    engine::UserModel user = *engine::SessionManager::shared().currentUser();
    user.preferences.r2tPreference = c.userDefault;
    engine::SessionManager::shared().setUser(user);
    openMenu();
    const auto* r = row(kR2T).asExpandable();
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->selectedLabel, c.selected) << c.what;
    for (std::size_t i = 0; i < r->options.size(); ++i) EXPECT_EQ(r->options[i].isTicked(), i == c.ticked) << c.what;
  }
}

TEST_F(GameSettingsMenuTest, ExpandedRowsGrowByTheirOptionsAndBothStayOpen) {
  table();
  openMenu();
  run(row("Sort Cards").asExpandable()->toggleExpand);
  run(row(kR2T).asExpandable()->toggleExpand);
  EXPECT_TRUE(row("Sort Cards").asExpandable()->isExpanded);
  EXPECT_TRUE(row(kR2T).asExpandable()->isExpanded);
  auto& tv = *menu->tableView;
  // The heights fit a row of 50 plus 44 for each option: 50 + 4 x 44 = 226 for the sort orders and
  // 50 + 3 x 44 = 182 for run it twice. A closed row stays at 50.
  EXPECT_EQ(menu->heightForRow(tv, {0, 0}), 226.0);
  EXPECT_EQ(menu->heightForRow(tv, {0, 1}), 182.0);
  EXPECT_EQ(menu->heightForRow(tv, {0, 2}), 50.0);

  choose("Sort Cards", 3);
  EXPECT_EQ(engine::SortCardStates::getCurrent(), engine::SortCardState::color);
  EXPECT_EQ(row("Sort Cards").asExpandable()->selectedLabel, "Color");
  EXPECT_TRUE(row("Sort Cards").asExpandable()->options[3].isTicked());

  // The rows are not reloaded here, so the table view may still ask about them. It must then get a
  // height of 0 and a plain cell.
  engine::TableManager::shared().clear();  // the table is gone
  EXPECT_EQ(menu->heightForRow(tv, {0, 0}), 0.0);
  EXPECT_EQ(menu->cellForRow(tv, {0, 0})->typeName(), "TableViewCell");
}

TEST_F(GameSettingsMenuTest, ThePanelSlidesInFromTheLeft330WideAndFollowsTheBuyChipsFlag) {
  auto t = table();
  openMenu();
  EXPECT_EQ(menu->side, PopInViewDirection::left);
  EXPECT_EQ(frameInWindow(*menu->greyView).width(), 330);
  EXPECT_EQ(frameInWindow(*menu->greyView).minX(), 0);
  // A width set from outside does not last: the orientation change puts it back to 330.
  menu->viewWidth = 500;
  menu->handleOrientationChange();
  EXPECT_EQ(menu->viewWidth, 330);

  EXPECT_EQ(menu->usernameLbl->text(), "") << "the name arrives with the first table refresh";
  // The name, the buy button and the verification text are filled in by this notification, so they
  // are checked after it.
  engine::postNotification(engine::NotificationNames::tableUpdated);
  EXPECT_EQ(menu->usernameLbl->text(), "demo");
  EXPECT_EQ(menu->buyChips->isEnabled(), t->canAddChips());
  EXPECT_EQ(menu->unverifiedLbl->text(), "Not verified");
}

}  // namespace
}  // namespace app
