// Casting the spells that knockouts earn.

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/room/Tournament.h"

namespace engine::room {

namespace p = protocol;

RoomAnswer Tournament::castSpell(std::int64_t player, int spellId) {
  if (!rules_.bountySpells) return RoomAnswer::failure(p::error::kRefused, "This tournament has no spells.");
  TournamentEntrant* x = find(player);
  if (!x || !x->alive || x->stack == 0)
    return RoomAnswer::failure(p::error::kRefused, "Only a player still in the tournament casts spells.");
  auto variant = bountySpellVariantFromSpellId(spellId);
  if (!variant) return RoomAnswer::failure(p::error::kRefused, "There is no such spell.");
  for (auto& spell : x->spells) {
    if (spell.variant != static_cast<int>(*variant) || spell.state != static_cast<int>(PlayerSpellState::available))
      continue;
    spell.state = static_cast<int>(PlayerSpellState::used);
    return RoomAnswer::success(
        foundation::Json{{"spellId", spellId}, {"identifier", spell.identifier}, {"state", spell.state}});
  }
  return RoomAnswer::failure(p::error::kRefused, "You have no such spell left to cast.");
}

}  // namespace engine::room
