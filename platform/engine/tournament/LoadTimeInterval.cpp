/*
 * Adds a countdown's seconds to a start date and formats the result in the given zone; an infinite
 * or NaN interval gives an empty string.
 */
#include "platform/engine/tournament/LoadTimeInterval.h"

#include <cmath>

#include "platform/foundation/DateFormatter.h"

namespace engine {

std::string loadTimeInterval(double interval, bool detailed, foundation::Date from, const foundation::TimeZone& zone) {
  if (!std::isfinite(interval)) return {};
  foundation::DateFormatter formatter(detailed ? "EEE, d MMM yyyy HH:mm" : "d MMM HH:mm", zone);
  return formatter.string(from.addingSeconds(interval));
}

}  // namespace engine
