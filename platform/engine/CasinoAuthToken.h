#pragma once
// The room's answer to a casino token request, posted on the default notification centre under
// kAuthTokenNotification for the screens that open the casino.

#include <string>

namespace engine {

struct AuthTokenResponse {
  std::string token;
};

inline constexpr const char* kAuthTokenNotification = "authToken";

}  // namespace engine
