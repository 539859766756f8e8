#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bounty/SpellMenuWrapperView.h"
#include "bounty/spellviews/SpellChooserView.h"
#include "platform/declarative/SystemSymbol.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

ui::ImagePtr icon() { return declarative::SystemSymbol::image("trash"); }

std::vector<Spell> spellsOf(std::vector<Spell::State> states) {
  std::vector<Spell> out;
  int64_t id = 0;
  for (auto& s : states) out.emplace_back("Spell " + std::to_string(id), id, s, icon()), ++id;
  return out;
}

void collect(const std::shared_ptr<ui::View>& v, const std::string& id, std::vector<std::shared_ptr<ui::View>>& out) {
  if (v->accessibilityIdentifier() == id) out.push_back(v);
  for (const auto& s : v->subviews()) collect(s, id, out);
}

std::string labelIn(const std::shared_ptr<ui::View>& v) {
  if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) return l->text();
  for (const auto& s : v->subviews())
    if (auto t = labelIn(s); !t.empty()) return t;
  return {};
}

// The button itself, whether the identifier sits on it or on a view around it.
std::shared_ptr<ui::Control> controlIn(const std::shared_ptr<ui::View>& v) {
  if (auto c = std::dynamic_pointer_cast<ui::Control>(v)) return c;
  for (const auto& s : v->subviews())
    if (auto c = controlIn(s)) return c;
  return nullptr;
}

class SpellMenuWrapperViewTest : public testing::ComponentWindowTest {
 protected:
  SpellMenuWrapperViewTest() { menu = ui::View::make<SpellMenuWrapperView>(false, window); }
  void showMenu() {
    menu->show();
    settle();
  }
  void settle() {
    runUntilIdle();
    advance(1.0);
    window->layoutIfNeeded();
  }
  std::vector<std::shared_ptr<ui::View>> all(const std::string& id) {
    std::vector<std::shared_ptr<ui::View>> out;
    collect(menu->spellMenu->view, id, out);
    return out;
  }
  std::vector<std::string> buttons() {
    std::vector<std::string> texts;
    for (const auto& b : all("spell.button")) texts.push_back(labelIn(b));
    return texts;
  }
  std::shared_ptr<SpellMenuWrapperView> menu;
};

TEST_F(SpellMenuWrapperViewTest, ThePopupIs280WideAnd50ASpellHighTallListsCappedAndScrolling) {
  struct Case {
    std::size_t spells;
    double height;
    bool scrolls;
  };
  const Case cases[] = {{0, 0, false},   {3, 150, false}, {4, 200, true},
                        {10, 500, true}, {11, 475, true}, {30, 475, true}};
  showMenu();
  for (const auto& c : cases) {
    menu->update(spellsOf(std::vector<Spell::State>(c.spells, Spell::Inactive{"Used"})));
    settle();
    EXPECT_EQ(menu->containerSize(),
              (ReusablePopupView::ContainerSize{ReusablePopupView::ContainerSide::fixed(280),
                                                ReusablePopupView::ContainerSide::fixed(c.height)}))
        << c.spells << " spells";
    EXPECT_EQ(frameInWindow(*menu->containerView()).size, (ui::Size{280, c.height})) << c.spells << " spells";
    EXPECT_EQ(all("spell.scroll").size(), c.scrolls ? 1u : 0u) << c.spells << " spells";
  }
}

TEST_F(SpellMenuWrapperViewTest, RowsShowTheirStatesAndOnlyACastableSpellsButtonIsEnabled) {
  showMenu();
  menu->update(spellsOf({Spell::Available{}, Spell::Active{}, Spell::Inactive{"Taken away"}}));
  settle();
  EXPECT_EQ(buttons(), (std::vector<std::string>{"USE", "ACTIVE", "Taken away"}));
  auto b = all("spell.button");
  ASSERT_EQ(b.size(), 3u);
  std::vector<bool> enabled;
  for (const auto& v : b) {
    auto c = controlIn(v);
    ASSERT_TRUE(c);
    enabled.push_back(c->isEnabled());
  }
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
  for (const auto& row : all("spell.row")) EXPECT_EQ(frameInWindow(*row).height(), 50);
}

TEST_F(SpellMenuWrapperViewTest, UsingASpellHandsItsIdToTheOwnerAndNothingWithoutOneOrAfterTheMenuIsGone) {
  showMenu();
  std::vector<int64_t> used;
  auto spells = spellsOf({Spell::Inactive{"Used"}, Spell::Available{}});
  menu->update(spells);
  settle();
  auto data = menu->spellMenu->data;
  auto use = all("spell.button")[1];
  ASSERT_TRUE(gen->click(*use));  // no owner yet
  menu->onTappedSpell = [&](int64_t id) { used.push_back(id); };
  ASSERT_TRUE(gen->click(*use));
  EXPECT_EQ(used, (std::vector<int64_t>{1}));
  gen->click(*all("spell.button")[0]);  // a used spell's button does nothing
  EXPECT_EQ(used, (std::vector<int64_t>{1}));

  menu->hide();
  settle();
  menu.reset();
  data->onUse(1);  // the data object does not keep the menu alive
  EXPECT_EQ(used, (std::vector<int64_t>{1}));
}

TEST_F(SpellMenuWrapperViewTest, AnUnchangedListIsSkippedAndAChangedStateRedraws) {
  showMenu();
  foundation::LogCapture log;
  menu->update(spellsOf({Spell::Available{}, Spell::Inactive{"Used"}}));
  settle();
  EXPECT_FALSE(log.contains("", "Skipped a swiftui update"));
  auto firstIds = menu->spellMenu->data->spells.get()[0].uniqueID;

  menu->update(spellsOf({Spell::Available{}, Spell::Inactive{"Used"}}));  // fresh values, same ids and states
  EXPECT_TRUE(log.contains("", "Skipped a swiftui update"));
  EXPECT_TRUE(menu->spellMenu->data->spells.get()[0].uniqueID == firstIds) << "the chooser was not touched";

  log.clear();
  menu->update(spellsOf({Spell::Active{}, Spell::Inactive{"Used"}}));
  settle();
  EXPECT_FALSE(log.contains("", "Skipped a swiftui update"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"ACTIVE", "Used"}));
  auto first = controlIn(all("spell.button")[0]);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isEnabled());
}

TEST_F(SpellMenuWrapperViewTest, AFirstEmptyListIsSkippedAndPlayerDataShowsAtTheNextRedraw) {
  foundation::LogCapture log;
  menu->update({});
  EXPECT_TRUE(log.contains("", "Skipped a swiftui update"));
  showMenu();
  menu->spellMenu->data->playerData = "Mira's spells";
  settle();
  EXPECT_TRUE(all("spell.playerData").empty()) << "not published";
  menu->update(spellsOf({Spell::Inactive{"Used"}}));
  settle();
  auto line = all("spell.playerData");
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(labelIn(line[0]), "Mira's spells");
  EXPECT_LT(frameInWindow(*line[0]).maxY(), frameInWindow(*all("spell.row")[0]).minY() + 0.5);
}

}  // namespace
}  // namespace app
