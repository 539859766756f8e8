#pragma once
// One row of a menu panel (the main menu, the in-table settings): plain command, on/off switch
// or a row that opens a list of choices beneath it. Plain values built by a data source; the
// closures are the only thing they hold, and a cell runs them rather than changing a setting
// itself (the data source rebuilds its rows and the table reloads).

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Color.h"

namespace app {

struct MainMenuCellOption {
  struct SwitchViewData {
    bool isOn = false;
    std::string label;
    std::function<void()> onAction;  // flips the setting
  };

  struct NormalViewData {
    std::string label;
    std::function<void()> onAction;
  };

  struct ExpandableViewData {
    struct Option {
      // A choice with a check box ticked when `state`, or a plain line (links).
      struct Selectable {
        bool state = false;
      };
      struct Normal {};
      using OptionType = std::variant<Selectable, Normal>;

      struct Hint {
        ui::Color color;
        std::string label;
      };

      std::string label;
      OptionType type = Normal{};
      std::optional<Hint> hint;
      std::function<void()> onAction;

      bool isSelectable() const { return std::holds_alternative<Selectable>(type); }
      bool isTicked() const { return isSelectable() && std::get<Selectable>(type).state; }
    };

    bool isExpanded = false;
    std::string selectedLabel;
    ui::Color selectedColor = ui::Color::white();
    std::string label;
    std::vector<Option> options;
    std::function<void()> toggleExpand;
  };

  using Value = std::variant<SwitchViewData, NormalViewData, ExpandableViewData>;
  Value value;

  static MainMenuCellOption switchType(SwitchViewData d) { return {std::move(d)}; }
  static MainMenuCellOption normal(NormalViewData d) { return {std::move(d)}; }
  static MainMenuCellOption expandable(ExpandableViewData d) { return {std::move(d)}; }

  const SwitchViewData* asSwitch() const { return std::get_if<SwitchViewData>(&value); }
  const NormalViewData* asNormal() const { return std::get_if<NormalViewData>(&value); }
  const ExpandableViewData* asExpandable() const { return std::get_if<ExpandableViewData>(&value); }
};

}  // namespace app
