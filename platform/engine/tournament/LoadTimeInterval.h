#pragma once
// The date a countdown ends on, as the tournament screens write it: `interval` seconds from
// `from`. Detailed: "Sat, 19 Dec 2026 14:30"; short: "19 Dec 14:30".

#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace engine {

std::string loadTimeInterval(double interval, bool detailed, foundation::Date from = foundation::Date::now(),
                             const foundation::TimeZone& zone = foundation::TimeZone::local());

}  // namespace engine
