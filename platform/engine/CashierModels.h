#pragma once
// What the cashier reads of the room: the payment gateways with their fields, the movements of
// the history, and the listener that shows the room's cashier messages. Decoded from the room's
// JSON (engine/Protocol.h); what is malformed is left out and logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Json.h"

namespace engine {

// A text of the room in several languages.
struct LocalizableServerString {
  std::string language;
  std::string text;
  static std::vector<LocalizableServerString> listFromJson(const foundation::Json& j);
};
// The entry of the current language, else English, else the first; empty when none.
std::string current(const std::vector<LocalizableServerString>& texts);

struct GatewayFieldItem {
  std::vector<LocalizableServerString> label;
  std::string inputType;
  bool isAmount = false;
  bool isMandatory = false;
  std::string key;
  std::vector<std::string> valueStrings;

  // A list item whose values are the texts given (the gateway selector's list).
  static GatewayFieldItem createForGateways(std::vector<std::string> names);
  static std::optional<GatewayFieldItem> fromJson(const foundation::Json& j);
};

struct GatewayResponseInfo {
  std::string identifier;
  int currency = 0;
  std::vector<LocalizableServerString> displayName;
  std::vector<LocalizableServerString> hint;
  int settingsFilter = -1;
  bool showsSubmit = true;
  std::optional<std::string> externalURL;
  // The room's limits of one payment, in smallest units, both inclusive; 0 when it sets none.
  int64_t minAmount = 0;
  int64_t maxAmount = 0;
  std::vector<GatewayFieldItem> fieldsObjects;

  static std::optional<GatewayResponseInfo> fromJson(const foundation::Json& j);
  static std::vector<GatewayResponseInfo> listFromJson(const foundation::Json& list);
};

// The gateways of the skin's selected currency, in order.
std::vector<GatewayResponseInfo> currentCurrencyGateways(const std::vector<GatewayResponseInfo>& gateways);

// One movement of the cashier history.
struct Transaction {
  enum class Kind { deposit, withdrawal, transferIn, transferOut, buyIn, cashOut };
  int64_t id = 0;
  Kind kind = Kind::deposit;
  std::string state;   // "pending", "completed", "cancelled"
  int statusCode = 1;  // 2: a pending withdrawal that may be cancelled
  int currency = 0;
  int64_t amount = 0;  // smallest units, positive
  double date = 0;     // seconds since 1970
  std::string gateway;
  std::string counterpart;

  // "12/19/2026 15:04", local time.
  std::string getDateString() const;
  std::string descriptionText() const;
  // Signed by direction: "-$12.50".
  std::string getMoney() const;
  std::string getStatus() const;

  static std::optional<Transaction> fromJson(const foundation::Json& j);
};

// The cashier's receiver of the room's web addresses and messages (the cashier screen).
class CashierListenerDelegate {
 public:
  virtual ~CashierListenerDelegate() = default;
  virtual void openCashierURL(const std::string& url) = 0;
  // {"Value": 1 accepted, "Text"}.
  virtual void showServerMessage(const foundation::Json& message) = 0;
};

// The one registered listener (held weakly; nothing is called once it is gone).
std::weak_ptr<CashierListenerDelegate>& cashierListener();

}  // namespace engine
