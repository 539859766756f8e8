#include "engine/room/ServerInfo.h"

#include <cstdlib>
#include <vector>

namespace engine::room {

using foundation::Json;

Json ServerInfo::gameSettings() const {
  Json currencies = Json::array({
      Json{{"id", 1}, {"code", "USD"}, {"symbol", "$"}, {"divisor", 100}},
      Json{{"id", 2}, {"code", "PLAY"}, {"symbol", ""}, {"divisor", 1}},
  });
  return Json{{"passwordPattern", "^.{6,}$"},
              {"passwordRule", "At least 6 characters."},
              {"welcomeText", "Welcome to the local room."},
              {"signUpAddress", "https://zarvo.local/register"},
              {"lobbyChat", true},
              {"selfExclusion", true},
              {"incrementalAdjustment", "bigBlind"},
              {"currencies", currencies},
              {"defaultCurrencyId", 1},
              {"ringLobbyInfo", true},
              {"lobbyUpdateInterval", config_.lobbyUpdateInterval},
              {"serverVersion", config_.currentVersion}};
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
  auto version = foundation::jsonOptionalString(request, "version");
  if (!version || version->empty()) return RoomAnswer::failure("bad_payload", "version missing");
  return RoomAnswer::success(Json{{"updateRequired", compareVersions(*version, config_.minimumVersion) < 0},
                                  {"updateAvailable", compareVersions(*version, config_.currentVersion) < 0},
                                  {"currentVersion", config_.currentVersion},
                                  {"minimumVersion", config_.minimumVersion}});
}

Json ServerInfo::message(const std::string& title, const std::string& text, bool withCancel, int hideAfter) {
  Json m{{"title", title}, {"text", text}, {"actions", Json::array({Json{{"title", "OK"}, {"flag", true}}})}, {"hasCancel", withCancel}};
  if (hideAfter > 0) m["hideAfter"] = hideAfter;
  return m;
}

Json ServerInfo::welcomeMessage(const std::string& userName) const {
  return message("Welcome", "Good to see you, " + userName + ". The tables are open.", false, 5);
}

}  // namespace engine::room
