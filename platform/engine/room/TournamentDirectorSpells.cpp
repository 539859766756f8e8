// Casting a bounty spell at a tournament's table.

#include "platform/engine/Protocol.h"
#include "platform/engine/room/TournamentDirector.h"

namespace engine::room {

RoomAnswer TournamentDirector::castSpell(std::int64_t tournamentId, std::int64_t tableId, std::int64_t player,
                                         int spellId, std::optional<std::int64_t> target) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(protocol::error::kRefused, "There is no such tournament.");
  auto table = run->tables.find(tableId);
  if (table == run->tables.end())
    return RoomAnswer::failure(protocol::error::kRefused, "Spells are cast at the table you play at.");
  // Told after the cast's reply, like the table's own events.
  table->second->beginRequest();
  RoomAnswer a = run->spells.cast(*run->tournament, *table->second, SpellsInForce::Cast{player, spellId, target});
  table->second->endRequest();
  if (a.ok()) run->standingsChanged = true;
  return a;
}

}  // namespace engine::room
