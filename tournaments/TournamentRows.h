#pragma once
// The rows of a tournament's players and prizes tables, built afresh from its row and
// standings at every call: the columns follow the tournament (bounty columns for a bounty
// tournament, a rebuy column where rebuys are allowed, ticket and point columns where the
// prizes carry them).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "tournaments/TournamentInfoPlayerCell.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

std::vector<ScalingLabelConfig> playersHeader(const engine::LobbyTable& tournament);
// By rank (equal ranks in the room's order); none without standings.
std::vector<TournamentInfoPlayerCell::Data> playerRows(const engine::LobbyTable& tournament,
                                                       std::function<void()> onOpenSpellBook,
                                                       std::function<void(int64_t playerId)> onOpenSpellMenu);
std::vector<ScalingLabelConfig> prizesHeader(const engine::LobbyTable& tournament);
std::vector<std::vector<ScalingLabelConfig>> prizeRows(const engine::LobbyTable& tournament);

// The bounty and the bounty won, as money in the tournament's currency.
std::pair<std::string, std::string> bountyTexts(const engine::LobbyTable& tournament,
                                                const engine::TournamentPlayer& player);
// A prize's share of the pool: the shortest decimal that reads back the same, always with a
// fraction ("50.0", "12.5").
std::string percentageText(double percentage);
// A prize's amount in the currency; a divisor of 0 or below leaves it undivided.
std::string prizeAmountText(double amount, const engine::Currency& currency);

}  // namespace app
