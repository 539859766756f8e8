/*
 * Maps seat indexes to places on the felt by rotating a fixed clockwise layout until the user's
 * seat comes first.
 */
#include "platform/engine/table/SeatPositions.h"

#include <algorithm>
#include <array>

namespace engine {

const std::vector<int>& feltPositionsClockwise(int seatCount) {
  // The row index is the seat count; the two empty rows are never picked, as the clamp starts at
  // 2.
  static const std::array<std::vector<int>, 11> layouts{{
      {},
      {},
      {5, 0},
      {5, 2, 8},
      {5, 3, 0, 7},
      {5, 3, 1, 9, 7},
      {5, 4, 2, 0, 8, 6},
      {5, 4, 2, 1, 9, 8, 6},
      {5, 4, 3, 1, 0, 9, 7, 6},
      {5, 4, 3, 2, 1, 9, 8, 7, 6},
      {5, 4, 3, 2, 1, 0, 9, 8, 7, 6},
  }};
  return layouts[static_cast<std::size_t>(std::clamp(seatCount, 2, kFeltPositions))];
}

std::vector<int> seatPositionsFor(int seatCount, std::optional<int> userSeat) {
  int n = std::clamp(seatCount, 2, kFeltPositions);
  const std::vector<int>& felt = feltPositionsClockwise(n);
  int anchor = userSeat && *userSeat >= 0 && *userSeat < n ? *userSeat : 0;
  std::vector<int> out(static_cast<std::size_t>(n));
  // Adding n keeps the remainder non-negative: with 4 seats and the user in seat 2, the result is
  // {0, 7, 5, 3}.
  for (int seat = 0; seat < n; ++seat)
    out[static_cast<std::size_t>(seat)] = felt[static_cast<std::size_t>((seat - anchor + n) % n)];
  return out;
}

}  // namespace engine
