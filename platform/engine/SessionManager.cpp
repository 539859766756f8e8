#include "engine/SessionManager.h"

namespace engine {

using namespace foundation;

Setting Setting::fromJson(const Json& j) {
  Setting s;
  s.showPopup = jsonBool(j, "showPopup");
  s.popupTitle = jsonString(j, "popupTitle");
  s.popupImageUrl = jsonString(j, "popupImageUrl");
  s.popupDescription = jsonString(j, "popupDescription");
  if (auto id = jsonOptionalInt(j, "popupTournamentId")) s.popupTournamentId = static_cast<int>(*id);
  s.loginMessage = jsonString(j, "loginMessage");
  if (jsonIsObject(j, "ringLobbyInfo")) {
    Json info = jsonObject(j, "ringLobbyInfo");
    FeatureBannerDTO dto;
    for (const auto& name : jsonArray(info, "imageNames"))
      if (name.is_string()) dto.imageNames.push_back(name.get<std::string>());
    dto.description = jsonString(info, "description");
    s.ringLobbyInfo = dto;
  }
  s.lobbyChatEnabled = jsonBool(j, "lobbyChatEnabled");
  s.signUpUrl = jsonString(j, "signUpUrl");
  if (j.is_object()) s.raw = j;
  return s;
}

UserModel UserModel::fromJson(const Json& j) {
  UserModel u;
  u.id = jsonInt(j, "id");
  u.userName = jsonString(j, "userName");
  u.email = jsonString(j, "email");
  u.avatarUrl = jsonString(j, "avatarUrl");
  u.currency = jsonString(j, "currency");
  u.isProfileComplete = jsonBool(j, "isProfileComplete");
  u.isVerified = jsonBool(j, "isVerified");
  if (j.is_object()) u.raw = j;
  return u;
}

SessionManager& SessionManager::shared() {
  static SessionManager instance;
  return instance;
}

double SessionManager::availableCurrencyFor(const std::string& currency) const {
  auto it = balances_.find(currency);
  return it == balances_.end() ? 0 : it->second;
}

bool SessionManager::featureFlag(const std::string& name) const {
  auto it = features_.find(name);
  return it != features_.end() && it->second;
}

void SessionManager::applyLogin(const Json& answer) {
  user_ = UserModel::fromJson(jsonObject(answer, "user"));
  setBalances(jsonObject(answer, "balances"));
  setTickets(jsonArray(answer, "tickets"));
  setFeatureFlags(jsonObject(answer, "features"));
  deposit_ = jsonArray(answer, "deposit");
}

void SessionManager::setBalances(const Json& balances) {
  balances_.clear();
  if (!balances.is_object()) return;
  for (auto it = balances.begin(); it != balances.end(); ++it)
    if (it.value().is_number()) balances_[it.key()] = it.value().get<double>();
}

void SessionManager::setTickets(const Json& tickets) {
  tickets_.clear();
  if (tickets.is_array())
    for (const auto& t : tickets) tickets_.push_back(t);
}

void SessionManager::setFeatureFlags(const Json& flags) {
  features_.clear();
  if (!flags.is_object()) return;
  for (auto it = flags.begin(); it != flags.end(); ++it)
    if (it.value().is_boolean()) features_[it.key()] = it.value().get<bool>();
}

void SessionManager::clear() {
  user_.reset();
  balances_.clear();
  tickets_.clear();
  features_.clear();
  deposit_ = Json::array();
}

}  // namespace engine
