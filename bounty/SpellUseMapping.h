#pragma once
// A spell use as the room tells it, turned into what the spell-used card shows: its rows, its
// block section, whether and how it reached its target, and the whole UsedSpell.

#include <vector>

#include "bounty/spellviews/VexmireModels.h"
#include "platform/engine/SpellUse.h"

namespace app {

// One row per engine row, in order, texts and accent unchanged.
std::vector<RowData::Row> makeRowDataRows(const std::vector<engine::SpellUse::Row>& rows);
// Single keeps its title and content; multiple joins its user names with ", ".
BlockData::BlockType makeBlockType(const engine::SpellUse::Block& block);
BlockData makeBlockData(const engine::SpellUse::Block& block, ui::ImagePtr image);
// No target; a blocked target with the kind's picture in image state 2 and its muted picture
// (state 1); else the target with the picture in state 0.
UsedSpell::CastType castType(const engine::SpellUse& use);
// The card's whole content; the block's picture is the Block kind's in image state 2.
UsedSpell makeUsedSpell(const engine::SpellUse& use);

}  // namespace app
