#include "platform/engine/IssueReporting.h"

#include <glib.h>

#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace engine {

void sendIssueReport(const std::string& text, const std::string& location,
                     const std::optional<std::vector<std::uint8_t>>& image) {
  namespace f = protocol::field;
  foundation::Json payload{{f::kText, text}, {f::kLocation, location}};
  if (image) {
    gchar* encoded = g_base64_encode(image->data(), image->size());
    payload[f::kImage] = std::string(encoded);
    g_free(encoded);
  }
  Socket::shared().request(protocol::kIssueReport, std::move(payload), [](RoomEvent&& r) {
    BugReportingStatus status = BugReportingStatus::failed;
    if (r.ok())
      status = bugReportingStatusFromWire(foundation::jsonInt(r.payload, f::kStatus, 2));
    else
      foundation::logWarning("socket", "issue report not taken: {} {}", r.error->code, r.error->message);
    foundation::NotificationCenter::defaultCenter().post(kBugReportResponseNotification, status);
  });
}

}  // namespace engine
