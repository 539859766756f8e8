#pragma once
// HTTP requests. With the local room they travel through a transport of their own as "http"
// requests {method, path, body} answered with {status, body} (engine/Protocol.h); the transport
// opens on first use and requests wait for it. An unanswered request fails with "timeout".

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/runloop/Cancellable.h"

namespace engine {

struct HttpResponse {
  int status = 0;  // 0: no answer (not connected, refused)
  Json body;
  std::optional<RoomError> error;
  bool ok() const { return !error && status >= 200 && status < 300; }
};

struct VersionCheckResult {
  bool updateRequired = false;
  std::string versionToUpdateTo;
  std::string url;
};

// The login over HTTP: the pair goes in, a token comes out for Socket::loginWithAuthToken.
struct LoginBody {
  std::string username;
  std::string password;
  static LoginBody make(std::string username, std::string password) {
    return {std::move(username), std::move(password)};
  }
};

struct LoginResponse {
  std::optional<std::string> token;
};

class ApiManager {
 public:
  using Completion = std::function<void(const HttpResponse&)>;
  static ApiManager& shared();

  void setTransport(std::shared_ptr<Transport> transport);

  void request(const std::string& method, const std::string& path, Json body, Completion completion);

  // GET /game-settings: on success the session's settings are replaced, the completion runs and
  // then gameSettingsReceived is posted.
  void updateGameSetting(std::function<void(bool success)> completion);
  // GET /version: answers whether this build must be updated; nothing on an error.
  void checkVersion(const std::string& version, const std::string& platform, const std::string& skin,
                    std::function<void(std::optional<VersionCheckResult>)> completion);

  // POST /login. The completion gets the room's refusal (its code and message) or the answer.
  void login(const LoginBody& dto,
             std::function<void(const std::optional<RoomError>& error, const LoginResponse& response)> completion);

  // Seconds a request may go unanswered before it fails with "timeout".
  double requestTimeout = 15.0;

  void resetForTesting();

 private:
  ApiManager() = default;
  void flush();

  struct Queued {
    std::string method, path;
    Json body;
    Completion completion;
  };
  std::shared_ptr<Transport> transport_;
  std::vector<Queued> waiting_;
  struct Pending {
    Completion completion;
    runloop::Cancellable timeout;
  };
  std::map<RequestId, Pending> pending_;
};

class AppVersionCheck {
 public:
  static inline bool isLoading = false;
  static inline std::optional<VersionCheckResult> versionToUpdateTo;
};

}  // namespace engine
