/*
 * Takes identity pictures and phone codes for accounts and answers each request with a success or
 * a failure. One entry point finds the account and hands the request to the handler for its name.
 * A phone check needs a code sent first: sending stores the code's digest under the account, and
 * checking reads, counts against and erases that same entry. Results stay in maps in memory,
 * except the pending flag, which is set on the account itself.
 */
#include "platform/engine/room/IdentityChecks.h"

#include "platform/engine/AccountVerification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/PasswordHasher.h"
#include "platform/engine/room/PicturePayload.h"
#include "platform/engine/room/SecureRandom.h"

namespace engine::room {

using foundation::Json;
namespace f = protocol::field;
namespace e = protocol::error;

IdentityChecks::IdentityChecks(Accounts& accounts, Outbox& outbox, const runloop::RunLoop& loop)
    : accounts_(accounts), outbox_(outbox), loop_(loop) {}

bool IdentityChecks::handles(const std::string& name) {
  return name == protocol::kUploadDocument || name == protocol::kSendSmsCode || name == protocol::kVerifySms;
}

RoomAnswer IdentityChecks::answer(std::optional<std::int64_t> id, const std::string& name, const Json& payload) {
  // A missing id and an id without an account end the same way, as not logged in, so the handlers
  // below can take the account by reference.
  Account* account = id ? accounts_.mutableAccount(*id) : nullptr;
  if (!account) return RoomAnswer::failure(e::kNotLoggedIn);
  if (name == protocol::kUploadDocument) return upload(*account, payload);
  if (name == protocol::kSendSmsCode) return sendCode(*account);
  if (name == protocol::kVerifySms) return verify(*account, payload);
  return RoomAnswer::failure(e::kUnknownRequest, name);
}

int IdentityChecks::phoneState(std::int64_t account) const {
  auto it = phoneVerified_.find(account);
  return it != phoneVerified_.end() && it->second ? 2 : 0;
}

std::size_t IdentityChecks::documentsOf(std::int64_t account) const {
  auto it = documents_.find(account);
  return it == documents_.end() ? 0 : it->second.size();
}

RoomAnswer IdentityChecks::upload(Account& account, const Json& payload) {
  if (account.identityVerified) return RoomAnswer::failure(kAlreadyVerified, "This account is already verified.");
  auto type = foundation::jsonOptionalInt(payload, f::kDocumentType);
  const Json* data = foundation::jsonMember(payload, f::kDocumentData);
  // Keeping the type within 1 to 1000 is what lets it be narrowed to int as a map key below.
  if (!type || *type <= 0 || *type > 1000) return RoomAnswer::failure(e::kBadPayload, "the document has no type");
  if (!data || !data->is_string()) return RoomAnswer::failure(e::kBadPayload, "the document has no picture");
  // The text is about 4/3 of the bytes: too long a text is refused before it is decoded.
  if (data->get_ref<const std::string&>().size() > kMaxDocumentBytes / 3 * 4 + 4)
    return RoomAnswer::failure(e::kBadPayload, "The document's picture is too large.");
  auto bytes = decodeBase64(data->get<std::string>());
  if (!bytes || !isJpeg(*bytes)) return RoomAnswer::failure(e::kBadPayload, "The document is not a JPEG picture.");
  // The length check above cannot settle the last byte: 6990508 characters pass it and, without
  // padding, decode to 5242881 bytes, one over the limit.
  if (bytes->size() > kMaxDocumentBytes)
    return RoomAnswer::failure(e::kBadPayload, "The document's picture is too large.");
  // Just the size is kept. A second picture of the same type replaces the first, so documentsOf
  // counts distinct types.
  documents_[account.id][static_cast<int>(*type)] = bytes->size();
  account.verificationPending = true;
  return RoomAnswer::success(Json{{f::kDocumentType, *type}});
}

RoomAnswer IdentityChecks::sendCode(const Account& account) {
  std::string code = SecureRandom::digits(6);
  // Assigning a whole new entry voids the account's earlier code and starts its wrong tries from
  // zero.
  codes_[account.id] = Code{PasswordHasher::sha256Hex(code), loop_.now() + kCodeLifetime};
  outbox_.send(
      OutboxMail{account.email, "Your phone code", "Your verification code is " + code + ".", code, loop_.now()});
  return RoomAnswer::success();
}

RoomAnswer IdentityChecks::verify(const Account& account, const Json& payload) {
  auto it = codes_.find(account.id);
  const std::string code = foundation::jsonString(payload, f::kCode);
  if (it == codes_.end() || it->second.expires < loop_.now())
    return RoomAnswer::failure(e::kCodeInvalid, "The code is not valid.");
  // An empty code counts as a wrong try as well. Four wrong tries keep the entry, the fifth erases
  // it.
  if (code.empty() ||
      !PasswordHasher::constantTimeEquals(fromHex(it->second.digest), fromHex(PasswordHasher::sha256Hex(code)))) {
    // Six digits are guessed in time: a few wrong tries use the code up.
    if (++it->second.wrongTries >= kMaxWrongTries) codes_.erase(it);
    return RoomAnswer::failure(e::kCodeInvalid, "The code is not valid.");
  }
  // A code works once; the iterator is dead after this, so the account's id is used below.
  codes_.erase(it);
  phoneVerified_[account.id] = true;
  return RoomAnswer::success(Json{{f::kPhoneVerificationStatus, 2}});
}

}  // namespace engine::room
