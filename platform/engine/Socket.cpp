#include "platform/engine/Socket.h"

#include "platform/engine/CashierModels.h"
#include "platform/engine/CasinoAuthToken.h"
#include "platform/foundation/NotificationCenter.h"

#include "platform/engine/AOFCache.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/AskQuestionDTO.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/MixTablesDetails.h"
#include "platform/engine/MoneyTransfer.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/SpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Log.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/AskQuestionDTO.h"
#include "platform/engine/BattleShipAskPlayerHitData.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/MTTTableAssigned.h"
#include "platform/engine/MixTablesDetails.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Log.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/foundation/URL.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoop.h"
#include <algorithm>
#include <utility>

namespace engine {

namespace p = protocol;
namespace f = protocol::field;

std::any payloadFromJson(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  if (auto i = foundation::jsonAsInt(v); i && v.is_number_integer()) return *i;
  if (v.is_string()) return v.get<std::string>();
  return v;
}

namespace {

// The payload with every secret member's value replaced, however deep it sits.
Json withoutSecrets(Json payload) {
  if (payload.is_array()) {
    for (auto& item : payload) item = withoutSecrets(std::move(item));
  } else if (payload.is_object()) {
    for (auto it = payload.begin(); it != payload.end(); ++it) {
      bool secret =
          std::any_of(f::kSecretFields.begin(), f::kSecretFields.end(), [&](const char* k) { return it.key() == k; });
      if (secret && !it->is_null())
        *it = Socket::kWithheld;
      else if (!secret)
        *it = withoutSecrets(std::move(*it));
    }
  }
  return payload;
}

}  // namespace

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
  transport_->onEvent = [weak](RoomEvent&& e) {
    if (auto self = weak.lock()) self->received(std::move(e));
  };
  transport_->onStateChanged = [weak](TransportState s) {
    if (auto self = weak.lock()) self->transportStateChanged(s);
  };
  transport_->decode = &Socket::decodeAhead;
}

std::any Socket::decodeAhead(const RoomEvent& event) {
  // The lobby's deltas carry the most rows, ten thousand entries' changes in a busy tick.
  if (event.kind == RoomEventKind::message && event.name == p::kLobbyDelta)
    return LobbyManager::decodeDelta(event.payload);
  // Every table event carries its table's whole state; with many tables open, reading it is a
  // good share of the main thread's work.
  if (event.kind == RoomEventKind::message && event.name == p::kTableEvent)
    return std::make_shared<const DecodedTableState>(decodeTableState(event.payload));
  return {};
}

void Socket::setPreferences(std::optional<EnginePreferences> preferences) {
  preferences_ = std::move(preferences);
  // A state left by a process that ended logged in: this one has no session yet.
  if (preferences_ && !SessionManager::shared().isLoggedIn()) preferences_->setAppStateLoggedIn(false);
}

void Socket::setAppStateLoggedIn(bool on) {
  if (preferences_ && preferences_->appStateLoggedIn() != on) preferences_->setAppStateLoggedIn(on);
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
  // The session outlives the connection: the new one logs it in again.
  const bool resume = resumePending_ || SessionManager::shared().isLoggedIn();
  std::string token = !resumeToken_.empty() ? resumeToken_ : SessionManager::shared().authToken();
  if (transport_ && transport_->state() != TransportState::closed) {
    closingOnPurpose_ = true;
    transport_->close();
  }
  resumePending_ = resume;
  resumeToken_ = resume ? std::move(token) : std::string();
  connect();
}

void Socket::disconnect() {
  reconnectTimer_.cancel();
  closingOnPurpose_ = true;
  resumePending_ = false;
  resumeToken_.clear();
  if (transport_) transport_->close();
}

void Socket::setStatus(ConnectionStatus s) {
  if (status_ == s) return;
  status_ = s;
  foundation::logDebug("socket", "status {}", toString(s));
  if (auto d = delegate_.lock()) d->connectionStatusChanged(s);
}

void Socket::failPending(const char* code, const char* message) {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, entry] : pending) {
    entry.timeout.cancel();
    if (entry.completion)
      entry.completion(RoomEvent{RoomEventKind::reply, entry.name, Json(), id, RoomError{code, message}});
  }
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
      request(p::kHello, Json::object(), [weak = weak_from_this()](RoomEvent&& reply) {
        if (auto self = weak.lock()) self->handshakeDone(reply);
      });
      break;
    case TransportState::closed: {
      // Requests in flight will never be answered on this connection.
      failPending(p::error::kNotConnected, "connection closed");
      if (!closingOnPurpose_ && wasOpen_ && status_ == ConnectionStatus::loggedIn) {
        resumePending_ = true;
        resumeToken_ = SessionManager::shared().authToken();
      }
      // A session waiting for its connection counts as lost even when no connection opened.
      bool lost = wasOpen_ || reconnectAttempts_ > 0 || resumePending_;
      if (!closingOnPurpose_ && lost && reconnectAttempts_ < maxReconnectAttempts) {
        setStatus(ConnectionStatus::reconnecting);
        scheduleReconnect();
        break;
      }
      bool gaveUp = !closingOnPurpose_ && lost;
      bool sessionEnded = gaveUp && (resumePending_ || SessionManager::shared().isLoggedIn());
      wasOpen_ = false;
      reconnectAttempts_ = 0;
      resumePending_ = false;
      resumeToken_.clear();
      if (gaveUp) SessionManager::shared().clear();
      if (sessionEnded) setAppStateLoggedIn(false);
      setStatus(ConnectionStatus::disconnected);
      postNotification(NotificationNames::socketDisconnected);
      // No lobby stays on screen without its connection.
      if (sessionEnded) postNotification(NotificationNames::resetAppState);
      if (gaveUp) postNotification(NotificationNames::reconnectionFailed);
      break;
    }
  }
}

void Socket::handshakeDone(const RoomEvent& reply) {
  if (status_ != ConnectionStatus::handshaking) return;
  if (!reply.ok() && reply.error->code != p::error::kUnknownRequest) {
    // The room took the connection but not the handshake: try again over a fresh one.
    foundation::logWarning("socket", "handshake refused: {}", reply.error->code);
    if (transport_) transport_->close();
    return;
  }
  setStatus(ConnectionStatus::readyForLogin);
  postNotification(NotificationNames::connectResponse);
  if (resumePending_) {
    resumePending_ = false;
    resumeSession(std::exchange(resumeToken_, std::string()), false);
  }
}

void Socket::resumeSession(std::string token, bool tokenTried) {
  if (status_ == ConnectionStatus::readyForLogin) setStatus(ConnectionStatus::loggingIn);
  std::weak_ptr<Socket> weak = weak_from_this();
  if (!tokenTried && !token.empty()) {
    request(p::kLoginWithToken, Json{{f::kToken, token}}, [weak, token](RoomEvent&& r) {
      if (auto self = weak.lock()) self->resumeAnswered(r, token, true, std::nullopt);
    });
    return;
  }
  std::optional<Credentials> stored = preferences_ ? preferences_->credentials() : std::nullopt;
  if (!stored) {
    endLostSession();
    return;
  }
  request(p::kLogin, Json{{f::kUsername, stored->user}, {f::kPassword, stored->password}},
          [weak, token, stored](RoomEvent&& r) {
            if (auto self = weak.lock()) self->resumeAnswered(r, token, false, stored);
          });
}

void Socket::resumeAnswered(const RoomEvent& reply, const std::string& token, bool withToken,
                            std::optional<Credentials> credentials) {
  if (reply.ok()) {
    handleLoginReply(reply, credentials);
    return;
  }
  if (reply.error->code == p::error::kNotConnected) {
    // This connection went too: the next one starts the resume over.
    resumePending_ = true;
    resumeToken_ = token;
    return;
  }
  foundation::logInfo("socket", "the session was not resumed {}: {}",
                      withToken ? "with its token" : "with the stored credentials", reply.error->code);
  if (withToken) {
    resumeSession(token, true);
  } else {
    endLostSession();
  }
}

void Socket::endLostSession() {
  SessionManager::shared().clear();
  setAppStateLoggedIn(false);
  if (status_ == ConnectionStatus::loggingIn || status_ == ConnectionStatus::loggedIn)
    setStatus(ConnectionStatus::readyForLogin);
  postNotification(NotificationNames::hideLoader);
  postNotification(NotificationNames::resetAppState);
  UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.SESSION_ENDED.TITLE"), clean("TEXT.SESSION_ENDED"),
                                                  MessageAction{clean("TITLE.OK"), false, {}}, false);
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
      runloop::RunLoop::main().async([completion, r] { completion(RoomEvent::failure(r, p::error::kNotConnected)); });
    }
    return 0;
  }
  Json kept = withoutSecrets(payload);
  RequestId id = transport_->send(name, std::move(payload));
  sent_.push_back(RoomRequest{name, std::move(kept), id});
  if (sent_.size() > kSentHistory) sent_.pop_front();
  Pending entry{name, std::move(completion), {}};
  if (requestTimeout > 0)
    entry.timeout = runloop::RunLoop::main().asyncAfter(requestTimeout, [weak = weak_from_this(), id] {
      if (auto self = weak.lock()) self->timedOut(id);
    });
  pending_[id] = std::move(entry);
  return id;
}

void Socket::timedOut(RequestId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  Pending entry = std::move(it->second);
  pending_.erase(it);
  foundation::logWarning("socket", "{} #{} unanswered after {} s", entry.name, id, requestTimeout);
  if (entry.completion)
    entry.completion(
        RoomEvent{RoomEventKind::reply, entry.name, Json(), id, RoomError{p::error::kTimeout, "no answer"}});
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

namespace {

// A server message for the displayer; nothing when it has neither title nor text.
std::optional<EngineMessage> engineMessage(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  std::string title = foundation::jsonString(j, f::kTitle);
  std::string text = foundation::jsonString(j, f::kText);
  if (title.empty() && text.empty()) return std::nullopt;
  std::vector<MessageAction> actions;
  if (const Json* list = foundation::jsonMember(j, f::kActions); list && list->is_array())
    for (const auto& a : *list)
      if (a.is_object())
        actions.push_back(MessageAction{foundation::jsonString(a, f::kTitle), foundation::jsonBool(a, f::kFlag), {}});
  std::optional<int> hideAfter;
  if (auto hide = foundation::jsonOptionalInt(j, f::kHideAfter); hide && *hide > 0) hideAfter = static_cast<int>(*hide);
  if (actions.size() == 1)
    return EngineMessage{std::move(title), std::move(text),
                         EngineMessage::Single{std::move(actions.front()), foundation::jsonBool(j, f::kHasCancel)},
                         hideAfter};
  return EngineMessage{std::move(title), std::move(text), std::move(actions), hideAfter};
}

template <class Model>
bool postModel(const RoomEvent& event, NotificationNames name) {
  auto model = Model::fromJson(event.payload);
  if (!model) {
    foundation::logWarning("socket", "malformed {}: {}", event.name, event.payload.dump().substr(0, 200));
    return true;
  }
  postNotification(name, *model);
  return true;
}

}  // namespace

bool Socket::handleBuiltIn(const RoomEvent& event) {
  const std::string& name = event.name;
  if (name == p::kLoggedOut) {
    SessionManager::shared().clear();
    resumePending_ = false;
    resumeToken_.clear();
    setAppStateLoggedIn(false);
    if (status_ == ConnectionStatus::loggedIn) setStatus(ConnectionStatus::readyForLogin);
    postNotification(NotificationNames::logout);
    return false;  // others may listen too
  }
  if (name == p::kServerMessage) {
    if (auto m = engineMessage(event.payload)) {
      UIMessageDisplayer::shared().show(*m);
    } else {
      foundation::logWarning("socket", "malformed server message: {}", event.payload.dump().substr(0, 200));
    }
    return true;
  }
  if (name == p::kBalanceUpdated) {
    const Json* balances = foundation::jsonMember(event.payload, f::kBalances);
    if (!balances || !balances->is_object() || !SessionManager::shared().isLoggedIn()) {
      foundation::logWarning("socket", "balance update dropped: {}", event.payload.dump().substr(0, 200));
      return true;
    }
    SessionManager::shared().setBalances(*balances);
    postNotification(NotificationNames::balanceUpdated);
    return true;
  }
  if (name == kJackpotsPush) {
    const Json* list = foundation::jsonMember(event.payload, kJackpotsField);
    auto jackpots = list ? JackPotsInfo::listFromJson(*list) : std::nullopt;
    if (!jackpots) {
      foundation::logWarning("socket", "malformed jackpots: {}", event.payload.dump().substr(0, 200));
      return true;
    }
    SessionManager::shared().setJackpotInfos(std::move(*jackpots));
    return true;
  }
  if (name == p::kRingUpdated) {
    LobbyManager::shared().ringUpdated(event.payload);
    return true;
  }
  if (name == p::kTournamentUpdated) {
    LobbyManager::shared().tournamentsUpdated(event.payload);
    return true;
  }
  if (name == p::kLobbyDelta) {
    using Decoded = std::shared_ptr<LobbyManager::DecodedDelta>;
    const auto* decoded = std::any_cast<Decoded>(&event.decoded);
    LobbyManager::shared().deltaReceived(event.payload, decoded ? *decoded : nullptr);
    return true;
  }
  if (name == p::kRingSelected) {
    LobbyManager::shared().ringSelected(event.payload);
    return true;
  }
  if (name == p::kAskQuestion) return postModel<AskQuestionDTO>(event, NotificationNames::askQuestion);
  if (name == p::kTableMerged) return postModel<MTTTableAssigned>(event, NotificationNames::mergeTable);
  if (name == p::kSpinDrawn) return postModel<ServerMsg>(event, NotificationNames::showSpinNGo);
  if (name == p::kTableEvent) {
    using Decoded = std::shared_ptr<const DecodedTableState>;
    const auto* decoded = std::any_cast<Decoded>(&event.decoded);
    handleTableEvent(event.payload, decoded && *decoded ? decoded->get() : nullptr);
    return true;
  }
  if (name == p::kTableOpened) {
    handleTableOpened(event.payload);
    // The room seated the user: the lobby brings the table's window up (a tournament's with
    // the started-tournament notice).
    if (auto id = foundation::jsonOptionalInt(event.payload, f::kTableId)) {
      if (auto table = TableManager::shared().table(*id))
        postNotification(table->summary.tournamentID ? NotificationNames::goToTournament : NotificationNames::openTable,
                         *id);
    }
    return true;
  }
  if (name == p::kTableClosed) {
    handleTableClosed(event.payload);
    return true;
  }
  if (name == p::kBattleshipAskHit)
    return postModel<BattleShipAskPlayerHitData>(event, NotificationNames::battleshipBoard);
  if (name == p::kRobAPlayer) return postModel<RobAPlayerSpellUse>(event, NotificationNames::showRobAPlayer);
  if (name == spell_use::kEvent) return postModel<SpellUse>(event, NotificationNames::spellUsed);
  if (name == p::kBattleshipBoard) {
    // The table keeps the board; an open board follows it through a message handler.
    auto tableId = foundation::jsonOptionalInt(event.payload, f::kTableId);
    const Json* game = foundation::jsonMember(event.payload, f::kGame);
    auto table = tableId ? TableManager::shared().table(*tableId) : nullptr;
    if (table) {
      if (game && game->is_object()) {
        if (!table->tournamentInfo) {
          table->tournamentInfo.emplace();
          table->tournamentInfo->id = table->summary.tournamentID.value_or(0);
        }
        table->tournamentInfo->battleship = BattleshipHolder{*game};
      } else if (table->tournamentInfo) {
        table->tournamentInfo->battleship.reset();
      }
      // The table's window shows the new board in its own popover.
      const auto tournament =
          foundation::jsonOptionalInt(event.payload, f::kTournamentId).value_or(table->summary.tournamentID.value_or(0));
      ServerMessageHandler::shared().dispatch(
          [tournament](PokerGameHandleDelegate& d) { d.battleshipBoardChanged(tournament); });
    } else {
      foundation::logDebug("socket", "battleships board for a table not held: {}", event.payload.dump().substr(0, 200));
    }
    return false;
  }
  return TournamentManager::shared().handleMessage(name, event.payload);
}

void Socket::received(RoomEvent&& event) {
  switch (event.kind) {
    case RoomEventKind::reply: {
      auto it = pending_.find(event.requestId);
      if (it == pending_.end()) {
        foundation::logDebug("socket", "late answer to {} #{} dropped", event.name, event.requestId);
        return;
      }
      Pending entry = std::move(it->second);
      pending_.erase(it);
      entry.timeout.cancel();
      if (!event.ok()) foundation::logInfo("socket", "{} refused: {}", event.name, event.error->code);
      if (entry.completion) entry.completion(std::move(event));
      return;
    }
    case RoomEventKind::notification: {
      auto name = notificationNameFromRawValue(event.name);
      if (!name) {
        foundation::logWarning("socket", "the room posted an unknown notification \"{}\"", event.name);
        return;
      }
      std::any payload = payloadFromJson(event.payload);
      // A link to open outside the client crosses as text; its listeners take a URL.
      if (*name == NotificationNames::openUrlOutside) {
        const auto* text = std::any_cast<std::string>(&payload);
        auto url = text ? foundation::URL::parse(*text) : std::nullopt;
        if (!url) {
          foundation::logWarning("socket", "the room posted openUrlOutside without an address: {}",
                                 event.payload.dump().substr(0, 200));
          return;
        }
        payload = *url;
      }
      postNotification(*name, std::move(payload));
      return;
    }
    case RoomEventKind::message: {
      if (handleBuiltIn(event)) return;
      auto it = handlers_.find(event.name);
      if (it == handlers_.end()) return;
      auto handlers = it->second;  // a handler may add or remove handlers
      for (auto& [id, h] : handlers)
        if (h) h(event.payload);
      return;
    }
  }
}

void Socket::handleLoginReply(const RoomEvent& reply, std::optional<Credentials> credentials) {
  if (reply.ok()) {
    SessionManager::shared().applyLogin(reply.payload);
    if (credentials && preferences_ && preferences_->rememberMe()) preferences_->setCredentials(*credentials);
    // Before the status: its listeners take the logged-in status as final only from here.
    setAppStateLoggedIn(true);
    setStatus(ConnectionStatus::loggedIn);
    postNotification(NotificationNames::loggedIn);
    getGameSettings();
    return;
  }
  if (status_ == ConnectionStatus::loggingIn) setStatus(ConnectionStatus::readyForLogin);
  const std::string& code = reply.error->code;
  if (code == p::error::kWrongPassword) {
    postNotification(NotificationNames::wrongPassword);
  } else if (code == p::error::kNotVerified) {
    postNotification(NotificationNames::notVerified);
  } else {
    postNotification(NotificationNames::hideLoader);
  }
}

void Socket::loginWithCredentials(const Credentials& c, bool usePassword) {
  if (status_ == ConnectionStatus::readyForLogin) setStatus(ConnectionStatus::loggingIn);
  // Without a password the secret is the one-time code mailed to the address.
  Json payload = usePassword ? Json{{f::kUsername, c.user}, {f::kPassword, c.password}}
                             : Json{{f::kEmail, c.user}, {f::kCode, c.password}};
  std::optional<Credentials> remembered = usePassword ? std::optional<Credentials>(c) : std::nullopt;
  request(p::kLogin, std::move(payload), [weak = weak_from_this(), remembered](RoomEvent&& r) {
    if (auto self = weak.lock()) self->handleLoginReply(r, remembered);
  });
}

void Socket::loginWithAuthToken(const std::string& token) {
  if (status_ == ConnectionStatus::readyForLogin) setStatus(ConnectionStatus::loggingIn);
  request(p::kLoginWithToken, Json{{f::kToken, token}}, [weak = weak_from_this()](RoomEvent&& r) {
    if (auto self = weak.lock()) self->handleLoginReply(r, std::nullopt);
  });
}

void Socket::logout() {
  request(p::kLogout);
  SessionManager::shared().clear();
  resumePending_ = false;
  resumeToken_.clear();
  setAppStateLoggedIn(false);
  if (status_ == ConnectionStatus::loggedIn || status_ == ConnectionStatus::loggingIn)
    setStatus(ConnectionStatus::readyForLogin);
}

void Socket::forgotPasswordForEmail(const std::string& email) {
  request(p::kForgotPassword, Json{{f::kEmail, email}}, [](RoomEvent&& r) {
    postNotification(r.ok() ? NotificationNames::forgotPasswordCodeReceived : NotificationNames::hideLoader);
  });
}

void Socket::resetPasswordTo(const std::string& password) {
  request(p::kResetPassword, Json{{f::kPassword, password}}, [](RoomEvent&& r) {
    if (!r.ok()) {
      postNotification(NotificationNames::hideLoader);
      return;
    }
    if (const Json* user = foundation::jsonMember(r.payload, f::kUser);
        user && user->is_object() && SessionManager::shared().isLoggedIn())
      SessionManager::shared().setUser(UserModel::fromJson(*user));
    postNotification(NotificationNames::profileUpdated);
  });
}

void Socket::getGameSettings() {
  request(p::kGameSettings, Json::object(), [](RoomEvent&& r) {
    if (!r.ok() || !r.payload.is_object()) return;
    SessionManager::shared().setSetting(Setting::fromJson(r.payload));
    postNotification(NotificationNames::gameSettingsReceived);
  });
}

void Socket::answerQuestion(int64_t messageID, const std::string& answer) {
  request(p::kAnswerQuestion, Json{{f::kMessageID, messageID}, {f::kAnswer, answer}});
}
void Socket::registerTournamentViaAsk(int64_t tournamentId) {
  request(p::kRegisterViaAsk, Json{{f::kTournamentId, tournamentId}});
}
void Socket::subscribeToTournament(int64_t tournamentID, std::optional<std::string> password, bool subscribe) {
  request(p::kSubscribeTournament, toJson(TournamentSubscribeRequest{tournamentID, std::move(password), subscribe}),
          [tournamentID](RoomEvent&& reply) {
            // A missing or wrong password: ask for it again.
            if (!reply.ok() && reply.error->code == p::error::kWrongPassword)
              TournamentManager::shared().passwordRefused(tournamentID);
          });
}
void Socket::getTournamentSummaryForID(int64_t tournamentId) {
  request(p::kTournamentSummary, toJson(TournamentRequest{tournamentId}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto summary = decodeTournament<TournamentSummary>(reply.payload, p::kTournamentSummary))
      TournamentManager::shared().summaryReceived(*summary);
  });
}

namespace {

template <class Page>
void pageReply(RoomEvent&& reply, const std::function<void(const Page*)>& completion) {
  std::optional<Page> page;
  if (reply.ok()) page = decodeTournament<Page>(reply.payload, reply.name);
  if (completion) completion(page ? &*page : nullptr);
}

}  // namespace

void Socket::getBlindSchedule(int64_t tournamentID) {
  request(p::kTournamentBlindSchedule, toJson(TournamentRequest{tournamentID}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto s = decodeTournament<BlindSchedule>(reply.payload, p::kTournamentBlindSchedule))
      TournamentManager::shared().blindScheduleReceived(*s);
  });
}

void Socket::toggleRegistrationForTournamentID(int64_t tournamentID, bool newValue, int percentAmount) {
  auto reply = [](RoomEvent&& event) { TournamentManager::shared().registrationReplied(std::move(event)); };
  if (newValue)
    request(p::kTournamentRegister, toJson(TournamentManager::shared().registerRequest(tournamentID, percentAmount)),
            reply);
  else
    request(p::kTournamentUnregister, toJson(TournamentRequest{tournamentID}), reply);
}

void Socket::reEnterTournament(int64_t tournamentID, int percentAmount) {
  request(p::kTournamentReEntry, toJson(TournamentManager::shared().registerRequest(tournamentID, percentAmount)),
          [](RoomEvent&& reply) { TournamentManager::shared().registrationReplied(std::move(reply)); });
}

void Socket::getTournamentPlayers(int64_t tournamentID, int page, int pageSize,
                                  std::function<void(const PlayersPage*)> completion) {
  request(p::kTournamentPlayers, toJson(PageRequest{tournamentID, page, pageSize}),
          [completion = std::move(completion)](RoomEvent&& reply) {
            pageReply<PlayersPage>(std::move(reply), completion);
          });
}

void Socket::getTournamentTables(int64_t tournamentID, int page, int pageSize,
                                 std::function<void(const TablesPage*)> completion) {
  request(
      p::kTournamentTables, toJson(PageRequest{tournamentID, page, pageSize}),
      [completion = std::move(completion)](RoomEvent&& reply) { pageReply<TablesPage>(std::move(reply), completion); });
}

void Socket::getTournamentPrizes(int64_t tournamentID) {
  request(p::kTournamentPrizes, toJson(TournamentRequest{tournamentID}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto prizes = decodeTournament<TournamentPrizes>(reply.payload, p::kTournamentPrizes))
      TournamentManager::shared().prizesReceived(*prizes);
  });
}

void Socket::openTournamentTable(int64_t tournamentID) {
  request(p::kTournamentOpenTable, toJson(TournamentRequest{tournamentID}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto o = decodeTournament<OpenTournamentTable>(reply.payload, p::kTournamentOpenTable))
      TournamentManager::shared().userTableAssigned(o->tournamentId, o->tableId);
  });
}

void Socket::tournamentRebuy(int64_t tournamentID, int64_t tableID, bool isDouble) {
  request(p::kTournamentRebuy, toJson(ChipsRequest{tournamentID, tableID, isDouble}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto r = decodeTournament<ChipsResult>(reply.payload, p::kTournamentRebuy))
      TournamentManager::shared().chipsAnswered(*r);
  });
}

void Socket::tournamentAddOn(int64_t tournamentID, int64_t tableID) {
  request(p::kTournamentAddOn, toJson(ChipsRequest{tournamentID, tableID, false}), [](RoomEvent&& reply) {
    if (!reply.ok()) return;
    if (auto r = decodeTournament<ChipsResult>(reply.payload, p::kTournamentAddOn))
      TournamentManager::shared().chipsAnswered(*r);
  });
}
void Socket::getCasinoAuthToken(std::optional<std::string> liveOrRng) {
  request(p::kCasinoAuthToken, Json{{f::kLiveOrRng, liveOrRng ? Json(*liveOrRng) : Json(nullptr)}},
          [](RoomEvent&& reply) {
            if (!reply.ok()) return;
            auto token = foundation::jsonOptionalString(reply.payload, f::kToken);
            if (!token || token->empty()) return;
            foundation::NotificationCenter::defaultCenter().post(kAuthTokenNotification, AuthTokenResponse{*token});
          });
}
void Socket::invalidateCasinoAuthToken() { request(p::kCasinoInvalidateToken); }
void Socket::hitBattleship(int64_t tournamentId, int64_t tableId, int64_t location) {
  request(p::kBattleshipHit, Json{{f::kTournamentId, tournamentId}, {f::kTableId, tableId}, {f::kLocation, location}});
}
void Socket::getLobbyTables(const Json& filters, int gameType) {
  // A delta that does not fit the list asks for the same list again.
  LobbyManager::shared().onResyncNeeded = [filters, gameType] { Socket::shared().getLobbyTables(filters, gameType); };
  // The empty lobby says "loading" until the answer has landed (or failed).
  LobbyManager::shared().onLoadingChanged = [prefs = preferences_](bool on) mutable {
    if (prefs && prefs->isLoadingLobby() != on) prefs->setIsLoadingLobby(on);
  };
  uint64_t generation = LobbyManager::shared().requestSent();
  request(p::kLobbyTables, Json{{f::kFilters, filters}, {f::kGameType, gameType}}, [generation](RoomEvent&& r) {
    if (!r.ok()) {
      LobbyManager::shared().requestFailed(generation);
      return;
    }
    LobbyManager::shared().tablesReceived(std::move(r.payload), generation);
  });
}
void Socket::getMixedDetailsForTableWithID(int64_t tableID) {
  request(p::kMixedDetails, Json{{f::kTableId, tableID}}, [](RoomEvent&& r) {
    if (!r.ok()) return;
    if (auto details = MixTablesDetails::fromJson(r.payload)) {
      postNotification(NotificationNames::mixInfoReceived, *details);
    } else {
      foundation::logWarning("socket", "malformed mixed details: {}", r.payload.dump().substr(0, 200));
    }
  });
}
void Socket::subscribeToLiveLobbySelected(int64_t tableID, int value) {
  request(p::kSubscribeSelected, Json{{f::kTableId, tableID}, {f::kValue, value}});
}
void Socket::getChatLobby() { request(p::kLobbyChat); }
namespace {
namespace tf = protocol::table;
// Table requests answer through table events; a refusal is logged by received().
}  // namespace

void Socket::leaveTable(int64_t tableId, bool reasonWasChips) {
  request(p::kLeaveTable, Json{{tf::kTableId, tableId}, {tf::kReasonWasChips, reasonWasChips}});
}
void Socket::joinTable(int64_t tableID, std::optional<std::string> password) {
  std::optional<LobbyTable> summary;
  if (const LobbyTable* row = LobbyManager::shared().table(tableID)) summary = *row;
  TableManager::shared().openTable(tableID, summary);
  Json payload{{tf::kTableId, tableID}};
  if (password) payload[tf::kPassword] = *password;
  request(p::kJoinTable, std::move(payload), [tableID](RoomEvent&& r) {
    if (r.ok()) return;
    if (r.error->code == p::error::kWrongPassword) {
      ServerMessageHandler::shared().dispatch([](PokerGameHandleDelegate& d) { d.joinResult(false); }, tableID);
      return;
    }
    // Any other refusal (a game the room does not deal, a closed table): the player hears it and
    // the table the join opened goes again, so no window waits for data that never comes.
    TableManager::shared().removeTable(tableID);
    UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.ERROR"), clean("TEXT.TABLE_NOT_AVAILABLE"),
                                                    MessageAction{clean("TITLE.OK"), false, {}}, false);
  });
}
namespace {
// The room's refusal of a chat line or emoticon, told to the player.
void showChatRefusal(RoomEvent&& r) {
  if (r.ok()) return;
  const std::string& code = r.error->code;
  const char* key = code == p::error::kChatTooLong     ? "TEXT.CHAT_TOO_LONG"
                    : code == p::error::kChatTooFast   ? "TEXT.CHAT_TOO_FAST"
                    : code == p::error::kChatNotAllowed ? "TEXT.CHAT_NOT_ALLOWED"
                                                       : "TEXT.CHAT_NOT_SENT";
  UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.ERROR"), clean(key),
                                                  MessageAction{clean("TITLE.OK"), false, {}}, false);
}
}  // namespace

void Socket::sendChatMessage(const std::string& text, int64_t tableID) {
  request(p::kTableChat, Json{{tf::kTableId, tableID}, {"text", text}}, showChatRefusal);
}
void Socket::sendChatEmoticon(int emoticonID, int64_t tableID) {
  request(p::kTableEmoticon, Json{{tf::kTableId, tableID}, {"emoticonId", emoticonID}}, showChatRefusal);
}
void Socket::getTableDetails(int64_t tableID) { request(p::kTableDetails, Json{{tf::kTableId, tableID}}); }
void Socket::takeSeat(int64_t tableID, int seatIndex) {
  request(p::kTakeSeat, Json{{tf::kTableId, tableID}, {tf::kSeat, seatIndex}});
}
void Socket::changeTableStatus(int status, int64_t tableID) {
  request(p::kChangeTableStatus, Json{{tf::kTableId, tableID}, {tf::kStatus, status}});
}
void Socket::buyChips(int64_t tableID, int64_t amount, std::optional<int64_t> tournamentID) {
  Json payload{{tf::kTableId, tableID}, {tf::kAmount, amount}};
  if (tournamentID) payload[tf::kTournamentId] = *tournamentID;
  request(p::kBuyChips, std::move(payload));
}
void Socket::sendTableAction(int64_t tableID, int action, int64_t amount) {
  request(p::kTableAction, Json{{tf::kTableId, tableID}, {tf::kAction, action}, {tf::kAmount, amount}});
}
void Socket::sendReturnCards(int64_t tableID, int64_t handNumber, const std::vector<int>& cardsIndexes) {
  request(p::kReturnCards, Json{{tf::kTableId, tableID}, {tf::kHandNumber, handNumber}, {tf::kCards, cardsIndexes}});
}
void Socket::sendShowCards(int64_t tableID, bool show) {
  request(p::kShowCards, Json{{tf::kTableId, tableID}, {tf::kShow, show}});
}
void Socket::acceptCallTime(int64_t tableID) { request(p::kAcceptCallTime, Json{{tf::kTableId, tableID}}); }
void Socket::postBigBlind(int64_t tableID, int64_t handNumber) {
  request(p::kPostBigBlind, Json{{tf::kTableId, tableID}, {tf::kHandNumber, handNumber}});
}
void Socket::askRabbitHunting(int64_t tableID, int64_t handNumber) {
  request(p::kAskRabbitHunting, Json{{tf::kTableId, tableID}, {tf::kHandNumber, handNumber}});
}
void Socket::joinWaitingList(int64_t tableID, int value) {
  request(p::kWaitingList, Json{{tf::kTableId, tableID}, {tf::kValue, value}});
}
void Socket::sendAOFValue(bool on, int64_t tableID) {
  request(p::kAllInOrFold, Json{{tf::kTableId, tableID}, {tf::kValue, on}});
  AOFCache::set(tableID, on);
}
void Socket::stopSpectating(int64_t tournamentId) {
  request(p::kStopSpectating, Json{{f::kTournamentId, tournamentId}});
}

// --- Cashier ---

namespace {

// Refusals as numbers, for the forms that test "ErrorCode" only.
int cashierErrorCode(const std::string& reason) {
  static const char* const reasons[] = {"over_limit",    "under_limit",     "not_enough_funds",
                                        "field_missing", "unknown_gateway", "unknown_player",
                                        "self_transfer", "nothing_pending", "bad_amount"};
  for (int i = 0; i < static_cast<int>(std::size(reasons)); ++i)
    if (reason == reasons[i]) return i + 1;
  return 99;
}

// The answer as the cashier's forms and listener read it.
Json cashierAnswer(const RoomEvent& r) {
  namespace c = protocol::cashier;
  if (r.ok() && r.payload.is_object()) {
    Json j = r.payload;
    if (!j.contains(c::kValue)) j[c::kValue] = 1;
    return j;
  }
  std::string reason = r.error ? r.error->code : std::string(p::error::kBadPayload);
  std::string text = r.error && !r.error->message.empty() ? r.error->message : clean("CASHIER.REQUEST_FAILED");
  return Json{{c::kValue, 0}, {c::kErrorCode, cashierErrorCode(reason)}, {c::kReason, reason}, {c::kText, text}};
}

void tellCashierListener(const Json& answer) {
  namespace c = protocol::cashier;
  Json message{{c::kValue, foundation::jsonInt(answer, c::kValue, 0)},
               {c::kText, foundation::jsonString(answer, c::kText)}};
  if (auto listener = cashierListener().lock()) {
    listener->showServerMessage(message);
    return;
  }
  bool ok = foundation::jsonInt(answer, c::kValue, 0) == 1;
  UIMessageDisplayer::shared().showPopupWithTitle(clean(ok ? "LABEL.SUCCESS" : "TEXT.ERROR"),
                                                  foundation::jsonString(answer, c::kText),
                                                  MessageAction{"OK", false, {}}, false);
}

}  // namespace

void Socket::deposit(int64_t amount, const std::string& gateWay, const std::string& promo, int currencyId) {
  request(p::kDeposit,
          Json{{f::kAmount, amount}, {f::kGateway, gateWay}, {f::kPromo, promo}, {f::kCurrency, currencyId}},
          [](RoomEvent&& r) {
            Json answer = cashierAnswer(r);
            postNotification(NotificationNames::depositResponse, answer);
            tellCashierListener(answer);
          });
}

void Socket::withdraw(int64_t amount, const std::optional<std::map<std::string, std::string>>& bankingInfo,
                      const std::string& gateway, int currencyId) {
  Json payload{{f::kAmount, amount}, {f::kGateway, gateway}, {f::kCurrency, currencyId}};
  if (bankingInfo) {
    Json info = Json::object();
    for (const auto& [k, v] : *bankingInfo) info[k] = v;
    payload[f::kBankingInfo] = std::move(info);
  }
  request(p::kWithdraw, std::move(payload), [](RoomEvent&& r) {
    Json answer = cashierAnswer(r);
    postNotification(NotificationNames::withdrawResponse, answer);
    tellCashierListener(answer);
  });
}

void Socket::sendMoney(int64_t amount, const std::string& playerName, int currencyId) {
  transferMoney(amount, playerName, currencyId, {});
}

void transferMoney(int64_t amount, const std::string& playerName, int currencyId,
                   std::function<void(const Json& answer)> completion) {
  Socket::shared().request(
      p::kSendMoney, Json{{f::kAmount, amount}, {f::kPlayerName, playerName}, {f::kCurrency, currencyId}},
      [completion = std::move(completion)](RoomEvent&& r) {
        Json answer = cashierAnswer(r);
        tellCashierListener(answer);
        if (completion) completion(answer);
      });
}

void Socket::getTransactionHistory(int offset, int limit) {
  request(p::kTransactionHistory, Json{{f::kOffset, offset}, {f::kLimit, limit}}, [](RoomEvent&& r) {
    if (!r.ok()) {
      foundation::logWarning("socket", "the cashier history was refused: {}", r.error ? r.error->code : "");
      return;
    }
    std::vector<Transaction> list;
    for (const auto& j : foundation::jsonArray(r.payload, f::kTransactions)) {
      if (auto t = Transaction::fromJson(j))
        list.push_back(std::move(*t));
      else
        foundation::logWarning("socket", "a malformed movement is left out: {}", j.dump().substr(0, 200));
    }
    postNotification(NotificationNames::transactionHistoryUpdated, std::move(list));
  });
}

void Socket::cancelWithdrawal(int currencyId) {
  request(p::kCancelWithdrawal, Json{{f::kCurrency, currencyId}}, [weak = weak_from_this()](RoomEvent&& r) {
    tellCashierListener(cashierAnswer(r));
    if (auto self = weak.lock()) self->getTransactionHistory();
  });
}

void Socket::resetForTesting() {
  reconnectTimer_.cancel();
  setTransport(nullptr);
  status_ = ConnectionStatus::notConnected;
  delegate_.reset();
  for (auto& [id, entry] : pending_) entry.timeout.cancel();
  pending_.clear();
  handlers_.clear();
  sent_.clear();
  preferences_.reset();
  resumePending_ = false;
  resumeToken_.clear();
  wasOpen_ = closingOnPurpose_ = false;
  reconnectAttempts_ = 0;
  maxReconnectAttempts = 3;
  reconnectDelay = 2.0;
  requestTimeout = 15.0;
}

}  // namespace engine
