#pragma once
// The lobby's limit filter, by position: every limit, no limit, pot limit, fixed limit.

#include <optional>

namespace engine {

enum class LimitType : int { all = 0, noLimit = 1, potLimit = 2, fixedLimit = 3 };

// The room's limit number of a case (1 no limit, 2 pot limit, 4 fixed limit); nothing for all.
inline std::optional<int> serverNumber(LimitType limit) {
  switch (limit) {
    case LimitType::all:
      return std::nullopt;
    case LimitType::noLimit:
      return 1;
    case LimitType::potLimit:
      return 2;
    case LimitType::fixedLimit:
      return 4;
  }
  return std::nullopt;
}

}  // namespace engine
