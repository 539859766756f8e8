/*
 * Checks an issue report, files it and tells the account whether it may report. A request passes
 * every check on its fields before the account's open reports are looked at, and files are written
 * before the report is remembered. The list in memory is what decides whether an account is
 * blocked, so a report counts only once it has been added there at the very end.
 */
#include "platform/engine/room/IssueReports.h"

#include <glib.h>

#include <filesystem>

#include "platform/engine/IssueReporting.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/PicturePayload.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace engine::room {

using foundation::Json;
namespace f = protocol::field;
namespace e = protocol::error;

IssueReports::IssueReports(std::string directory, const runloop::RunLoop& loop)
    : directory_(std::move(directory)), loop_(loop) {}

// Scans the reports in memory. A report filed at 100 closes at 3700: it blocks at 3699 and no
// longer at 3700.
BugReportingStatus IssueReports::statusFor(std::int64_t accountId) const {
  const double now = loop_.now();
  for (const auto& r : filed_)
    if (r.accountId == accountId && r.closesAt > now) return BugReportingStatus::blocked;
  return BugReportingStatus::allowed;
}

RoomAnswer IssueReports::receive(std::optional<std::int64_t> accountId, const Json& request) {
  if (!accountId) return RoomAnswer::failure(e::kNotLoggedIn);
  auto location = foundation::jsonOptionalString(request, f::kLocation);
  auto text = foundation::jsonOptionalString(request, f::kText);
  if (!location || location->empty() || location->size() > kMaxLocationBytes)
    return RoomAnswer::failure(e::kBadPayload, "the report names no place in the client");
  if (!text || text->size() > kMaxTextBytes)
    return RoomAnswer::failure(e::kBadPayload, "the description is missing or too long");
  // Both strings go into the JSON record below, and dumping text that is not UTF-8 would throw.
  if (!g_utf8_validate(text->data(), static_cast<gssize>(text->size()), nullptr) ||
      !g_utf8_validate(location->data(), static_cast<gssize>(location->size()), nullptr))
    return RoomAnswer::failure(e::kBadPayload, "the report is not UTF-8 text");
  std::optional<std::string> image;
  if (const Json* encoded = foundation::jsonMember(request, f::kImage); encoded && !encoded->is_null()) {
    // Checked before decoding: base64 is four thirds of the bytes.
    if (!encoded->is_string() || encoded->get_ref<const std::string&>().size() > (kMaxImageBytes / 3 + 1) * 4)
      return RoomAnswer::failure(e::kBadPayload, "the screenshot is larger than 2 MB");
    image = decodeBase64(encoded->get<std::string>());
    if (!image || !isJpeg(*image)) return RoomAnswer::failure(e::kBadPayload, "the screenshot is not a JPEG picture");
    // The text length alone lets one byte too many through: 2796204 characters without padding
    // decode to 2097153 bytes.
    if (image->size() > kMaxImageBytes)
      return RoomAnswer::failure(e::kBadPayload, "the screenshot is larger than 2 MB");
  }
  // Being blocked is a successful answer with a status, not a failure. A malformed request gets
  // bad_payload even while the account is blocked.
  if (statusFor(*accountId) == BugReportingStatus::blocked)
    return RoomAnswer::success(Json{{f::kStatus, static_cast<int>(BugReportingStatus::blocked)}});

  Filed report{*accountId, *location, *text, image ? image->size() : 0, {}, {}, loop_.now() + kReviewTime};
  if (!directory_.empty()) {
    auto stemFor = [&](std::uint64_t n) {
      return (std::filesystem::path(directory_) / ("report-" + std::to_string(*accountId) + "-" + std::to_string(n)))
          .string();
    };
    // The numbers go on from the reports filed before a restart.
    std::error_code ec;
    while (std::filesystem::exists(stemFor(next_) + ".json", ec)) ++next_;
    const std::string stem = stemFor(next_);
    // The picture is written before the record, so a record on disk does not name a picture that
    // has yet to be written.
    if (image) {
      report.imagePath = stem + ".jpg";
      if (!foundation::writeFileAtomically(report.imagePath, *image))
        return RoomAnswer::failure(e::kRefused, "the report could not be filed");
    }
    report.jsonPath = stem + ".json";
    Json record{{"account", *accountId},
                {f::kLocation, *location},
                {f::kText, *text},
                {"screenshot",
                 report.imagePath.empty() ? Json() : Json(std::filesystem::path(report.imagePath).filename().string())},
                {"receivedAt", loop_.now()}};
    // Returning here leaves next_ and filed_ as they were, so a report that could not be written
    // does not block the account.
    if (!foundation::writeFileAtomically(report.jsonPath, record.dump(2) + "\n"))
      return RoomAnswer::failure(e::kRefused, "the report could not be filed");
  }
  foundation::logInfo("room", "issue report {} filed for account {} ({})", next_, *accountId, *location);
  ++next_;
  filed_.push_back(std::move(report));
  // The status is about the report just taken; statusFor answers blocked from now on until it
  // closes.
  return RoomAnswer::success(Json{{f::kStatus, static_cast<int>(BugReportingStatus::allowed)}});
}

}  // namespace engine::room
