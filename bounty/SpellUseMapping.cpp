/*
 * Converts the engine's record of a cast into the models the card draws. makeUsedSpell drives the
 * rest: it picks the pictures, then has the players, cast type, rows and optional block converted.
 * Picture names derive from the spell's variant, and a name that finds no image falls back to a
 * symbol, so a gap in the artwork does not stop the conversion.
 */
#include "bounty/SpellUseMapping.h"

#include "platform/declarative/SystemSymbol.h"
#include "platform/engine/BountySpellVariant.h"

namespace app {

namespace {

// An id that maps to no variant becomes unknown instead of failing.
engine::BountySpellVariant variantOf(const engine::SpellUse& use) {
  return engine::bountySpellVariantFromSpellId(use.spellId).value_or(engine::BountySpellVariant::unknown);
}

ui::ImagePtr pictureOr(const std::string& name) {
  if (auto image = ui::Image::named(name)) return image;
  return declarative::SystemSymbol::image("trash");
}

}  // namespace

std::vector<RowData::Row> makeRowDataRows(const std::vector<engine::SpellUse::Row>& rows) {
  std::vector<RowData::Row> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(RowData::Row{r.left, r.right, r.accented});
  return out;
}

// The names "Ann" and "Bo" become "Ann, Bo"; no names give an empty string. Whatever is not Single
// is read as Multiple, and std::get throws on anything else, so a further kind of block needs its
// own branch here.
BlockData::BlockType makeBlockType(const engine::SpellUse::Block& block) {
  if (const auto* single = std::get_if<engine::SpellUse::Single>(&block))
    return BlockData::Single{single->title, single->content};
  const auto& multiple = std::get<engine::SpellUse::Multiple>(block);
  std::string users;
  for (const auto& name : multiple.users) {
    if (!users.empty()) users += ", ";
    users += name;
  }
  return BlockData::Multiple{multiple.description, users};
}

BlockData makeBlockData(const engine::SpellUse::Block& block, ui::ImagePtr image) {
  return BlockData{std::move(image), makeBlockType(block)};
}

// The target is tested first, so a use marked blocked but lacking a target still maps to NoTarget.
UsedSpell::CastType castType(const engine::SpellUse& use) {
  if (!use.target) return UsedSpell::NoTarget{};
  const auto variant = variantOf(use);
  BountyPlayer target = makeBountyPlayer(*use.target);
  if (use.blocked)
    return UsedSpell::TargetBlocked{std::move(target), pictureOr(engine::imageName(variant, 2)),
                                    pictureOr(engine::imageName(variant, 1))};
  return UsedSpell::Target{std::move(target), pictureOr(engine::imageName(variant, 0))};
}

UsedSpell makeUsedSpell(const engine::SpellUse& use) {
  UsedSpell spell;
  // A kind without a large picture shows its normal one, drawn large.
  auto large = ui::Image::named(engine::largeImageName(variantOf(use)));
  // Three steps: the large picture, then the state 0 picture, then the fallback symbol.
  spell.largeImage = large ? large : pictureOr(engine::imageName(variantOf(use), 0));
  spell.caster = makeBountyPlayer(use.caster);
  spell.type = castType(use);
  spell.description = use.description;
  spell.rowData.rows = makeRowDataRows(use.rows);
  if (use.block)
    spell.blockData = makeBlockData(*use.block, pictureOr(engine::imageName(engine::BountySpellVariant::block, 2)));
  return spell;
}

}  // namespace app
