/*
 * Turns one JSON row of the lobby into a LobbyTable and carries over what a newer row lacks from
 * the entry it replaces. Decoding reads the fields common to every entry first, then branches on
 * the game type, so a cash row and a tournament row fill different halves of the struct.
 * Countdowns are stored as the room sent them, together with the decode time, and the time left is
 * worked out on each call. Because of that, `now` in every call must come from the same clock as
 * the `now` given to the decode.
 */
#include "platform/engine/LobbyTable.h"

#include <algorithm>

#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/TableSettings.h"

namespace engine {

namespace r = protocol::row;
using foundation::Json;

namespace {

// Elapsed time is rounded down, so a second is taken off only once it has fully passed: 90
// received at 100.0 and asked at 102.7 gives 90 - 2 = 88. The result goes negative after the
// moment has passed, and an absent count stays absent instead of turning into 0.
std::optional<int64_t> countdown(const std::optional<int64_t>& seconds, double receivedAt, double now) {
  if (!seconds) return std::nullopt;
  return *seconds - static_cast<int64_t>(std::floor(now - receivedAt));
}

// Appends to `out`, which fromJson passes in empty. A missing key or a value that is not an array
// leaves it untouched, and elements that are not strings are skipped, so the result can be shorter
// than the JSON list.
void strings(const Json& j, const char* key, std::vector<std::string>& out) {
  const Json* list = foundation::jsonMember(j, key);
  if (!list || !list->is_array()) return;
  out.reserve(list->size());
  for (const auto& s : *list)
    if (s.is_string()) out.push_back(s.get<std::string>());
}

}  // namespace

// Strictly above zero: a start due this very second, one already passed and one the room never
// sent all answer false.
bool LobbyTable::hasStartCountdown(double now) const {
  auto left = secondsToStartAt(now);
  return left && *left > 0;
}

std::optional<int64_t> LobbyTable::secondsToStartAt(double now) const {
  return countdown(secondsToStart, receivedAt, now);
}
std::optional<int64_t> LobbyTable::secondsToRegistrationAt(double now) const {
  return countdown(secondsToRegistration, receivedAt, now);
}
std::optional<int64_t> LobbyTable::secondsToLateRegistrationEndAt(double now) const {
  return countdown(secondsToLateRegistrationEnd, receivedAt, now);
}

std::optional<LobbyTable> LobbyTable::fromJson(const Json& j, double now) {
  using foundation::jsonBool;
  using foundation::jsonInt;
  using foundation::jsonString;
  // The id is checked before anything else, so a row without one has no effect, not even the
  // straddle call further down.
  auto id = foundation::jsonOptionalInt(j, r::kId);
  if (!id) return std::nullopt;
  auto i32 = [&j](const char* key) { return static_cast<int>(jsonInt(j, key)); };
  LobbyTable t;
  t.id = *id;
  t.receivedAt = now;
  t.name = jsonString(j, r::kName);
  t.gameType = i32(r::kGameType);
  t.variant = i32(r::kVariant);
  t.limit = i32(r::kLimit);
  t.isDoubleBoard = jsonBool(j, r::kDoubleBoard);
  t.currencyId = i32(r::kCurrencyId);
  t.seatCount = i32(r::kSeats);
  t.seatedPlayers = i32(r::kSeated);
  strings(j, r::kLegend, t.legend);
  if (const Json* positions = foundation::jsonMember(j, r::kSeatPositions); positions && positions->is_array())
    for (const auto& p : *positions)
      if (auto v = foundation::jsonAsInt(p); v && *v >= 0 && *v <= 9) t.seatPositions.push_back(static_cast<int>(*v));
  t.isAnonymous = jsonBool(j, r::kAnonymous);
  t.isAllInOrFold = jsonBool(j, r::kAllInOrFold);
  t.OptionEnableR2T = jsonBool(j, r::kRunItTwice);
  // This flag does not go into the entry; it is handed on under the table's id, so decoding a row
  // has an effect beyond the returned value.
  setStraddleOffered(t.id, jsonBool(j, "straddle"));
  t.cap = jsonInt(j, r::kCap);
  // Out of range values, and NaN, which fails both comparisons, leave displayUnit at 0, which
  // means no special unit.
  if (auto unit = foundation::jsonOptionalDouble(j, "displayUnit"); unit && *unit > 0 && *unit < 1e12)
    t.displayUnit = *unit;
  // Clamped while still 64 bits wide, then narrowed. Narrowing first could wrap a huge number into
  // a valid looking one: 4294967297 would become 1, whereas here it becomes 100.
  t.speed = gameSpeedFromRaw(static_cast<int>(std::clamp<int64_t>(jsonInt(j, "speed"), -1, 100)));
  // Needs gameType, set above. Any number other than 0 counts as a tournament, including numbers
  // LobbyGameType does not list.
  if (!t.isTournament()) {
    t.smallBlind = jsonInt(j, r::kSmallBlind);
    t.bigBlind = jsonInt(j, r::kBigBlind);
    t.ante = jsonInt(j, r::kAnte);
    // The ante just read supplies the default for this flag, so the ante must be read first.
    t.hasAnte = jsonBool(j, r::kHasAnte, t.ante > 0);
    t.minBuyIn = jsonInt(j, r::kMinBuyIn);
    t.maxBuyIn = jsonInt(j, r::kMaxBuyIn);
    t.averagePot = jsonInt(j, r::kAveragePot);
    t.handsPerHour = i32(r::kHandsPerHour);
    t.playersPerFlop = i32(r::kPlayersPerFlop);
    t.isJoinBlocked = jsonBool(j, r::kJoinBlocked);
    t.hasWaitingList = jsonBool(j, r::kWaitingList);
    t.waitingCount = i32(r::kWaiting);
    strings(j, r::kWaitingNames, t.waitingList);
    // Call time needs both values, finite, and a duration of at least a minute.
    const auto threshold = foundation::jsonOptionalDouble(j, "callTimeThreshold");
    const auto minutes = foundation::jsonOptionalDouble(j, "callTimeMinutes");
    // The two fields are set together or not at all, which hasCallTime() relies on; a threshold of
    // 20 with 0.5 minutes sets neither.
    if (threshold && minutes && std::isfinite(*threshold) && std::isfinite(*minutes) && *minutes >= 1) {
      t.callTimeThreshold = *threshold;
      t.callTimeDuration = *minutes;
    }
    if (const Json* ids = foundation::jsonMember(j, "jackpotIds"); ids && ids->is_array())
      for (const auto& id : *ids)
        if (auto v = foundation::jsonAsInt(id)) t.jackpotIds.push_back(*v);
    if (const Json* mixed = foundation::jsonMember(j, r::kMixed); mixed && mixed->is_object())
      t.mixedDetails = MixTablesDetails::fromJson(*mixed);
    // A cash entry leaves here with the tournament fields at their defaults: no tournamentID,
    // status hidden, no countdowns.
    return t;
  }
  t.tournamentID = t.id;
  t.buyIn = jsonInt(j, r::kBuyIn);
  t.entryFee = jsonInt(j, r::kFee);
  t.prizePool = jsonInt(j, r::kPrizePool);
  t.guaranteed = jsonInt(j, r::kGuaranteed);
  t.startingChips = jsonInt(j, r::kStartingChips);
  int status = i32(r::kStatus);
  // Only 0 to 6 are valid enumerators; a status of 9 or -1 becomes hidden.
  t.status = status >= 0 && status <= static_cast<int>(TournamentStatus::canceled)
                 ? static_cast<TournamentStatus>(status)
                 : TournamentStatus::hidden;
  t.registeredPlayersCount = i32(r::kRegistered);
  t.minPlayers = i32(r::kMinPlayers);
  t.maxPlayers = i32(r::kMaxPlayers);
  t.blindMinutes = i32(r::kBlindMinutes);
  t.breakEvery = i32(r::kBreakEvery);
  t.rebuy = jsonBool(j, r::kRebuy);
  t.addOn = jsonBool(j, r::kAddOn);
  t.optionReEntry = jsonBool(j, r::kReEntry);
  t.bounty = jsonBool(j, r::kBounty);
  // The row has a single bounty flag for both fields. takeLocalStateFrom therefore does not copy
  // bountyTournament with the other details.
  t.bountyTournament = t.bounty;
  t.description = jsonString(j, r::kDescription);
  t.lateRegistrationMinutes = i32(r::kLateRegistrationMinutes);
  t.isScheduled = jsonBool(j, r::kScheduled);
  t.startTime = foundation::jsonOptionalDouble(j, r::kStartTime);
  t.registrationOpensTime = foundation::jsonOptionalDouble(j, r::kRegistrationOpensTime);
  t.secondsToStart = foundation::jsonOptionalInt(j, r::kSecondsToStart);
  t.secondsToRegistration = foundation::jsonOptionalInt(j, r::kSecondsToRegistration);
  t.secondsToLateRegistrationEnd = foundation::jsonOptionalInt(j, r::kSecondsToLateRegistrationEnd);
  if (const Json* ms = foundation::jsonMember(j, r::kMultipliers); ms && ms->is_array())
    for (const auto& m : *ms)
      if (m.is_object())
        t.multipliers.push_back(SpinMultiplierValue{static_cast<int>(jsonInt(m, r::kMultiplier)),
                                                    foundation::jsonDouble(m, r::kProbability)});
  if (auto drawn = foundation::jsonOptionalInt(j, r::kDrawnMultiplier)) t.drawnMultiplier = static_cast<int>(*drawn);
  t.topPrize = jsonInt(j, r::kTopPrize);
  t.isPasswordProtected = jsonBool(j, r::kPasswordProtected);
  t.isRegistered = jsonBool(j, r::kUserRegistered);
  return t;
}

// Meant for a freshly decoded entry, with `old` being the one it replaces. A value already present
// here wins over the old one.
void LobbyTable::takeLocalStateFrom(const LobbyTable& old, const Json& row) {
  if (!liveLobbyRingSelected) liveLobbyRingSelected = old.liveLobbyRingSelected;
  if (!tournamentInfo) tournamentInfo = old.tournamentInfo;
  // The JSON has to be asked, because a plain false in isRegistered could mean either "not
  // registered" or "not mentioned".
  if (!foundation::jsonHas(row, r::kUserRegistered)) isRegistered = old.isRegistered;
  if (!old.hasDetails || hasDetails) return;
  // What only the details carry; the row's own fields are newer and stay.
  hasDetails = true;
  // Has to travel with the details' countdowns copied below, which are raw counts from that
  // moment. Left at 0, a next level in 300 seconds would look long overdue.
  detailsReceivedAt = old.detailsReceivedAt;
  isLocked = old.isLocked;
  isRegistrationPossible = old.isRegistrationPossible;
  registerButtonTitleKey = old.registerButtonTitleKey;
  ticketID = old.ticketID;
  VariableBuyIn = old.VariableBuyIn;
  breakMinutes = old.breakMinutes;
  currentLevel = old.currentLevel;
  isOnBreak = old.isOnBreak;
  playersLeft = old.playersLeft;
  rebuyNotApplicable = old.rebuyNotApplicable;
  rebuysAllowed = old.rebuysAllowed;
  rebuysUsed = old.rebuysUsed;
  rebuyCost = old.rebuyCost;
  rebuyChips = old.rebuyChips;
  addOnsUsed = old.addOnsUsed;
  addOnCost = old.addOnCost;
  addOnChips = old.addOnChips;
  reEntriesAllowed = old.reEntriesAllowed;
  bountySpells = old.bountySpells;
  bountyAmount = old.bountyAmount;
  noSpellZonePlayers = old.noSpellZonePlayers;
  secondsToNextLevel = old.secondsToNextLevel;
  secondsToBreakAtDetails = old.secondsToBreakAtDetails;
  breakSecondsLeft = old.breakSecondsLeft;
  EndedSince = old.EndedSince;
}

}  // namespace engine
