/*
 * Converts between speeds, raw numbers and turn lengths, with normal as the fallback.
 */
#include "platform/engine/GameSpeedType.h"

#include <cmath>

namespace engine {

int getTimeToPlay(GameSpeedType speed) {
  switch (speed) {
    case GameSpeedType::normal:
      return 15;
    case GameSpeedType::fast:
      return 10;
    case GameSpeedType::turbo:
      return 7;
    case GameSpeedType::hyper:
      return 5;
  }
  return 15;
}

GameSpeedType gameSpeedFromRaw(int raw) {
  return raw >= 0 && raw <= 3 ? static_cast<GameSpeedType>(raw) : GameSpeedType::normal;
}

GameSpeedType gameSpeedForTurnSeconds(double seconds) {
  GameSpeedType best = GameSpeedType::normal;
  double distance = 1e18;
  for (int raw = 0; raw <= 3; ++raw) {
    auto speed = static_cast<GameSpeedType>(raw);
    double d = std::fabs(getTimeToPlay(speed) - seconds);
    // Strictly less, so a tie keeps the slower speed tried first: 6 seconds is 1 away from both
    // turbo's 7 and hyper's 5, and turbo wins.
    if (d < distance) {
      distance = d;
      best = speed;
    }
  }
  return best;
}

}  // namespace engine
