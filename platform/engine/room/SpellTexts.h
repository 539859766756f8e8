#pragma once
// The titles and descriptions of the bounty spells that the room's game settings carry under
// "bountySpellTexts", in English and German: the spell book lists them.

#include "platform/foundation/Json.h"

namespace engine::room {

// [{"variant": position, "texts": [{"languageCode", "title", "description"}]}], one entry per
// spell kind in the room's order.
foundation::Json bountySpellTextsJson();

}  // namespace engine::room
