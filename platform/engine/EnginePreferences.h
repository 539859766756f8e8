#pragma once
// The engine's named values on the preferences store. Stored credentials are the exception:
// they live in the keychain only and never touch the preferences file.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Preferences.h"

namespace engine {

struct Credentials {
  std::string user;
  std::string password;
  bool operator==(const Credentials&) const = default;
};

enum class LoginMethod { useSocket, useRest };

// How emoticons show at the tables (text ones and animated ones apart).
// shown: as usual; muted: shown without sound; hidden: not shown at all.
enum class EmoticonMuteState : int { shown = 0, muted = 1, hidden = 2 };

class EnginePreferences {
 public:
  // Over the standard store and the shared keychain.
  static EnginePreferences standard();
  EnginePreferences(foundation::Preferences& store, foundation::Keychain& keychain)
      : store_(&store), keychain_(&keychain) {}

  static constexpr const char* kCredentialsService = "com.zarvo.poker.credentials";
  static constexpr const char* kCredentialsAccount = "stored";

  // --- Credentials (keychain) ---
  bool rememberMe() const;
  void setRememberMe(bool on);
  std::optional<Credentials> credentials() const;
  void setCredentials(const Credentials& credentials);
  void removeCredentials();
  // False when the keychain is the in-memory one (no keyring answered): remembered credentials
  // are gone when the client quits.
  bool credentialsOutliveTheRun() const;

  // --- Language ---
  // The interface language's code; "en" until one is chosen.
  std::string currentLanguage() const;
  // Stores the code and switches the string tables to it (posting nothing).
  void setLanguage(const std::string& code);

  // --- Launch bookkeeping ---
  bool appDefaultsUpdated() const;
  void setAppDefaultsUpdated(bool done);
  // Puts every engine value back to its default (credentials and remember-me included).
  void appDefaults();
  void appLaunched();
  int64_t launchCount() const;
  // Seconds since the epoch of the last appLaunched(); nothing before the first.
  std::optional<double> lastLaunchDate() const;
  bool synchronize() { return store_->synchronize(); }

  // --- Session state ---
  bool appStateLoggedIn() const;
  void setAppStateLoggedIn(bool on);
  LoginMethod loginMethod() const;
  void setLoginMethod(LoginMethod method);
  bool freshLogin() const;
  void setFreshLogin(bool on);
  bool isLoadingLobby() const;
  void setIsLoadingLobby(bool on);
  // The tournament whose summary was asked for (a popup), until the summary arrives.
  std::optional<int64_t> isOpeningTournamentSummaryId() const;
  void setIsOpeningTournamentSummaryId(std::optional<int64_t> tournamentId);
  // "opening_tournament_id": the tournament whose table the lobby opens when it next appears;
  // 0 is none. A key of its own: the summary mark above must not look like a pending table.
  int64_t openingTournamentId() const;
  void setOpeningTournamentId(int64_t tournamentId);

  // --- Popups and feature banners ---
  std::optional<std::string> lastPopupShown() const;
  void setLastPopupShown(const std::string& key);
  bool ignoreInitialPopup() const;
  void setIgnoreInitialPopup(bool on);
  bool showRingInfoFeature() const;
  void setShowRingInfoFeature(bool on);

  // --- Appearance ---
  std::optional<std::string> selectedTheme() const;
  void setSelectedTheme(const std::string& theme);
  bool isUsingTheme() const;
  void setIsUsingTheme(bool on);
  bool isPortraitMode() const;
  void setIsPortraitMode(bool on);

  // --- The tables ---
  bool showWinningAnimation() const;  // on by default
  void setShowWinningAnimation(bool on);
  bool showEmptySeat() const;  // on by default
  void setShowEmptySeat(bool on);
  EmoticonMuteState emoticonTextMuteState() const;
  void setEmoticonTextMuteState(EmoticonMuteState state);
  EmoticonMuteState emoticonGifMuteState() const;
  void setEmoticonGifMuteState(EmoticonMuteState state);

  foundation::Preferences& store() const { return *store_; }

 private:
  foundation::Preferences* store_;
  foundation::Keychain* keychain_;
};

}  // namespace engine
