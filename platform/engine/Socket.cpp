#include "engine/Socket.h"

#include "engine/Analytics.h"
#include "engine/Notification.h"
#include "engine/SessionManager.h"
#include "foundation/Log.h"
#include "runloop/RunLoop.h"

namespace engine {

std::any payloadFromJson(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  if (auto i = foundation::jsonAsInt(v); i && v.is_number_integer()) return static_cast<int>(*i);
  if (v.is_string()) return v.get<std::string>();
  return v;
}

std::shared_ptr<Socket> Socket::sharedPointer() {
  static std::shared_ptr<Socket> instance(new Socket());
  return instance;
}

Socket& Socket::shared() { return *sharedPointer(); }

void Socket::setTransport(std::shared_ptr<Transport> transport) {
  if (transport_) {
    transport_->onEvent = nullptr;
    transport_->onStateChanged = nullptr;
    transport_->close();
  }
  transport_ = std::move(transport);
  wasOpen_ = false;
  if (!transport_) return;
  std::weak_ptr<Socket> weak = weak_from_this();
  transport_->onEvent = [weak](const RoomEvent& e) {
    if (auto self = weak.lock()) self->received(e);
  };
  transport_->onStateChanged = [weak](TransportState s) {
    if (auto self = weak.lock()) self->transportStateChanged(s);
  };
}

void Socket::connect() {
  closingOnPurpose_ = false;
  if (!transport_) {
    foundation::logWarning("socket", "connect without a transport");
    setStatus(ConnectionStatus::disconnected);
    return;
  }
  if (transport_->state() == TransportState::closed) transport_->open();
}

void Socket::reconnect() {
  Analytics::addBreadcrumb("[EVENT] - Socket reconnect");
  reconnectTimer_.cancel();
  reconnectAttempts_ = 0;
  if (transport_ && transport_->state() != TransportState::closed) {
    closingOnPurpose_ = true;
    transport_->close();
  }
  connect();
}

void Socket::disconnect() {
  reconnectTimer_.cancel();
  closingOnPurpose_ = true;
  if (transport_) transport_->close();
}

void Socket::setStatus(ConnectionStatus s) {
  if (status_ == s) return;
  status_ = s;
  foundation::logDebug("socket", "status {}", toString(s));
  if (auto d = delegate_.lock()) d->connectionStatusChanged(s);
}

void Socket::transportStateChanged(TransportState state) {
  switch (state) {
    case TransportState::connecting:
      setStatus(reconnectAttempts_ > 0 ? ConnectionStatus::reconnecting : ConnectionStatus::connecting);
      postNotification(NotificationNames::socketConnecting);
      break;
    case TransportState::open:
      wasOpen_ = true;
      reconnectAttempts_ = 0;
      setStatus(ConnectionStatus::connected);
      postNotification(NotificationNames::socketConnected);
      setStatus(ConnectionStatus::handshaking);
      request("session.hello", Json::object(), [weak = weak_from_this()](const RoomEvent&) {
        if (auto self = weak.lock(); self && self->status_ == ConnectionStatus::handshaking)
          self->setStatus(ConnectionStatus::readyForLogin);
      });
      break;
    case TransportState::closed: {
      // Requests in flight will never be answered on this connection.
      auto pending = std::move(pending_);
      pending_.clear();
      for (auto& [id, completion] : pending)
        if (completion) completion(RoomEvent{RoomEventKind::reply, "", Json(), id, RoomError{"not_connected", "connection closed"}});
      bool lost = wasOpen_ || reconnectAttempts_ > 0;
      if (!closingOnPurpose_ && lost && reconnectAttempts_ < maxReconnectAttempts) {
        setStatus(ConnectionStatus::reconnecting);
        scheduleReconnect();
        break;
      }
      bool gaveUp = !closingOnPurpose_ && lost;
      wasOpen_ = false;
      reconnectAttempts_ = 0;
      setStatus(ConnectionStatus::disconnected);
      postNotification(NotificationNames::socketDisconnected);
      if (gaveUp) postNotification(NotificationNames::reconnectionFailed);
      break;
    }
  }
}

void Socket::scheduleReconnect() {
  ++reconnectAttempts_;
  wasOpen_ = false;
  reconnectTimer_ = runloop::RunLoop::main().asyncAfter(reconnectDelay, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->transport_ || self->closingOnPurpose_) return;
    if (self->transport_->state() == TransportState::closed) self->transport_->open();
  });
}

RequestId Socket::request(const std::string& name, Json payload, Completion completion) {
  if (!transport_) {
    foundation::logWarning("socket", "request {} without a transport", name);
    if (completion) {
      RoomRequest r{name, payload, 0};
      runloop::RunLoop::main().async([completion, r] { completion(RoomEvent::failure(r, "not_connected")); });
    }
    return 0;
  }
  RequestId id = transport_->send(name, payload);
  sent_.push_back(RoomRequest{name, std::move(payload), id});
  if (sent_.size() > kSentHistory) sent_.pop_front();
  if (completion) pending_[id] = std::move(completion);
  return id;
}

runloop::AnyCancellable Socket::addMessageHandler(const std::string& name, MessageHandler handler) {
  uint64_t id = nextHandlerId_++;
  handlers_[name].emplace_back(id, std::move(handler));
  return runloop::AnyCancellable([weak = weak_from_this(), name, id] {
    auto self = weak.lock();
    if (!self) return;
    auto& list = self->handlers_[name];
    std::erase_if(list, [id](const auto& h) { return h.first == id; });
  });
}

void Socket::received(const RoomEvent& event) {
  switch (event.kind) {
    case RoomEventKind::reply: {
      auto it = pending_.find(event.requestId);
      if (it == pending_.end()) return;  // a late answer to a request already failed
      auto completion = std::move(it->second);
      pending_.erase(it);
      if (!event.ok()) foundation::logInfo("socket", "{} refused: {}", event.name, event.error->code);
      if (completion) completion(event);
      return;
    }
    case RoomEventKind::notification: {
      auto name = notificationNameFromRawValue(event.name);
      if (!name) {
        foundation::logWarning("socket", "the room posted an unknown notification \"{}\"", event.name);
        return;
      }
      postNotification(*name, payloadFromJson(event.payload));
      return;
    }
    case RoomEventKind::message: {
      if (event.name == "session.loggedOut") {
        SessionManager::shared().clear();
        if (status_ == ConnectionStatus::loggedIn) setStatus(ConnectionStatus::readyForLogin);
        postNotification(NotificationNames::logout);
      }
      auto it = handlers_.find(event.name);
      if (it == handlers_.end()) return;
      auto handlers = it->second;  // a handler may add or remove handlers
      for (auto& [id, h] : handlers)
        if (h) h(event.payload);
      return;
    }
  }
}

void Socket::handleLoginReply(const RoomEvent& reply) {
  if (reply.ok()) {
    SessionManager::shared().applyLogin(reply.payload);
    setStatus(ConnectionStatus::loggedIn);
    postNotification(NotificationNames::loggedIn);
    return;
  }
  if (status_ == ConnectionStatus::loggingIn) setStatus(ConnectionStatus::readyForLogin);
  const std::string& code = reply.error->code;
  if (code == "wrong_password") {
    postNotification(NotificationNames::wrongPassword);
  } else if (code == "not_verified") {
    postNotification(NotificationNames::notVerified);
  } else {
    postNotification(NotificationNames::hideLoader);
  }
}

void Socket::loginWithCredentials(const Credentials& c, bool usePassword) {
  if (status_ == ConnectionStatus::readyForLogin) setStatus(ConnectionStatus::loggingIn);
  request("session.login", Json{{"user", c.user}, {"password", c.password}, {"usePassword", usePassword}},
          [weak = weak_from_this()](const RoomEvent& r) {
            if (auto self = weak.lock()) self->handleLoginReply(r);
          });
}

void Socket::loginWithAuthToken(const std::string& token) {
  if (status_ == ConnectionStatus::readyForLogin) setStatus(ConnectionStatus::loggingIn);
  request("session.loginToken", Json{{"token", token}}, [weak = weak_from_this()](const RoomEvent& r) {
    if (auto self = weak.lock()) self->handleLoginReply(r);
  });
}

void Socket::logout() {
  request("session.logout");
  SessionManager::shared().clear();
  if (status_ == ConnectionStatus::loggedIn || status_ == ConnectionStatus::loggingIn)
    setStatus(ConnectionStatus::readyForLogin);
}

void Socket::answerQuestion(int64_t messageID, const std::string& answer) {
  request("question.answer", Json{{"messageID", messageID}, {"answer", answer}});
}
void Socket::registerTournamentViaAsk(int64_t tournamentId) {
  request("tournament.registerViaAsk", Json{{"tournamentId", tournamentId}});
}
void Socket::subscribeToTournament(int64_t tournamentID, std::optional<std::string> password, bool subscribe) {
  request("tournament.subscribe", Json{{"tournamentId", tournamentID},
                                       {"password", password ? Json(*password) : Json(nullptr)},
                                       {"subscribe", subscribe}});
}
void Socket::getTournamentSummaryForID(int64_t tournamentId) {
  request("tournament.summary", Json{{"tournamentId", tournamentId}});
}
void Socket::getCasinoAuthToken(std::optional<std::string> liveOrRng) {
  request("casino.authToken", Json{{"liveOrRng", liveOrRng ? Json(*liveOrRng) : Json(nullptr)}});
}
void Socket::invalidateCasinoAuthToken() { request("casino.invalidateToken"); }
void Socket::hitBattleship(int64_t tournamentId, int64_t tableId, int64_t location) {
  request("battleship.hit", Json{{"tournamentId", tournamentId}, {"tableId", tableId}, {"location", location}});
}
void Socket::getLobbyTables(const Json& filters, int gameType) {
  request("lobby.tables", Json{{"filters", filters}, {"gameType", gameType}});
}
void Socket::subscribeToLiveLobbySelected(int64_t tableID, int value) {
  request("lobby.subscribeLiveSelected", Json{{"tableId", tableID}, {"value", value}});
}
void Socket::getChatLobby() { request("lobby.chat"); }
void Socket::leaveTable(int64_t tableId) { request("table.leave", Json{{"tableId", tableId}}); }
void Socket::stopSpectating(int64_t tournamentId) {
  request("tournament.stopSpectating", Json{{"tournamentId", tournamentId}});
}

void Socket::resetForTesting() {
  reconnectTimer_.cancel();
  setTransport(nullptr);
  status_ = ConnectionStatus::notConnected;
  delegate_.reset();
  pending_.clear();
  handlers_.clear();
  sent_.clear();
  wasOpen_ = closingOnPurpose_ = false;
  reconnectAttempts_ = 0;
  maxReconnectAttempts = 3;
  reconnectDelay = 2.0;
}

}  // namespace engine
