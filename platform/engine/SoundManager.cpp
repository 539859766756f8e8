#include "platform/engine/SoundManager.h"

#include <string>

#include "platform/foundation/Log.h"

namespace engine {

SoundManager& SoundManager::shared() {
  static SoundManager instance;
  return instance;
}

void SoundManager::preloadSounds() { preloaded_ = true; }

void SoundManager::playSound(const std::string& name, bool loop) {
  if (muted) return;
  played_.push_back(Play{name, loop});
  if (played_.size() > 1000) played_.erase(played_.begin(), played_.begin() + 500);
  if (loop) looping_.insert(name);
}

void SoundManager::playSound(PokerSound sound, bool loop) {
  shared().playSound("sound" + std::to_string(static_cast<int>(sound)), loop);
}

void SoundManager::stopSound(const std::string& name) { looping_.erase(name); }

void SoundManager::playRemoteSound(const std::string& url) {
  auto scheme = url.substr(0, url.find(':'));
  if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https" && scheme != "file")) {
    foundation::logWarning("sound", "not a sound address: {}", url.substr(0, 200));
    return;
  }
  playSound(url, false);
}

void SoundManager::stopSound(PokerSound sound) {
  shared().stopSound("sound" + std::to_string(static_cast<int>(sound)));
}

}  // namespace engine
