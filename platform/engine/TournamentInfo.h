#pragma once
// A tournament's standings: who plays, with how many chips, and what the places pay.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

// A bounty spell's state, in the room's order.
enum class PlayerSpellState : int {
  available = 0,
  active = 1,
  used = 2,
  takenAway = 3,
  wasted = 4,
  usedBB = 5,
  usedSB = 6,
  disabled = 7
};

// A bounty spell a player earned. `variant` is the spell kind's ordinal (BountySpellVariant);
// `identifier` names a spell in play.
struct PlayerSpell {
  int variant = 0;
  PlayerSpellState state = PlayerSpellState::available;
  std::string identifier;
  bool operator==(const PlayerSpell&) const = default;
};

struct TournamentPlayer {
  int64_t id = 0;
  std::string name;
  int64_t tableId = 0;
  int64_t chips = 0;  // the player's stack
  int position = 0;
  int rank = 0;
  int64_t bounty = 0, bountyWon = 0;  // smallest currency unit
  int rebuysUsed = 0;
  int addOnsUsed = 0;
  bool celebrity = false;
  std::optional<PlayerSpell> currentSpell;
  std::vector<PlayerSpell> allEarnedSpells;
  bool hasSpellBook = false;  // the player may cast spells (a bounty-spell tournament)

  int64_t stack() const { return chips; }
  // The spells the seat shows: earned and still castable (available or active).
  std::vector<PlayerSpell> earnedSpellsToShow() const;
};

// The battleships board of a tournament, as the room last sent it.
struct BattleshipHolder {
  foundation::Json board = foundation::Json::object();
};

struct TournamentPrize {
  int place = 0;
  int64_t amount = 0;     // smallest currency unit
  double percentage = 0;  // of the prize pool
  int points = 0;
  std::string ticketName;
  int ticketCount = 0;
};

struct TournamentInfo {
  int64_t id = 0;
  int registered = 0;
  std::vector<TournamentPlayer> players;
  std::optional<std::vector<TournamentPrize>> prizes;
  bool hasExtraPrizes = false;

  // Over the players still holding chips; 0 when none does.
  int64_t lowestStack() const;
  int64_t highestStack() const;
  int64_t averageStack() const;
  std::optional<BattleshipHolder> battleship;

  // The first player of this id; nullptr when none.
  const TournamentPlayer* player(int64_t playerId) const;
  // The signed-in user among the players.
  const TournamentPlayer* myPlayer() const;
  // The user's spells that can be cast at this table (the spell menu).
  std::vector<PlayerSpell> mySpells(int64_t tableId) const;

  // The "tournament.info" payload (engine/tournament/TournamentWire.h), checked whole: nothing
  // (and a log line) for one of the wrong shape.
  static std::optional<TournamentInfo> fromJson(const foundation::Json& j);
};

// From the wire's structs (engine/tournament/TournamentWire.h).
struct SpellWire;
struct TournamentPlayerWire;
struct PrizeWire;
struct TournamentStandings;
PlayerSpell playerSpellFrom(const SpellWire& wire);
TournamentPlayer tournamentPlayerFrom(const TournamentPlayerWire& wire);
TournamentPrize tournamentPrizeFrom(const PrizeWire& wire);
TournamentInfo tournamentInfoFrom(const TournamentStandings& wire);

}  // namespace engine
