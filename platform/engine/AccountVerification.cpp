#include "platform/engine/AccountVerification.h"

#include <glib.h>

#include "platform/engine/AccountStanding.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Log.h"

namespace engine {

namespace {

namespace f = protocol::field;

// The room's reason, or a general one when the request did not reach it.
void showRefusal(const RoomEvent& r) {
  std::string text = r.error && !r.error->message.empty() ? r.error->message : clean("CASHIER.REQUEST_FAILED");
  UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.ERROR"), text, MessageAction{"OK", false, {}}, false);
}

}  // namespace

VerificationSettings& VerificationSettings::shared() {
  static VerificationSettings settings;
  return settings;
}

void VerificationSettings::apply(const foundation::Json& j) {
  if (!j.is_object()) return;
  if (auto v = j.find("documentVerification"); v != j.end() && v->is_boolean()) documentVerification = v->get<bool>();
  if (auto v = j.find("mobileVerification"); v != j.end() && v->is_boolean()) mobileVerification = v->get<bool>();
  if (auto v = j.find("requiredDocuments"); v != j.end() && v->is_array()) {
    requiredDocuments.clear();
    for (const auto& item : *v) {
      if (!item.is_object() || !foundation::jsonOptionalInt(item, "type")) continue;
      requiredDocuments.push_back(
          VerificationItem{foundation::jsonString(item, "title"), foundation::jsonString(item, "selectText"),
                           foundation::jsonString(item, "note"), static_cast<int>(foundation::jsonInt(item, "type"))});
    }
  }
}

int documentVerificationState(const UserModel& user) {
  return static_cast<int>(foundation::jsonInt(user.raw, f::kVerificationStatus, 0));
}

int phoneVerificationState(const UserModel& user) {
  return static_cast<int>(foundation::jsonInt(user.raw, f::kPhoneVerificationStatus, 0));
}

void uploadDocument(const std::vector<std::uint8_t>& jpeg, int type) {
  gchar* encoded = g_base64_encode(jpeg.data(), jpeg.size());
  foundation::Json payload{{f::kDocumentType, type}, {f::kDocumentData, std::string(encoded)}};
  g_free(encoded);
  Socket::shared().request(protocol::kUploadDocument, std::move(payload), [type](RoomEvent&& r) {
    if (r.ok()) {
      postNotification(NotificationNames::uploadSucceeded);
      return;
    }
    foundation::logWarning("socket", "document {} not taken: {}", type, r.error ? r.error->code : "");
    showRefusal(r);
  });
}

void sendSmsCode() {
  Socket::shared().request(protocol::kSendSmsCode, foundation::Json::object(), [](RoomEvent&& r) {
    if (!r.ok()) showRefusal(r);
  });
}

void verifySms(const std::string& code) {
  Socket::shared().request(protocol::kVerifySms, foundation::Json{{f::kCode, code}}, [](RoomEvent&& r) {
    if (!r.ok()) showRefusal(r);
  });
}

}  // namespace engine
