#include "bounty/BountyPlayer.h"

namespace app {

BountyPlayer makeBountyPlayer(const engine::BountySpellPlayerModel& from) {
  return BountyPlayer{from.id, from.name, from.avatarPath, from.chips};
}

}  // namespace app
