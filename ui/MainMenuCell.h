#pragma once
// The three cells of the menu rows: a plain command row, a row with an on/off switch and a row
// that opens a list of choices beneath it. They show what they are configured with and hand
// taps back through the row's closures; a reused cell keeps nothing of its previous row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/MainMenuCellOption.h"
#include "ui/PokerSwitch.h"
#include "ui/RadioView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

// The plain row: its owner sets the built-in text label.
class MainMenuCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "MainMenuCell"; }
  static constexpr const char* kReuseIdentifier = "MainMenuCell";
  static constexpr double kFontSize = 12;

  std::shared_ptr<UIViewWithColor> separatorLine;
  void setupView() override;
};

class MainMenuSwitchCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "MainMenuSwitchCell"; }
  static constexpr const char* kReuseIdentifier = "MainMenuSwitchCell";
  static constexpr double kSwitchWidth = 50;
  static constexpr double kSwitchHeight = 40;
  static constexpr double kSwitchRightInset = 6;

  std::shared_ptr<UIViewWithColor> separatorLine;
  std::shared_ptr<PokerSwitch> rightSwitch;
  std::function<void()> actionClosure;

  void setupView() override;
  void configure(const MainMenuCellOption::SwitchViewData& data);
  // The switch's action: runs the row's closure; the switch itself changes on the next configure.
  void tappedSwitch();
};

class MainMenuExpandableCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "MainMenuExpandableCell"; }
  static constexpr const char* kReuseIdentifier = "MainMenuExpandableCell";
  static constexpr double kRowHeight = 44;
  static constexpr double kSelectableOptionHeight = 44;
  static constexpr double kNormalOptionHeight = 34;
  static constexpr double kButtonSize = 30;

  std::shared_ptr<UIViewWithColor> separatorLine;
  std::shared_ptr<ui::Button> expandButton;
  std::shared_ptr<LabelText> label;
  std::shared_ptr<LabelText> selectedLabel;
  std::shared_ptr<ui::StackView> stackView;
  std::function<void()> expandClosure;

  void setupView() override;
  void configure(const MainMenuCellOption::ExpandableViewData& data);
  void tappedExpand();

  // The option rows now in the stack, in order.
  std::vector<std::shared_ptr<RadioView>> optionRows() const;
  // The system symbol the button shows ("chevron.up" or "chevron.down").
  const std::string& chevronName() const { return chevronName_; }

 private:
  std::string chevronName_;
  bool hoverAttached_ = false;
};

}  // namespace app
