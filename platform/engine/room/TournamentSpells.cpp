// Casting the spells that knockouts earn.

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/room/Tournament.h"

namespace engine::room {

namespace p = protocol;

// The checks run from the tournament's rules to the player to the spell, and nothing changes until
// all have passed. One cast uses up one copy: with two available copies of a variant, the first in
// the list is spent and the second stays available.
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
    // Set before the reply is built, so the reply carries the spent state.
    spell.state = static_cast<int>(PlayerSpellState::used);
    return RoomAnswer::success(
        foundation::Json{{"spellId", spellId}, {"identifier", spell.identifier}, {"state", spell.state}});
  }
  return RoomAnswer::failure(p::error::kRefused, "You have no such spell left to cast.");
}

}  // namespace engine::room

namespace engine::room {

// Writes the state as given, without checking the step from the old one. False means that the
// player or the identifier wasn't found.
bool Tournament::setSpellState(std::int64_t player, const std::string& identifier, int state) {
  TournamentEntrant* x = find(player);
  if (!x) return false;
  for (auto& spell : x->spells)
    if (spell.identifier == identifier) {
      spell.state = state;
      return true;
    }
  return false;
}

// Both stacks change together or not at all, so the total in play stays the same. A player may
// give everything: 500 from a stack of 500 leaves 0, while 501 is refused.
bool Tournament::moveChips(std::int64_t from, std::int64_t to, std::int64_t chips) {
  TournamentEntrant* a = find(from);
  TournamentEntrant* b = find(to);
  if (!a || !b || a == b || chips <= 0 || a->stack < chips) return false;
  a->stack -= chips;
  b->stack += chips;
  return true;
}

void Tournament::giveSpellForTesting(std::int64_t player, int variant) {
  // The identifier counts from the spells already held: entrant 7 with two spells gets "7-3".
  if (TournamentEntrant* x = find(player))
    x->spells.push_back(EarnedSpell{variant, 0, std::to_string(x->id) + "-" + std::to_string(x->spells.size() + 1)});
}

// Pays the bounty once more, in both the hunter's tally and the purse, then spends the spell. Only
// the first active one pays, so two active spells don't triple a single bounty; with none active,
// nothing happens.
void Tournament::doubleBountyWon(TournamentEntrant& hunter, std::int64_t bounty) {
  constexpr int kDoubleBounty = static_cast<int>(BountySpellVariant::doubleBounty);
  for (auto& spell : hunter.spells) {
    if (spell.variant != kDoubleBounty || spell.state != static_cast<int>(PlayerSpellState::active)) continue;
    hunter.bountyWon += bounty;
    purse_.credit(hunter.id, rules_.currencyId, bounty);
    spell.state = static_cast<int>(PlayerSpellState::used);
    return;
  }
}

}  // namespace engine::room
