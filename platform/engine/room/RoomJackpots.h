#pragma once
// The room's jackpots as the home tab shows them: the biggest bad-beat jackpots of its cash
// tables in one currency. A table being dealt shows its jackpot as it stands; one nobody deals
// yet shows the seed its first hand would start from.

#include <cstddef>

#include "platform/foundation/Json.h"

namespace engine::room {

class Dealer;
class Lobby;
struct LobbyEntry;

inline constexpr std::size_t kShownJackpots = 5;

// [{id (the table's), name (the table's), amount (smallest units)}], largest first (the lower
// table id first among equals), at most `count`. Only tables whose variant can hit the jackpot.
// Whether the cash table plays for a bad-beat jackpot of its own (its id is the table's).
bool feedsJackpot(const LobbyEntry& entry);

foundation::Json roomJackpots(const Lobby& lobby, Dealer& dealer, int currencyId, std::size_t count = kShownJackpots);

}  // namespace engine::room
