/*
 * Maps each bid type to a sound name, with forced bets sharing one and bet and raise another, and
 * hands the name to the shared SoundManager.
 */
#include "platform/engine/GameSounds.h"

#include "platform/engine/SoundManager.h"

namespace engine {

GameSounds& GameSounds::shared() {
  static GameSounds instance;
  return instance;
}

std::string GameSounds::soundName(BidType type) {
  switch (type) {
    case BidType::smallBlind:
    case BidType::bigBlind:
    case BidType::ante:
    case BidType::straddle:
    case BidType::bringIn:
      return "bid_blind";
    case BidType::check:
      return "bid_check";
    case BidType::call:
      return "bid_call";
    case BidType::bet:
    case BidType::raise:
      return "bid_raise";
    case BidType::fold:
      return "bid_fold";
    case BidType::allIn:
      return "bid_allin";
  }
  // A value that no case names falls back to the call sound.
  return "bid_call";
}

void GameSounds::playBidSoundForType(BidType type) { SoundManager::shared().playSound(soundName(type)); }

}  // namespace engine
