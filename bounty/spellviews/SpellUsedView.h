#pragma once
// The card that tells every player at a bounty table what a spell just did: the kind's large
// picture, the caster (and the target, with the kind's picture between them, muted once a block
// shows), the room's description, the facts in two columns, the block section once revealed,
// and "Okay".

#include <functional>

#include "bounty/spellviews/VexmireModels.h"
#include "platform/declarative/Node.h"

namespace app {

struct SpellUsedView {
  static constexpr double kWidth = 320;
  static constexpr double kLargeImage = 96;
  static constexpr double kAvatar = 44;
  static constexpr double kRowHeight = 22;

  UsedSpell spell;
  std::function<void()> onOkay;
  bool showBlocked = false;

  declarative::Node body() const;
  // The card's height for its content, the block section counted only when it shows.
  double height() const;
};

}  // namespace app
