#pragma once
// The rows of a table window's settings panel: which settings it lists, in which order, with
// which texts and states, and what a switch or a choice does. Local settings go to the
// engine's preferences; auto-muck, run it twice and straddling go to the room at once. Every
// change rebuilds all rows from what is now in force, and the panel redraws.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "ui/MainMenuCellOption.h"

namespace engine {
class ActiveTableModel;
}

namespace app {

// Through it the rows reach the table of their window.
class GameSettingsTableProvider {
 public:
  virtual ~GameSettingsTableProvider() = default;
  virtual const std::shared_ptr<engine::CurrentTableProvider>& tableIDProvider() const = 0;
};

class GameSettingsMenuDatasource {
 public:
  struct CellType {
    std::variant<MainMenuCellOption::SwitchViewData, MainMenuCellOption::ExpandableViewData> value;
    const MainMenuCellOption::SwitchViewData* asSwitch() const {
      return std::get_if<MainMenuCellOption::SwitchViewData>(&value);
    }
    const MainMenuCellOption::ExpandableViewData* asExpandable() const {
      return std::get_if<MainMenuCellOption::ExpandableViewData>(&value);
    }
    const std::string& label() const { return asSwitch() ? asSwitch()->label : asExpandable()->label; }
  };

  // The server numbers of the variants that post a bring-in.
  static constexpr int kBringInVariants[] = {20, 21, 25, 34};

  std::weak_ptr<GameSettingsTableProvider> provider;
  bool isCardSortingExpanded = false;
  bool isRunTwiceExpanded = false;
  std::vector<CellType> cells;
  std::function<void()> onReload;

  // Builds the rows from what is in force now, then runs onReload.
  void reloadCells();

 private:
  std::shared_ptr<engine::ActiveTableModel> table() const;
  CellType cardSortingRow();
  CellType runItTwiceRow(const std::shared_ptr<engine::ActiveTableModel>& model);
  CellType switchRow(std::string label, bool isOn, std::function<void(bool)> write);
};

}  // namespace app
