#pragma once
// How the room and the engine speak about tournaments: one struct per payload, encoded and
// decoded here and nowhere else. The room fills the structs and sends `toJson(...)`; the engine
// decodes with `decodeTournament<T>(...)`, which checks the whole payload (shape, integer
// fields, amounts in range) before anything is applied, and logs and drops a payload of the
// wrong shape. Names are those of engine/Protocol.h. Money is in the currency's smallest unit
// (int64), chips are whole chips, times are seconds.
//
// Requests (engine -> room) and their answers:
//   "tournament.subscribe"    {tournamentId, password|null, subscribe}  (TournamentSubscribeRequest)
//                             -> {tournamentId, subscribed}; a missing or wrong password is refused
//                             with "wrong_password" (the engine asks for the password again)
//   "tournament.summary"      {tournamentId} -> TournamentSummary {row, details}
//   "tournament.register"     RegisterRequest {tournamentId, share, ticketId?, password?}
//                             -> RegistrationResult
//   "tournament.unregister"   {tournamentId} (TournamentRequest) -> RegistrationResult
//   "tournament.reEntry"      RegisterRequest -> RegistrationResult
//   "tournament.players"      PageRequest {tournamentId, page, pageSize} -> PlayersPage
//   "tournament.tables"       PageRequest -> TablesPage
//   "tournament.blindSchedule" {tournamentId} -> BlindSchedule
//   "tournament.prizes"       {tournamentId} -> TournamentPrizes
//   "tournament.openTable"    {tournamentId} -> OpenTournamentTable {tournamentId, tableId};
//                             the seat itself arrives as "table.opened"
//   "tournament.rebuy"        ChipsRequest {tournamentId, tableId, isDouble} -> ChipsResult
//   "tournament.addOn"        ChipsRequest -> ChipsResult
//
// Messages the room pushes:
//   "tournament.info"         TournamentStandings: players (with spells) and prizes
//   "tournament.details"      TournamentDetails: the tournament as the user sees it (status,
//                             registration, fees, levels, rebuys, bounty and Spin&Go fields)
//   "tournament.state"        TournamentStateChange: status, level or break changed
//   "tournament.blindSchedule" BlindSchedule (also pushed when the structure changes)
//   "tournament.passwordRequired" PasswordRequired {tournamentId, wrongPassword}
//   "tournament.leaveAndOpenTable" OpenTournamentTable: the tournament seated the user; the
//                             tournament windows close and the table opens
//   "tournament.eliminated"   Elimination {tournamentId, playerId, name, place, prize, ...}
//   "tournament.finished"     TournamentFinished {tournamentId, places}
//   "tournament.cleanup"      TournamentRequest {tournamentId}: the tournament is gone for
//                             the user; its windows close
//   "tournament.spellEarned"  SpellEarned {tournamentId, playerId, spell}
// Tournament rows travel with the other lobby rows, as changed rows of the numbered
// "lobby.delta" pushes; "tournament.tableMerged", "tournament.spinDrawn" and
// "spell.robAPlayer" stay as they are.
//
// Example (the room):
//   TournamentStateChange s{.tournamentId = 7, .status = 4, .currentLevel = 3};
//   connection->send(RoomEvent::push(protocol::kTournamentState, toJson(s)));

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace engine {

// A bounty spell: its variant (BountySpellVariant's ordinal), its state and, for a spell in
// play, the identifier the room gave it.
struct SpellWire {
  int variant = 0;
  int state = 0;
  std::string identifier;
};

struct TournamentPlayerWire {
  int64_t id = 0;
  std::string name;
  int64_t tableId = 0;  // 0: not seated
  int64_t chips = 0;
  int position = 0;
  int rank = 0;
  int64_t bounty = 0, bountyWon = 0;  // money
  int rebuysUsed = 0;
  int addOnsUsed = 0;
  bool celebrity = false;
  bool hasSpellBook = false;  // casts spells (a bounty tournament, still in)
  std::optional<SpellWire> currentSpell;
  std::vector<SpellWire> allEarnedSpells;
};

struct PrizeWire {
  int place = 0;
  int64_t amount = 0;     // money
  double percentage = 0;  // of the prize pool, 0..100
  int points = 0;
  std::string ticketName;  // a ticket instead of, or beside, the amount
  int ticketCount = 0;
};

// "tournament.info": the standings.
struct TournamentStandings {
  int64_t id = 0;
  int registered = 0;
  std::vector<TournamentPlayerWire> players;
  std::optional<std::vector<PrizeWire>> prizes;
  bool hasExtraPrizes = false;
};

struct SpinMultiplierWire {
  int multiplier = 0;
  double probability = 0;  // 0..1
};

// "tournament.details": what the lobby row alone does not say, as the user sees it.
struct TournamentDetails {
  int64_t tournamentId = 0;
  int status = 0;  // TournamentStatus
  int currencyId = 0;
  // Registration.
  bool userRegistered = false;
  bool passwordProtected = false;
  bool locked = false;  // the password is still needed from this user
  bool registrationPossible = false;
  std::string buttonTitleKey;       // a localisation key ("BUTTON.REGISTER", "BUTTON.UNREGISTER", ...)
  std::optional<int64_t> ticketId;  // a ticket of this id pays the entry
  bool variableBuyIn = false;       // a partial buy-in (75, 50, 25 %) is allowed
  int64_t entryFee = 0;             // money, the buy-in without the house fee
  int64_t houseFee = 0;             // money
  int64_t startingChips = 0;
  int64_t prizePool = 0, guaranteed = 0;  // money
  int registeredPlayers = 0, minPlayers = 0, maxPlayers = 0;
  int lateRegistrationMinutes = 0;
  std::optional<int64_t> secondsToStart;  // negative once started
  std::optional<int64_t> secondsToRegistration;
  std::optional<int64_t> secondsToLateRegistrationEnd;
  std::optional<int64_t> endedSince;  // seconds since the tournament ended
  // Levels and breaks.
  int blindMinutes = 0;
  int breakEvery = 0;    // minutes of play between breaks; 0: none
  int breakMinutes = 0;  // length of a break
  int currentLevel = 0;  // 1-based; 0 before the start
  std::optional<int64_t> secondsToNextLevel;
  bool onBreak = false;
  std::optional<int64_t> breakSecondsLeft;
  std::optional<int64_t> secondsToBreak;  // to the next break; none when no break is due
  int playersLeft = 0;                    // still holding chips
  // Rebuys, add-ons, re-entry.
  bool rebuy = false;
  bool rebuyNotApplicable = false;  // the user may not rebuy here (suppresses the offer)
  int rebuysAllowed = 0;            // per player; 0: no limit
  int rebuysUsed = 0;               // the user's
  int64_t rebuyCost = 0, rebuyChips = 0;
  bool addOn = false;
  int addOnsUsed = 0;  // the user's
  int64_t addOnCost = 0, addOnChips = 0;
  bool reEntry = false;
  int reEntriesAllowed = 0;
  // Bounty.
  bool bountyTournament = false;
  bool bountySpells = false;
  int64_t bountyAmount = 0;  // money, on each head
  int noSpellZoneCount = 0;  // players left when spells stop
  // Spin&Go.
  std::vector<SpinMultiplierWire> multipliers;
  std::optional<int> drawnMultiplier;
  int64_t topPrize = 0;
};

// "tournament.summary"'s answer: the lobby row (LobbyTable's wire form) and the details.
struct TournamentSummary {
  foundation::Json row = foundation::Json::object();
  TournamentDetails details;
};

// "tournament.state".
struct TournamentStateChange {
  int64_t tournamentId = 0;
  int status = 0;
  int currentLevel = 0;
  std::optional<int64_t> secondsToNextLevel{};
  bool onBreak = false;
  std::optional<int64_t> breakSecondsLeft{};
  int registeredPlayers = 0;
  int playersLeft = 0;
  std::optional<int64_t> secondsToBreak{};
};

// Any request naming only a tournament; also "tournament.cleanup".
struct TournamentRequest {
  int64_t tournamentId = 0;
};

struct TournamentSubscribeRequest {
  int64_t tournamentId = 0;
  std::optional<std::string> password;
  bool subscribe = true;
};

// share: the percentage bought, 100, 75, 50 or 25 (RegistrationPercentCost).
struct RegisterRequest {
  int64_t tournamentId = 0;
  int share = 100;
  std::optional<int64_t> ticketId;
  std::optional<std::string> password;
};

struct RegistrationResult {
  int64_t tournamentId = 0;
  bool registered = false;
  int share = 100;
  int64_t charged = 0;              // money taken (registration) or returned (unregistration)
  int64_t chips = 0;                // starting chips of this entry
  std::optional<int64_t> ticketId;  // the ticket used or given back
};

struct PageRequest {
  int64_t tournamentId = 0;
  int page = 0;  // 0-based
  int pageSize = 50;
};

struct PlayersPage {
  int64_t tournamentId = 0;
  int page = 0, pageCount = 0;
  int totalPlayers = 0;
  std::vector<TournamentPlayerWire> players;
};

struct TournamentTableWire {
  int64_t tableId = 0;
  int playerCount = 0;
  int64_t largestStack = 0, smallestStack = 0;
  std::vector<int64_t> playerIds;
};

struct TablesPage {
  int64_t tournamentId = 0;
  int page = 0, pageCount = 0;
  int totalTables = 0;
  std::vector<TournamentTableWire> tables;
};

struct BlindLevelWire {
  int level = 0;                                   // 1-based
  int64_t smallBlind = 0, bigBlind = 0, ante = 0;  // chips
  int minutes = 0;
};

// A break after a level (or another announced pause, `text` a localisation key).
struct BreakWire {
  int afterLevel = 0;
  int minutes = 0;
  std::string text;
};

struct BlindSchedule {
  int64_t tournamentId = 0;
  std::vector<BlindLevelWire> levels;
  std::vector<BreakWire> breaks;
};

struct TournamentPrizes {
  int64_t tournamentId = 0;
  int64_t prizePool = 0;
  std::vector<PrizeWire> prizes;
  bool hasExtraPrizes = false;
};

struct OpenTournamentTable {
  int64_t tournamentId = 0;
  int64_t tableId = 0;
};

struct ChipsRequest {
  int64_t tournamentId = 0;
  int64_t tableId = 0;
  bool isDouble = false;  // a double rebuy
};

struct ChipsResult {
  int64_t tournamentId = 0;
  int64_t tableId = 0;
  bool accepted = false;
  int64_t chips = 0;  // chips added
  int64_t cost = 0;   // money
  int rebuysUsed = 0, addOnsUsed = 0;
};

struct PasswordRequired {
  int64_t tournamentId = 0;
  bool wrongPassword = false;
};

struct Elimination {
  int64_t tournamentId = 0;
  int64_t playerId = 0;
  std::string name;
  int place = 0;
  int64_t prize = 0;  // money
  std::string ticketName;
  int64_t eliminatedBy = 0;  // 0: nobody (a timeout, a leave)
  int64_t bountyWon = 0;     // money, to the eliminator
  bool canReEnter = false;
};

struct PlaceWire {
  int place = 0;
  int64_t playerId = 0;
  std::string name;
  int64_t prize = 0;
  std::string ticketName;
};

struct TournamentFinished {
  int64_t tournamentId = 0;
  std::vector<PlaceWire> places;
};

struct SpellEarned {
  int64_t tournamentId = 0;
  int64_t playerId = 0;
  SpellWire spell;
};

// Encoding (nlohmann's to_json/from_json, so vectors and optionals of them work too). The
// from_json functions throw nlohmann::json::exception or std::runtime_error on a bad shape;
// use decodeTournament, which turns that into nothing and a log line.
#define ZARVO_TOURNAMENT_WIRE(T)                 \
  void to_json(foundation::Json& j, const T& v); \
  void from_json(const foundation::Json& j, T& v);
ZARVO_TOURNAMENT_WIRE(SpellWire)
ZARVO_TOURNAMENT_WIRE(TournamentPlayerWire)
ZARVO_TOURNAMENT_WIRE(PrizeWire)
ZARVO_TOURNAMENT_WIRE(TournamentStandings)
ZARVO_TOURNAMENT_WIRE(SpinMultiplierWire)
ZARVO_TOURNAMENT_WIRE(TournamentDetails)
ZARVO_TOURNAMENT_WIRE(TournamentSummary)
ZARVO_TOURNAMENT_WIRE(TournamentStateChange)
ZARVO_TOURNAMENT_WIRE(TournamentRequest)
ZARVO_TOURNAMENT_WIRE(TournamentSubscribeRequest)
ZARVO_TOURNAMENT_WIRE(RegisterRequest)
ZARVO_TOURNAMENT_WIRE(RegistrationResult)
ZARVO_TOURNAMENT_WIRE(PageRequest)
ZARVO_TOURNAMENT_WIRE(PlayersPage)
ZARVO_TOURNAMENT_WIRE(TournamentTableWire)
ZARVO_TOURNAMENT_WIRE(TablesPage)
ZARVO_TOURNAMENT_WIRE(BlindLevelWire)
ZARVO_TOURNAMENT_WIRE(BreakWire)
ZARVO_TOURNAMENT_WIRE(BlindSchedule)
ZARVO_TOURNAMENT_WIRE(TournamentPrizes)
ZARVO_TOURNAMENT_WIRE(OpenTournamentTable)
ZARVO_TOURNAMENT_WIRE(ChipsRequest)
ZARVO_TOURNAMENT_WIRE(ChipsResult)
ZARVO_TOURNAMENT_WIRE(PasswordRequired)
ZARVO_TOURNAMENT_WIRE(Elimination)
ZARVO_TOURNAMENT_WIRE(PlaceWire)
ZARVO_TOURNAMENT_WIRE(TournamentFinished)
ZARVO_TOURNAMENT_WIRE(SpellEarned)
#undef ZARVO_TOURNAMENT_WIRE

template <class T>
foundation::Json toJson(const T& value) {
  foundation::Json j;
  to_json(j, value);
  return j;
}

// Logs why a payload was refused (category "tournament").
void logMalformedTournament(std::string_view what, std::string_view why);

// The whole payload decoded, or nothing (logged with `what`, usually the message name).
template <class T>
std::optional<T> decodeTournament(const foundation::Json& j, std::string_view what) {
  try {
    T v;
    from_json(j, v);
    return v;
  } catch (const std::exception& e) {
    logMalformedTournament(what, e.what());
    return std::nullopt;
  }
}

}  // namespace engine
