#pragma once
// Which of the ten felt positions (CellPosition) each seat index of a table takes. The user's
// seat is always drawn at position 5, the bottom centre; the other seats follow it clockwise,
// the way the button and the action move (increasing seat index).
//
// The felt, going clockwise from the bottom centre: 5, then 4 (bottom left), 3, 2, 1 up the
// left side, 0 at the top centre, then 9, 8, 7, 6 down the right side. A table with fewer
// seats uses a subset that stays symmetric about the vertical axis (heads-up: 5 and 0).

#include <optional>
#include <vector>

#include "platform/engine/table/TableTypes.h"

namespace engine {

// Which half of the felt a position is in: icons and card fans mirror between the two.
enum class HorizontalPlayerSide : int { left = 0, right = 1 };
// 0..4 the left half, 5..9 the right.
inline HorizontalPlayerSide sideOf(CellPosition position) {
  return static_cast<int>(position) <= 4 ? HorizontalPlayerSide::left : HorizontalPlayerSide::right;
}

inline constexpr int kFeltPositions = 10;

// The positions a table of `seatCount` seats uses, clockwise from position 5 (2..10 seats; a
// count outside that range is clamped).
const std::vector<int>& feltPositionsClockwise(int seatCount);

// One position per seat index: the user's seat at 5 and the others clockwise after it; without
// a user seat (watching, or an index out of range) seat 0 takes position 5.
std::vector<int> seatPositionsFor(int seatCount, std::optional<int> userSeat);

}  // namespace engine
