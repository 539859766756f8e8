#include "platform/engine/room/ServerInfo.h"

#include "platform/engine/room/SpellTexts.h"
#include "platform/engine/room/TableChat.h"

#include <cstdlib>
#include <vector>

#include "platform/engine/BannerManager.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/WebShopSetting.h"

namespace engine::room {

using foundation::Json;
namespace f = protocol::field;
namespace set = protocol::setting;

const std::vector<RoomCurrency>& ServerInfo::currencies() {
  static const std::vector<RoomCurrency> list = {
      {1, "USD", "$", 100, 2},
      {2, "PLAY", "", 1, 0},
  };
  return list;
}

const RoomCurrency& ServerInfo::currency(int id) {
  for (const auto& c : currencies())
    if (c.id == id) return c;
  return currencies().front();
}

namespace {

// The casinos the room offers beside poker.
Json casinos() { return Json::array({Json{{"id", 1}, {"name", "Live casino"}}, Json{{"id", 2}, {"name", "Slots"}}}); }

// The lobby's banners (placement 4), each asking for something the client carries out: the
// cashier, the tournaments, the first tournament when the room runs any, the help page.
Json lobbyBanners(const RoomConfig& config) {
  const std::string& base = config.resourceBaseURL;
  auto banner = [&](int number, BannerActionKind kind) {
    return Json{{"id", number},
                {"imageUrl", base.empty() ? "" : base + "banners/" + std::to_string(number) + ".png"},
                {"placement", 4},
                {"actionKind", static_cast<int>(kind)}};
  };
  Json list = Json::array({banner(1, BannerActionKind::deposit), banner(2, BannerActionKind::tournaments)});
  if (config.tournaments > 0) {
    Json open = banner(3, BannerActionKind::openTournament);
    open["actionValue"] = std::to_string(Lobby::kFirstTournamentId);
    list.push_back(open);
  }
  if (!base.empty()) {
    Json help = banner(4, BannerActionKind::openUrl);
    help["link"] = base + "pages/help";
    list.push_back(help);
  }
  return list;
}

// The picture behind the home tab's jackpot strip, an animated GIF; a tap on it shows the cash
// tables, where the jackpots are played for.
Json jackpotBanners(const RoomConfig& config) {
  const std::string& base = config.resourceBaseURL;
  if (base.empty()) return Json::array();
  return Json::array({Json{{"id", 10},
                           {"imageUrl", base + "banners/10.gif"},
                           {"placement", 4},
                           {"actionKind", static_cast<int>(BannerActionKind::cashGames)}}});
}

}  // namespace

Json ServerInfo::gameSettings() const {
  Json currencies = Json::array();
  for (const auto& c : ServerInfo::currencies())
    currencies.push_back(Json{{"id", c.id},
                              {"code", c.code},
                              {"symbol", c.symbol},
                              {"divisor", c.divisor},
                              {"decimalPlaces", c.decimalPlaces}});
  // The room's pages are served next to its pictures; without that server there are none.
  const std::string& base = config_.resourceBaseURL;
  const std::string welcome =
      base.empty() ? "Welcome to the local room." : "Welcome to the local room. Help: " + base + "pages/help";
  Json settings{{set::kPasswordPattern, "^.{6,}$"},
                {set::kPasswordRule, "At least 6 characters."},
                {set::kWelcomeText, welcome},
                {set::kSignUpUrl, base.empty() ? "https://zarvo.local/register" : base + "pages/signup"},
                {set::kLoginMessage, ""},
                {set::kLobbyChatEnabled, true},
                {set::kTextChatEnabled, true},
                {set::kGifEmoticonsEnabled, true},
                {set::kTextBubbleEmoticonsEnabled, true},
                {set::kEmoticons, emoticonsJson()},
                {set::kCasinos, casinos()},
                {set::kSelfExclusionEnabled, true},
                {set::kIncrementalAdjustment, "bigBlind"},
                {set::kCurrencies, currencies},
                {set::kDefaultCurrencyId, ServerInfo::currencies().front().id},
                {set::kRingLobbyInfo, Json{{set::kImageNames, Json::array({"ring_info_1", "ring_info_2"})},
                                           {set::kDescription, "Live seats at a glance."}}},
                {set::kShowPopup, false},
                {set::kLobbyUpdateInterval, config_.lobbyUpdateInterval},
                {set::kServerVersion, config_.currentVersion},
                {set::kResourceBaseURL, config_.resourceBaseURL}};
  if (!base.empty()) settings[set::kTermsUrl] = base + "pages/terms";
  const auto& shop = config_.webShop;
  settings[set::kWebShop] = Json{{set::kWebShopChips, shop.chips},
                                 {set::kWebShopTickets, shop.tickets},
                                 {set::kWebShopAvatars, shop.avatars},
                                 {set::kWebShopBundles, shop.bundles}};
  settings["bountySpellTexts"] = bountySpellTextsJson();
  settings[kBannersSetting] = lobbyBanners(config_);
  settings[kJackpotBannersSetting] = jackpotBanners(config_);
  settings[kJackpotEnabledSetting] = true;
  return settings;
}

int ServerInfo::compareVersions(const std::string& a, const std::string& b) {
  auto parts = [](const std::string& s) {
    std::vector<long> out;
    std::size_t i = 0;
    while (i <= s.size()) {
      std::size_t dot = s.find('.', i);
      if (dot == std::string::npos) dot = s.size();
      std::string part = s.substr(i, dot - i);
      char* end = nullptr;
      long v = std::strtol(part.c_str(), &end, 10);
      out.push_back(end && *end == '\0' && !part.empty() ? v : 0);
      i = dot + 1;
    }
    return out;
  };
  auto pa = parts(a), pb = parts(b);
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

RoomAnswer ServerInfo::versionCheck(const Json& request) const {
  auto version = foundation::jsonOptionalString(request, f::kVersion);
  if (!version || version->empty()) return RoomAnswer::failure(protocol::error::kBadPayload, "version missing");
  return RoomAnswer::success(Json{{f::kUpdateRequired, compareVersions(*version, config_.minimumVersion) < 0},
                                  {f::kUpdateAvailable, compareVersions(*version, config_.currentVersion) < 0},
                                  {f::kCurrentVersion, config_.currentVersion},
                                  {f::kMinimumVersion, config_.minimumVersion},
                                  {f::kUrl, config_.updateUrl}});
}

Json ServerInfo::message(const std::string& title, const std::string& text, bool withCancel, int hideAfter) {
  Json m{{f::kTitle, title},
         {f::kText, text},
         {f::kActions, Json::array({Json{{f::kTitle, "OK"}, {f::kFlag, true}}})},
         {f::kHasCancel, withCancel}};
  if (hideAfter > 0) m[f::kHideAfter] = hideAfter;
  return m;
}

Json ServerInfo::welcomeMessage(const std::string& userName) const {
  return message("Welcome", "Good to see you, " + userName + ". The tables are open.", false, 5);
}

}  // namespace engine::room
