#pragma once
// The logged-in session: the current user, the server's game settings, balances, tickets and
// feature flags. Filled from the room's answers; read by every screen.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/CashierModels.h"
#include "platform/engine/Jackpots.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/Published.h"

namespace engine {

// The user's own settings as the room keeps them: the run-it-twice default and the colour
// marks the user put on other players.
struct UserPreferences {
  std::optional<R2TState> r2tPreference;
  std::map<int64_t, int> playerColors;  // player id -> colour mark index

  // The colour mark of a player; nothing when the user put none.
  std::optional<int> colorIndex(int64_t playerID) const;
  // {"r2t": 0..2, "colors": {"<id>": index}}; what is malformed is left out.
  static UserPreferences fromJson(const foundation::Json& j);
};

// Whether the room takes deposits from this user, and through which gateways.
struct Deposit {
  bool depositEnabled = false;
  foundation::Json gateways = foundation::Json::array();
};

struct FeatureBannerDTO {
  std::vector<std::string> imageNames;
  std::string description;
};

// An emoticon the room offers at its tables: a GIF sticker ("gif") or a predefined text bubble
// ("text"). Only status 0 is on offer.
struct Emoticon {
  int id = 0;
  std::string type;
  std::string text;
  int status = 0;
};

// The server's game settings.
struct Setting {
  bool showPopup = false;
  std::string popupTitle;
  std::string popupImageUrl;
  std::string popupDescription;
  std::optional<int> popupTournamentId;
  std::string loginMessage;
  std::optional<FeatureBannerDTO> ringLobbyInfo;
  bool lobbyChatEnabled = false;
  // The table chat's parts the room offers, and its emoticons.
  bool textChatEnabled = false;
  bool gifEmoticonsEnabled = false;
  bool textBubbleEmoticonsEnabled = false;
  std::vector<Emoticon> emoticons;
  std::string signUpUrl;
  std::string passwordPattern;  // a regular expression new passwords must match
  std::string passwordRule;     // the rule in words
  std::string welcomeText;
  std::string termsUrl;  // the room's terms page; empty when it has none
  bool selfExclusionEnabled = false;
  std::string resourceBaseURL;                        // the room's pictures
  foundation::Json raw = foundation::Json::object();  // every field, for readers of the rest

  static Setting fromJson(const foundation::Json& j);
};

// A casino the room offers next to poker.
struct CasinoInfo {
  int64_t id = 0;
  std::string name;
};

struct UserModel {
  int64_t id = 0;
  std::string userName;
  std::string email;
  std::string avatarUrl;
  std::string currency;
  bool isProfileComplete = false;
  bool isVerified = false;
  bool mustReset = false;  // signed in with a one-time code: a new password is due
  UserPreferences preferences;
  foundation::Json raw = foundation::Json::object();

  static UserModel fromJson(const foundation::Json& j);
};

class SessionManager {
 public:
  static SessionManager& shared();

  bool isLoggedIn() const { return user_.has_value(); }
  const std::optional<UserModel>& currentUser() const { return user_; }
  const std::optional<Setting>& setting() const { return setting_; }
  // The table chat's flags and emoticons of the settings (off and none before they came).
  bool textChatEnabled() const { return setting_ && setting_->textChatEnabled; }
  bool gifEmoticonsEnabled() const { return setting_ && setting_->gifEmoticonsEnabled; }
  bool textBubbleEmoticonsEnabled() const { return setting_ && setting_->textBubbleEmoticonsEnabled; }
  std::vector<Emoticon> emoticons() const { return setting_ ? setting_->emoticons : std::vector<Emoticon>{}; }
  // The token of the signed-in session (empty when none); logs in again without the password.
  const std::string& authToken() const { return authToken_; }
  void setAuthToken(std::string token) { authToken_ = std::move(token); }
  // Balances. The room and the engine keep money as whole numbers of the currency's smallest
  // unit (cents of USD); what is shown is that divided by the currency's divisor, with its
  // decimal places (Currency, registered from the game settings). A balance changes with the
  // room's push (protocol kBalanceUpdated), which posts balanceUpdated.
  //
  // The balance in smallest units, by currency code; 0 when unknown.
  int64_t balanceUnits(const std::string& currency) const;
  // In display units: by code, divided by the registered currency of that code (undivided when
  // none is registered); 0 when unknown.
  double availableCurrencyFor(const std::string& currency) const;
  // In display units of the currency given (its code, else the registered code of its id;
  // divided by its divisor, else by the registered one's); 0 when unknown.
  double availableCurrencyFor(const Currency& currency) const;
  const std::map<std::string, int64_t>& balances() const { return balances_; }
  const std::vector<foundation::Json>& tickets() const { return tickets_; }
  // The id is the signed-in user's (false when nobody is signed in).
  // The room's casinos (the settings' list); empty when it offers none.
  const std::vector<CasinoInfo>& casinos() const { return casinos_; }
  bool isMyid(int64_t id) const { return user_ && id != 0 && user_->id == id; }
  // The user holds a ticket of this id that is not used up (a ticket {id, count?}).
  bool containsTicketWithID(int64_t ticketId) const;
  bool featureFlag(const std::string& name) const;
  // The deposit gateways, as the room lists them.
  const foundation::Json& deposit() const { return deposit_; }
  // Deposits are open to this user when the room lists at least one gateway.
  Deposit depositInfo() const;
  // The room's gateways for deposits and for withdrawals, every currency's.
  std::vector<GatewayResponseInfo> depositGateways() const { return GatewayResponseInfo::listFromJson(deposit_); }
  std::vector<GatewayResponseInfo> withdrawResponse() const { return GatewayResponseInfo::listFromJson(withdraw_); }
  // The skin's selected currency as the room registered it; nothing before the settings came.
  std::optional<Currency> selectedCurrency() const;
  // Its balance in smallest units.
  int64_t selectedCurrencyAvailableUnits() const;
  // The table the user is joining or playing at, set by the table screen before it joins.
  std::optional<int64_t> currentTableiD;
  // The user's settings changed (the room answered a change, or the user marked a player).
  void setUserPreferences(UserPreferences preferences);
  // The room's running jackpots (the login answer's, then each push); main thread only.
  const std::vector<JackPotsInfo>& jackpotInfos() const { return jackpots_.get(); }
  // Emits the current list on subscription, then each new one.
  runloop::Publisher<std::vector<JackPotsInfo>> jackpotPublisher() const { return jackpots_.publisher(); }
  void setJackpotInfos(std::vector<JackPotsInfo> jackpots) { jackpots_ = std::move(jackpots); }

  // --- Filled by the engine from the room's answers ---
  void applyLogin(const foundation::Json& answer);  // {user, token, balances, tickets, features, deposit}
  // The settings' picture address also becomes the skin's resource base URL; a casino list
  // posts casinosReceived.
  void setSetting(Setting setting);
  // {"USD": 1050, ...}: smallest units. A value that is not a whole number within
  // 0..protocol::kMaxAmount is logged and left out.
  void setBalances(const foundation::Json& balances);
  void setBalance(const std::string& currency, int64_t units) { balances_[currency] = units; }
  void setTickets(const foundation::Json& tickets);
  void setFeatureFlags(const foundation::Json& flags);
  void setUser(std::optional<UserModel> user) { user_ = std::move(user); }
  // Logged out: the user, token, balances and tickets go; the game settings stay.
  void clear();
  // Also forgets the game settings (tests).
  void resetForTesting() {
    clear();
    setting_.reset();
    casinos_.clear();
    currentTableiD.reset();
    jackpots_ = std::vector<JackPotsInfo>{};
  }

 private:
  SessionManager() = default;
  std::optional<UserModel> user_;
  std::optional<Setting> setting_;
  std::vector<CasinoInfo> casinos_;
  runloop::Published<std::vector<JackPotsInfo>> jackpots_;
  std::string authToken_;
  std::map<std::string, int64_t> balances_;  // smallest units by currency code
  std::vector<foundation::Json> tickets_;
  std::map<std::string, bool> features_;
  foundation::Json deposit_ = foundation::Json::array();
  foundation::Json withdraw_ = foundation::Json::array();
};

}  // namespace engine
