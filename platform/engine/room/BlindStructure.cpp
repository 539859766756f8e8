#include "platform/engine/room/BlindStructure.h"

#include <algorithm>
#include <stdexcept>

namespace engine::room {

namespace {

// Down to two significant figures, so levels read 100/200, 120/240, 150/300...
std::int64_t round2(std::int64_t v) {
  std::int64_t scale = 1;
  while (v / scale >= 100) scale *= 10;
  return std::max<std::int64_t>(1, v / scale * scale);
}

}  // namespace

BlindStructure BlindStructure::standard(std::int64_t startingChips, double levelSeconds, int breakEveryLevels,
                                        double breakSeconds, int levelCount) {
  BlindStructure s;
  s.breakEveryLevels = breakEveryLevels;
  s.breakSeconds = breakSeconds;
  std::int64_t big = std::max<std::int64_t>(2, startingChips / 100);
  big = round2(big) / 2 * 2;
  if (big < 2) big = 2;
  for (int i = 0; i < std::max(1, levelCount); ++i) {
    BlindLevel l;
    l.bigBlind = big;
    l.smallBlind = big / 2;
    l.ante = i >= 4 ? big / 8 : 0;
    l.seconds = levelSeconds;
    s.levels.push_back(l);
    std::int64_t next = round2(big + std::max<std::int64_t>(2, big / 4));
    next += next % 2;  // an even big blind halves into a whole small blind
    big = std::max(next, big + 2);
  }
  return s;
}

const BlindLevel& BlindStructure::level(int index) const {
  if (levels.empty()) throw std::logic_error("a blind structure without levels");
  return levels[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(levels.size()) - 1))];
}

double BlindStructure::levelStart(int index) const {
  double t = 0;
  for (int i = 0; i < index && i < static_cast<int>(levels.size()); ++i) {
    t += levels[static_cast<std::size_t>(i)].seconds;
    if (breakEveryLevels > 0 && (i + 1) % breakEveryLevels == 0) t += breakSeconds;
  }
  return t;
}

BlindClock BlindStructure::at(double elapsed) const {
  BlindClock c;
  if (levels.empty()) return c;
  double t = 0;
  int last = static_cast<int>(levels.size()) - 1;
  double nextBreak = -1;  // start of the first break after `elapsed`
  for (int i = 0;; ++i) {
    if (i >= last) {
      c.level = last;
      break;
    }
    double end = t + levels[static_cast<std::size_t>(i)].seconds;
    bool breakAfter = breakEveryLevels > 0 && (i + 1) % breakEveryLevels == 0;
    if (elapsed < end) {
      c.level = i;
      c.secondsToNextLevel = end - elapsed + (breakAfter ? breakSeconds : 0);
      if (breakAfter) nextBreak = end;
      break;
    }
    t = end;
    if (breakAfter) {
      if (elapsed < t + breakSeconds) {
        c.level = i;
        c.onBreak = true;
        c.breakSecondsLeft = t + breakSeconds - elapsed;
        c.secondsToNextLevel = c.breakSecondsLeft;
        break;
      }
      t += breakSeconds;
    }
  }
  if (!c.onBreak && breakEveryLevels > 0 && c.level < last) {
    if (nextBreak < 0) {
      // The break ends a later level: the first level index k >= level with (k+1) % every == 0.
      int k = c.level;
      while ((k + 1) % breakEveryLevels != 0) ++k;
      if (k < last) nextBreak = levelStart(k) + levels[static_cast<std::size_t>(k)].seconds;
    }
    if (nextBreak >= 0) c.secondsToBreak = nextBreak - elapsed;
  }
  return c;
}

}  // namespace engine::room
