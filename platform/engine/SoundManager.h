#pragma once
// Sounds by name. Headless, or before a player exists, plays are recorded, not heard.

#include <set>
#include <string>
#include <vector>

namespace engine {

enum class PokerSound : int {};  // by number; the names are the table's

class SoundManager {
 public:
  static SoundManager& shared();

  void preloadSounds();
  bool isPreloaded() const { return preloaded_; }
  void playSound(const std::string& name, bool loop = false);
  static void playSound(PokerSound sound, bool loop = false);
  void stopSound(const std::string& name);
  static void stopSound(PokerSound sound);
  // The looping lobby music.
  static constexpr PokerSound kLobbySound{12};
  bool muted = false;

  struct Play {
    std::string name;
    bool loop;
  };
  const std::vector<Play>& played() const { return played_; }
  const std::set<std::string>& looping() const { return looping_; }
  void clearRecord() { played_.clear(); }

 private:
  SoundManager() = default;
  bool preloaded_ = false;
  std::vector<Play> played_;
  std::set<std::string> looping_;
};

}  // namespace engine
