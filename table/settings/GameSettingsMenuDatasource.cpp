/*
 * Turns stored settings and the state of the window's table into switch and expandable rows, and
 * gives them the closures that act on a tap. Data runs in a circle: reloadCells reads the
 * settings, builds the list and calls onReload; a tap writes a setting or flips an expanded flag,
 * then calls reloadCells again. The closures hold a bare pointer to the datasource, so it must
 * outlive rows copied from it.
 */
#include "table/settings/GameSettingsMenuDatasource.h"

#include <algorithm>
#include <array>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SortCardState.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/TextCase.h"

namespace app {

namespace {

using Expandable = MainMenuCellOption::ExpandableViewData;
using Option = Expandable::Option;

// The card orders by position, as the rows name them.
constexpr std::array<const char*, 4> kSortNames{"Original", "Down", "Up", "Color"};

// A state outside the four names falls back to the first: 2 gives "Up", 4 gives "Original". The
// unsigned cast lets one comparison catch negative values too, as they wrap to very large ones.
const char* sortName(engine::SortCardState state) {
  auto i = static_cast<std::size_t>(state);
  return i < kSortNames.size() ? kSortNames[i] : kSortNames[0];
}

ui::Color r2tColor(engine::R2TState state) { return ui::Color::from(engine::selectedLabelColor(state)); }

}  // namespace

// Looked up afresh on each call, so a closure run long after its row was built acts on the
// window's present table. Null when the provider is gone or has no id provider.
std::shared_ptr<engine::ActiveTableModel> GameSettingsMenuDatasource::table() const {
  auto p = provider.lock();
  if (!p || !p->tableIDProvider()) return nullptr;
  return engine::TableManager::shared().table(p->tableIDProvider()->currentValue());
}

GameSettingsMenuDatasource::CellType GameSettingsMenuDatasource::switchRow(std::string label, bool isOn,
                                                                           std::function<void(bool)> write) {
  // The row writes the opposite of what it shows, not of what is stored at the tap.
  return CellType{MainMenuCellOption::SwitchViewData{isOn, std::move(label), [this, isOn, write = std::move(write)] {
                                                       // The write comes first because reloadCells reads
                                                       // the settings back. The reload must stay last: it
                                                       // replaces cells, which may destroy this very
                                                       // closure, so no capture may be read after it.
                                                       write(!isOn);
                                                       reloadCells();
                                                     }}};
}

GameSettingsMenuDatasource::CellType GameSettingsMenuDatasource::cardSortingRow() {
  const engine::SortCardState current = engine::SortCardStates::getCurrent();
  Expandable row;
  row.label = "Sort Cards";
  // The flag lives in the datasource because the row is thrown away at each reload and would
  // forget that it was open.
  row.isExpanded = isCardSortingExpanded;
  row.toggleExpand = [this] {
    isCardSortingExpanded = !isCardSortingExpanded;
    reloadCells();
  };
  row.selectedLabel = sortName(current);
  row.selectedColor = ui::Color::white();
  for (auto state : engine::SortCardStates::allCases) {
    Option option;
    option.label = sortName(state);
    option.type = Option::Selectable{state == current};
    option.onAction = [this, state] {
      engine::SortCardStates::setCurrent(state);
      reloadCells();
    };
    row.options.push_back(std::move(option));
  }
  return CellType{std::move(row)};
}

GameSettingsMenuDatasource::CellType GameSettingsMenuDatasource::runItTwiceRow(
    const std::shared_ptr<engine::ActiveTableModel>& model) {
  engine::R2TState current = engine::R2TState::off;
  // The player's own state at this table wins. Without a player, or with an empty state, the
  // signed-in user's preference counts, then off. So an empty state with a preference of alwaysAsk
  // shows "R2T?".
  if (const engine::Player* me = model ? model->myPlayer() : nullptr; me && me->r2tState)
    current = *me->r2tState;
  else if (const auto& user = engine::SessionManager::shared().currentUser())
    current = user->preferences.r2tPreference.value_or(engine::R2TState::off);

  Expandable row;
  row.label = foundation::upperCased(engine::clean("LABEL.RUN2TIMES")) + " (this table)";
  row.isExpanded = isRunTwiceExpanded;
  row.toggleExpand = [this] {
    isRunTwiceExpanded = !isRunTwiceExpanded;
    reloadCells();
  };
  row.selectedLabel = current == engine::R2TState::alwaysAsk ? "R2T?" : "R2T";
  row.selectedColor = r2tColor(current);
  struct Choice {
    const char* label;
    engine::R2TState state;
    const char* hint;
    int value;  // sent to the room
  };
  // Options appear in this order, and the number sent is not the position: the first choice sends
  // 1, the second 0.
  const Choice choices[] = {{"ALWAYS On", engine::R2TState::on, "R2T", 1},
                            {"ALWAYS OFF", engine::R2TState::off, "R2T", 0},
                            {"ALWAYS ASK", engine::R2TState::alwaysAsk, "R2T?", 2}};
  for (const auto& c : choices) {
    Option option;
    option.label = c.label;
    option.type = Option::Selectable{current == c.state};
    option.hint = Option::Hint{r2tColor(c.state), c.hint};
    // Copies the number, since c refers to a local array that is gone by the time of a tap. If the
    // table has gone too, nothing is sent and the rows stay as they are.
    option.onAction = [this, value = c.value] {
      auto t = table();
      if (!t) return;
      engine::setRunItTwice(t->tableID, value);
      reloadCells();
    };
    row.options.push_back(std::move(option));
  }
  return CellType{std::move(row)};
}

// Without a table eight rows remain; run it twice, bring-in and straddling each need one, so the
// list can reach eleven.
void GameSettingsMenuDatasource::reloadCells() {
  std::vector<CellType> rows;
  auto t = table();
  auto prefs = engine::EnginePreferences::standard();
  auto tablePrefs = engine::TablePreferences::standard();

  // The skin names no card-sorting switch: the order of the cards is always offered.
  rows.push_back(cardSortingRow());
  if (t && t->summary.OptionEnableR2T && t->isSeated()) rows.push_back(runItTwiceRow(t));
  rows.push_back(switchRow(engine::clean("LABEL.AUTOMUCK"), tablePrefs.autoMuckEnabled(), [](bool on) {
    engine::TablePreferences::standard().setAutoMuckEnabled(on);
    engine::setAutoMuck(on ? 1 : 0);
  }));
  // Compared by server number: a variant numbered 21 gets the row, one numbered 22 does not.
  if (t && std::ranges::find(kBringInVariants, engine::serverNumber(t->variant())) != std::end(kBringInVariants))
    rows.push_back(switchRow("Always Bring-in", tablePrefs.autoBringInEnabled(), [](bool on) {
      engine::TablePreferences::standard().setAutoBringInEnabled(on);
      engine::setAutoBringIn(on ? 1 : 0);
    }));
  rows.push_back(switchRow(engine::clean("LABEL.menu.never-rabbit-hunting"), tablePrefs.neverRabbitHunting(),
                           [](bool on) { engine::TablePreferences::standard().setNeverRabbitHunting(on); }));
  rows.push_back(switchRow(engine::clean("LABEL.MUTE"), tablePrefs.isMuted(),
                           [](bool on) { engine::TablePreferences::standard().setIsMuted(on); }));
  rows.push_back(switchRow(engine::clean("LABEL.SHOWEMPTYSEAT"), prefs.showEmptySeat(),
                           [](bool on) { engine::EnginePreferences::standard().setShowEmptySeat(on); }));
  rows.push_back(switchRow(engine::clean("LABEL.JUMP2TABLE"), tablePrefs.jumpToTableEnabled(),
                           [](bool on) { engine::TablePreferences::standard().setJumpToTableEnabled(on); }));
  if (t && !t->isTournament && engine::straddleOffered(t->tableID))
    rows.push_back(switchRow(engine::clean("LABEL.SETSTRADDLE"), engine::straddleChoice(t->tableID), [this](bool on) {
      // Needs this-> because the new local already hides the method in its own initialiser. If the
      // table has gone, only the write is skipped; the closure from switchRow still rebuilds the
      // rows.
      auto table = this->table();
      if (!table) return;
      engine::setStraddleChoice(table->tableID, on);
      engine::setStraddleForTable(table->tableID, on);
    }));
  rows.push_back(switchRow(engine::clean("LABEL.WARNWHENFOLDING"), tablePrefs.warnWhenFolding(),
                           [](bool on) { engine::TablePreferences::standard().setWarnWhenFolding(on); }));
  rows.push_back(switchRow(engine::clean("LABEL.SHOWWINNINGANIMATION"), prefs.showWinningAnimation(),
                           [](bool on) { engine::EnginePreferences::standard().setShowWinningAnimation(on); }));

  // Assigned only once complete, and before onReload, so a listener that reads cells finds the new
  // list.
  cells = std::move(rows);
  if (onReload) onReload();
}

}  // namespace app
