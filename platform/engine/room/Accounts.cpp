#include "platform/engine/room/Accounts.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/room/SecureRandom.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

using foundation::Json;
using foundation::jsonString;
namespace f = protocol::field;

namespace {

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool plausibleEmail(const std::string& e) {
  auto at = e.find('@');
  return at != std::string::npos && at > 0 && e.find('.', at) != std::string::npos && e.back() != '.';
}

}  // namespace

Json Account::publicJson() const {
  const VerificationStatus identity = identityVerified      ? VerificationStatus::verified
                                      : verificationPending ? VerificationStatus::pending
                                                            : VerificationStatus::notVerified;
  return Json{{f::kId, id},
              {f::kUserName, name},
              {f::kEmail, email},
              {f::kAvatarUrl, avatar},
              {f::kIsVerified, verified},
              {f::kIsProfileComplete, profileComplete},
              {f::kMustReset, mustReset},
              {f::kVerificationStatus, static_cast<int>(identity)},
              {f::kRakeback,
               RakebackStanding{Accounts::rakebackLadder(),
                                std::min(rakebackLevel, Accounts::rakebackLadder().size() - 1), rakebackPoints}
                   .toJson()},
              {f::kProfile, profile},
              {"preferences", preferences}};
}

const std::vector<RakebackLevel>& Accounts::rakebackLadder() {
  static const std::vector<RakebackLevel> ladder{
      {"Bronze", 10, 0}, {"Silver", 15, 500}, {"Gold", 20, 2000}, {"Platinum", 25, 5000}};
  return ladder;
}

Accounts::Accounts(const RoomConfig& config, Outbox& outbox, const runloop::RunLoop& loop)
    : config_(config), outbox_(outbox), loop_(loop) {
  Account demo;
  demo.id = nextId_++;
  demo.name = config.demoUser;
  demo.email = config.demoEmail;
  demo.password = PasswordHasher::make(config.demoPassword, config.passwordIterations);
  demo.profile = Json{{"firstName", "Demo"}, {"lastName", "Player"}, {"countryCode", "MT"}};
  demo.avatar = "avatar_01";
  demo.profileComplete = true;
  demo.identityVerified = true;
  demo.rakebackLevel = 1;
  demo.rakebackPoints = 1240;
  demo.balances = Json{{"USD", 250000}, {"PLAY", 100000}};  // 2,500.00 dollars, 100,000 play chips
  // A few regulars the demo player has met before (bots draw these names now and then).
  demo.notes = {{"LuckyOwl", "Calls too wide from the blinds."},  {"SharkOwl", "Three-bets light in position."},
                {"BoldJack", "Folds to a second barrel."},        {"StackFalcon", "Slow-plays big hands."},
                {"RoyalCobra", "Bluffs rivers when checked to."}, {"MistyMia", "Tight; believe her raises."}};
  accounts_.push_back(std::move(demo));
}

Account* Accounts::findByName(const std::string& name) {
  std::string key = lowered(name);
  for (auto& a : accounts_)
    if (lowered(a.name) == key) return &a;
  return nullptr;
}

Account* Accounts::findByEmail(const std::string& email) {
  std::string key = lowered(email);
  for (auto& a : accounts_)
    if (lowered(a.email) == key) return &a;
  return nullptr;
}

const Account* Accounts::account(std::int64_t id) const {
  for (auto& a : accounts_)
    if (a.id == id) return &a;
  return nullptr;
}

Account* Accounts::mutableAccount(std::int64_t id) { return const_cast<Account*>(std::as_const(*this).account(id)); }

const Account* Accounts::accountNamed(const std::string& name) const {
  return const_cast<Accounts*>(this)->findByName(name);
}

void Accounts::setVerified(const std::string& name, bool verified) {
  if (Account* a = findByName(name)) a->verified = verified;
}

void Accounts::dropExpired() {
  double t = now();
  std::erase_if(tokens_, [t](const auto& kv) { return kv.second.expiresAt <= t; });
  std::erase_if(codes_, [t](const auto& kv) { return kv.second.expiresAt <= t; });
}

std::size_t Accounts::liveTokenCount() const {
  double t = now();
  return static_cast<std::size_t>(
      std::count_if(tokens_.begin(), tokens_.end(), [t](const auto& kv) { return kv.second.expiresAt > t; }));
}

RoomAnswer Accounts::registerAccount(const Json& request) {
  std::string name = jsonString(request, f::kUsername);
  std::string password = jsonString(request, f::kPassword);
  std::string email = jsonString(request, f::kEmail);
  if (name.empty() || name.size() > 32 || !plausibleEmail(email))
    return RoomAnswer::failure(kBadPayload, "name or e-mail missing or malformed");
  if (password.size() < kMinimumPasswordLength) return RoomAnswer::failure(kWeakPassword, "password too short");
  if (findByName(name)) return RoomAnswer::failure(kNameTaken);
  if (findByEmail(email)) return RoomAnswer::failure(kEmailTaken);
  Account a;
  a.id = nextId_++;
  a.name = name;
  a.email = email;
  a.password = PasswordHasher::make(password, config_.passwordIterations);
  Json user = a.publicJson();
  accounts_.push_back(std::move(a));
  return RoomAnswer::success(Json{{f::kUser, user}});
}

RoomAnswer Accounts::issueToken(const Account& account) {
  std::string token = SecureRandom::hex(32);
  tokens_[PasswordHasher::sha256Hex(token)] = TokenRecord{account.id, now() + config_.tokenLifetime};
  return RoomAnswer::success(Json{{f::kUser, account.publicJson()},
                                  {f::kToken, token},
                                  {f::kExpiresIn, config_.tokenLifetime},
                                  {f::kBalances, account.balances}});
}

RoomAnswer Accounts::login(const Json& request) {
  dropExpired();
  if (foundation::jsonHas(request, f::kCode)) {
    Account* a = findByEmail(jsonString(request, f::kEmail));
    std::string code = jsonString(request, f::kCode);
    if (!a || code.empty()) return RoomAnswer::failure(kCodeInvalid);
    auto it = codes_.find(a->id);
    if (it == codes_.end() ||
        !PasswordHasher::constantTimeEquals(fromHex(it->second.digest), fromHex(PasswordHasher::sha256Hex(code))))
      return RoomAnswer::failure(kCodeInvalid);
    codes_.erase(it);  // one use
    a->mustReset = true;
    return issueToken(*a);
  }
  std::string name = jsonString(request, f::kUsername);
  std::string password = jsonString(request, f::kPassword);
  Account* a = findByName(name);
  if (!a) a = findByEmail(name);
  if (!a) {
    // Spend the same work as a real check, so timing does not tell which names exist.
    PasswordHasher::verify(password,
                           PasswordRecord{std::string(32, '0'), std::string(64, '0'), config_.passwordIterations});
    return RoomAnswer::failure(kWrongPassword);
  }
  if (!PasswordHasher::verify(password, a->password)) return RoomAnswer::failure(kWrongPassword);
  if (!a->verified) return RoomAnswer::failure(kNotVerified);
  return issueToken(*a);
}

RoomAnswer Accounts::loginWithToken(const Json& request) {
  std::string token = jsonString(request, f::kToken);
  if (token.empty()) return RoomAnswer::failure(kTokenInvalid);
  auto it = tokens_.find(PasswordHasher::sha256Hex(token));
  if (it == tokens_.end()) return RoomAnswer::failure(kTokenInvalid);
  double left = it->second.expiresAt - now();
  if (left <= 0) {
    tokens_.erase(it);
    return RoomAnswer::failure(kTokenExpired);
  }
  const Account* a = account(it->second.accountId);
  if (!a) return RoomAnswer::failure(kTokenInvalid);
  return RoomAnswer::success(
      Json{{f::kUser, a->publicJson()}, {f::kToken, token}, {f::kExpiresIn, left}, {f::kBalances, a->balances}});
}

std::optional<std::int64_t> Accounts::accountForToken(const std::string& token) const {
  auto it = tokens_.find(PasswordHasher::sha256Hex(token));
  if (it == tokens_.end() || it->second.expiresAt <= now()) return std::nullopt;
  return it->second.accountId;
}

RoomAnswer Accounts::logout(const Json& request) {
  auto it = tokens_.find(PasswordHasher::sha256Hex(jsonString(request, f::kToken)));
  if (it == tokens_.end()) return RoomAnswer::failure(kNotLoggedIn);
  tokens_.erase(it);
  return RoomAnswer::success();
}

RoomAnswer Accounts::forgotPassword(const Json& request) {
  std::string email = jsonString(request, f::kEmail);
  if (!plausibleEmail(email)) return RoomAnswer::failure(kBadPayload, "e-mail malformed");
  if (Account* a = findByEmail(email)) {
    std::string code = SecureRandom::digits(6);
    codes_[a->id] = CodeRecord{PasswordHasher::sha256Hex(code), now() + config_.codeLifetime};
    outbox_.send(OutboxMail{a->email, "Your one-time code", "Use " + code + " to sign in and choose a new password.",
                            code, now()});
  }
  return RoomAnswer::success(Json{{f::kSent, true}});
}

RoomAnswer Accounts::resetPassword(const Json& request) {
  auto id = accountForToken(jsonString(request, f::kToken));
  if (!id) return RoomAnswer::failure(kNotLoggedIn);
  std::string password = jsonString(request, f::kPassword);
  if (password.size() < kMinimumPasswordLength) return RoomAnswer::failure(kWeakPassword, "password too short");
  Account* a = mutableAccount(*id);
  a->password = PasswordHasher::make(password, config_.passwordIterations);
  a->mustReset = false;
  return RoomAnswer::success(Json{{f::kUser, a->publicJson()}});
}

Json Accounts::snapshot() const {
  Json accounts = Json::array();
  for (const auto& a : accounts_) {
    Json j = a.publicJson();
    j[f::kPassword] = a.password.toJson();
    accounts.push_back(std::move(j));
  }
  Json tokens = Json::object();
  for (const auto& [digest, t] : tokens_) tokens[digest] = Json{{"account", t.accountId}, {"expiresAt", t.expiresAt}};
  Json codes = Json::object();
  for (const auto& [id, c] : codes_) codes[std::to_string(id)] = Json{{"digest", c.digest}, {"expiresAt", c.expiresAt}};
  return Json{{"accounts", accounts}, {"tokens", tokens}, {"codes", codes}};
}

}  // namespace engine::room
