#include "platform/engine/CashierModels.h"

#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"

namespace engine {

using foundation::Json;
using foundation::jsonBool;
using foundation::jsonInt;
using foundation::jsonString;

std::vector<LocalizableServerString> LocalizableServerString::listFromJson(const Json& j) {
  std::vector<LocalizableServerString> out;
  if (j.is_string()) return {{"en", j.get<std::string>()}};
  if (!j.is_array()) return out;
  for (const auto& e : j)
    if (e.is_object() && foundation::jsonMember(e, "text") && e["text"].is_string())
      out.push_back({jsonString(e, "language", "en"), e["text"].get<std::string>()});
  return out;
}

std::string current(const std::vector<LocalizableServerString>& texts) {
  const std::string& language = Localisation::shared().currentLanguage();
  for (const auto& t : texts)
    if (t.language == language) return t.text;
  for (const auto& t : texts)
    if (t.language == "en") return t.text;
  return texts.empty() ? std::string() : texts.front().text;
}

GatewayFieldItem GatewayFieldItem::createForGateways(std::vector<std::string> names) {
  GatewayFieldItem item;
  item.valueStrings = std::move(names);
  return item;
}

std::optional<GatewayFieldItem> GatewayFieldItem::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  GatewayFieldItem f;
  f.key = jsonString(j, "key");
  f.isAmount = jsonBool(j, "isAmount");
  // Only the amount may go without a key: every other value is stored under it.
  if (f.key.empty() && !f.isAmount) return std::nullopt;
  f.label = LocalizableServerString::listFromJson(j.value("label", Json()));
  f.inputType = jsonString(j, "inputType", "text");
  f.isMandatory = jsonBool(j, "isMandatory");
  for (const auto& v : foundation::jsonArray(j, "valueStrings"))
    if (v.is_string()) f.valueStrings.push_back(v.get<std::string>());
  return f;
}

std::optional<GatewayResponseInfo> GatewayResponseInfo::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  GatewayResponseInfo g;
  g.identifier = jsonString(j, "identifier");
  if (g.identifier.empty()) return std::nullopt;
  g.currency = static_cast<int>(jsonInt(j, protocol::field::kCurrency, 0));
  g.displayName = LocalizableServerString::listFromJson(j.value("displayName", Json()));
  g.hint = LocalizableServerString::listFromJson(j.value("hint", Json()));
  g.settingsFilter = static_cast<int>(jsonInt(j, "settingsFilter", -1));
  g.showsSubmit = jsonBool(j, "showsSubmit", true);
  if (auto url = foundation::jsonOptionalString(j, "externalURL")) g.externalURL = *url;
  auto limit = [&](const char* key) {
    auto v = foundation::jsonMember(j, key);
    if (!v || !v->is_number_integer()) return int64_t{0};
    auto n = v->get<int64_t>();
    return n > 0 && n <= protocol::kMaxAmount ? n : int64_t{0};
  };
  g.minAmount = limit("min");
  g.maxAmount = limit("max");
  for (const auto& f : foundation::jsonArray(j, "fields")) {
    if (auto field = GatewayFieldItem::fromJson(f))
      g.fieldsObjects.push_back(std::move(*field));
    else
      foundation::logWarning("cashier", "gateway {}: a field without a key is left out", g.identifier);
  }
  return g;
}

std::vector<GatewayResponseInfo> GatewayResponseInfo::listFromJson(const Json& list) {
  std::vector<GatewayResponseInfo> out;
  if (!list.is_array()) return out;
  for (const auto& j : list) {
    if (auto g = fromJson(j))
      out.push_back(std::move(*g));
    else
      foundation::logWarning("cashier", "a malformed gateway is left out: {}", j.dump().substr(0, 200));
  }
  return out;
}

std::vector<GatewayResponseInfo> currentCurrencyGateways(const std::vector<GatewayResponseInfo>& gateways) {
  auto selected = Currency::withCode(Skin::shared().currentCurrency);
  std::vector<GatewayResponseInfo> out;
  if (!selected) return out;
  for (const auto& g : gateways)
    if (g.currency == selected->id) out.push_back(g);
  return out;
}

std::optional<Transaction> Transaction::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  static const std::pair<const char*, Kind> kinds[] = {
      {"deposit", Kind::deposit},         {"withdrawal", Kind::withdrawal}, {"transferIn", Kind::transferIn},
      {"transferOut", Kind::transferOut}, {"buyIn", Kind::buyIn},           {"cashOut", Kind::cashOut},
  };
  std::string kind = jsonString(j, "kind");
  const Kind* k = nullptr;
  for (const auto& [name, value] : kinds)
    if (kind == name) k = &value;
  const Json* amount = foundation::jsonMember(j, protocol::field::kAmount);
  if (!k || !amount || !amount->is_number_integer()) return std::nullopt;
  Transaction t;
  t.kind = *k;
  t.id = jsonInt(j, "id", 0);
  t.amount = amount->get<int64_t>();
  if (t.amount < 0 || t.amount > protocol::kMaxAmount) return std::nullopt;
  t.state = jsonString(j, "state", "completed");
  t.statusCode = static_cast<int>(jsonInt(j, "statusCode", 1));
  t.currency = static_cast<int>(jsonInt(j, protocol::field::kCurrency, 0));
  t.date = foundation::jsonDouble(j, "date", 0);
  t.gateway = jsonString(j, protocol::field::kGateway);
  t.counterpart = jsonString(j, "counterpart");
  return t;
}

std::string Transaction::getDateString() const {
  static const foundation::DateFormatter formatter("MM/dd/yyyy HH:mm", foundation::TimeZone::local());
  return formatter.string(foundation::Date::fromSeconds(date));
}

std::string Transaction::descriptionText() const {
  switch (kind) {
    case Kind::deposit:
      return clean("CASHIER.KIND.DEPOSIT");
    case Kind::withdrawal:
      return clean("CASHIER.KIND.WITHDRAWAL");
    case Kind::transferIn:
      return cleanFilled("CASHIER.KIND.TRANSFER_IN", counterpart);
    case Kind::transferOut:
      return cleanFilled("CASHIER.KIND.TRANSFER_OUT", counterpart);
    case Kind::buyIn:
      return clean("CASHIER.KIND.BUY_IN");
    case Kind::cashOut:
      return clean("CASHIER.KIND.CASH_OUT");
  }
  return {};
}

std::string Transaction::getMoney() const {
  bool out = kind == Kind::withdrawal || kind == Kind::transferOut || kind == Kind::buyIn;
  return (out ? "-" : "") + CurrencyManager::manager().format(amount, Currency::withId(currency));
}

std::string Transaction::getStatus() const {
  if (state == "pending") return clean("CASHIER.STATE.PENDING");
  if (state == "cancelled") return clean("CASHIER.STATE.CANCELLED");
  return clean("CASHIER.STATE.COMPLETED");
}

std::weak_ptr<CashierListenerDelegate>& cashierListener() {
  static std::weak_ptr<CashierListenerDelegate> listener;
  return listener;
}

}  // namespace engine
