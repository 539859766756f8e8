#include "platform/engine/AccountStanding.h"

#include <algorithm>

namespace engine {

using foundation::Json;

BugReportingStatus bugReportingStatusFromWire(int64_t value) {
  switch (value) {
    case 0:
      return BugReportingStatus::notOffered;
    case 1:
      return BugReportingStatus::allowed;
    default:
      return BugReportingStatus::blocked;
  }
}

VerificationStatus verificationStatusFromWire(int64_t value) {
  if (value >= 0 && value <= 2) return static_cast<VerificationStatus>(value);
  return VerificationStatus::unknown;
}

double RakebackStanding::progress() const {
  if (atTopLevel()) return 1.0;
  const int64_t from = levels[level].points, to = levels[level + 1].points;
  if (to <= from) return 1.0;
  return std::clamp(static_cast<double>(points - from) / static_cast<double>(to - from), 0.0, 1.0);
}

std::optional<RakebackStanding> RakebackStanding::fromJson(const Json& j) {
  if (!j.is_object() || !foundation::jsonIsArray(j, "levels")) return std::nullopt;
  RakebackStanding s;
  for (const auto& l : foundation::jsonArray(j, "levels")) {
    if (!l.is_object()) return std::nullopt;
    s.levels.push_back({foundation::jsonString(l, "name"), static_cast<int>(foundation::jsonInt(l, "percent")),
                        foundation::jsonInt(l, "points")});
  }
  auto level = foundation::jsonOptionalInt(j, "level");
  if (s.levels.empty() || !level || *level < 0 || static_cast<std::size_t>(*level) >= s.levels.size())
    return std::nullopt;
  s.level = static_cast<std::size_t>(*level);
  s.points = std::max<int64_t>(0, foundation::jsonInt(j, "points"));
  return s;
}

Json RakebackStanding::toJson() const {
  Json list = Json::array();
  for (const auto& l : levels) list.push_back(Json{{"name", l.name}, {"percent", l.percent}, {"points", l.points}});
  return Json{{"levels", std::move(list)}, {"level", level}, {"points", points}};
}

}  // namespace engine
