#pragma once
// The table's sounds for what players do: each bid type has its sound, played through the
// sound manager (which respects the mute switch).

#include <string>

#include "platform/engine/table/TableTypes.h"

namespace engine {

class GameSounds {
 public:
  static GameSounds& shared();
  // The sound's name for a bid type ("bid_check", "bid_allin", ...).
  static std::string soundName(BidType type);
  void playBidSoundForType(BidType type);
};

}  // namespace engine
