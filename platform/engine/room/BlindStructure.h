#pragma once
// A tournament's blind levels and breaks, and where the clock stands in them. Time is seconds
// since the tournament started, on the run loop's clock; the owner passes it in. A break
// follows every `breakEveryLevels` levels; the last level lasts for ever.

#include <cstdint>
#include <vector>

namespace engine::room {

struct BlindLevel {
  std::int64_t smallBlind = 0, bigBlind = 0, ante = 0;
  double seconds = 0;
};

struct BlindClock {
  int level = 0;                   // index into the levels
  bool onBreak = false;            // a break after `level`, before level + 1
  double secondsToNextLevel = -1;  // -1 on the last level
  double secondsToBreak = -1;      // to the next break's start; -1 when none is coming
  double breakSecondsLeft = 0;     // on a break: till play resumes
};

struct BlindStructure {
  std::vector<BlindLevel> levels;
  int breakEveryLevels = 0;  // 0: no breaks
  double breakSeconds = 300;

  // Levels for a starting stack: the big blind starts at 1/100 of it (at least 2) and grows
  // about a quarter a level, rounded to two significant figures; antes from the fifth level.
  static BlindStructure standard(std::int64_t startingChips, double levelSeconds, int breakEveryLevels,
                                 double breakSeconds, int levelCount = 30);

  BlindClock at(double elapsed) const;
  const BlindLevel& level(int index) const;
  // When (seconds since the start) the level begins.
  double levelStart(int index) const;
};

}  // namespace engine::room
