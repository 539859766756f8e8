#include "platform/engine/SessionManager.h"

#include <algorithm>
#include <cstdint>


#include "platform/engine/BannerManager.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Log.h"

namespace engine {

using namespace foundation;

void SessionManager::setSetting(Setting setting) {
  if (!setting.resourceBaseURL.empty()) Skin::shared().resourceBaseURL = setting.resourceBaseURL;
  // The skin's own terms link wins; a skin without one links to the room's terms page.
  if (!setting.termsUrl.empty() && !Skin::shared().termsLinkFromSkin) Skin::shared().termsLinkText = setting.termsUrl;
  // The room's currencies: amounts are divided and named by them from here on, and the skin
  // starts on one the room has.
  if (const Json* list = jsonMember(setting.raw, protocol::setting::kCurrencies)) {
    Currency::registerFromJson(*list);
    std::vector<std::string> codes;
    for (const auto& c : *list)
      if (c.is_object())
        if (auto id = jsonOptionalInt(c, "id"))
          if (auto registered = Currency::registered(static_cast<int>(*id))) codes.push_back(registered->code);
    Skin::shared().adoptRoomCurrencies(codes);
  }
  std::vector<CasinoInfo> casinos;
  if (const Json* list = jsonMember(setting.raw, protocol::setting::kCasinos); list && list->is_array())
    for (const auto& c : *list)
      if (auto id = c.is_object() ? jsonOptionalInt(c, "id") : std::nullopt)
        casinos.push_back({*id, jsonString(c, "name")});
  // The lobby's banners come with the settings when the room has any to show.
  if (const Json* banners = jsonMember(setting.raw, kBannersSetting)) BannerManager::shared().setBanners(*banners);
  if (const Json* banners = jsonMember(setting.raw, kJackpotBannersSetting))
    BannerManager::shared().setJackpotBanners(*banners);
  BannerManager::shared().setJackpotEnabled(jsonBool(setting.raw, kJackpotEnabledSetting));
  setting_ = std::move(setting);
  casinos_ = std::move(casinos);
  if (!casinos_.empty()) postNotification(NotificationNames::casinosReceived);
}

std::optional<int> UserPreferences::colorIndex(int64_t playerID) const {
  auto it = playerColors.find(playerID);
  if (it == playerColors.end()) return std::nullopt;
  return it->second;
}

UserPreferences UserPreferences::fromJson(const Json& j) {
  UserPreferences p;
  if (!j.is_object()) return p;
  if (auto r = jsonOptionalInt(j, "r2t")) p.r2tPreference = r2tStateFromRaw(*r);
  if (const Json* colors = jsonMember(j, "colors"); colors && colors->is_object())
    for (auto it = colors->begin(); it != colors->end(); ++it) {
      auto index = jsonAsInt(*it);
      if (!index || *index < 0 || *index > 64) continue;
      try {
        std::size_t used = 0;
        long long id = std::stoll(it.key(), &used);
        if (used == it.key().size() && id != 0) p.playerColors[id] = static_cast<int>(*index);
      } catch (...) {
      }
    }
  return p;
}

Deposit SessionManager::depositInfo() const {
  Deposit d;
  d.gateways = deposit_;
  d.depositEnabled = user_.has_value() && deposit_.is_array() && !deposit_.empty();
  return d;
}

void SessionManager::setUserPreferences(UserPreferences preferences) {
  if (user_) user_->preferences = std::move(preferences);
}

double SessionManager::availableCurrencyFor(const Currency& currency) const {
  Currency c = currency;
  if (c.code.empty()) {
    auto registered = Currency::registered(currency.id);
    if (!registered) return 0;
    c.code = registered->code;
    if (c.effectiveDivider() <= 1) c.divider = registered->divider;
  }
  return c.display(static_cast<double>(balanceUnits(c.code)));
}

Setting Setting::fromJson(const Json& j) {
  namespace k = protocol::setting;
  Setting s;
  s.showPopup = jsonBool(j, k::kShowPopup);
  s.popupTitle = jsonString(j, k::kPopupTitle);
  s.popupImageUrl = jsonString(j, k::kPopupImageUrl);
  s.popupDescription = jsonString(j, k::kPopupDescription);
  if (auto id = jsonOptionalInt(j, k::kPopupTournamentId)) s.popupTournamentId = static_cast<int>(*id);
  s.loginMessage = jsonString(j, k::kLoginMessage);
  if (const Json* info = jsonMember(j, k::kRingLobbyInfo); info && info->is_object()) {
    FeatureBannerDTO dto;
    if (const Json* names = jsonMember(*info, k::kImageNames); names && names->is_array())
      for (const auto& name : *names)
        if (name.is_string()) dto.imageNames.push_back(name.get<std::string>());
    dto.description = jsonString(*info, k::kDescription);
    s.ringLobbyInfo = dto;
  }
  s.lobbyChatEnabled = jsonBool(j, k::kLobbyChatEnabled);
  s.textChatEnabled = jsonBool(j, k::kTextChatEnabled);
  s.gifEmoticonsEnabled = jsonBool(j, k::kGifEmoticonsEnabled);
  s.textBubbleEmoticonsEnabled = jsonBool(j, k::kTextBubbleEmoticonsEnabled);
  if (const Json* list = jsonMember(j, k::kEmoticons); list && list->is_array())
    for (const auto& e : *list) {
      auto id = jsonOptionalInt(e, "id");
      if (!e.is_object() || !id || *id <= 0 || *id > INT32_MAX) continue;
      s.emoticons.push_back(Emoticon{static_cast<int>(*id), jsonString(e, "type"), jsonString(e, "text"),
                                     static_cast<int>(std::clamp<int64_t>(jsonInt(e, "status"), INT32_MIN, INT32_MAX))});
    }
  s.signUpUrl = jsonString(j, k::kSignUpUrl);
  s.passwordPattern = jsonString(j, k::kPasswordPattern);
  s.passwordRule = jsonString(j, k::kPasswordRule);
  s.welcomeText = jsonString(j, k::kWelcomeText);
  s.selfExclusionEnabled = jsonBool(j, k::kSelfExclusionEnabled);
  s.resourceBaseURL = jsonString(j, k::kResourceBaseURL);
  s.termsUrl = jsonString(j, k::kTermsUrl);
  if (j.is_object()) s.raw = j;
  return s;
}

UserModel UserModel::fromJson(const Json& j) {
  namespace k = protocol::field;
  UserModel u;
  u.id = jsonInt(j, k::kId);
  u.userName = jsonString(j, k::kUserName);
  u.email = jsonString(j, k::kEmail);
  u.avatarUrl = jsonString(j, k::kAvatarUrl);
  u.currency = jsonString(j, k::kCurrency);
  u.isProfileComplete = jsonBool(j, k::kIsProfileComplete);
  u.isVerified = jsonBool(j, k::kIsVerified);
  u.mustReset = jsonBool(j, k::kMustReset);
  u.preferences = UserPreferences::fromJson(jsonObject(j, "preferences"));
  if (j.is_object()) u.raw = j;
  return u;
}

SessionManager& SessionManager::shared() {
  static SessionManager instance;
  return instance;
}

int64_t SessionManager::balanceUnits(const std::string& currency) const {
  auto it = balances_.find(currency);
  return it == balances_.end() ? 0 : it->second;
}

double SessionManager::availableCurrencyFor(const std::string& currency) const {
  auto registered = Currency::withCode(currency);
  const double units = static_cast<double>(balanceUnits(currency));
  return registered ? registered->display(units) : units;
}

bool SessionManager::featureFlag(const std::string& name) const {
  auto it = features_.find(name);
  return it != features_.end() && it->second;
}

void SessionManager::applyLogin(const Json& answer) {
  namespace k = protocol::field;
  user_ = UserModel::fromJson(jsonObject(answer, k::kUser));
  authToken_ = jsonString(answer, k::kToken);
  setBalances(jsonObject(answer, k::kBalances));
  setTickets(jsonArray(answer, k::kTickets));
  setFeatureFlags(jsonObject(answer, k::kFeatures));
  deposit_ = jsonArray(answer, k::kDeposit);
  withdraw_ = jsonArray(answer, k::kWithdrawGateways);
  // A room that names no jackpots leaves the last list.
  if (const Json* list = jsonMember(answer, kJackpotsField))
    if (auto jackpots = JackPotsInfo::listFromJson(*list)) setJackpotInfos(std::move(*jackpots));
}

std::optional<Currency> SessionManager::selectedCurrency() const {
  return Currency::withCode(Skin::shared().currentCurrency);
}

int64_t SessionManager::selectedCurrencyAvailableUnits() const {
  auto c = selectedCurrency();
  return c ? balanceUnits(c->code) : 0;
}

void SessionManager::setBalances(const Json& balances) {
  balances_.clear();
  if (!balances.is_object()) return;
  for (auto it = balances.begin(); it != balances.end(); ++it) {
    auto units = jsonAsInt(it.value());
    if (!units || *units < 0 || *units > protocol::kMaxAmount) {
      logWarning("session", "balance of {} is not a whole number of units: {}", it.key(), it.value().dump());
      continue;
    }
    balances_[it.key()] = *units;
  }
}

void SessionManager::setTickets(const Json& tickets) {
  tickets_.clear();
  if (tickets.is_array())
    for (const auto& t : tickets) tickets_.push_back(t);
}

bool SessionManager::containsTicketWithID(int64_t ticketId) const {
  for (const auto& t : tickets_) {
    if (foundation::jsonOptionalInt(t, "id") != ticketId) continue;
    auto count = foundation::jsonOptionalInt(t, "count");
    if (!count || *count > 0) return true;
  }
  return false;
}

void SessionManager::setFeatureFlags(const Json& flags) {
  features_.clear();
  if (!flags.is_object()) return;
  for (auto it = flags.begin(); it != flags.end(); ++it)
    if (it.value().is_boolean()) features_[it.key()] = it.value().get<bool>();
}

void SessionManager::clear() {
  user_.reset();
  authToken_.clear();
  balances_.clear();
  tickets_.clear();
  features_.clear();
  deposit_ = Json::array();
  withdraw_ = Json::array();
}

}  // namespace engine
