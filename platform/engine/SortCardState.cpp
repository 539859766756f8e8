/*
 * Stores the chosen card order as one integer preference and turns an order into its localised
 * label.
 */
#include "platform/engine/SortCardState.h"

#include "platform/engine/Localisation.h"
#include "platform/foundation/Preferences.h"

namespace engine {

namespace {
constexpr const char* kKey = "engine.sort_card_state";
}

SortCardState SortCardStates::getCurrent() {
  int64_t raw = foundation::Preferences::standard().integer(kKey, 0);
  // The range is checked on the wide integer before the cast, so a stored 4 or -1 gives
  // `original`, not a value without an enumerator.
  return raw >= 0 && raw <= 3 ? static_cast<SortCardState>(raw) : SortCardState::original;
}

void SortCardStates::setCurrent(SortCardState state) {
  foundation::Preferences::standard().set(kKey, static_cast<int>(state));
}

std::string name(SortCardState state) {
  switch (state) {
    case SortCardState::original:
      return clean("SORTCARDS.ORIGINAL");
    case SortCardState::down:
      return clean("SORTCARDS.DOWN");
    case SortCardState::up:
      return clean("SORTCARDS.UP");
    case SortCardState::color:
      return clean("SORTCARDS.COLOR");
  }
  // Reached only by a value outside the four enumerators.
  return {};
}

}  // namespace engine
