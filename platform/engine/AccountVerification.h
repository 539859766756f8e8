#pragma once
// Verifying an account between the engine and the room: the requests' names and fields, the
// skin's verification settings (which sections the cashier's verification page shows, which
// documents it asks for), the user's two states read from the user record, and the engine's
// calls that send a document, ask for an SMS code and send the code back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

struct UserModel;

namespace protocol {
// {type, data: base64 JPEG} -> {type}. One document a request; refused with bad_payload when the
// type is no number or the data no JPEG or too large, and for a verified account.
inline constexpr const char* kUploadDocument = "account.uploadDocument";
// {} -> {}: the room sends a code to the phone on the account (the room's outbox).
inline constexpr const char* kSendSmsCode = "account.sendSmsCode";
// {code} -> {phoneVerificationStatus}; refused with code_invalid.
inline constexpr const char* kVerifySms = "account.verifySms";
namespace field {
inline constexpr const char* kDocumentType = "type";
inline constexpr const char* kDocumentData = "data";
inline constexpr const char* kPhoneVerificationStatus = "phoneVerificationStatus";
}  // namespace field
}  // namespace protocol

// One document the skin requires: its title, its pick button's text, a note the page does not
// show, and the type number it is uploaded under.
struct VerificationItem {
  std::string title;
  std::string selectText;
  std::string note;
  int type = 0;
};

struct VerificationSettings {
  bool documentVerification = true;
  bool mobileVerification = true;
  std::vector<VerificationItem> requiredDocuments{
      {"Passport or identity card", "Choose photo", "", 1},
      {"Proof of address", "Choose photo", "", 2},
  };

  static VerificationSettings& shared();
  // Replaces the fields present in the skin's JSON ("documentVerification",
  // "mobileVerification", "requiredDocuments": [{title, selectText, note, type}]).
  void apply(const foundation::Json& j);
  void resetToDefault() { *this = VerificationSettings{}; }
};

// The user's document state (0 not verified, 1 pending, 2 verified, others as sent) and phone
// state (0 and 1 not verified, 2 and above verified); 0 when the record has none.
int documentVerificationState(const UserModel& user);
int phoneVerificationState(const UserModel& user);

// Each document the room took posts uploadSucceeded; a refusal or a failed request is shown in
// the engine's popup with the room's reason.
void uploadDocument(const std::vector<std::uint8_t>& jpeg, int type);
void sendSmsCode();
// The code exactly as typed; a refusal is shown in the engine's popup.
void verifySms(const std::string& code);

}  // namespace engine
