#include "platform/engine/room/PlayerSettings.h"

#include "platform/engine/Protocol.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/Connection.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/Json.h"

namespace engine::room {

namespace p = protocol;
namespace t = protocol::table;
namespace ts = table_settings;

std::function<bool(std::int64_t account)> accountPreference(const Accounts& accounts, const char* key) {
  return [&accounts, key](std::int64_t account) {
    const Account* a = accounts.account(account);
    return a && foundation::jsonBool(a->preferences, key);
  };
}

bool isPlayerSetting(const std::string& name) {
  return name == ts::kSetAutoMuck || name == ts::kSetAutoBringIn || name == ts::kSetRunItTwice ||
         name == ts::kSetStraddle;
}

RoomAnswer answerPlayerSetting(Accounts& accounts, Dealer& dealer, Connection& c, const RoomRequest& request) {
  const foundation::Json& payload = request.payload;
  if (!c.accountId) return RoomAnswer::failure(p::error::kNotLoggedIn, "Log in to change this setting.");
  const foundation::Json* value = foundation::jsonMember(payload, t::kValue);
  if (!value) return RoomAnswer::failure(p::error::kBadPayload, "value missing");

  if (request.name == ts::kSetAutoMuck || request.name == ts::kSetAutoBringIn) {
    if (!value->is_number_integer() || (value->get<int64_t>() != 0 && value->get<int64_t>() != 1))
      return RoomAnswer::failure(p::error::kBadPayload, "value out of range");
    Account* account = accounts.mutableAccount(*c.accountId);
    if (!account) return RoomAnswer::failure(p::error::kNotLoggedIn, "Log in to change this setting.");
    const char* key = request.name == ts::kSetAutoMuck ? kAutoMuckPreference : kAutoBringInPreference;
    account->preferences[key] = value->get<int64_t>() == 1;
    return RoomAnswer::success(foundation::Json{{t::kValue, value->get<int64_t>()}});
  }

  auto tableId = foundation::jsonOptionalInt(payload, t::kTableId);
  if (!tableId) return RoomAnswer::failure(p::error::kBadPayload, "table id missing");
  // A tournament table answers for itself: it may not offer the setting, but it is a table.
  TableSession* session = dealer.anySession(*tableId);
  if (!session) return RoomAnswer::failure(p::error::kRefused, "You are not at this table.");
  if (request.name == ts::kSetRunItTwice) {
    if (!value->is_number_integer()) return RoomAnswer::failure(p::error::kBadPayload, "value out of range");
    return session->setRunItTwice(*c.accountId, static_cast<int>(value->get<int64_t>()));
  }
  if (!value->is_boolean()) return RoomAnswer::failure(p::error::kBadPayload, "value must be true or false");
  return session->setStraddle(*c.accountId, value->get<bool>());
}

}  // namespace engine::room
