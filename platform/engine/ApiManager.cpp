#include "platform/engine/ApiManager.h"

#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace p = protocol;
namespace f = protocol::field;

ApiManager& ApiManager::shared() {
  static ApiManager instance;
  return instance;
}

void ApiManager::setTransport(std::shared_ptr<Transport> transport) {
  if (transport_) {
    transport_->onEvent = nullptr;
    transport_->onStateChanged = nullptr;
    transport_->close();
  }
  transport_ = std::move(transport);
  if (!transport_) return;
  transport_->onStateChanged = [this](TransportState s) {
    if (s == TransportState::open) {
      flush();
      return;
    }
    if (s != TransportState::closed) return;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    HttpResponse failed{0, Json(), RoomError{p::error::kNotConnected, "no connection"}};
    for (auto& q : waiting)
      if (q.completion) q.completion(failed);
    for (auto& [id, c] : pending) {
      c.timeout.cancel();
      if (c.completion) c.completion(failed);
    }
  };
  transport_->onEvent = [this](RoomEvent&& e) {
    if (e.kind != RoomEventKind::reply) return;
    auto it = pending_.find(e.requestId);
    if (it == pending_.end()) return;  // late: the caller heard "timeout" already
    auto completion = std::move(it->second.completion);
    it->second.timeout.cancel();
    pending_.erase(it);
    HttpResponse r;
    if (e.error) {
      r.error = e.error;
    } else {
      r.status = static_cast<int>(foundation::jsonInt(e.payload, f::kStatus, 200));
      if (Json* b = e.payload.is_object() && e.payload.contains(f::kBody) ? &e.payload[f::kBody] : nullptr)
        r.body = std::move(*b);
    }
    if (completion) completion(r);
  };
}

void ApiManager::request(const std::string& method, const std::string& path, Json body, Completion completion) {
  if (!transport_) {
    foundation::logWarning("api", "{} {} without a transport", method, path);
    runloop::RunLoop::main().async([completion] {
      if (completion) completion(HttpResponse{0, Json(), RoomError{p::error::kNotConnected, "no transport"}});
    });
    return;
  }
  waiting_.push_back(Queued{method, path, std::move(body), std::move(completion)});
  if (transport_->state() == TransportState::open) {
    flush();
  } else if (transport_->state() == TransportState::closed) {
    transport_->open();
  }
}

void ApiManager::flush() {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& q : waiting) {
    RequestId id = transport_->send(p::kHttp, Json{{f::kMethod, q.method}, {f::kPath, q.path}, {f::kBody, q.body}});
    Pending entry{std::move(q.completion), {}};
    if (requestTimeout > 0)
      entry.timeout = runloop::RunLoop::main().asyncAfter(requestTimeout, [this, id, path = q.path] {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        auto completion = std::move(it->second.completion);
        pending_.erase(it);
        foundation::logWarning("api", "{} unanswered after {} s", path, requestTimeout);
        if (completion) completion(HttpResponse{0, Json(), RoomError{p::error::kTimeout, "no answer"}});
      });
    pending_[id] = std::move(entry);
  }
}

void ApiManager::updateGameSetting(std::function<void(bool)> completion) {
  request(p::kGet, p::path::kGameSettings, nullptr, [completion](const HttpResponse& r) {
    bool success = r.ok() && r.body.is_object();
    if (success) SessionManager::shared().setSetting(Setting::fromJson(r.body));
    // The caller's completion first: a listener then sees what the caller made of the answer.
    if (completion) completion(success);
    if (success) postNotification(NotificationNames::gameSettingsReceived);
  });
}

void ApiManager::checkVersion(const std::string& version, const std::string& platform, const std::string& skin,
                              std::function<void(std::optional<VersionCheckResult>)> completion) {
  request(p::kGet, p::path::kVersion, Json{{f::kVersion, version}, {f::kPlatform, platform}, {f::kSkin, skin}},
          [completion](const HttpResponse& r) {
            if (!r.ok()) {
              if (completion) completion(std::nullopt);
              return;
            }
            VersionCheckResult v{foundation::jsonBool(r.body, f::kUpdateRequired),
                                 foundation::jsonString(r.body, f::kCurrentVersion),
                                 foundation::jsonString(r.body, f::kUrl)};
            if (v.updateRequired) AppVersionCheck::versionToUpdateTo = v;
            if (completion) completion(v);
          });
}

void ApiManager::login(const LoginBody& dto,
                       std::function<void(const std::optional<RoomError>&, const LoginResponse&)> completion) {
  request(p::kPost, p::path::kLogin, Json{{f::kUsername, dto.username}, {f::kPassword, dto.password}},
          [completion](const HttpResponse& r) {
            if (!completion) return;
            if (!r.ok()) {
              completion(
                  r.error ? *r.error : RoomError{"http_" + std::to_string(r.status), "the room refused the login"},
                  LoginResponse{});
              return;
            }
            LoginResponse response;
            response.token = foundation::jsonOptionalString(r.body, f::kToken);
            if (response.token && response.token->empty()) response.token.reset();
            completion(std::nullopt, response);
          });
}

void ApiManager::resetForTesting() {
  setTransport(nullptr);
  waiting_.clear();
  for (auto& [id, entry] : pending_) entry.timeout.cancel();
  pending_.clear();
  requestTimeout = 15.0;
  AppVersionCheck::isLoading = false;
  AppVersionCheck::versionToUpdateTo.reset();
}

}  // namespace engine
