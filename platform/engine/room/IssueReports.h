#pragma once
// The room's desk for issue reports: it takes a report (the place in the client, a description
// and an optional JPEG screenshot), files it, and keeps each account to one open report at a
// time. A report is filed as two files in the reports directory, named by the room alone
// (report-<account>-<number>.json and .jpg), never by anything the client sent; without a
// directory the reports are kept in memory only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AccountStanding.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

class IssueReports {
 public:
  static constexpr std::size_t kMaxImageBytes = 2'097'152;
  static constexpr std::size_t kMaxTextBytes = 4 * 500;  // 500 characters of up to four bytes
  static constexpr std::size_t kMaxLocationBytes = 64;
  // How long a report stays open (the account cannot send another meanwhile).
  static constexpr double kReviewTime = 3600;

  struct Filed {
    std::int64_t accountId = 0;
    std::string location;
    std::string text;
    std::size_t imageBytes = 0;
    std::string jsonPath;   // empty when kept in memory only
    std::string imagePath;  // empty without a screenshot or a directory
    double closesAt = 0;
  };

  IssueReports(std::string directory, const runloop::RunLoop& loop);

  // allowed, or blocked while the account has an open report.
  BugReportingStatus statusFor(std::int64_t accountId) const;
  // {text, location, image?: base64 JPEG} -> {status}. Refused with bad_payload (and nothing
  // filed) when a field is missing, too long, or the screenshot is not a JPEG under the limit;
  // answered {status: blocked} while the account has an open report.
  RoomAnswer receive(std::optional<std::int64_t> accountId, const foundation::Json& request);

  const std::vector<Filed>& filed() const { return filed_; }

 private:
  std::string directory_;
  const runloop::RunLoop& loop_;
  std::vector<Filed> filed_;
  std::uint64_t next_ = 1;
};

}  // namespace engine::room
