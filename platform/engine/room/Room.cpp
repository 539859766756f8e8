#include "platform/engine/room/Room.h"

#include <algorithm>

#include "platform/engine/AccountVerification.h"
#include "platform/engine/IssueReporting.h"
#include "platform/engine/Jackpots.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/PlayerSettings.h"
#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/room/HandReplay.h"
#include "platform/engine/room/RoomJackpots.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace f = engine::protocol::field;

namespace {

RoomConfig resolved(RoomConfig config, const runloop::RunLoop& loop) {
  if (config.wallClockAtStart == 0) config.wallClockAtStart = foundation::Date::now().secondsSince1970 - loop.now();
  return config;
}

}  // namespace

std::shared_ptr<Room> Room::create(RoomConfig config, runloop::RunLoop& loop) {
  auto room = std::make_shared<Room>(Passkey{}, std::move(config), loop);
  room->lobby_->startLiveUpdates([weak = std::weak_ptr<Room>(room)](const Lobby::Changes& changes) {
    if (auto self = weak.lock()) self->liveChanges(changes);
  });
  room->runTournaments();
  return room;
}

Room::Room(Passkey, RoomConfig config, runloop::RunLoop& loop)
    : loop_(loop),
      config_(resolved(std::move(config), loop)),
      outbox_(config_.outboxPath),
      accounts_(config_, outbox_, loop),
      serverInfo_(config_),
      battleships_(config_.seed),
      lobby_(std::make_unique<Lobby>(config_, config_.wallClockAtStart, loop.now(), loop)),
      dealer_(std::make_unique<Dealer>(
          config_, *lobby_, accounts_,
          [this](std::int64_t tableId) {
            liveChanges(Lobby::Changes{{tableId}, {}});
          },
          loop)),
      purse_(accounts_, [this](std::int64_t account) { balanceChanged(account); }),
      cashier_(std::make_unique<Cashier>(accounts_, purse_, loop, config_.wallClockAtStart, config_.booksPath,
                                         config_.withdrawalHold)),
      tournamentNames_(std::make_unique<BotNames>(Random(config_.seed ^ 0x746f75726eull))),
      tournaments_(std::make_unique<TournamentDirector>(
          purse_, dealer_->timing(), tournamentNames_.get(), &nextTournamentBot_, config_.seed ^ 0x6d7474ull,
          [this] {
            TournamentDirector::Options o;
            o.answerDelay = config_.answerDelay;
            o.botSitAndGos = config_.botSitAndGos;
            o.wallClockAtZero = lobby_->wallClockAtZero();
            return o;
          }(),
          [this](std::int64_t id) {
            liveChanges(Lobby::Changes{{}, {id}});
          },
          loop)) {
  dealer_->setOtherTables([this](std::int64_t tableId) { return tournaments_->session(tableId); });
  dealer_->setPurse(&purse_);
  history_ = std::make_unique<HandHistoryStore>(config_.historyDirectory);
  dealer_->setHistory(history_.get());
  tournaments_->setHistory(history_.get());
  tournaments_->setAccounts(&accounts_);
  purse_.moved = [this](std::int64_t account, int currencyId, std::int64_t delta) {
    cashier_->recordTableMovement(account, currencyId, delta);
  };
  lobbyChat_ = std::make_unique<LobbyChat>(loop, config_.seed, lobby_->wallClockAtZero(), [this](RoomEvent event) {
    for (const auto* key : order_)
      if (auto& c = connections_.at(key); c->isReady() && c->accountId) c->send(event);
  });
}

void Room::balanceChanged(std::int64_t account) {
  const Account* a = accounts_.account(account);
  if (!a) return;
  Json payload{{f::kBalances, a->balances}};
  for (const auto& [key, c] : connections_)
    if (c->accountId == account && c->isReady()) c->send(RoomEvent::push(p::kBalanceUpdated, payload));
}

Json Room::jackpots() { return roomJackpots(*lobby_, *dealer_, ServerInfo::currencies().front().id); }

void Room::pushJackpotsIfChanged() {
  const double t = now();
  if (t - jackpotsCheckedAt_ < kJackpotsCheckSeconds) return;
  jackpotsCheckedAt_ = t;
  Json list = jackpots();
  if (list == sentJackpots_) return;
  sentJackpots_ = list;
  const RoomEvent event = RoomEvent::push(kJackpotsPush, Json{{kJackpotsField, std::move(list)}});
  for (const auto* key : order_)
    if (auto& c = connections_.at(key); c->isReady() && c->accountId) c->send(event);
}

void Room::runTournaments() {
  // Sit-and-gos and Spin&Gos run from the start and open again once over; scheduled tournaments
  // run when they start later than now (the ones already under way keep the lobby's picture).
  double t = now();
  for (const auto& entry : lobby_->entries()) {
    if (entry.kind == GameKind::cash) continue;
    if (entry.kind == GameKind::tournament && (entry.startAt <= t || entry.status == TournamentStatus::canceled))
      continue;
    if (LobbyEntry* row = lobby_->mutableEntry(entry.id)) tournaments_->runRow(*row);
  }
  tournaments_->start();
}

Room::~Room() {
  // The cash tables pay their players' chips back while the books still take it down; the
  // tournaments go after the books: what they pay back on the way out is no longer booked.
  dealer_->closeAll();
  purse_.moved = nullptr;
  cashier_->flush();
}

Connection* Room::find(const std::shared_ptr<RoomConnection>& link) {
  auto it = connections_.find(link.get());
  return it == connections_.end() ? nullptr : it->second.get();
}

void Room::connectionOpened(const std::shared_ptr<RoomConnection>& link) {
  bool resuming = now() < resumableUntil_;
  auto c = std::make_unique<Connection>(link, resuming);
  c->send(
      RoomEvent::push(p::kConnectionState, Json{{f::kState, Connection::stateName(c->state())}, {f::kResumed, false}}));
  connections_[link.get()] = std::move(c);
  order_.push_back(link.get());
  double delay = config_.connectDelay + (resuming ? config_.reconnectDelay : 0);
  loop_.asyncAfter(delay, [weak = weak_from_this(), link] {
    if (auto self = weak.lock()) self->finishHandshake(link);
  });
}

void Room::finishHandshake(const std::shared_ptr<RoomConnection>& link) {
  Connection* c = find(link);
  if (!c || c->state() == Connection::State::disconnected) return;
  bool resumed = c->state() == Connection::State::reconnecting;
  c->setState(Connection::State::connected);
  c->resumed = resumed;
  if (resumed) resumableUntil_ = -1;
  c->send(RoomEvent::push(p::kConnectionState, Json{{f::kState, Connection::stateName(Connection::State::connected)},
                                                    {f::kResumed, resumed}}));
  auto waiting = std::move(c->waiting);
  for (auto& request : waiting) handle(link, std::move(request));
}

void Room::connectionClosed(const std::shared_ptr<RoomConnection>& link) {
  auto it = connections_.find(link.get());
  if (it == connections_.end()) return;
  if (it->second->accountId && resumableUntil_ < 0) resumableUntil_ = now() + config_.resumeWindow;
  connections_.erase(it);
  std::erase(order_, link.get());
  dealer_->connectionClosed(link.get());
  tournaments_->connectionClosed(link.get());
}

void Room::requestReceived(const std::shared_ptr<RoomConnection>& link, RoomRequest request) {
  Connection* c = find(link);
  if (!c) {
    // A request on a link the room never saw opened still gets its one reply.
    link->send(RoomEvent::failure(request, p::error::kNotFound, "unknown connection"));
    return;
  }
  if (!c->isReady()) {
    c->waiting.push_back(std::move(request));
    return;
  }
  handle(link, std::move(request));
}

void Room::handle(const std::shared_ptr<RoomConnection>& link, RoomRequest request) {
  Connection* c = find(link);
  if (!c) return;
  double delay = config_.answerDelay;
  if (auto rule = faults_.take(request.name)) {
    switch (rule->kind) {
      case Faults::Kind::silent:
        foundation::logDebug("room", "staying silent on {} #{}", request.name, request.id);
        return;
      case Faults::Kind::delay:
        delay += rule->delay;
        break;
      case Faults::Kind::refuse:
        reply(link, request, RoomAnswer::failure(rule->code, "refused on purpose"), delay);
        return;
    }
  }
  if (!request.payload.is_object()) {
    reply(link, request, RoomAnswer::failure(p::error::kBadPayload, "payload is not an object"), delay);
    return;
  }
  reply(link, request, answer(*c, request), delay);
}

RoomAnswer Room::answerHttp(const Json& request) const {
  std::string method = foundation::jsonString(request, f::kMethod);
  std::string path = foundation::jsonString(request, f::kPath);
  const Json* body = foundation::jsonMember(request, f::kBody);
  auto ok = [](Json b) { return RoomAnswer::success(Json{{f::kStatus, 200}, {f::kBody, std::move(b)}}); };
  if (method == p::kGet && path == p::path::kGameSettings) return ok(serverInfo_.gameSettings());
  if (method == p::kGet && path == p::path::kVersion) {
    RoomAnswer a = serverInfo_.versionCheck(body && body->is_object() ? *body : Json::object());
    if (!a.ok()) return a;
    return ok(std::move(a.payload));
  }
  return RoomAnswer::failure(p::error::kNotFound, method + " " + path);
}

RoomAnswer Room::answer(Connection& c, const RoomRequest& request) {
  const std::string& name = request.name;
  const Json& payload = request.payload;
  if (name == p::kHello) return RoomAnswer::success(Json{{f::kResumed, c.resumed}});
  if (name == p::kHttp && foundation::jsonString(payload, f::kMethod) == p::kPost &&
      foundation::jsonString(payload, f::kPath) == p::path::kLogin) {
    // The login over HTTP hands out a token only; the session starts when a socket logs in with it.
    const Json* body = foundation::jsonMember(payload, f::kBody);
    RoomAnswer a = accounts_.login(body && body->is_object() ? *body : Json::object());
    if (!a.ok()) return a;
    return RoomAnswer::success(
        Json{{f::kStatus, 200},
             {f::kBody, Json{{f::kToken, a.payload[f::kToken]}, {f::kExpiresIn, a.payload[f::kExpiresIn]}}}});
  }
  if (name == p::kHttp) return answerHttp(payload);
  if (name == p::kGameSettings) return RoomAnswer::success(serverInfo_.gameSettings());
  if (name == p::kVersionCheck) return serverInfo_.versionCheck(payload);
  if (name == p::kRegister) return accounts_.registerAccount(payload);
  if (name == p::kLogin || name == p::kLoginWithToken) {
    RoomAnswer a = name == p::kLogin ? accounts_.login(payload) : accounts_.loginWithToken(payload);
    if (a.ok()) {
      a.payload[f::kDeposit] = cashier_->gatewaysJson(RoomGateway::Kind::deposit);
      a.payload[f::kWithdrawGateways] = cashier_->gatewaysJson(RoomGateway::Kind::withdraw);
      a.payload[kJackpotsField] = jackpots();
      c.token = foundation::jsonString(a.payload, f::kToken);
      c.accountId = accounts_.accountForToken(c.token);
      if (c.accountId && a.payload[f::kUser].is_object())
        a.payload[f::kUser][f::kBugReportingStatus] = static_cast<int>(reports_.statusFor(*c.accountId));
      if (c.accountId && a.payload[f::kUser].is_object())
        a.payload[f::kUser][f::kPhoneVerificationStatus] = identity_.phoneState(*c.accountId);
      Json welcome =
          serverInfo_.welcomeMessage(foundation::jsonString(foundation::jsonObject(a.payload, f::kUser), f::kUserName));
      loop_.asyncAfter(1.0, [weak = weak_from_this(), link = c.link(), welcome] {
        auto self = weak.lock();
        if (!self) return;
        if (Connection* conn = self->find(link); conn && conn->isReady() && conn->accountId)
          conn->send(RoomEvent::push(p::kServerMessage, welcome));
      });
    }
    return a;
  }
  if (name == p::kLogout) {
    if (c.token.empty()) return RoomAnswer::failure(p::error::kNotLoggedIn);
    accounts_.logout(Json{{f::kToken, c.token}});
    c.token.clear();
    c.accountId.reset();
    c.selectedTables.clear();
    return RoomAnswer::success();
  }
  if (name == p::kCasinoAuthToken) {
    // The casino's token names the account, so every session of one player shares it.
    if (!c.accountId) return RoomAnswer::failure(p::error::kNotLoggedIn);
    return RoomAnswer::success(Json{{f::kToken, "casino-" + std::to_string(*c.accountId)}});
  }
  if (name == p::kForgotPassword) return accounts_.forgotPassword(payload);
  if (name == p::kIssueReport) return reports_.receive(c.accountId, payload);
  if (name == p::kResetPassword)
    return accounts_.resetPassword(
        Json{{f::kToken, c.token}, {f::kPassword, foundation::jsonString(payload, f::kPassword)}});
  if (name == p::kLobbyTables) {
    int mask = static_cast<int>(foundation::jsonInt(payload, f::kGameType, kAllKinds)) & kAllKinds;
    // The list as it is now; the changes after it follow as numbered deltas.
    c.lobbyMask = mask;
    Json answer = lobby_->tablesJson(mask, now());
    answer[f::kSeq] = ++c.lobbySeq;
    return RoomAnswer::success(std::move(answer));
  }
  if (name == p::kLobbyTable || name == p::kSubscribeSelected || name == p::kMixedDetails) {
    auto id = foundation::jsonOptionalInt(payload, name == p::kLobbyTable ? f::kId : f::kTableId);
    if (!id) return RoomAnswer::failure(p::error::kBadPayload, "table id missing");
    const LobbyEntry* e = lobby_->find(*id);
    if (!e) return RoomAnswer::failure(p::error::kNotFound, "no such table");
    if (name == p::kLobbyTable) return RoomAnswer::success(e->toJson(now(), lobby_->wallClockAtZero()));
    if (name == p::kMixedDetails) {
      if (e->variant != variant::mixed) return RoomAnswer::failure(p::error::kNotFound, "not a mixed table");
      return RoomAnswer::success(e->toJson(now(), lobby_->wallClockAtZero())[engine::protocol::row::kMixed]);
    }
    if (e->kind != GameKind::cash)
      return RoomAnswer::failure(p::error::kBadPayload, "live seats exist for cash tables only");
    bool on = foundation::jsonInt(payload, f::kValue, 1) != 0;
    if (on) {
      c.selectedTables.insert(*id);
      // The first picture follows the reply, as a server's would.
      loop_.asyncAfter(config_.answerDelay * 2, [weak = weak_from_this(), link = c.link(), id = *id] {
        auto self = weak.lock();
        if (!self) return;
        Connection* conn = self->find(link);
        const LobbyEntry* entry = self->lobby_->find(id);
        if (conn && entry && conn->selectedTables.count(id))
          conn->send(RoomEvent::push(p::kRingSelected, entry->seatsJson()));
      });
    } else {
      c.selectedTables.erase(*id);
    }
    return RoomAnswer::success(Json{{f::kTableId, *id}, {f::kSubscribed, on}});
  }
  if (name == p::kBattleshipHit) {
    RoomAnswer a = battleships_.hit(payload);
    if (a.ok()) {
      // The changed board follows the answer, as a server's table message would.
      Json board{{f::kTournamentId, a.payload[f::kTournamentId]},
                 {f::kTableId, a.payload[f::kTableId]},
                 {f::kGame, a.payload[f::kGame]}};
      loop_.asyncAfter(config_.answerDelay * 2, [weak = weak_from_this(), link = c.link(), board = std::move(board)] {
        auto self = weak.lock();
        if (!self) return;
        if (Connection* conn = self->find(link); conn && conn->isReady())
          conn->send(RoomEvent::push(p::kBattleshipBoard, board));
      });
    }
    return a;
  }
  if (LobbyChat::handles(name)) {
    const Account* account = c.accountId ? accounts_.account(*c.accountId) : nullptr;
    return lobbyChat_->answer(c.accountId, account ? account->name : std::string(), name, payload);
  }
  if (Cashier::handles(name)) return cashier_->answer(c.accountId, name, payload);
  if (IdentityChecks::handles(name)) return identity_.answer(c.accountId, name, payload);
  if (isPlayerSetting(name)) return answerPlayerSetting(accounts_, *dealer_, c, request);
  if (HandHistoryStore::handles(name)) return history_->answer(c.accountId, name, payload);
  if (name == p::history::kReplay) return replay(c, payload);
  if (Dealer::handles(name)) return dealer_->answer(c, request);
  if (TournamentDirector::handles(name)) {
    const Account* account = c.accountId ? accounts_.account(*c.accountId) : nullptr;
    return tournaments_->answer(c, request, account ? account->name : std::string());
  }
  return RoomAnswer::failure(p::error::kUnknownRequest, "no such request: " + name);
}

RoomAnswer Room::replay(Connection& c, const Json& payload) {
  if (!c.accountId) return RoomAnswer::failure(p::error::kNotLoggedIn, "sign in to replay a hand");
  const Json* id = foundation::jsonMember(payload, p::history::kHandId);
  if (!id || !id->is_number_integer())
    return RoomAnswer::failure(p::error::kBadPayload, "the hand id must be a whole number");
  auto handId = foundation::jsonAsInt(*id);
  const HandRecord* hand = handId ? history_->hand(*c.accountId, *handId) : nullptr;
  if (!hand)
    return RoomAnswer::failure(p::error::kNotFound, "there is no hand " + id->dump() + " in your hand history");
  const SessionRecord* session = history_->session(hand->sessionId);
  // The engine plays the hand from these, at their pace, with the player's controls.
  Json frames = Json::array();
  for (auto& frame : replayFrames(*hand, *session))
    frames.push_back(Json{{p::history::kDelay, frame.delay},
                          {p::history::kFrameName, std::move(frame.event.name)},
                          {p::history::kFramePayload, std::move(frame.event.payload)}});
  return RoomAnswer::success(Json{{p::history::kHandId, *handId}, {p::history::kFrames, std::move(frames)}});
}

void Room::reply(const std::shared_ptr<RoomConnection>& link, const RoomRequest& request, RoomAnswer answer,
                 double delay) {
  RoomEvent event = answer.ok() ? RoomEvent::reply(request, std::move(answer.payload))
                                : RoomEvent::failure(request, std::move(answer.error), std::move(answer.message));
  loop_.asyncAfter(delay, [weak = weak_from_this(), link, event = std::move(event)]() mutable {
    auto self = weak.lock();
    if (!self) return;
    if (Connection* c = self->find(link)) c->send(std::move(event));
  });
}

void Room::broadcast(const RoomEvent& event) {
  for (const auto* key : order_) {
    auto& c = connections_.at(key);
    if (c->isReady()) c->send(event);
  }
}

bool Room::closeTable(std::int64_t tableId) {
  const LobbyEntry* e = lobby_->find(tableId);
  if (!e || e->kind != GameKind::cash) return false;
  Lobby::Changes changes;
  changes.removed.push_back(Lobby::Removed{tableId, GameKind::cash});
  // The session first, while the row is still listed; the row itself lives on in the session's
  // hold until the session is gone.
  dealer_->tableRemoved(tableId);
  lobby_->remove(tableId);
  liveChanges(changes);
  return true;
}

void Room::liveChanges(const Lobby::Changes& changes) {
  double t = now();
  for (const auto& r : changes.removed) {
    dealer_->tableRemoved(r.id);
    for (auto& [key, c] : connections_) c->selectedTables.erase(r.id);
  }
  sendDeltas(changes, t);
  pushJackpotsIfChanged();
  if (!changes.ring.empty()) {
    for (const auto* key : order_) {
      auto& c = connections_.at(key);
      if (!c->isReady()) continue;
      for (auto id : changes.ring)
        if (c->selectedTables.count(id)) c->send(RoomEvent::push(p::kRingSelected, lobby_->find(id)->seatsJson()));
    }
  }
}

void Room::sendDeltas(const Lobby::Changes& changes, double t) {
  struct Row {
    int mask;
    Json json;
  };
  // Each row is made once, whatever the number of connections following the lobby.
  auto rowsOf = [&](const std::vector<std::int64_t>& ids) {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    for (auto id : ids)
      if (const LobbyEntry* e = lobby_->find(id))
        rows.push_back(Row{maskOf(e->kind), e->toJson(t, lobby_->wallClockAtZero())});
    return rows;
  };
  std::vector<Row> changed = rowsOf(changes.ring), changedTournaments = rowsOf(changes.tournaments),
                   added = rowsOf(changes.added);
  changed.insert(changed.end(), std::make_move_iterator(changedTournaments.begin()),
                 std::make_move_iterator(changedTournaments.end()));
  for (const auto* key : order_) {
    auto& c = connections_.at(key);
    if (!c->isReady() || c->lobbyMask == 0) continue;
    Json addedRows = Json::array(), changedRows = Json::array(), removedIds = Json::array();
    for (const auto& r : added)
      if (r.mask & c->lobbyMask) addedRows.push_back(r.json);
    for (const auto& r : changed)
      if (r.mask & c->lobbyMask) changedRows.push_back(r.json);
    for (const auto& r : changes.removed)
      if (maskOf(r.kind) & c->lobbyMask) removedIds.push_back(r.id);
    if (addedRows.empty() && changedRows.empty() && removedIds.empty()) continue;
    c->send(RoomEvent::push(p::kLobbyDelta, Json{{f::kSeq, ++c->lobbySeq},
                                                 {f::kAdded, std::move(addedRows)},
                                                 {f::kChanged, std::move(changedRows)},
                                                 {f::kRemoved, std::move(removedIds)}}));
  }
}

void Room::dropConnections(bool resumable) {
  bool anySignedIn = false;
  std::vector<std::shared_ptr<RoomConnection>> links;
  for (auto& [key, c] : connections_) {
    anySignedIn = anySignedIn || c->accountId.has_value();
    c->setState(Connection::State::disconnected);
    if (!resumable) c->accountId.reset();  // so that the close that follows does not keep it
    links.push_back(c->link());
  }
  resumableUntil_ = resumable && anySignedIn ? now() + config_.resumeWindow : -1;
  for (auto& link : links) link->close();
}

void Room::inject(RoomEvent event) { broadcast(event); }

void Room::postServerMessage(Json message) { broadcast(RoomEvent::push(p::kServerMessage, std::move(message))); }

void Room::askBattleshipHit(std::int64_t playerId, std::int64_t tournamentId, std::int64_t tableId) {
  Json game = battleships_.start(tournamentId, tableId);
  broadcast(
      RoomEvent::push(p::kBattleshipBoard,
                      Json{{f::kTournamentId, tournamentId}, {f::kTableId, tableId}, {f::kGame, std::move(game)}}));
  broadcast(RoomEvent::push(p::kBattleshipAskHit,
                            Json{{f::kPlayerId, playerId}, {f::kTournamentId, tournamentId}, {f::kTableId, tableId}}));
}

Connection::State Room::connectionState() const {
  if (order_.empty()) return Connection::State::disconnected;
  return connections_.at(order_.back())->state();
}

std::size_t Room::selectedSubscribers(std::int64_t tableId) const {
  std::size_t n = 0;
  for (const auto& [key, c] : connections_) n += c->selectedTables.count(tableId);
  return n;
}

}  // namespace engine::room
