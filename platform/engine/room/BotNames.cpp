#include "engine/room/BotNames.h"

#include <array>

namespace engine::room {

namespace {

constexpr std::array<const char*, 40> kFirst = {
    "Ace",    "River", "Lucky",  "Bluff",  "Silent", "Iron",   "Pocket", "Stack",  "Shark",  "Nutty",
    "Velvet", "Rapid", "Quiet",  "Golden", "Wild",   "Clever", "Lazy",   "Brave",  "Sly",    "Grand",
    "Frosty", "Sunny", "Cosmic", "Misty",  "Noble",  "Rusty",  "Sharp",  "Smooth", "Bold",   "Tricky",
    "Steady", "Happy", "Royal",  "Dusty",  "Salty",  "Fuzzy",  "Mellow", "Zen",    "Stormy", "Jolly"};
constexpr std::array<const char*, 40> kSecond = {
    "Hunter", "Fox",    "Queen", "Rider",  "Maven",  "Crusher", "Joe",    "Mia",   "Tiger", "Owl",
    "Dealer", "Ghost",  "Baron", "Pilot",  "Wizard", "Falcon",  "Nomad",  "Viper", "Otter", "Panda",
    "Jack",   "Lotus",  "Rook",  "Mantis", "Bear",   "Comet",   "Raven",  "Duke",  "Lynx",  "Badger",
    "Sparrow", "Moose", "Pixie", "Yeti",   "Cobra",  "Heron",   "Marlin", "Wolf",  "Koala", "Bishop"};

}  // namespace

std::string BotNames::next() {
  for (int attempt = 0;; ++attempt) {
    std::string name = std::string(kFirst[random_.index(kFirst.size())]) + kSecond[random_.index(kSecond.size())];
    // Digits once the plain combinations run thin, as players pick when their name is taken.
    if (attempt > 2 || random_.chance(0.35)) name += std::to_string(random_.between(1, attempt > 20 ? 99999 : 99));
    if (used_.insert(name).second) return name;
  }
}

}  // namespace engine::room
