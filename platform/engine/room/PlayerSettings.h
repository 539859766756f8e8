#pragma once
// The settings the room keeps for a player (auto-muck, on the account) or for a player at one
// table (run it twice, straddling, on the seat). Each answers {value} in force, or refuses
// with a message for the player.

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

bool isPlayerSetting(const std::string& name);
RoomAnswer answerPlayerSetting(Accounts& accounts, Dealer& dealer, Connection& c, const RoomRequest& request);

}  // namespace engine::room
