#pragma once
// One lobby entry: a cash table, or a tournament of any kind (sit-and-go, scheduled, Spin&Go).
// A value decoded from the room's lobby answers and live updates; the lobby, the tournament
// screens and the tables read it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameSpeedType.h"
#include "platform/engine/LiveLobbyRingSelected.h"
#include "platform/engine/MixTablesDetails.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/engine/tournament/RegistrationPercentCost.h"
#include "platform/engine/tournament/TournamentTable.h"
#include "platform/foundation/Json.h"

namespace engine {

// By the room's numbers: 0 cash, 1 sit-and-go, 2 scheduled tournament, 3 Spin&Go.
enum class LobbyGameType : int { ring = 0, sitAndGo = 1, tournament = 2, spinAndGo = 3 };

enum class TournamentStatus : int {
  hidden = 0,
  announced = 1,
  registering = 2,
  lateRegistration = 3,
  running = 4,
  completed = 5,
  canceled = 6
};

struct TournamentDetails;
struct TournamentStateChange;

struct SpinMultiplierValue {
  int multiplier = 0;
  double probability = 0;
};

struct LobbyTable {
  // --- Every entry ---
  int64_t id = 0;
  std::string name;
  int gameType = 0;  // LobbyGameType's numbers
  int variant = 0;   // the server's variant number (100 is mixed games)
  int limit = 0;     // the server's limit number
  bool isDoubleBoard = false;
  int currencyId = 0;
  int seatCount = 0;      // seats per table
  int seatedPlayers = 0;  // seated at a cash table, registered in a tournament
  std::vector<std::string> legend;
  // The felt position (0..9, 5 the user's) of each seat index; empty: seat index i at i.
  std::vector<int> seatPositions;
  bool isAnonymous = false;
  bool isAllInOrFold = false;
  bool OptionEnableR2T = false;  // run it twice offered
  int64_t cap = 0;               // > 0: a cap game
  // > 0: the table counts amounts in units of this many smallest currency units.
  double displayUnit = 0;
  GameSpeedType speed = GameSpeedType::normal;

  // --- Cash tables ---
  int64_t smallBlind = 0, bigBlind = 0, ante = 0;  // smallest currency unit
  bool hasAnte = false;
  int64_t minBuyIn = 0, maxBuyIn = 0;
  int64_t averagePot = 0;
  int handsPerHour = 0;
  int playersPerFlop = 0;  // per cent
  bool isJoinBlocked = false;
  bool hasWaitingList = false;
  int waitingCount = 0;
  std::vector<std::string> waitingList;  // names
  std::optional<MixTablesDetails> mixedDetails;
  // Filled by the live view of a selected table; nothing until its first picture.
  std::optional<LiveLobbyRingSelected> liveLobbyRingSelected;
  // Call time: a player who leaves the seat while ahead by more than the threshold (per cent of
  // the buy-in) waits this many minutes first. Both or neither.
  std::optional<double> callTimeThreshold;
  std::optional<double> callTimeDuration;
  // The jackpots the table's hands feed, by jackpot id.
  std::vector<int64_t> jackpotIds;

  // --- Tournaments ---
  std::optional<int64_t> tournamentID;  // the entry's own id for a tournament
  int64_t buyIn = 0, entryFee = 0;
  int64_t prizePool = 0, guaranteed = 0;
  int64_t startingChips = 0;
  TournamentStatus status = TournamentStatus::hidden;
  int registeredPlayersCount = 0;
  int minPlayers = 0, maxPlayers = 0;
  int blindMinutes = 0;
  int breakEvery = 0;  // minutes
  bool rebuy = false, addOn = false, optionReEntry = false, bounty = false;
  std::string description;
  int lateRegistrationMinutes = 0;
  bool isScheduled = false;
  std::optional<double> startTime;              // seconds since 1970
  std::optional<double> registrationOpensTime;  // seconds since 1970
  // As the room counted them when it answered (negative once passed); see the *At methods.
  std::optional<int64_t> secondsToStart;
  std::optional<int64_t> secondsToRegistration;
  std::optional<int64_t> secondsToLateRegistrationEnd;
  std::vector<SpinMultiplierValue> multipliers;  // Spin&Go
  std::optional<int> drawnMultiplier;
  int64_t topPrize = 0;
  bool isPasswordProtected = false;
  bool isRegistered = false;  // the user holds a seat in it (read and written by the lobby)
  std::optional<TournamentInfo> tournamentInfo;

  // --- Tournament details: what "tournament.details" adds to the row, as this user sees it ---
  // Set once details arrived; a live row update keeps them (see takeLocalStateFrom).
  bool hasDetails = false;
  bool isLocked = false;  // password protected and the password not yet accepted for this user
  bool isRegistrationPossible = false;
  std::string registerButtonTitleKey;  // empty: Register or Unregister by isRegistered
  std::optional<int64_t> ticketID;     // a ticket of this id pays the entry
  bool VariableBuyIn = false;          // partial buy-ins (75, 50, 25 %) allowed
  // `buyIn` is the entry fee that goes to the prize pool, `entryFee` the house's fee on top.
  int breakMinutes = 0;
  int currentLevel = 0;  // 1-based; 0 before the start
  bool isOnBreak = false;
  int playersLeft = 0;
  bool rebuyNotApplicable = false;  // no rebuys for this user here, whatever `rebuy` says
  int rebuysAllowed = 0;
  int rebuysUsed = 0;  // the user's
  int64_t rebuyCost = 0, rebuyChips = 0;
  int addOnsUsed = 0;
  int64_t addOnCost = 0, addOnChips = 0;
  int reEntriesAllowed = 0;
  bool bountyTournament = false;  // heads carry a bounty
  bool bountySpells = false;      // bounties earn spells
  int64_t bountyAmount = 0;
  int noSpellZonePlayers = 0;  // players left when spells stop; 0: none
  // Countdowns as counted at detailsReceivedAt (run loop time).
  std::optional<int64_t> secondsToNextLevel;
  std::optional<int64_t> secondsToBreakAtDetails;
  std::optional<int64_t> breakSecondsLeft;
  std::optional<int64_t> EndedSince;  // seconds since the end, at detailsReceivedAt
  double detailsReceivedAt = 0;

  // Run loop time at which it was decoded; the countdowns run from it.
  double receivedAt = 0;

  bool hasCallTime() const { return callTimeThreshold.has_value() && callTimeDuration.has_value(); }
  bool isTournament() const { return gameType != static_cast<int>(LobbyGameType::ring); }
  bool isRunning() const { return status == TournamentStatus::running; }
  // A start to count down to: a start time the room sent, not yet passed at `now`.
  bool hasStartCountdown(double now) const;
  std::optional<int64_t> secondsToStartAt(double now) const;
  std::optional<int64_t> secondsToRegistrationAt(double now) const;
  std::optional<int64_t> secondsToLateRegistrationEndAt(double now) const;

  // --- Tournament members read by the tournament screens (LobbyTableTournament.cpp) ---
  int BreakEvery() const { return breakEvery; }
  int64_t houseFee() const { return entryFee; }
  // The house fee as a share of the buy-in (0.1 for 10 %).
  double houseFeePercentage() const;
  Currency currency() const;
  bool hasTicket() const { return ticketID.has_value(); }
  // The localised title of the register button.
  std::string registerButtonTitle() const;
  // Prepared texts.
  std::string buyInText() const;            // "10 USD + 1 USD"
  std::string blindIncreaseText() const;    // "Every 10 minutes"
  std::string guaranteedPrizeText() const;  // money, or "N/A"
  std::string lateRegistrationText() const;
  std::string rebuyCostText() const;  // "5 USD (1,500 chips)", or "N/A"
  std::string reEntryText() const;
  // The countdowns as "h:mm:ss" on the run loop's clock; "" when the room sent none.
  // `extraSeconds` is added to the time left (callers ask with 0).
  std::string timeUntilRegistrationOpensText(int64_t extraSeconds = 0) const;
  std::string timeUntilStartText() const;
  std::string timeUntilLateRegistrationEndsText() const;
  // Hours before the start at which registration opens.
  int hoursBeforeRegistrationOpens() const;
  // The seconds until the start on the run loop's clock (negative once started).
  std::optional<int64_t> secondsUntilStart() const;
  // While playing: seconds to the next level and to the next break (0 when due now).
  int64_t secondsToBlindIncrease() const;
  int64_t secondsToBreak() const;
  // > 0 while on a break, < 0 when a break is due with the next hand, 0 when none is due.
  int breakStatus() const;
  // The user's place (position, else rank) when the standings hold the user.
  std::optional<int> myPosition() const;
  // What the register popup says: the cost, the chips, a ticket that pays, the start.
  std::string getAttributedStringForRegisterPopup() const;
  // Registered: unregister; otherwise register with this share of the buy-in.
  void toggleRegistration(RegistrationPercentCost cost) const;
  // The tables of the running tournament from its standings: busted players left out, each
  // table's players by chips (most first), tables by their largest stack; stable sorts.
  std::vector<TournamentTable> activeTournamentTables() const;
  // Applies the details (their tournament must be this one) at run loop time `now`.
  void applyDetails(const TournamentDetails& details, double now);
  void applyStateChange(const TournamentStateChange& change, double now);

  // Nothing without an integer id. `now` is the run loop time of the decode.
  static std::optional<LobbyTable> fromJson(const foundation::Json& j, double now = 0);
  // Live updates carry whole rows; what `row` (the JSON this entry came from) does not carry
  // (live seats, standings, the user's registration) survives from the old entry.
  void takeLocalStateFrom(const LobbyTable& old, const foundation::Json& row);
};

}  // namespace engine
