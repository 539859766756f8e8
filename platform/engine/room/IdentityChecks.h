#pragma once
// The room's side of verifying an account: identity documents (JPEG pictures, one a request)
// put an unverified account's check into pending; a phone is verified by a six-digit code the
// room sends to the account's address in its outbox (standing in for the SMS).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/Outbox.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

class IdentityChecks {
 public:
  static constexpr std::size_t kMaxDocumentBytes = 5u * 1024u * 1024u;
  static constexpr double kCodeLifetime = 600;  // seconds
  static constexpr int kMaxWrongTries = 5;      // then a new code must be asked for
  static constexpr const char* kAlreadyVerified = "already_verified";

  IdentityChecks(Accounts& accounts, Outbox& outbox, const runloop::RunLoop& loop);

  static bool handles(const std::string& name);
  RoomAnswer answer(std::optional<std::int64_t> account, const std::string& name, const foundation::Json& payload);

  // The account's phone state as the user record carries it (0 not verified, 2 verified).
  int phoneState(std::int64_t account) const;
  // The document types the account has sent.
  std::size_t documentsOf(std::int64_t account) const;

 private:
  RoomAnswer upload(Account& account, const foundation::Json& payload);
  RoomAnswer sendCode(const Account& account);
  RoomAnswer verify(const Account& account, const foundation::Json& payload);

  struct Code {
    std::string digest;
    double expires = 0;
    int wrongTries = 0;
  };
  Accounts& accounts_;
  Outbox& outbox_;
  const runloop::RunLoop& loop_;
  std::map<std::int64_t, std::map<int, std::size_t>> documents_;  // account -> type -> bytes
  std::map<std::int64_t, Code> codes_;
  std::map<std::int64_t, bool> phoneVerified_;
};

}  // namespace engine::room
