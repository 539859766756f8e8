#pragma once
// The lobby list's sort orders: the room's own order first, then each column both ways. The
// raw value is also the tag of the column's header label.

namespace engine {

enum class FilterType : int {
  byDefault = 0,
  nameAscending,
  nameDescending,
  gameAscending,  // by variant, then limit
  gameDescending,
  stakesAscending,  // big blind at cash tables, buy-in plus fee at tournaments
  stakesDescending,
  playersAscending,  // seated at cash tables, registered at tournaments
  playersDescending,
  averagePotAscending,
  averagePotDescending,
  playersPerFlopAscending,
  playersPerFlopDescending,
  handsPerHourAscending,
  handsPerHourDescending,
  waitingAscending,
  waitingDescending,
  buyInAscending,  // minimum buy-in at cash tables, buy-in at tournaments
  buyInDescending,
  startAscending,  // tournaments: start time; rows without one last
  startDescending,
  prizePoolAscending,  // tournaments: the larger of prize pool and guarantee
  prizePoolDescending,
};

inline constexpr int kFilterTypeCount = 23;

// The same column the other way; the default order stays itself.
inline FilterType reversed(FilterType type) {
  const int v = static_cast<int>(type);
  if (v == 0) return type;
  return static_cast<FilterType>(v % 2 == 1 ? v + 1 : v - 1);
}

// A header tag as a sort order; nothing for a tag outside 0 to 22.
inline bool isFilterTypeTag(int tag) { return tag >= 0 && tag < kFilterTypeCount; }

}  // namespace engine
