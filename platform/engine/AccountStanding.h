#pragma once
// The account's standing that the main menu shows: whether it may send issue reports, how far
// its identity check has come, and its rakeback level. The room sends all three with the user
// ("bugReportingStatus", "verificationStatus", "rakeback"); they are read from the user's record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

namespace protocol::field {
inline constexpr const char* kBugReportingStatus = "bugReportingStatus";
inline constexpr const char* kVerificationStatus = "verificationStatus";
inline constexpr const char* kRakeback = "rakeback";
}  // namespace protocol::field

// One byte on the wire. notOffered hides the report row; allowed is both "the account may
// report" and "the report was taken"; blocked is the room's refusal; failed means the report
// never reached the room (no connection, no answer), which the room cannot say itself.
enum class BugReportingStatus : std::uint8_t { notOffered = 0, allowed = 1, blocked = 2, failed = 3 };
// Values the room does not know become blocked: what it did not allow is not allowed.
BugReportingStatus bugReportingStatusFromWire(int64_t value);

// The identity check's state; any other number the room sends reads as unknown.
enum class VerificationStatus { notVerified = 0, pending = 1, verified = 2, unknown = 3 };
VerificationStatus verificationStatusFromWire(int64_t value);

struct RakebackLevel {
  std::string name;
  int percent = 0;
  int64_t points = 0;  // the points at which the level starts
};

// {levels: [{name, percent, points}], level, points}; nothing when the levels are missing or
// the level is not one of them.
struct RakebackStanding {
  std::vector<RakebackLevel> levels;
  std::size_t level = 0;
  int64_t points = 0;

  bool atTopLevel() const { return level + 1 >= levels.size(); }
  // From the current level's start to the next's, 0 to 1; 1 at the top level.
  double progress() const;
  static std::optional<RakebackStanding> fromJson(const foundation::Json& j);
  foundation::Json toJson() const;
};

}  // namespace engine
