#pragma once
// One row of the room's lobby: a cash table, a sit-and-go, a scheduled tournament or a Spin&Go.
// Plain data, turned into JSON when it goes to a client.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine::room {

// Values as the client reads them: game kind of the row.
enum class GameKind : int { cash = 0, sitAndGo = 1, tournament = 2, spinAndGo = 3 };

// Bits of the kinds a lobby request asks for.
enum GameKindMask : int { kCashMask = 1, kSitAndGoMask = 2, kTournamentMask = 4, kSpinAndGoMask = 16, kAllKinds = 23 };

int maskOf(GameKind kind);

// Variant numbers of the wire.
namespace variant {
constexpr int holdem = 1, shortDeck = 2, pineapple = 3, omaha3 = 9, omaha = 10, omahaHiLo = 11, omaha5 = 12,
              omaha5HiLo = 13, omaha6 = 14, stud = 15, studHiLo = 16, razz = 17, fiveCardDraw = 18, tripleDraw = 19,
              badugi = 20, mixed = 100;
}

// Limit numbers of the wire.
namespace limit {
constexpr int noLimit = 1, potLimit = 2, fixedLimit = 4;
}

// Tournament status numbers of the wire.
enum class TournamentStatus : int {
  hidden = 0,
  announced = 1,
  registering = 2,
  lateRegistration = 3,
  running = 4,
  completed = 5,
  canceled = 6
};

// Places on a cash table's waiting list; a full table with a full list takes nobody more.
constexpr std::size_t kMaxWaiting = 6;

struct LobbySeat {
  bool occupied = false;
  std::string name;
  std::int64_t chips = 0;  // smallest currency unit
};

struct MixRotationStep {
  int variant = variant::holdem;
  bool doubleBoard = false;
  int limit = limit::noLimit;
  std::int64_t smallBlind = 0, bigBlind = 0, ante = 0, bringIn = 0;
};

struct SpinMultiplier {
  int multiplier = 2;
  double probability = 0;  // of this multiplier per draw; all sum to 1
};

struct LobbyEntry {
  std::int64_t id = 0;
  std::string name;
  GameKind kind = GameKind::cash;
  int variant = variant::holdem;
  int limit = limit::noLimit;
  bool doubleBoard = false;
  int currencyId = 1;
  int seats = 9;                    // per table
  std::vector<std::string> legend;  // markers such as "fast", "deep", "bounty"

  // Cash tables.
  std::int64_t smallBlind = 0, bigBlind = 0, ante = 0;
  std::int64_t minBuyIn = 0, maxBuyIn = 0;
  std::int64_t averagePot = 0;
  std::int64_t baseAveragePot = 0;  // what the drift returns to
  int handsPerHour = 0;
  int playersPerFlop = 0;           // per cent
  std::string password;             // private tables: what joining asks for; empty for open tables
  bool dealt = false;               // a table session deals here: its seats follow real play, not the drift
  std::vector<LobbySeat> seatList;  // one per seat
  std::vector<std::string> waiting;
  // House rules of a cash table.
  bool runItTwice = false;  // players who all agree run an all-in board twice
  bool straddle = false;    // the seat left of the big blind may straddle
  int callTimeMinutes = 0;  // > 0: a call-time table (a player leaving the seat waits this long)
  // Per cent of the buy-in a player must be ahead by for call time to hold them.
  double callTimeThreshold = 0;
  double displayUnit = 0;   // > 0: stacks are shown in units of this many (the big blind)
  int speed = 0;            // GameSpeedType's numbers
  int handsPerVariant = 0;  // mixed tables
  std::vector<MixRotationStep> rotation;

  // Tournaments of every kind.
  std::int64_t buyIn = 0, fee = 0;
  std::int64_t guaranteed = 0;
  std::int64_t startingChips = 0;
  TournamentStatus status = TournamentStatus::hidden;
  int registered = 0, minPlayers = 0, maxPlayers = 0;
  double startAt = 0;  // run loop clock; sit-and-gos start when full
  double registrationOpensAt = 0;
  double lateRegistrationSeconds = 0;
  double duration = 0;  // how long it runs before it completes
  int blindMinutes = 0;
  int breakEvery = 0;  // minutes
  bool rebuy = false, addOn = false, reEntry = false, bounty = false;
  bool variableBuyIn = false;  // partial buy-ins (75, 50, 25 %) are taken
  std::string description;
  std::vector<SpinMultiplier> multipliers;  // Spin&Go
  std::optional<int> drawnMultiplier;

  int seated() const;
  // Cash tables: every seat taken and the waiting list full, so neither a seat nor a place in
  // line is to be had.
  bool joinBlocked() const;
  // Cash tables: joining means joining the waiting list (the table is full, or others wait).
  bool hasWaitingList() const;
  std::int64_t prizePool() const;
  // The row as a client reads it. `now` is the run loop's time, `wallClockAtZero` the
  // wall-clock time at which that clock read 0.
  foundation::Json toJson(double now, double wallClockAtZero) const;
  // The seats of a cash table, for the selected-table live view.
  foundation::Json seatsJson() const;
};

}  // namespace engine::room
