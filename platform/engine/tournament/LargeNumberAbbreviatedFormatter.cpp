#include "platform/engine/tournament/LargeNumberAbbreviatedFormatter.h"

#include <cstdlib>

#include "platform/foundation/NumberFormatting.h"

namespace engine {

namespace {

std::string abbreviated(int64_t value, int64_t from) {
  // Chip counts stay far below 2^53, so the double is exact.
  if (std::llabs(value) < from) return foundation::formatNumber(static_cast<double>(value));
  return foundation::formatCompact(static_cast<double>(value));
}

}  // namespace

std::string LargeNumberAbbreviatedFormatter::string(int64_t value) const { return abbreviated(value, kAbbreviateFrom); }

std::string LargeNumberDisplayer::display(int64_t value) { return abbreviated(value, kAbbreviateFrom); }

}  // namespace engine
