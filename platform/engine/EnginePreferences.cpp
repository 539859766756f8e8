#include "platform/engine/EnginePreferences.h"

#include <chrono>

#include "platform/engine/Localisation.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

namespace engine {

namespace keys {
constexpr const char* rememberMe = "engine.remember_me";
constexpr const char* appDefaultsUpdated = "engine.app_defaults_updated";
constexpr const char* launchCount = "engine.launch_count";
constexpr const char* lastLaunchDate = "engine.last_launch_date";
constexpr const char* appStateLoggedIn = "engine.app_state_logged_in";
constexpr const char* loginMethod = "engine.login_method";
constexpr const char* freshLogin = "engine.fresh_login";
constexpr const char* isLoadingLobby = "engine.is_loading_lobby";
constexpr const char* openingTournamentId = "opening_tournament_id";
constexpr const char* openingTournamentSummaryId = "engine.opening_tournament_summary_id";
constexpr const char* lastPopupShown = "engine.last_popup_shown";
constexpr const char* ignoreInitialPopup = "engine.ignore_initial_popup";
constexpr const char* showRingInfoFeature = "engine.show_ring_info_feature";
constexpr const char* selectedTheme = "engine.selected_theme";
constexpr const char* isUsingTheme = "engine.is_using_theme";
constexpr const char* isPortraitMode = "engine.is_portrait_mode";
constexpr const char* showWinningAnimation = "engine.show_winning_animation";
constexpr const char* showEmptySeat = "engine.show_empty_seat";
constexpr const char* emoticonTextMuteState = "engine.emoticon_text_mute_state";
constexpr const char* emoticonGifMuteState = "engine.emoticon_gif_mute_state";
constexpr const char* currentLanguage = "engine.current_language";

constexpr const char* all[] = {
    rememberMe,           currentLanguage,     launchCount,           lastLaunchDate,       appStateLoggedIn,
    loginMethod,          freshLogin,          isLoadingLobby,        openingTournamentId,  lastPopupShown,
    ignoreInitialPopup,   showRingInfoFeature, selectedTheme,         isUsingTheme,         isPortraitMode,
    showWinningAnimation, showEmptySeat,       emoticonTextMuteState, emoticonGifMuteState, openingTournamentSummaryId};
}  // namespace keys

EnginePreferences EnginePreferences::standard() {
  return EnginePreferences(foundation::Preferences::standard(), foundation::Keychain::shared());
}

bool EnginePreferences::rememberMe() const { return store_->boolean(keys::rememberMe, false); }
void EnginePreferences::setRememberMe(bool on) { store_->set(keys::rememberMe, on); }

std::optional<Credentials> EnginePreferences::credentials() const {
  auto secret = keychain_->password(kCredentialsService, kCredentialsAccount);
  if (!secret) return std::nullopt;
  auto json = foundation::parseJson(*secret);
  if (!json || !json->is_object()) return std::nullopt;
  auto user = foundation::jsonOptionalString(*json, "user");
  auto password = foundation::jsonOptionalString(*json, "password");
  if (!user || !password) return std::nullopt;
  return Credentials{*user, *password};
}

void EnginePreferences::setCredentials(const Credentials& c) {
  foundation::Json secret{{"user", c.user}, {"password", c.password}};
  if (!keychain_->setPassword(kCredentialsService, kCredentialsAccount, secret.dump()))
    foundation::logWarning("engine", "the keychain refused the stored credentials");
}

void EnginePreferences::removeCredentials() { keychain_->remove(kCredentialsService, kCredentialsAccount); }

bool EnginePreferences::credentialsOutliveTheRun() const { return std::string(keychain_->kind()) != "memory"; }

std::string EnginePreferences::currentLanguage() const { return store_->string(keys::currentLanguage).value_or("en"); }
void EnginePreferences::setLanguage(const std::string& code) {
  store_->set(keys::currentLanguage, code);
  Localisation::shared().setLanguage(code);
}

bool EnginePreferences::appDefaultsUpdated() const { return store_->boolean(keys::appDefaultsUpdated, false); }
void EnginePreferences::setAppDefaultsUpdated(bool done) { store_->set(keys::appDefaultsUpdated, done); }

void EnginePreferences::appDefaults() {
  for (const char* key : keys::all) store_->remove(key);
  removeCredentials();
}

void EnginePreferences::appLaunched() {
  store_->set(keys::launchCount, launchCount() + 1);
  double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  store_->set(keys::lastLaunchDate, seconds);
}

int64_t EnginePreferences::launchCount() const { return store_->integer(keys::launchCount, 0); }

std::optional<double> EnginePreferences::lastLaunchDate() const {
  if (!store_->contains(keys::lastLaunchDate)) return std::nullopt;
  return store_->doubleValue(keys::lastLaunchDate);
}

bool EnginePreferences::appStateLoggedIn() const { return store_->boolean(keys::appStateLoggedIn, false); }
void EnginePreferences::setAppStateLoggedIn(bool on) { store_->set(keys::appStateLoggedIn, on); }

LoginMethod EnginePreferences::loginMethod() const {
  return store_->string(keys::loginMethod).value_or("socket") == "rest" ? LoginMethod::useRest : LoginMethod::useSocket;
}
void EnginePreferences::setLoginMethod(LoginMethod m) {
  store_->set(keys::loginMethod, m == LoginMethod::useRest ? "rest" : "socket");
}

bool EnginePreferences::freshLogin() const { return store_->boolean(keys::freshLogin, false); }
void EnginePreferences::setFreshLogin(bool on) { store_->set(keys::freshLogin, on); }
bool EnginePreferences::isLoadingLobby() const { return store_->boolean(keys::isLoadingLobby, false); }
void EnginePreferences::setIsLoadingLobby(bool on) { store_->set(keys::isLoadingLobby, on); }

std::optional<int64_t> EnginePreferences::isOpeningTournamentSummaryId() const {
  auto v = store_->object(keys::openingTournamentSummaryId);
  return v ? foundation::jsonAsInt(*v) : std::nullopt;
}
void EnginePreferences::setIsOpeningTournamentSummaryId(std::optional<int64_t> id) {
  if (id) {
    store_->set(keys::openingTournamentSummaryId, *id);
  } else {
    store_->remove(keys::openingTournamentSummaryId);
  }
}
int64_t EnginePreferences::openingTournamentId() const {
  auto v = store_->object(keys::openingTournamentId);
  auto id = v ? foundation::jsonAsInt(*v) : std::nullopt;
  return id.value_or(0);
}
void EnginePreferences::setOpeningTournamentId(int64_t id) { store_->set(keys::openingTournamentId, id); }

std::optional<std::string> EnginePreferences::lastPopupShown() const { return store_->string(keys::lastPopupShown); }
void EnginePreferences::setLastPopupShown(const std::string& key) { store_->set(keys::lastPopupShown, key); }
bool EnginePreferences::ignoreInitialPopup() const { return store_->boolean(keys::ignoreInitialPopup, false); }
void EnginePreferences::setIgnoreInitialPopup(bool on) { store_->set(keys::ignoreInitialPopup, on); }
bool EnginePreferences::showRingInfoFeature() const { return store_->boolean(keys::showRingInfoFeature, true); }
void EnginePreferences::setShowRingInfoFeature(bool on) { store_->set(keys::showRingInfoFeature, on); }

std::optional<std::string> EnginePreferences::selectedTheme() const { return store_->string(keys::selectedTheme); }
void EnginePreferences::setSelectedTheme(const std::string& theme) { store_->set(keys::selectedTheme, theme); }
bool EnginePreferences::isUsingTheme() const { return store_->boolean(keys::isUsingTheme, false); }
void EnginePreferences::setIsUsingTheme(bool on) { store_->set(keys::isUsingTheme, on); }
bool EnginePreferences::isPortraitMode() const { return store_->boolean(keys::isPortraitMode, false); }
void EnginePreferences::setIsPortraitMode(bool on) { store_->set(keys::isPortraitMode, on); }

namespace {
EmoticonMuteState muteState(const foundation::Preferences& store, const char* key) {
  int64_t raw = store.integer(key, 0);
  return raw >= 0 && raw <= 2 ? static_cast<EmoticonMuteState>(raw) : EmoticonMuteState::shown;
}
}  // namespace

bool EnginePreferences::showWinningAnimation() const { return store_->boolean(keys::showWinningAnimation, true); }
void EnginePreferences::setShowWinningAnimation(bool on) { store_->set(keys::showWinningAnimation, on); }
bool EnginePreferences::showEmptySeat() const { return store_->boolean(keys::showEmptySeat, true); }
void EnginePreferences::setShowEmptySeat(bool on) { store_->set(keys::showEmptySeat, on); }
EmoticonMuteState EnginePreferences::emoticonTextMuteState() const {
  return muteState(*store_, keys::emoticonTextMuteState);
}
void EnginePreferences::setEmoticonTextMuteState(EmoticonMuteState state) {
  store_->set(keys::emoticonTextMuteState, static_cast<int>(state));
}
EmoticonMuteState EnginePreferences::emoticonGifMuteState() const {
  return muteState(*store_, keys::emoticonGifMuteState);
}
void EnginePreferences::setEmoticonGifMuteState(EmoticonMuteState state) {
  store_->set(keys::emoticonGifMuteState, static_cast<int>(state));
}

}  // namespace engine
