#pragma once
// One table of a running tournament, as its standings show it.

#include <cstdint>
#include <vector>

#include "platform/engine/TournamentInfo.h"

namespace engine {

struct TournamentTable {
  int64_t id = 0;
  std::vector<TournamentPlayer> players;  // most chips first
  int playerCount = 0;
  int64_t largestStack = 0, smallestStack = 0;
};

}  // namespace engine
