#pragma once
// Accounts and their sign-in: registration, login by password, by token and by a one-time
// code, logout and password reset. Passwords, tokens and codes are kept only as verifiers or
// digests. Requests and answers are JSON, as they would be over the wire; time is the run
// loop's clock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AccountStanding.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/Outbox.h"
#include "platform/engine/room/PasswordHasher.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

struct Account {
  std::int64_t id = 0;
  std::string name;
  std::string email;
  PasswordRecord password;
  bool verified = true;
  bool mustReset = false;
  std::string avatar;
  bool profileComplete = false;
  // By currency code, in whole smallest units (ServerInfo's RoomCurrency): {"USD": 250000}.
  foundation::Json balances = foundation::Json::object();
  foundation::Json profile = foundation::Json::object();
  // The user's notes on other players, by the player's screen name: the seats the user sees
  // carry a note mark for each of them.
  std::map<std::string, std::string> notes;
  // The identity check, apart from the confirmed address `verified` stands for: checked
  // accounts read verified, others pending once their documents came (IdentityChecks).
  bool identityVerified = false;
  bool verificationPending = false;
  // The account's rakeback level on the room's ladder (Accounts::rakebackLadder).
  std::size_t rakebackLevel = 0;
  std::int64_t rakebackPoints = 0;
  // The user's own settings: the run-it-twice default, the colour marks on players.
  foundation::Json preferences = foundation::Json{{"r2t", 0}, {"colors", foundation::Json::object()}};

  // What the client may see of it (no verifier).
  foundation::Json publicJson() const;
};

class Accounts {
 public:
  // Error codes of the answers.
  static constexpr const char* kWrongPassword = protocol::error::kWrongPassword;
  static constexpr const char* kNotVerified = protocol::error::kNotVerified;
  static constexpr const char* kTokenExpired = protocol::error::kTokenExpired;
  static constexpr const char* kTokenInvalid = protocol::error::kTokenInvalid;
  static constexpr const char* kCodeInvalid = protocol::error::kCodeInvalid;
  static constexpr const char* kNameTaken = protocol::error::kNameTaken;
  static constexpr const char* kEmailTaken = protocol::error::kEmailTaken;
  static constexpr const char* kWeakPassword = protocol::error::kWeakPassword;
  static constexpr const char* kBadPayload = protocol::error::kBadPayload;
  static constexpr const char* kNotLoggedIn = protocol::error::kNotLoggedIn;

  static constexpr std::size_t kMinimumPasswordLength = 6;
  // The rakeback levels every account climbs, lowest first.
  static const std::vector<RakebackLevel>& rakebackLadder();

  // Creates the demo account from the config.
  // Lifetimes count on `loop`'s clock (the room's run loop).
  Accounts(const RoomConfig& config, Outbox& outbox, const runloop::RunLoop& loop = runloop::RunLoop::main());

  // {username, password, email} -> {user}.
  RoomAnswer registerAccount(const foundation::Json& request);
  // {"username", "password"} or {"email", "code"} -> {"user", "token", "expiresIn"}.
  RoomAnswer login(const foundation::Json& request);
  // {"token"} -> {"user", "token", "expiresIn"}; the same token, not renewed.
  RoomAnswer loginWithToken(const foundation::Json& request);
  // {"token"}: the token stops working.
  RoomAnswer logout(const foundation::Json& request);
  // {"email"}: mails a one-time code when the address belongs to an account; answers the same
  // either way, so the answer tells nobody which addresses exist.
  RoomAnswer forgotPassword(const foundation::Json& request);
  // {"token", "password"}: sets a new password for the token's account.
  RoomAnswer resetPassword(const foundation::Json& request);

  // The account a live token belongs to.
  std::optional<std::int64_t> accountForToken(const std::string& token) const;
  const Account* account(std::int64_t id) const;
  const Account* accountNamed(const std::string& name) const;
  Account* mutableAccount(std::int64_t id);
  void setVerified(const std::string& name, bool verified);
  std::size_t accountCount() const { return accounts_.size(); }
  const std::vector<Account>& all() const { return accounts_; }
  std::size_t liveTokenCount() const;

  // Everything the store holds, verifiers included, for tests that check what was (not) stored.
  foundation::Json snapshot() const;

 private:
  struct TokenRecord {
    std::int64_t accountId = 0;
    double expiresAt = 0;
  };
  struct CodeRecord {
    std::string digest;
    double expiresAt = 0;
  };

  Account* findByName(const std::string& name);
  Account* findByEmail(const std::string& email);
  RoomAnswer issueToken(const Account& account);
  void dropExpired();

  double now() const { return loop_.now(); }

  const RoomConfig& config_;
  Outbox& outbox_;
  const runloop::RunLoop& loop_;
  std::vector<Account> accounts_;
  std::int64_t nextId_ = 1001;
  std::map<std::string, TokenRecord> tokens_;  // by SHA-256 of the token
  std::map<std::int64_t, CodeRecord> codes_;   // one live code per account
};

}  // namespace engine::room
