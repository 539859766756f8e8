#pragma once
// The room's cashier: the payment gateways of each currency, deposits, withdrawals (held as
// pending until they settle, cancellable until then), transfers between players, and the books:
// every movement of money with its state, read page by page. Balances are the accounts' own
// (the same the tables take buy-ins from), in whole smallest units; no amount is ever a
// floating-point number here. When given a path, the books (balances and movements) are
// written there atomically after each change and read back when the room starts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/room/RoomAnswer.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

class Accounts;
class AccountsPurse;

// One field of a gateway's form.
struct GatewayField {
  std::string key;
  std::string label;  // English; sent as a list of {language, text}
  std::string inputType = "text";
  bool isAmount = false;
  bool isMandatory = false;
  std::vector<std::string> valueStrings;  // preset values; empty: typed freely
};

struct RoomGateway {
  enum class Kind { deposit, withdraw };
  Kind kind = Kind::deposit;
  std::string identifier;
  int currencyId = 0;
  std::string displayName;
  std::string hint;
  int settingsFilter = -1;
  bool showsSubmit = true;
  std::string externalURL;
  std::int64_t minAmount = 1;  // smallest units, both inclusive
  std::int64_t maxAmount = 0;
  std::vector<GatewayField> fields;

  foundation::Json toJson() const;
};

class Cashier {
 public:
  enum class Kind { deposit, withdrawal, transferIn, transferOut, buyIn, cashOut };
  enum class State { pending, completed, cancelled };
  struct Movement {
    std::int64_t id = 0;
    std::int64_t account = 0;
    Kind kind = Kind::deposit;
    State state = State::completed;
    int currencyId = 0;
    std::int64_t amount = 0;  // smallest units, always positive; the kind says which way
    double time = 0;          // seconds since 1970
    double settlesAt = 0;     // a pending withdrawal's run loop time of settling
    std::string gateway;
    std::string counterpart;  // the other player of a transfer
  };

  // Refusal codes of the cashier requests.
  static constexpr const char* kOverLimit = "over_limit";
  static constexpr const char* kUnderLimit = "under_limit";
  static constexpr const char* kNotEnoughFunds = "not_enough_funds";
  static constexpr const char* kFieldMissing = "field_missing";
  static constexpr const char* kUnknownGateway = "unknown_gateway";
  static constexpr const char* kUnknownPlayer = "unknown_player";
  static constexpr const char* kSelfTransfer = "self_transfer";
  static constexpr const char* kNothingPending = "nothing_pending";
  static constexpr const char* kBadAmount = "bad_amount";

  // The room's default gateways of every currency.
  static std::vector<RoomGateway> defaultGateways();

  // wallClockAtZero: the wall-clock time at which the loop's clock read 0 (history dates).
  // withdrawalHold: seconds a withdrawal stays pending (and cancellable) before it settles.
  Cashier(Accounts& accounts, AccountsPurse& purse, runloop::RunLoop& loop, double wallClockAtZero,
          std::string booksPath = {}, double withdrawalHold = 24 * 3600);
  ~Cashier();
  Cashier(const Cashier&) = delete;
  Cashier& operator=(const Cashier&) = delete;

  static bool handles(const std::string& requestName);
  RoomAnswer answer(std::optional<std::int64_t> account, const std::string& requestName,
                    const foundation::Json& payload);

  // The gateways of a kind, for the login answer: [{identifier, currency, ...}].
  foundation::Json gatewaysJson(RoomGateway::Kind kind) const;
  std::vector<RoomGateway>& gateways() { return gateways_; }

  // The requests, as the answer dispatches them ({amount, gateway, currency, bankingInfo?}).
  RoomAnswer deposit(std::int64_t account, const foundation::Json& request);
  RoomAnswer withdraw(std::int64_t account, const foundation::Json& request);
  RoomAnswer cancelWithdrawal(std::int64_t account, const foundation::Json& request);  // {currency}
  RoomAnswer sendMoney(std::int64_t account, const foundation::Json& request);         // {amount, playerName, currency}
  // {offset, limit} -> {transactions: [newest first], total}.
  RoomAnswer history(std::int64_t account, const foundation::Json& request) const;

  // A buy-in (negative delta) or a cash-out, prize or refund (positive) the purse made.
  void recordTableMovement(std::int64_t account, int currencyId, std::int64_t delta);

  const std::vector<Movement>& movements() const { return movements_; }
  // Writes the books now when a change is waiting (also done on the loop after each change).
  void flush();

  static const char* kindName(Kind kind);
  static const char* stateName(State state);

 private:
  const RoomGateway* gateway(RoomGateway::Kind kind, const std::string& identifier, int currencyId) const;
  Movement& record(std::int64_t account, Kind kind, State state, int currencyId, std::int64_t amount);
  void scheduleSettle(std::int64_t movementId, double at);
  void settle(std::int64_t movementId);
  void changed();
  void load();
  foundation::Json booksJson() const;
  foundation::Json movementJson(const Movement& m) const;

  Accounts& accounts_;
  AccountsPurse& purse_;
  runloop::RunLoop& loop_;
  double wallClockAtZero_;
  std::string booksPath_;
  double withdrawalHold_;
  std::vector<RoomGateway> gateways_;
  std::vector<Movement> movements_;
  std::int64_t nextId_ = 1;
  bool moving_ = false;  // the cashier's own purse calls, which the books record themselves
  bool saveScheduled_ = false;
  bool dirty_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::room
