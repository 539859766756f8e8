/*
 * Keeps a log of the plays asked for and a set of the names now looping; the overloads by number
 * build a name such as "sound12" and go through the shared instance.
 */
#include "platform/engine/SoundManager.h"

#include <string>

namespace engine {

SoundManager& SoundManager::shared() {
  static SoundManager instance;
  return instance;
}

void SoundManager::preloadSounds() { preloaded_ = true; }

void SoundManager::playSound(const std::string& name, bool loop) {
  // While muted a loop is not entered either, so unmuting does not bring it back.
  if (muted) return;
  played_.push_back(Play{name, loop});
  // The 1001st play drops the oldest 500 and leaves 501, which bounds the log.
  if (played_.size() > 1000) played_.erase(played_.begin(), played_.begin() + 500);
  if (loop) looping_.insert(name);
}

void SoundManager::playSound(PokerSound sound, bool loop) {
  shared().playSound("sound" + std::to_string(static_cast<int>(sound)), loop);
}

void SoundManager::stopSound(const std::string& name) { looping_.erase(name); }

void SoundManager::stopSound(PokerSound sound) {
  shared().stopSound("sound" + std::to_string(static_cast<int>(sound)));
}

}  // namespace engine
