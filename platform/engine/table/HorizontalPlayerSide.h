#pragma once
// Which half of the felt a seat sits in: positions 0 to 4 are the left half, 5 to 9 the right.
// Card fans and some seat marks mirror between the two.

#include "platform/engine/table/TableTypes.h"

namespace engine {

enum class HorizontalPlayerSide { left = 0, right = 1 };

inline HorizontalPlayerSide sideFor(CellPosition position) {
  return static_cast<int>(position) < 5 ? HorizontalPlayerSide::left : HorizontalPlayerSide::right;
}

}  // namespace engine
