#pragma once
// The settings the room keeps for a player (auto-muck, on the account) or for a player at one
// table (run it twice, straddling, on the seat). Each answers {value} in force, or refuses
// with a message for the player.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Transport.h"
#include "platform/engine/room/RoomAnswer.h"

namespace engine::room {

class Accounts;
class Connection;
class Dealer;

// The account's preference keys the tables read.
inline constexpr const char* kAutoMuckPreference = "autoMuck";
inline constexpr const char* kAutoBringInPreference = "autoBringIn";

// A read of one of those preferences, true when the account has it on (false for no account,
// a bot's id among them), for the tables of the cash dealer and of the tournaments alike.
std::function<bool(std::int64_t account)> accountPreference(const Accounts& accounts, const char* key);

bool isPlayerSetting(const std::string& name);
RoomAnswer answerPlayerSetting(Accounts& accounts, Dealer& dealer, Connection& c, const RoomRequest& request);

}  // namespace engine::room
