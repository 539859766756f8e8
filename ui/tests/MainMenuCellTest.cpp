#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/MainMenuCell.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

using Expandable = MainMenuCellOption::ExpandableViewData;
using Option = Expandable::Option;

class MainMenuCellTest : public testing::ComponentWindowTest {
 protected:
  template <typename Cell>
  std::shared_ptr<Cell> placeCell(double height) {
    auto cell = ui::View::make<Cell>();
    return place(cell, {0, 0, 330, height});
  }
};

TEST_F(MainMenuCellTest, ASwitchRowShowsItsStateAndATapRunsTheActionWithoutFlippingTheSwitch) {
  auto cell = placeCell<MainMenuSwitchCell>(50);
  int runs = 0;
  cell->configure({true, "Mute", [&] { ++runs; }});
  EXPECT_EQ(cell->textLabel()->text(), "Mute");
  EXPECT_TRUE(cell->rightSwitch->isOn());
  EXPECT_EQ(cell->rightSwitch->image(ui::ControlState::normal), ui::Image::named(engine::SkinImages::switchOn()));
  ASSERT_FALSE(engine::SoundManager::shared().played().empty());
  EXPECT_EQ(engine::SoundManager::shared().played().back().name, "sound15");

  ASSERT_TRUE(gen->click(*cell->rightSwitch));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(cell->rightSwitch->isOn()) << "the owner's reload changes the switch, not the tap";

  // A reused cell runs its new row's action only.
  int other = 0;
  cell->configure({false, "Warn", [&] { ++other; }});
  EXPECT_FALSE(cell->rightSwitch->isOn());
  cell->tappedSwitch();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(other, 1);
}

TEST_F(MainMenuCellTest, ACellWithoutAClosureIgnoresTaps) {
  auto sw = placeCell<MainMenuSwitchCell>(50);
  sw->tappedSwitch();
  auto ex = placeCell<MainMenuExpandableCell>(50);
  ex->tappedExpand();
  SUCCEED();
}

Expandable threeChoices(bool expanded, int* toggles, std::vector<std::string>* chosen) {
  Expandable d;
  d.isExpanded = expanded;
  d.label = "RUN IT TWICE";
  d.selectedLabel = "R2T?";
  d.selectedColor = ui::Color::rgb(255, 0, 0);
  d.toggleExpand = [toggles] { ++*toggles; };
  for (const char* name : {"On", "Off", "Ask"}) {
    Option o;
    o.label = name;
    o.type = Option::Selectable{std::string(name) == "Off"};
    o.onAction = [chosen, name] { chosen->push_back(name); };
    d.options.push_back(o);
  }
  return d;
}

TEST_F(MainMenuCellTest, AnExpandableRowShowsItsChoicesOnlyWhenOpenInTheGivenOrder) {
  int toggles = 0;
  std::vector<std::string> chosen;
  auto cell = placeCell<MainMenuExpandableCell>(50 + 3 * 44);

  cell->configure(threeChoices(false, &toggles, &chosen));
  EXPECT_EQ(cell->chevronName(), "chevron.down");
  EXPECT_TRUE(cell->stackView->isHidden());
  EXPECT_EQ(cell->selectedLabel->text(), "R2T?");
  EXPECT_EQ(cell->selectedLabel->textColor(), ui::Color::rgb(255, 0, 0));
  EXPECT_EQ(cell->label->text(), "RUN IT TWICE");

  cell->configure(threeChoices(true, &toggles, &chosen));
  window->layoutIfNeeded();
  EXPECT_EQ(cell->chevronName(), "chevron.up");
  EXPECT_FALSE(cell->stackView->isHidden());
  auto rows = cell->optionRows();
  ASSERT_EQ(rows.size(), 3u) << "a reconfigured cell keeps none of the old option rows";
  std::vector<std::string> texts;
  for (const auto& r : rows) texts.push_back(r->viewModel()->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"On", "Off", "Ask"}));
  EXPECT_FALSE(rows[0]->viewModel()->isOn);
  EXPECT_TRUE(rows[1]->viewModel()->isOn);
  EXPECT_EQ(frameInWindow(*rows[0]).height(), 44);

  ASSERT_TRUE(gen->click(*rows[2]));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Ask"}));
  ASSERT_TRUE(gen->click(*cell->expandButton));
  EXPECT_EQ(toggles, 1);
}

TEST_F(MainMenuCellTest, PlainAndSelectableOptionsDifferInBoxHeightAndHint) {
  int toggles = 0;
  Expandable d;
  d.isExpanded = true;
  d.toggleExpand = [&] { ++toggles; };
  Option link;
  link.label = "Terms";
  link.type = Option::Normal{};
  Option choice;
  choice.label = "ALWAYS ASK";
  choice.type = Option::Selectable{false};
  choice.hint = Option::Hint{ui::Color::rgb(0, 255, 0), "R2T?"};
  d.options = {link, choice};

  auto cell = placeCell<MainMenuExpandableCell>(50 + 34 + 44);
  cell->configure(d);
  window->layoutIfNeeded();
  auto rows = cell->optionRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->checkMarkView()->isHidden());
  EXPECT_EQ(frameInWindow(*rows[0]).height(), 34);
  EXPECT_FALSE(rows[1]->checkMarkView()->isHidden()) << "an unticked choice keeps its empty box";
  EXPECT_EQ(frameInWindow(*rows[1]).height(), 44);

  auto hintsIn = [](const ui::View& row) {
    std::vector<std::shared_ptr<LabelText>> found;
    for (const auto& v : row.subviews())
      if (v->accessibilityIdentifier() == "menu.option.hint") found.push_back(std::static_pointer_cast<LabelText>(v));
    return found;
  };
  EXPECT_TRUE(hintsIn(*rows[0]).empty());
  auto hints = hintsIn(*rows[1]);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->text(), "R2T?");
  EXPECT_EQ(hints[0]->textColor(), ui::Color::rgb(0, 255, 0));
  EXPECT_GT(frameInWindow(*hints[0]).minX(), frameInWindow(*rows[1]->textView()).maxX());
}

}  // namespace
}  // namespace app
