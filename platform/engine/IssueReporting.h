#pragma once
// Issue reports between the engine and the room: the request's name and fields, and the engine's
// call that sends one and posts the answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AccountStanding.h"

namespace engine {

namespace protocol {
// {text, location, image?: base64 JPEG} -> {status: BugReportingStatus}.
inline constexpr const char* kIssueReport = "support.issueReport";
namespace field {
inline constexpr const char* kImage = "image";
}  // namespace field
}  // namespace protocol

// The default notification centre's name for the answer to an issue report (object: a
// BugReportingStatus). Spelled as the client observes it.
inline constexpr const char* kBugReportResponseNotification = "recievedBugReportResponse";

// Sends the report through the shared socket. The answer is posted as
// kBugReportResponseNotification: the room's status, or failed when the report did not reach it
// (no connection, no answer).
void sendIssueReport(const std::string& text, const std::string& location,
                     const std::optional<std::vector<std::uint8_t>>& image);

}  // namespace engine
