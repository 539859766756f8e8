#include "engine/ApiManager.h"

#include "engine/SessionManager.h"
#include "foundation/Log.h"
#include "runloop/RunLoop.h"

namespace engine {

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
    HttpResponse failed{0, Json(), RoomError{"not_connected", "no connection"}};
    for (auto& q : waiting)
      if (q.completion) q.completion(failed);
    for (auto& [id, c] : pending)
      if (c) c(failed);
  };
  transport_->onEvent = [this](const RoomEvent& e) {
    if (e.kind != RoomEventKind::reply) return;
    auto it = pending_.find(e.requestId);
    if (it == pending_.end()) return;
    auto completion = std::move(it->second);
    pending_.erase(it);
    HttpResponse r;
    if (e.error) {
      r.error = e.error;
    } else {
      r.status = static_cast<int>(foundation::jsonInt(e.payload, "status", 200));
      if (const Json* b = foundation::jsonMember(e.payload, "body")) r.body = *b;
    }
    if (completion) completion(r);
  };
}

void ApiManager::request(const std::string& method, const std::string& path, Json body, Completion completion) {
  if (!transport_) {
    foundation::logWarning("api", "{} {} without a transport", method, path);
    runloop::RunLoop::main().async([completion] {
      if (completion) completion(HttpResponse{0, Json(), RoomError{"not_connected", "no transport"}});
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
    RequestId id = transport_->send("http", Json{{"method", q.method}, {"path", q.path}, {"body", q.body}});
    pending_[id] = std::move(q.completion);
  }
}

void ApiManager::updateGameSetting(std::function<void(bool)> completion) {
  request("GET", "/game-settings", nullptr, [completion](const HttpResponse& r) {
    if (r.ok() && r.body.is_object()) SessionManager::shared().setSetting(Setting::fromJson(r.body));
    bool success = r.ok() && r.body.is_object();
    if (completion) completion(success);
  });
}

void ApiManager::checkVersion(const std::string& version, const std::string& platform, const std::string& skin,
                              std::function<void(std::optional<VersionCheckResult>)> completion) {
  request("GET", "/version", Json{{"version", version}, {"platform", platform}, {"skin", skin}},
          [completion](const HttpResponse& r) {
            if (!r.ok()) {
              if (completion) completion(std::nullopt);
              return;
            }
            VersionCheckResult v{foundation::jsonBool(r.body, "updateRequired"),
                                 foundation::jsonString(r.body, "version"), foundation::jsonString(r.body, "url")};
            if (v.updateRequired) AppVersionCheck::versionToUpdateTo = v;
            if (completion) completion(v);
          });
}

void ApiManager::resetForTesting() {
  setTransport(nullptr);
  waiting_.clear();
  pending_.clear();
}

}  // namespace engine
