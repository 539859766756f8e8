#pragma once
// The lobby's filtering and sorting primitives over the engine's rows, and the filter object
// that goes with a lobby request.

#include <optional>

#include "platform/engine/FilterType.h"
#include "platform/engine/LimitType.h"
#include "platform/engine/LobbyRows.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/Json.h"

namespace engine {

// The rows of the variant (every variant, a family or one game), in order.
LobbyRows filtered(const LobbyRows& rows, Variant2 by);
// The rows of the limit (all: every row), in order.
LobbyRows filtered(const LobbyRows& rows, LimitType by);
// Both at once, in one pass.
LobbyRows filtered(const LobbyRows& rows, Variant2 variant, LimitType limit);
// Sorted by the order; stable, so rows that compare equal keep the engine's order. The
// default order is the engine's own, or the highest stakes first while the filters'
// sortHighToLowOverride is set. Each row's key is read once.
LobbyRows sortByFilter(LobbyRows rows, FilterType by);

struct Filters {
  // The named filter values as one object for a lobby request; nothing when none is set.
  static std::optional<foundation::Json> createFilterObject();
};

}  // namespace engine
