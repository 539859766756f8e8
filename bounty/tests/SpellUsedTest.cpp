// A spell use from the room on its way to the card: the rows and block copied as the room sent
// them, the cast type, and the popup that reveals the block a second after it comes in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bounty/SpellUseMapping.h"
#include "bounty/SpellUsedPopup.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/ui/Control.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

engine::BountySpellPlayerModel player(int64_t id, std::string name, int64_t chips) {
  engine::BountySpellPlayerModel p;
  p.id = id;
  p.name = std::move(name);
  p.chips = chips;
  return p;
}

engine::SpellUse robUse() {
  engine::SpellUse use;
  use.tableId = 5;
  use.spellId = engine::spellId(engine::BountySpellVariant::robAPlayer);
  use.caster = player(1, "Mira", 1100);
  use.target = player(2, "Ben", 900);
  use.description = "Chips taken";
  use.rows = {{"Chips taken", "100", true}, {"Stack", "900", false}};
  return use;
}

TEST(SpellUseMappingTest, RowsAndBlocksKeepTheRoomsTexts) {
  auto rows = makeRowDataRows(robUse().rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].left, "Chips taken");
  EXPECT_EQ(rows[0].right, "100");
  EXPECT_TRUE(rows[0].accented);
  EXPECT_EQ(rows[1].left, "Stack");
  EXPECT_FALSE(rows[1].accented);
  EXPECT_TRUE(makeRowDataRows({}).empty());

  struct Case {
    std::vector<std::string> users;
    std::string joined;
  } cases[] = {{{}, ""}, {{"Ben"}, "Ben"}, {{"Ben", "Ada", "Mo"}, "Ben, Ada, Mo"}};
  for (const auto& c : cases) {
    auto type = makeBlockType(engine::SpellUse::Multiple{"Cards revealed", c.users});
    const auto* m = std::get_if<BlockData::Multiple>(&type);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->description, "Cards revealed");
    EXPECT_EQ(m->users, c.joined);
  }
  auto single = makeBlockData(engine::SpellUse::Single{"Shield", "Spent"}, nullptr);
  const auto* s = std::get_if<BlockData::Single>(&single.type);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title, "Shield");
  EXPECT_EQ(s->content, "Spent");
}

TEST(SpellUseMappingTest, TheCastTypeFollowsTheTargetAndItsBlock) {
  engine::SpellUse use = robUse();
  auto hit = castType(use);
  ASSERT_TRUE(std::holds_alternative<UsedSpell::Target>(hit));
  EXPECT_EQ(std::get<UsedSpell::Target>(hit).target.name, "Ben");
  use.blocked = true;
  auto blocked = castType(use);
  ASSERT_TRUE(std::holds_alternative<UsedSpell::TargetBlocked>(blocked));
  const auto& b = std::get<UsedSpell::TargetBlocked>(blocked);
  EXPECT_TRUE(b.variantImage && b.mutedVariant);
  use.target.reset();
  EXPECT_TRUE(std::holds_alternative<UsedSpell::NoTarget>(castType(use)));

  UsedSpell spell = makeUsedSpell(robUse());
  EXPECT_EQ(spell.caster.name, "Mira");
  EXPECT_EQ(spell.description, "Chips taken");
  EXPECT_EQ(spell.rowData.rows.size(), 2u);
  EXPECT_FALSE(spell.blockData);
  EXPECT_TRUE(spell.largeImage);
}

void collect(const std::shared_ptr<ui::View>& v, const std::string& id, std::vector<std::shared_ptr<ui::View>>& out) {
  if (v->accessibilityIdentifier() == id) out.push_back(v);
  for (const auto& s : v->subviews()) collect(s, id, out);
}

std::shared_ptr<ui::Control> controlIn(const std::shared_ptr<ui::View>& v) {
  if (auto c = std::dynamic_pointer_cast<ui::Control>(v)) return c;
  for (const auto& s : v->subviews())
    if (auto c = controlIn(s)) return c;
  return nullptr;
}

class SpellUsedPopupTest : public testing::ComponentWindowTest {
 protected:
  std::size_t count(const std::string& id) {
    std::vector<std::shared_ptr<ui::View>> out;
    collect(window, id, out);
    return out.size();
  }
  void settle(double seconds) {
    runUntilIdle();
    advance(seconds);
    window->layoutIfNeeded();
  }
  std::shared_ptr<SpellUsedPopup> popup = ui::View::make<SpellUsedPopup>(false, window);
};

TEST_F(SpellUsedPopupTest, TheBlockShowsASecondLaterAndOkayTakesTheCardAway) {
  engine::SpellUse use = robUse();
  use.blocked = true;
  use.block = engine::SpellUse::Single{"Shield", "The Shield is spent on this spell."};
  popup->present(makeUsedSpell(use));
  settle(0.5);
  ASSERT_TRUE(popup->isShowing());
  EXPECT_EQ(count("spellUsed.row"), 2u);
  EXPECT_EQ(count("spellUsed.block"), 0u);
  EXPECT_EQ(count("spellUsed.variant"), 1u);
  double before = popup->containerSize().height.value();
  settle(0.6);
  EXPECT_EQ(count("spellUsed.block"), 1u) << "revealed a second after it came in";
  EXPECT_EQ(count("spellUsed.muted"), 1u) << "the blocked target's picture turns muted";
  EXPECT_GT(popup->containerSize().height.value(), before);

  std::vector<std::shared_ptr<ui::View>> okay;
  collect(window, "spellUsed.okay", okay);
  ASSERT_EQ(okay.size(), 1u);
  auto button = controlIn(okay[0]);
  ASSERT_TRUE(button);
  button->sendActions(ui::ControlEvent::touchUpInside);
  settle(1.0);
  EXPECT_FALSE(popup->isShowing());
}

TEST_F(SpellUsedPopupTest, AUseWithoutABlockRevealsNothing) {
  engine::SpellUse use = robUse();
  use.target.reset();
  popup->present(makeUsedSpell(use));
  settle(2.0);
  EXPECT_EQ(count("spellUsed.block"), 0u);
  EXPECT_EQ(count("spellUsed.target"), 0u);
  EXPECT_EQ(count("spellUsed.caster"), 1u);
}

}  // namespace
}  // namespace app
