#include "platform/engine/room/Dealer.h"

#include <algorithm>
#include <cctype>

#include <climits>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/PlayerSettings.h"
#include "platform/engine/room/Connection.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/table/RunItTwiceQuestion.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace t = engine::protocol::table;

Dealer::Dealer(const RoomConfig& config, Lobby& lobby, Accounts& accounts,
               std::function<void(std::int64_t)> lobbyChanged, runloop::RunLoop& loop)
    : config_(config),
      lobby_(lobby),
      accounts_(accounts),
      loop_(loop),
      lobbyChanged_(std::move(lobbyChanged)),
      names_(Random(config.seed ^ 0x6465616c6572ull)) {}

Dealer::~Dealer() = default;

namespace {

// A whole number of a request, checked against its range as the 64-bit value it arrived as, so
// that nothing is narrowed before it is known to fit (4294967296 is no seat 0).
struct Number {
  std::optional<std::int64_t> value;  // nullopt: absent, or refused when bad
  bool bad = false;                   // present but not a whole number within the range
};

Number number(const Json& payload, const char* key, std::int64_t low, std::int64_t high) {
  const Json* m = foundation::jsonMember(payload, key);
  if (!m) return {};
  auto v = foundation::jsonAsInt(*m);
  if (!v || *v < low || *v > high) return {std::nullopt, true};
  return {v, false};
}

RoomAnswer outOfRange(const char* key) {
  return RoomAnswer::failure(p::error::kBadPayload, std::string(key) + " out of range");
}

}  // namespace

bool Dealer::handles(const std::string& name) {
  return name == p::kJoinTable || name == p::kTableDetails || name == p::kTakeSeat || name == p::kBuyChips ||
         name == p::kChangeTableStatus || name == p::kLeaveTable || name == p::kTableAction ||
         name == p::kWaitingList || name == p::kAcceptCallTime || name == p::kShowCards || name == p::kTableChat ||
         name == p::kTableEmoticon || name == p::kAskRabbitHunting || name == p::kPostBigBlind ||
         name == p::kReturnCards || name == run_it_twice::kAnswer;
}

TableSession* Dealer::session(std::int64_t tableId) {
  auto it = sessions_.find(tableId);
  return it == sessions_.end() ? nullptr : it->second.get();
}

TableSession* Dealer::anySession(std::int64_t tableId) {
  if (auto* s = session(tableId)) return s;
  return otherTables_ ? otherTables_(tableId) : nullptr;
}

TableSession* Dealer::open(std::int64_t tableId) {
  if (auto* s = session(tableId)) return s;
  std::shared_ptr<LobbyEntry> entry = lobby_.share(tableId);
  if (!entry || !TableSession::deals(*entry)) return nullptr;
  TableSession::Shared shared;
  shared.timing = &timing_;
  shared.botNames = &names_;
  shared.answerDelay = config_.answerDelay;
  shared.lobbyChanged = lobbyChanged_;
  shared.nextBotId = &nextBotId_;
  shared.wallClockAtZero = lobby_.wallClockAtZero();
  shared.loop = &loop_;
  shared.purse = purse_;
  shared.history = history_;
  shared.pictureBaseURL = config_.resourceBaseURL;
  shared.profileOf = [this](std::int64_t account) {
    SeatProfile profile;
    if (const Account* a = accounts_.account(account)) {
      if (!a->avatar.empty()) profile.avatar = a->avatar;
      std::string code = foundation::jsonString(a->profile, "countryCode");
      for (auto& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      profile.country = code;
      profile.r2t = static_cast<int>(std::clamp<std::int64_t>(foundation::jsonInt(a->preferences, "r2t"), 0, 2));
    }
    return profile;
  };
  shared.hasNote = [this](std::int64_t viewer, const std::string& name) {
    const Account* a = accounts_.account(viewer);
    return a && a->notes.count(name) > 0;
  };
  shared.autoMucks = accountPreference(accounts_, kAutoMuckPreference);
  shared.autoBringsIn = accountPreference(accounts_, kAutoBringInPreference);
  auto s = std::make_shared<TableSession>(std::move(entry), std::move(shared),
                                          config_.seed ^ (static_cast<std::uint64_t>(tableId) * 0x9e3779b97f4a7c15ull));
  auto* raw = s.get();
  sessions_.emplace(tableId, std::move(s));
  raw->start();
  return raw;
}

void Dealer::tableRemoved(std::int64_t tableId) {
  auto it = sessions_.find(tableId);
  if (it == sessions_.end()) return;
  // Out of the map first: whatever the close sets off finds no session of that table.
  std::shared_ptr<TableSession> s = std::move(it->second);
  sessions_.erase(it);
  s->closeCashTable();
}

void Dealer::closeAll() {
  auto sessions = std::move(sessions_);
  sessions_.clear();
  for (auto& [id, s] : sessions) s->closeCashTable();
}

void Dealer::connectionClosed(const RoomConnection* link) {
  for (auto& [id, s] : sessions_) s->connectionClosed(link);
}

RoomAnswer Dealer::answer(Connection& c, const RoomRequest& request) {
  const std::string& name = request.name;
  const Json& payload = request.payload;
  auto tableId = foundation::jsonOptionalInt(payload, t::kTableId);
  if (!tableId) return RoomAnswer::failure(p::error::kBadPayload, "table id missing");
  TableSession* s = otherTables_ ? otherTables_(*tableId) : nullptr;
  if (!s) {
    const LobbyEntry* entry = lobby_.find(*tableId);
    if (!entry) return RoomAnswer::failure(p::error::kNotFound, "no such table");
    if (!TableSession::deals(*entry)) return RoomAnswer::failure(p::error::kRefused, "no game is dealt at this table");
    s = name == p::kJoinTable ? open(*tableId) : session(*tableId);
  }
  const Account* account = c.accountId ? accounts_.account(*c.accountId) : nullptr;
  std::string player = account ? account->name : std::string();

  if (!s) return RoomAnswer::failure(p::error::kRefused, "not at this table");
  s->beginRequest();
  RoomAnswer a = [&]() -> RoomAnswer {
    if (name == p::kJoinTable) {
      const Json* pw = foundation::jsonMember(payload, t::kPassword);
      std::optional<std::string> password;
      if (pw && pw->is_string()) password = pw->get<std::string>();
      return s->join(c.link(), c.accountId, player, password);
    }
    if (name == p::kTableDetails) return s->details(c.link());
    if (name == p::kLeaveTable) return s->leave(c.link().get(), c.accountId);
    if (!c.accountId) return RoomAnswer::failure(p::error::kNotLoggedIn);
    if (name == p::kTakeSeat) {
      auto seat = number(payload, t::kSeat, 0, static_cast<std::int64_t>(s->seats().size()) - 1);
      if (seat.bad) return outOfRange(t::kSeat);
      if (!seat.value) return RoomAnswer::failure(p::error::kBadPayload, "seat missing");
      return s->takeSeat(c.link(), *c.accountId, player, static_cast<int>(*seat.value));
    }
    if (name == p::kBuyChips) {
      const Json* amount = foundation::jsonMember(payload, t::kAmount);
      if (!amount || !amount->is_number() || !std::isfinite(amount->get<double>()) ||
          std::fabs(amount->get<double>()) > static_cast<double>(p::kMaxAmount))
        return RoomAnswer::failure(p::error::kBadPayload, "amount missing or out of range");
      return s->buyChips(*c.accountId, static_cast<poker::Chips>(std::llround(amount->get<double>())));
    }
    if (name == p::kChangeTableStatus) {
      auto status = number(payload, t::kStatus, INT_MIN, INT_MAX);
      if (status.bad) return outOfRange(t::kStatus);
      if (!status.value) return RoomAnswer::failure(p::error::kBadPayload, "status missing");
      return s->changeStatus(*c.accountId, static_cast<int>(*status.value));
    }
    if (name == p::kWaitingList) {
      auto value = number(payload, t::kValue, 0, 1);
      if (value.bad) return outOfRange(t::kValue);
      if (!value.value) return RoomAnswer::failure(p::error::kBadPayload, "value missing");
      return s->waitingList(c.link(), *c.accountId, player, *value.value != 0);
    }
    if (name == p::kAcceptCallTime) return s->acceptCallTime(*c.accountId);
    if (name == p::kTableChat) {
      const Json* text = foundation::jsonMember(payload, "text");
      if (!text || !text->is_string()) return RoomAnswer::failure(p::error::kBadPayload, "text missing");
      return s->chat(*c.accountId, player, text->get<std::string>());
    }
    if (name == p::kTableEmoticon) {
      auto id = number(payload, "emoticonId", 1, INT_MAX);
      if (id.bad || !id.value) return RoomAnswer::failure(p::error::kBadPayload, "emoticonId missing or out of range");
      return s->sendEmoticon(*c.accountId, player, static_cast<int>(*id.value));
    }
    if (name == p::kShowCards) {
      const Json* show = foundation::jsonMember(payload, t::kShow);
      if (!show || !show->is_boolean()) return RoomAnswer::failure(p::error::kBadPayload, "show missing");
      return s->showCards(*c.accountId, show->get<bool>());
    }
    if (name == p::kAskRabbitHunting || name == p::kPostBigBlind) {
      auto hand = number(payload, t::kHandNumber, 0, INT64_MAX);
      if (hand.bad || !hand.value) return RoomAnswer::failure(p::error::kBadPayload, "hand number missing");
      return name == p::kAskRabbitHunting ? s->askRabbitHunting(*c.accountId, *hand.value)
                                          : s->postBigBlind(*c.accountId, *hand.value);
    }
    if (name == p::kReturnCards) {
      auto hand = number(payload, t::kHandNumber, 0, INT64_MAX);
      if (hand.bad || !hand.value) return RoomAnswer::failure(p::error::kBadPayload, "hand number missing");
      const Json* list = foundation::jsonMember(payload, t::kCards);
      if (!list || !list->is_array() || list->size() > 7)
        return RoomAnswer::failure(p::error::kBadPayload, "cards missing");
      std::vector<int> positions;
      for (const Json& item : *list) {
        auto v = foundation::jsonAsInt(item);
        if (!v || *v < 0 || *v > 6) return outOfRange(t::kCards);
        positions.push_back(static_cast<int>(*v));
      }
      return s->returnCards(*c.accountId, *hand.value, positions);
    }
    if (name == run_it_twice::kAnswer) {
      const Json* value = foundation::jsonMember(payload, t::kValue);
      if (!value || !value->is_boolean()) return RoomAnswer::failure(p::error::kBadPayload, "value must be true or false");
      return s->answerRunItTwice(*c.accountId, value->get<bool>());
    }
    if (name == p::kTableAction) {
      auto action = number(payload, t::kAction, INT_MIN, INT_MAX);
      auto amount = number(payload, t::kAmount, 0, p::kMaxAmount);
      if (action.bad) return outOfRange(t::kAction);
      if (amount.bad) return outOfRange(t::kAmount);
      if (!action.value) return RoomAnswer::failure(p::error::kBadPayload, "action missing");
      return s->act(*c.accountId, static_cast<int>(*action.value), amount.value.value_or(0));
    }
    return RoomAnswer::failure(p::error::kUnknownRequest, name);
  }();
  s->endRequest();
  return a;
}

}  // namespace engine::room
