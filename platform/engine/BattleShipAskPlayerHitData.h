#pragma once
// The room asks the player for one shot on a table's battleships board, and the board the
// table keeps between shots. The board itself travels as the room sends it (`game`); the
// mini-game reads its cells.

#include <cstdint>
#include <optional>

#include "foundation/Json.h"

namespace engine {

struct BattleShipAskPlayerHitData {
  int64_t playerId = 0;
  int64_t tournamentId = 0;
  int64_t tableId = 0;

  // Nothing unless all three are integers.
  static std::optional<BattleShipAskPlayerHitData> fromJson(const foundation::Json& j);
};

// A table's battleships state: the game on it, when one runs.
struct BattleshipState {
  std::optional<foundation::Json> game;
};

}  // namespace engine
