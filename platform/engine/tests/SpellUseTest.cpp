// The room's news of a cast on the wire: everything comes back as sent, and what cannot be
// read is left out without losing the rest.

#include <gtest/gtest.h>

#include "platform/engine/SpellUse.h"

namespace engine {
namespace {

TEST(SpellUseTest, ARecordComesBackAsSentAndBadPartsAreLeftOut) {
  SpellUse use;
  use.tournamentId = 3;
  use.tableId = 300001;
  use.spellId = 5;
  use.caster.id = 1;
  use.caster.name = "Mira";
  // The target is optional and needs a value before its fields can be set.
  use.target = BountySpellPlayerModel{};
  use.target->id = 2;
  use.target->immunity = true;
  use.blocked = true;
  use.description = "Blocked";
  use.rows = {{"Chips taken", "0", true}};
  // The block is one of two shapes: this one lists several lines, while the one read back further
  // down has a single text.
  use.block = SpellUse::Multiple{"Cards", {"Ben: As", "Ada: Kd"}};
  auto back = SpellUse::fromJson(use.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tableId, use.tableId);
  EXPECT_EQ(back->spellId, 5);
  EXPECT_EQ(back->caster.name, "Mira");
  ASSERT_TRUE(back->target);
  EXPECT_TRUE(back->target->immunity);
  EXPECT_TRUE(back->blocked);
  EXPECT_EQ(back->rows, use.rows);
  ASSERT_TRUE(back->block);
  EXPECT_EQ(std::get<SpellUse::Multiple>(*back->block), std::get<SpellUse::Multiple>(*use.block));

  auto j = use.toJson();
  // The text among the rows is skipped by itself, so the one good row remains.
  j["rows"].push_back("not a row");
  j["block"] = foundation::Json{{"title", "Shield"}, {"content", "Spent"}};
  // The record still says blocked, but the reader takes that only together with a target.
  j.erase("target");
  auto partial = SpellUse::fromJson(j);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->rows.size(), 1u);
  EXPECT_FALSE(partial->target);
  EXPECT_FALSE(partial->blocked) << "nothing is blocked without a target";
  EXPECT_EQ(std::get<SpellUse::Single>(*partial->block).title, "Shield");

  // These three are required: without any one of them the whole record is refused, unlike the
  // parts above, which are merely left out.
  for (const char* missing : {"caster", "tableId", "spellId"}) {
    auto bad = use.toJson();
    bad.erase(missing);
    EXPECT_FALSE(SpellUse::fromJson(bad)) << missing;
  }
  EXPECT_FALSE(SpellUse::fromJson(foundation::Json::array()));
}

}  // namespace
}  // namespace engine
