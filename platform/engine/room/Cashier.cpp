#include "platform/engine/room/Cashier.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace f = engine::protocol::field;
namespace c = engine::protocol::cashier;

namespace {

constexpr int kBooksVersion = 1;
// The books keep this many movements; the oldest settled ones go first.
constexpr std::size_t kMaxMovements = 50000;

// Marks the purse calls the cashier makes, so that the purse's movement hook does not book
// them a second time.
struct OwnMove {
  bool& flag;
  AccountsPurse& purse;
  explicit OwnMove(bool& f, AccountsPurse& p) : flag(f), purse(p) { flag = true; }
  ~OwnMove() { flag = false; }
  AccountsPurse* operator->() { return &purse; }
};

Json localized(const std::string& text) { return Json::array({Json{{"language", "en"}, {"text", text}}}); }

const RoomCurrency* knownCurrency(int id) {
  for (const auto& cur : ServerInfo::currencies())
    if (cur.id == id) return &cur;
  return nullptr;
}

// "$1,234.50" / "1,500 PLAY": whole units, divided without a floating-point step.
std::string moneyText(std::int64_t units, const RoomCurrency& cur) {
  std::int64_t divisor = cur.divisor > 0 ? cur.divisor : 1;
  std::string whole = std::to_string(units / divisor);
  for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
  std::string text = cur.symbol + whole;
  if (cur.decimalPlaces > 0 && divisor > 1) {
    std::string frac = std::to_string(units % divisor);
    std::string digits = std::to_string(divisor - 1);
    frac.insert(0, digits.size() > frac.size() ? digits.size() - frac.size() : 0, '0');
    text += "." + frac;
  }
  if (cur.symbol.empty()) text += " " + cur.code;
  return text;
}

// A whole, positive amount of at most protocol::kMaxAmount units; a JSON float never counts.
std::optional<std::int64_t> amountOf(const Json& request) {
  const Json* v = foundation::jsonMember(request, f::kAmount);
  if (!v || !v->is_number_integer()) return std::nullopt;
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u == 0 || u > static_cast<std::uint64_t>(p::kMaxAmount)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  auto a = v->get<std::int64_t>();
  if (a <= 0 || a > p::kMaxAmount) return std::nullopt;
  return a;
}

RoomAnswer accepted(std::string text, std::int64_t transactionId) {
  return RoomAnswer::success(Json{{c::kValue, 1}, {c::kText, std::move(text)}, {f::kTransactionId, transactionId}});
}

}  // namespace

Json RoomGateway::toJson() const {
  Json fieldList = Json::array();
  for (const auto& fld : fields)
    fieldList.push_back(Json{{"key", fld.key},
                             {"label", localized(fld.label)},
                             {"inputType", fld.inputType},
                             {"isAmount", fld.isAmount},
                             {"isMandatory", fld.isMandatory},
                             {"valueStrings", fld.valueStrings}});
  return Json{{"identifier", identifier},
              {f::kCurrency, currencyId},
              {"displayName", localized(displayName)},
              {"hint", localized(hint)},
              {"settingsFilter", settingsFilter},
              {"showsSubmit", showsSubmit},
              {"externalURL", externalURL.empty() ? Json(nullptr) : Json(externalURL)},
              {"min", minAmount},
              {"max", maxAmount},
              {"fields", std::move(fieldList)}};
}

std::vector<RoomGateway> Cashier::defaultGateways() {
  using K = RoomGateway::Kind;
  GatewayField amount{"amount", "Amount", "number", true, true, {}};
  GatewayField holder{"holder", "Card holder", "text", false, true, {}};
  GatewayField card{"card", "Card number", "number", false, true, {}};
  GatewayField wallet{"wallet", "Wallet", "text", false, true, {"ZarvoPay", "QuickWallet", "CoinPurse"}};
  GatewayField iban{"iban", "IBAN", "text", false, true, {}};
  GatewayField name{"name", "Account holder", "text", false, true, {}};
  GatewayField reference{"reference", "Reference", "text", false, false, {}};
  return {
      {K::deposit,
       "card",
       1,
       "Card",
       "Deposits by card arrive at once. Questions: https://zarvo.local/help/cards",
       -1,
       true,
       "",
       1000,
       500000,
       {amount, holder, card}},
      {K::deposit,
       "wallet",
       1,
       "E-wallet",
       "Pick your wallet; it asks you to confirm the payment.",
       -1,
       true,
       "",
       500,
       1000000,
       {amount, wallet}},
      {K::deposit,
       "chips",
       2,
       "Play chips",
       "Free play chips, up to 100,000 at a time.",
       -1,
       true,
       "",
       1,
       100000,
       {amount}},
      {K::withdraw,
       "bank",
       1,
       "Bank transfer",
       "Withdrawals stay pending for a day; you can cancel them until then.",
       -1,
       true,
       "",
       2000,
       1000000,
       {amount, iban, name, reference}},
      {K::withdraw,
       "wallet",
       1,
       "E-wallet",
       "Paid to the wallet you deposited from.",
       -1,
       true,
       "",
       1000,
       200000,
       {amount, wallet}},
  };
}

Cashier::Cashier(Accounts& accounts, AccountsPurse& purse, runloop::RunLoop& loop, double wallClockAtZero,
                 std::string booksPath, double withdrawalHold)
    : accounts_(accounts),
      purse_(purse),
      loop_(loop),
      wallClockAtZero_(wallClockAtZero),
      booksPath_(std::move(booksPath)),
      withdrawalHold_(withdrawalHold),
      gateways_(defaultGateways()) {
  if (!booksPath_.empty()) load();
}

Cashier::~Cashier() {
  *alive_ = false;
  flush();
}

bool Cashier::handles(const std::string& name) {
  return name == p::kDeposit || name == p::kWithdraw || name == p::kCancelWithdrawal || name == p::kSendMoney ||
         name == p::kTransactionHistory;
}

RoomAnswer Cashier::answer(std::optional<std::int64_t> account, const std::string& name, const Json& payload) {
  if (!account || !accounts_.account(*account)) return RoomAnswer::failure(p::error::kNotLoggedIn);
  if (name == p::kDeposit) return deposit(*account, payload);
  if (name == p::kWithdraw) return withdraw(*account, payload);
  if (name == p::kCancelWithdrawal) return cancelWithdrawal(*account, payload);
  if (name == p::kSendMoney) return sendMoney(*account, payload);
  if (name == p::kTransactionHistory) return history(*account, payload);
  return RoomAnswer::failure(p::error::kUnknownRequest, name);
}

Json Cashier::gatewaysJson(RoomGateway::Kind kind) const {
  Json list = Json::array();
  for (const auto& g : gateways_)
    if (g.kind == kind) list.push_back(g.toJson());
  return list;
}

const RoomGateway* Cashier::gateway(RoomGateway::Kind kind, const std::string& identifier, int currencyId) const {
  for (const auto& g : gateways_)
    if (g.kind == kind && g.identifier == identifier && g.currencyId == currencyId) return &g;
  return nullptr;
}

namespace {

// What a pending withdrawal still holds of the account's currency: it may come back.
std::int64_t pendingOf(const std::vector<Cashier::Movement>& movements, std::int64_t account, int currencyId) {
  std::int64_t sum = 0;
  for (const auto& m : movements)
    if (m.account == account && m.currencyId == currencyId && m.state == Cashier::State::pending) sum += m.amount;
  return sum;
}

}  // namespace

RoomAnswer Cashier::deposit(std::int64_t account, const Json& request) {
  int currencyId = static_cast<int>(foundation::jsonInt(request, f::kCurrency, 0));
  const RoomCurrency* cur = knownCurrency(currencyId);
  const RoomGateway* g =
      cur ? gateway(RoomGateway::Kind::deposit, foundation::jsonString(request, f::kGateway), currencyId) : nullptr;
  if (!g) return RoomAnswer::failure(kUnknownGateway, "This payment method is not available.");
  auto amount = amountOf(request);
  if (!amount) return RoomAnswer::failure(kBadAmount, "The amount must be a whole, positive number.");
  if (*amount < g->minAmount)
    return RoomAnswer::failure(
        kUnderLimit, "The smallest deposit by " + g->displayName + " is " + moneyText(g->minAmount, *cur) + ".");
  if (*amount > g->maxAmount)
    return RoomAnswer::failure(
        kOverLimit, "The largest deposit by " + g->displayName + " is " + moneyText(g->maxAmount, *cur) + ".");
  std::int64_t held = purse_.balance(account, currencyId) + pendingOf(movements_, account, currencyId);
  if (*amount > p::kMaxAmount - held) return RoomAnswer::failure(kOverLimit, "Your balance cannot grow that far.");
  Movement& m = record(account, Kind::deposit, State::completed, currencyId, *amount);
  m.gateway = g->identifier;
  std::int64_t id = m.id;
  OwnMove(moving_, purse_)->credit(account, currencyId, *amount);
  changed();
  return accepted("Your deposit of " + moneyText(*amount, *cur) + " has arrived.", id);
}

RoomAnswer Cashier::withdraw(std::int64_t account, const Json& request) {
  int currencyId = static_cast<int>(foundation::jsonInt(request, f::kCurrency, 0));
  const RoomCurrency* cur = knownCurrency(currencyId);
  const RoomGateway* g =
      cur ? gateway(RoomGateway::Kind::withdraw, foundation::jsonString(request, f::kGateway), currencyId) : nullptr;
  if (!g) return RoomAnswer::failure(kUnknownGateway, "This payment method is not available.");
  auto amount = amountOf(request);
  if (!amount) return RoomAnswer::failure(kBadAmount, "The amount must be a whole, positive number.");
  if (*amount < g->minAmount)
    return RoomAnswer::failure(
        kUnderLimit, "The smallest withdrawal by " + g->displayName + " is " + moneyText(g->minAmount, *cur) + ".");
  if (*amount > g->maxAmount)
    return RoomAnswer::failure(
        kOverLimit, "The largest withdrawal by " + g->displayName + " is " + moneyText(g->maxAmount, *cur) + ".");
  Json info = foundation::jsonObject(request, f::kBankingInfo);
  for (const auto& fld : g->fields) {
    if (fld.isAmount || !fld.isMandatory) continue;
    std::string value = foundation::jsonString(info, fld.key);
    if (value.find_first_not_of(" \t") == std::string::npos)
      return RoomAnswer::failure(kFieldMissing, fld.label + " is missing.");
    if (!fld.valueStrings.empty() &&
        std::find(fld.valueStrings.begin(), fld.valueStrings.end(), value) == fld.valueStrings.end())
      return RoomAnswer::failure(kFieldMissing, fld.label + " is not one of the choices.");
  }
  if (purse_.balance(account, currencyId) < *amount)
    return RoomAnswer::failure(kNotEnoughFunds, "Your balance does not cover " + moneyText(*amount, *cur) + ".");
  if (!OwnMove(moving_, purse_)->debit(account, currencyId, *amount))
    return RoomAnswer::failure(kNotEnoughFunds, "Your balance does not cover " + moneyText(*amount, *cur) + ".");
  Movement& m = record(account, Kind::withdrawal, State::pending, currencyId, *amount);
  m.gateway = g->identifier;
  m.settlesAt = loop_.now() + withdrawalHold_;
  std::int64_t id = m.id;
  scheduleSettle(id, m.settlesAt);
  changed();
  return accepted("Your withdrawal of " + moneyText(*amount, *cur) + " is pending.", id);
}

RoomAnswer Cashier::cancelWithdrawal(std::int64_t account, const Json& request) {
  int currencyId = static_cast<int>(foundation::jsonInt(request, f::kCurrency, 0));
  const RoomCurrency* cur = knownCurrency(currencyId);
  std::int64_t back = 0;
  for (auto& m : movements_) {
    if (m.account != account || m.currencyId != currencyId || m.kind != Kind::withdrawal || m.state != State::pending)
      continue;
    m.state = State::cancelled;
    back += m.amount;
  }
  if (!cur || back == 0) return RoomAnswer::failure(kNothingPending, "There is no pending withdrawal to cancel.");
  OwnMove(moving_, purse_)->credit(account, currencyId, back);
  changed();
  return accepted(moneyText(back, *cur) + " is back in your balance.", 0);
}

RoomAnswer Cashier::sendMoney(std::int64_t account, const Json& request) {
  int currencyId = static_cast<int>(foundation::jsonInt(request, f::kCurrency, 0));
  const RoomCurrency* cur = knownCurrency(currencyId);
  if (!cur) return RoomAnswer::failure(p::error::kBadPayload, "unknown currency");
  auto amount = amountOf(request);
  if (!amount) return RoomAnswer::failure(kBadAmount, "The amount must be a whole, positive number.");
  const Account* from = accounts_.account(account);
  const Account* to = accounts_.accountNamed(foundation::jsonString(request, f::kPlayerName));
  if (!to) return RoomAnswer::failure(kUnknownPlayer, "There is no player of that name.");
  if (to->id == from->id) return RoomAnswer::failure(kSelfTransfer, "You cannot send money to yourself.");
  if (purse_.balance(account, currencyId) < *amount)
    return RoomAnswer::failure(kNotEnoughFunds, "Your balance does not cover " + moneyText(*amount, *cur) + ".");
  std::int64_t held = purse_.balance(to->id, currencyId) + pendingOf(movements_, to->id, currencyId);
  if (*amount > p::kMaxAmount - held) return RoomAnswer::failure(kOverLimit, "The player cannot take that much.");
  std::string fromName = from->name, toName = to->name;
  std::int64_t toId = to->id;
  if (!OwnMove(moving_, purse_)->debit(account, currencyId, *amount))
    return RoomAnswer::failure(kNotEnoughFunds, "Your balance does not cover " + moneyText(*amount, *cur) + ".");
  OwnMove(moving_, purse_)->credit(toId, currencyId, *amount);
  record(toId, Kind::transferIn, State::completed, currencyId, *amount).counterpart = fromName;
  Movement& out = record(account, Kind::transferOut, State::completed, currencyId, *amount);
  out.counterpart = toName;
  std::int64_t id = out.id;
  changed();
  return accepted("You sent " + moneyText(*amount, *cur) + " to " + toName + ".", id);
}

RoomAnswer Cashier::history(std::int64_t account, const Json& request) const {
  std::int64_t offset = std::max<std::int64_t>(0, foundation::jsonInt(request, f::kOffset, 0));
  std::int64_t limit = std::clamp<std::int64_t>(foundation::jsonInt(request, f::kLimit, 20), 1, 100);
  Json list = Json::array();
  std::int64_t total = 0;
  for (auto it = movements_.rbegin(); it != movements_.rend(); ++it) {
    if (it->account != account) continue;
    if (total >= offset && total < offset + limit) list.push_back(movementJson(*it));
    ++total;
  }
  return RoomAnswer::success(Json{{f::kTransactions, std::move(list)}, {f::kTotal, total}, {f::kOffset, offset}});
}

void Cashier::recordTableMovement(std::int64_t account, int currencyId, std::int64_t delta) {
  if (moving_ || delta == 0 || !accounts_.account(account)) return;
  record(account, delta < 0 ? Kind::buyIn : Kind::cashOut, State::completed, currencyId, delta < 0 ? -delta : delta);
  changed();
}

Cashier::Movement& Cashier::record(std::int64_t account, Kind kind, State state, int currencyId, std::int64_t amount) {
  if (movements_.size() >= kMaxMovements) {
    auto settled =
        std::find_if(movements_.begin(), movements_.end(), [](const Movement& m) { return m.state != State::pending; });
    if (settled != movements_.end()) movements_.erase(settled);
  }
  Movement m;
  m.id = nextId_++;
  m.account = account;
  m.kind = kind;
  m.state = state;
  m.currencyId = currencyId;
  m.amount = amount;
  m.time = wallClockAtZero_ + loop_.now();
  movements_.push_back(std::move(m));
  return movements_.back();
}

void Cashier::scheduleSettle(std::int64_t movementId, double at) {
  loop_.asyncAfter(std::max(0.0, at - loop_.now()), [this, alive = std::weak_ptr<bool>(alive_), movementId] {
    if (auto a = alive.lock(); a && *a) settle(movementId);
  });
}

void Cashier::settle(std::int64_t movementId) {
  for (auto& m : movements_) {
    if (m.id != movementId) continue;
    if (m.state == State::pending) {
      m.state = State::completed;
      changed();
    }
    return;
  }
}

const char* Cashier::kindName(Kind kind) {
  switch (kind) {
    case Kind::deposit:
      return "deposit";
    case Kind::withdrawal:
      return "withdrawal";
    case Kind::transferIn:
      return "transferIn";
    case Kind::transferOut:
      return "transferOut";
    case Kind::buyIn:
      return "buyIn";
    case Kind::cashOut:
      return "cashOut";
  }
  return "deposit";
}

const char* Cashier::stateName(State state) {
  switch (state) {
    case State::pending:
      return "pending";
    case State::completed:
      return "completed";
    case State::cancelled:
      return "cancelled";
  }
  return "completed";
}

Json Cashier::movementJson(const Movement& m) const {
  // Status code 2 marks what may still be cancelled.
  int statusCode = m.state == State::pending ? 2 : m.state == State::cancelled ? 3 : 1;
  return Json{{"id", m.id},
              {"kind", kindName(m.kind)},
              {"state", stateName(m.state)},
              {"statusCode", statusCode},
              {f::kCurrency, m.currencyId},
              {f::kAmount, m.amount},
              {"date", m.time},
              {f::kGateway, m.gateway},
              {"counterpart", m.counterpart}};
}

// --- The books on disk ---

void Cashier::changed() {
  if (booksPath_.empty()) return;
  dirty_ = true;
  if (saveScheduled_) return;
  saveScheduled_ = true;
  // One write for whatever changes in one turn of the loop.
  loop_.asyncAfter(0, [this, alive = std::weak_ptr<bool>(alive_)] {
    auto a = alive.lock();
    if (!a || !*a) return;
    saveScheduled_ = false;
    flush();
  });
}

void Cashier::flush() {
  if (!dirty_ || booksPath_.empty()) return;
  dirty_ = false;
  if (!foundation::writeFileAtomically(booksPath_, booksJson().dump(1)))
    foundation::logError("cashier", "the books could not be written to {}", booksPath_);
}

Json Cashier::booksJson() const {
  Json balances = Json::object();
  Json movements = Json::array();
  for (const auto& m : movements_) {
    const Account* a = accounts_.account(m.account);
    if (!a) continue;
    Json j = movementJson(m);
    j.erase("statusCode");
    j["account"] = a->name;
    if (m.state == State::pending) j["settlesAt"] = wallClockAtZero_ + m.settlesAt;
    movements.push_back(std::move(j));
  }
  for (const auto& a : accounts_.all()) balances[a.name] = a.balances;
  return Json{{"version", kBooksVersion}, {"nextId", nextId_}, {"balances", balances}, {"movements", movements}};
}

namespace {

std::optional<Cashier::Kind> kindNamed(const std::string& name) {
  using K = Cashier::Kind;
  for (K k : {K::deposit, K::withdrawal, K::transferIn, K::transferOut, K::buyIn, K::cashOut})
    if (name == Cashier::kindName(k)) return k;
  return std::nullopt;
}

std::optional<Cashier::State> stateNamed(const std::string& name) {
  using S = Cashier::State;
  for (S s : {S::pending, S::completed, S::cancelled})
    if (name == Cashier::stateName(s)) return s;
  return std::nullopt;
}

}  // namespace

void Cashier::load() {
  foundation::removeTemporaryFiles(booksPath_);
  auto file = foundation::readStoreFile(booksPath_);
  if (file.status == foundation::StoreFile::Status::missing) return;
  auto books = file.status == foundation::StoreFile::Status::read ? foundation::parseJson(file.text) : std::nullopt;
  if (!books || !books->is_object() || foundation::jsonInt(*books, "version", 0) != kBooksVersion) {
    // Not ours to guess at: set aside whole, so nothing of it is lost, and start from the
    // accounts as they are.
    auto aside = foundation::setFileAside(booksPath_);
    foundation::logError("cashier", "the books at {} cannot be read; set aside as {}", booksPath_,
                         aside.value_or("(not moved)"));
    return;
  }
  Json balances = foundation::jsonObject(*books, "balances");
  for (auto it = balances.begin(); it != balances.end(); ++it) {
    const Account* known = accounts_.accountNamed(it.key());
    if (!known || !it.value().is_object()) continue;
    Account* a = accounts_.mutableAccount(known->id);
    Json kept = Json::object();
    for (auto b = it.value().begin(); b != it.value().end(); ++b) {
      auto units = foundation::jsonAsInt(b.value());
      if (!b.value().is_number_integer() || !units || *units < 0 || *units > p::kMaxAmount) {
        foundation::logWarning("cashier", "balance {} of {} is not a whole amount; left out", b.key(), it.key());
        continue;
      }
      kept[b.key()] = *units;
    }
    a->balances = std::move(kept);
  }
  std::int64_t maxId = 0;
  for (const auto& j : foundation::jsonArray(*books, "movements")) {
    const Account* a = accounts_.accountNamed(foundation::jsonString(j, "account"));
    auto kind = kindNamed(foundation::jsonString(j, "kind"));
    auto state = stateNamed(foundation::jsonString(j, "state"));
    const Json* amount = foundation::jsonMember(j, f::kAmount);
    if (!a || !kind || !state || !amount || !amount->is_number_integer()) continue;
    Movement m;
    m.id = foundation::jsonInt(j, "id", 0);
    m.account = a->id;
    m.kind = *kind;
    m.state = *state;
    m.currencyId = static_cast<int>(foundation::jsonInt(j, f::kCurrency, 0));
    m.amount = amount->get<std::int64_t>();
    if (m.amount <= 0 || m.amount > p::kMaxAmount) continue;
    m.time = foundation::jsonDouble(j, "date", 0);
    m.gateway = foundation::jsonString(j, f::kGateway);
    m.counterpart = foundation::jsonString(j, "counterpart");
    if (m.state == State::pending) {
      m.settlesAt = foundation::jsonDouble(j, "settlesAt", 0) - wallClockAtZero_;
      scheduleSettle(m.id, m.settlesAt);
    }
    maxId = std::max(maxId, m.id);
    movements_.push_back(std::move(m));
  }
  nextId_ = std::max<std::int64_t>(foundation::jsonInt(*books, "nextId", 1), maxId + 1);
}

}  // namespace engine::room
