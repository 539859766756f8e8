#pragma once
// The kinds of bounty spell, in the room's order. The server's spell id n is the kind at
// position n + 2; the first two positions are the spell book's own entries (no spell, and a
// spell of unknown kind). The view layer draws them; the engine names them.

#include <optional>
#include <string>

namespace engine {

enum class BountySpellVariant : int {
  none = 0,
  unknown = 1,
  doubleBounty = 2,  // spell id 0
  shield = 3,        // 1
  extraTime = 4,     // 2
  reveal = 5,        // 3
  freeze = 6,        // 4
  robAPlayer = 7,    // 5: the one spell cast at a chosen player
  block = 8,         // 6: also the picture of a blocked spell
  jackpotBoost = 9,  // 7
  mystery = 10,      // 8
};
inline constexpr int kBountySpellVariantCount = 11;

std::optional<BountySpellVariant> bountySpellVariantAtPosition(int position);
// The server's spell id of the kind (position − 2); negative for the two book entries.
inline int spellId(BountySpellVariant v) { return static_cast<int>(v) - 2; }
std::optional<BountySpellVariant> bountySpellVariantFromSpellId(int id);
// The localised name.
std::string text(BountySpellVariant v);
// The skin picture of the kind in a state (0 available, 1 used, 2 blocked/disabled), and the
// large one of the spell-used card.
std::string imageName(BountySpellVariant v, int state);
std::string largeImageName(BountySpellVariant v);

}  // namespace engine
