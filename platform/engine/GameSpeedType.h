#pragma once
// How fast a table plays: the length of a turn before the time bank starts.

#include <optional>

namespace engine {

enum class GameSpeedType : int { normal = 0, fast = 1, turbo = 2, hyper = 3 };

// Whole seconds of a turn at this speed.
int getTimeToPlay(GameSpeedType speed);
// By the room's number; anything unknown plays at the normal speed.
GameSpeedType gameSpeedFromRaw(int raw);
// The speed whose turn is closest to these seconds (the room tells tables by their turn clock).
GameSpeedType gameSpeedForTurnSeconds(double seconds);

}  // namespace engine
