#pragma once
// The adapter between the engine's spell records and the spell views: a player's earned spells
// as chooser rows in their fixed order with their state labels and pictures, and the title of a
// spell kind in the user's language.

#include <string>
#include <vector>

#include "bounty/spellviews/VexmireModels.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/TournamentInfo.h"

namespace engine {
class ActiveTableModel;
}

namespace app {

// The settings' title for the active language (or the table's first text), else the kind's
// own text.
std::string spellTexts(engine::BountySpellVariant variant);

// Sorted by state (castable, active, UsedBB, UsedSB, Used, Wasted, Taken away, Disabled), the
// room's order kept within a state. `showsAvailable` only for the user's own spells at the
// table: elsewhere a castable spell reads "Available" and cannot be used.
std::vector<Spell> bountySpells(const engine::TournamentPlayer& player, bool showsAvailable);

// The user's own spells at the table; empty at a cash table or when the user is not listed.
std::vector<Spell> mySpells(const engine::ActiveTableModel& table);

}  // namespace app
