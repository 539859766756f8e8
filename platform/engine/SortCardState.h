#pragma once
// How the user's hole cards are ordered at the table: as dealt, by rank going down, by rank
// going up, or grouped by suit. The choice is a preference of the user's, kept in the standard
// preferences store.

#include <array>
#include <string>

namespace engine {

enum class SortCardState : int { original = 0, down = 1, up = 2, color = 3 };

struct SortCardStates {
  static constexpr std::array<SortCardState, 4> allCases{SortCardState::original, SortCardState::down,
                                                         SortCardState::up, SortCardState::color};
  // The stored choice; `original` when none (or an unknown one) is stored.
  static SortCardState getCurrent();
  static void setCurrent(SortCardState state);
};

// "Original", "Down", "Up", "Color" (localised).
std::string name(SortCardState state);

}  // namespace engine
