// The tournament side of a lobby entry: details from the room, prepared texts, countdowns on the
// run loop's clock, the registration toggle and the active tables.

#include <algorithm>
#include <cmath>

#include "platform/engine/CurrencyManager.h"
#include "platform/engine/LobbyTable.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/foundation/NumberFormatting.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace {

// The receivedAt and detailsReceivedAt stamps must be times of this same clock, or the countdowns
// below come out wrong.
double clockNow() { return runloop::RunLoop::main().now(); }

// A localised text with "#value" (and "#chips") filled in.
std::string filledIn(std::string_view key, const std::string& value, const std::string& chips = {}) {
  return filled(cleanFilled(key, value), "#chips", chips);
}

std::string chipsText(int64_t chips) { return foundation::formatNumber(static_cast<double>(chips)); }

std::optional<int64_t> counted(const std::optional<int64_t>& seconds, double since) {
  if (!seconds) return std::nullopt;
  return *seconds - static_cast<int64_t>(std::floor(clockNow() - since));
}

// Keeps "unknown" and "passed" apart: no count gives an empty text, while -5 is shown as zero time
// left.
std::string clockText(const std::optional<int64_t>& seconds) {
  if (!seconds) return {};
  return foundation::formatClockDuration(static_cast<double>(std::max<int64_t>(0, *seconds)));
}

}  // namespace

// A buy-in of 0 gives 0 instead of dividing by zero; 1000 with a fee of 100 gives 0.1.
double LobbyTable::houseFeePercentage() const {
  return buyIn > 0 ? static_cast<double>(entryFee) / static_cast<double>(buyIn) : 0;
}

Currency LobbyTable::currency() const { return Currency::withId(currencyId); }

// A key sent with the details takes precedence over the user's registration.
std::string LobbyTable::registerButtonTitle() const {
  if (!registerButtonTitleKey.empty()) return clean(registerButtonTitleKey);
  return clean(isRegistered ? "TITLE.UNREGISTER" : "BUTTON.REGISTER");
}

std::string LobbyTable::buyInText() const {
  const Currency c = currency();
  const auto& money = CurrencyManager::manager();
  // Both parts must be zero for a freeroll; a zero buy-in with a house fee still shows the two
  // amounts.
  if (buyIn == 0 && entryFee == 0) return clean("TEXT.FREEROLL");
  return money.format(buyIn, c) + " + " + money.format(entryFee, c);
}

std::string LobbyTable::blindIncreaseText() const {
  if (blindMinutes <= 0) return clean("TEXT.NOTAVAILABLE");
  return filledIn("TEXT.EVERYMINUTES", std::to_string(blindMinutes));
}

std::string LobbyTable::guaranteedPrizeText() const {
  if (guaranteed <= 0) return clean("TEXT.NOTAVAILABLE");
  return CurrencyManager::manager().format(guaranteed, currency());
}

std::string LobbyTable::lateRegistrationText() const {
  if (lateRegistrationMinutes <= 0) return clean("TEXT.NOTAVAILABLE");
  return filledIn("TEXT.MINUTESAFTERSTART", std::to_string(lateRegistrationMinutes));
}

std::string LobbyTable::rebuyCostText() const {
  if (!rebuy || rebuyNotApplicable) return clean("TEXT.NOTAVAILABLE");
  return filledIn("TEXT.REBUYCOSTCHIPS", CurrencyManager::manager().format(rebuyCost, currency()),
                  chipsText(rebuyChips));
}

std::string LobbyTable::reEntryText() const {
  return filledIn("TEXT.REENTRYOFFER", buyInText(), chipsText(startingChips));
}

std::string LobbyTable::timeUntilRegistrationOpensText(int64_t extraSeconds) const {
  auto left = counted(secondsToRegistration, receivedAt);
  if (!left) return {};
  // The extra time is added before clockText cuts negatives to zero, so -30 with 60 extra shows 30
  // seconds, not 60.
  return clockText(*left + extraSeconds);
}

std::string LobbyTable::timeUntilStartText() const { return clockText(secondsUntilStart()); }

std::string LobbyTable::timeUntilLateRegistrationEndsText() const {
  return clockText(counted(secondsToLateRegistrationEnd, receivedAt));
}

int LobbyTable::hoursBeforeRegistrationOpens() const {
  // Absolute times are preferred and the countdowns are the fallback. Part hours are dropped:
  // opening 9000 seconds before the start gives 2.
  if (startTime && registrationOpensTime && *startTime >= *registrationOpensTime)
    return static_cast<int>(std::floor((*startTime - *registrationOpensTime) / 3600.0));
  // Both counts were taken at the same moment, so their difference does not age and needs no
  // clock: 7200 to the start and -1800 to registration is 9000 seconds, again 2 hours.
  if (secondsToStart && secondsToRegistration && *secondsToStart >= *secondsToRegistration)
    return static_cast<int>((*secondsToStart - *secondsToRegistration) / 3600);
  return 0;
}

std::optional<int64_t> LobbyTable::secondsUntilStart() const { return secondsToStartAt(clockNow()); }

// Returns 0 both when the level is due and when no count is known.
int64_t LobbyTable::secondsToBlindIncrease() const {
  auto left = counted(secondsToNextLevel, detailsReceivedAt);
  return left ? std::max<int64_t>(0, *left) : 0;
}

int64_t LobbyTable::secondsToBreak() const {
  if (isOnBreak) return 0;
  auto left = counted(secondsToBreakAtDetails, detailsReceivedAt);
  return left ? std::max<int64_t>(0, *left) : 0;
}

// The running break is tested first because secondsToBreak() also returns 0 during one. It returns
// 0 for an unknown count too, hence the check below that a count exists; without it a tournament
// with no break ahead would report one as due.
int LobbyTable::breakStatus() const {
  if (isOnBreak) return 1;
  // The break starts with the next hand once its time has come.
  if (secondsToBreakAtDetails && secondsToBreak() == 0) return -1;
  return 0;
}

std::optional<int> LobbyTable::myPosition() const {
  if (!tournamentInfo) return std::nullopt;
  // A position of 0 counts as not set, and the rank stands in for it.
  for (const auto& p : tournamentInfo->players)
    if (SessionManager::shared().isMyid(p.id)) return p.position != 0 ? p.position : p.rank;
  return std::nullopt;
}

std::string LobbyTable::getAttributedStringForRegisterPopup() const {
  std::string text = filledIn("TEXT.REGISTERCOST", buyInText());
  text += "\n" + filledIn("TEXT.REGISTERCHIPS", chipsText(startingChips));
  // The ticket line needs both a ticket that pays this entry and the user's session holding it.
  if (ticketID && SessionManager::shared().containsTicketWithID(*ticketID)) text += "\n" + clean("TEXT.REGISTERTICKET");
  if (auto left = secondsUntilStart(); left && *left > 0 && status != TournamentStatus::running)
    text += "\n" + filledIn("TEXT.REGISTERSTARTS", clockText(left));
  return text;
}

void LobbyTable::toggleRegistration(RegistrationPercentCost cost) const {
  // Asks for the opposite of the current registration. isRegistered is not changed here, so a
  // second call before the entry is updated sends the same request again.
  Socket::shared().toggleRegistrationForTournamentID(tournamentID.value_or(id), !isRegistered, percent(cost));
}

// Groups the standings by table in order of first appearance, then sorts twice. With stacks of 900
// and 1500 at table 3 and 500 and 2000 at table 7, table 7 comes first (2000 against 1500), its
// players ordered 2000, 500.
std::vector<TournamentTable> LobbyTable::activeTournamentTables() const {
  std::vector<TournamentTable> tables;
  if (!tournamentInfo) return tables;
  for (const auto& p : tournamentInfo->players) {
    if (p.chips <= 0) continue;
    // A linear search keeps the tables in the order the standings name them, which the stable sort
    // below preserves between equal largest stacks.
    auto it = std::find_if(tables.begin(), tables.end(), [&](const TournamentTable& t) { return t.id == p.tableId; });
    if (it == tables.end()) {
      TournamentTable t;
      t.id = p.tableId;
      t.players = {p};
      t.playerCount = 1;
      tables.push_back(std::move(t));
    } else {
      it->players.push_back(p);
      ++it->playerCount;
    }
  }
  for (auto& t : tables) {
    // Must run before the stacks are read: the largest is taken from the front and the smallest
    // from the back. The table sort in turn depends on largestStack being set.
    std::stable_sort(t.players.begin(), t.players.end(),
                     [](const TournamentPlayer& a, const TournamentPlayer& b) { return a.chips > b.chips; });
    t.largestStack = t.players.empty() ? 0 : t.players.front().chips;
    t.smallestStack = t.players.empty() ? 0 : t.players.back().chips;
  }
  std::stable_sort(tables.begin(), tables.end(),
                   [](const TournamentTable& a, const TournamentTable& b) { return a.largestStack > b.largestStack; });
  return tables;
}

// Overwrites what the row and earlier details said, and leaves alone what details do not carry,
// such as the name, the seats and the standings in tournamentInfo.
void LobbyTable::applyDetails(const TournamentDetails& d, double now) {
  hasDetails = true;
  detailsReceivedAt = now;
  status = static_cast<TournamentStatus>(d.status);
  currencyId = d.currencyId;
  isRegistered = d.userRegistered;
  isPasswordProtected = d.passwordProtected;
  isLocked = d.locked;
  isRegistrationPossible = d.registrationPossible;
  registerButtonTitleKey = d.buttonTitleKey;
  ticketID = d.ticketId;
  VariableBuyIn = d.variableBuyIn;
  // The names shift by one here: the details' entryFee is this struct's buyIn, and their houseFee
  // is its entryFee. Copying like to like would break buyInText() and houseFeePercentage().
  buyIn = d.entryFee;
  entryFee = d.houseFee;
  startingChips = d.startingChips;
  prizePool = d.prizePool;
  guaranteed = d.guaranteed;
  registeredPlayersCount = d.registeredPlayers;
  minPlayers = d.minPlayers;
  maxPlayers = d.maxPlayers;
  lateRegistrationMinutes = d.lateRegistrationMinutes;
  // The row's countdowns run from receivedAt: restart them from these.
  receivedAt = now;
  // All three are replaced even when the details have none. An old count kept here would restart
  // from the new stamp: 600 received at 100 would read 600 again at 400, when 300 are left.
  secondsToStart = d.secondsToStart;
  secondsToRegistration = d.secondsToRegistration;
  secondsToLateRegistrationEnd = d.secondsToLateRegistrationEnd;
  EndedSince = d.endedSince;
  blindMinutes = d.blindMinutes;
  breakEvery = d.breakEvery;
  breakMinutes = d.breakMinutes;
  currentLevel = d.currentLevel;
  secondsToNextLevel = d.secondsToNextLevel;
  isOnBreak = d.onBreak;
  breakSecondsLeft = d.breakSecondsLeft;
  secondsToBreakAtDetails = d.secondsToBreak;
  playersLeft = d.playersLeft;
  rebuy = d.rebuy;
  rebuyNotApplicable = d.rebuyNotApplicable;
  rebuysAllowed = d.rebuysAllowed;
  rebuysUsed = d.rebuysUsed;
  rebuyCost = d.rebuyCost;
  rebuyChips = d.rebuyChips;
  addOn = d.addOn;
  addOnsUsed = d.addOnsUsed;
  addOnCost = d.addOnCost;
  addOnChips = d.addOnChips;
  optionReEntry = d.reEntry;
  reEntriesAllowed = d.reEntriesAllowed;
  bountyTournament = d.bountyTournament;
  // Kept equal to bountyTournament, as in the decode of a row.
  bounty = d.bountyTournament;
  bountySpells = d.bountySpells;
  bountyAmount = d.bountyAmount;
  noSpellZonePlayers = d.noSpellZoneCount;
  // Emptied first, since details can arrive more than once for the same entry and would otherwise
  // add the list again.
  multipliers.clear();
  for (const auto& m : d.multipliers) multipliers.push_back(SpinMultiplierValue{m.multiplier, m.probability});
  drawnMultiplier = d.drawnMultiplier;
  topPrize = d.topPrize;
}

// A lighter update than applyDetails, for the running state only. receivedAt is left alone because
// the start and registration counts are not replaced and must go on running from their own stamp.
void LobbyTable::applyStateChange(const TournamentStateChange& c, double now) {
  status = static_cast<TournamentStatus>(c.status);
  currentLevel = c.currentLevel;
  isOnBreak = c.onBreak;
  // The three counts below are measured from this stamp, so stamp and counts have to change
  // together.
  detailsReceivedAt = now;
  secondsToNextLevel = c.secondsToNextLevel;
  breakSecondsLeft = c.breakSecondsLeft;
  secondsToBreakAtDetails = c.secondsToBreak;
  registeredPlayersCount = c.registeredPlayers;
  playersLeft = c.playersLeft;
}

}  // namespace engine
