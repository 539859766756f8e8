/*
 * Turns the room's raw values into the table's types and those types into text for the screens.
 * Numeric codes and card strings are checked before they become enums or cards, and what does not
 * fit gives an empty result or a neutral value. Currencies live in one registry shared by the
 * whole process, guarded by a mutex and handed out as copies. Amounts in winning messages go
 * through formatAmount, which applies the currency's own conversion before the display rules.
 */
#include "platform/engine/table/TableTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdint>
#include <mutex>

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace {
constexpr const char* kRanks = "23456789TJQKA";
constexpr const char* kSuits = "CDHS";
}  // namespace

// Either case is accepted and stored as upper case, so "td" becomes T and D. A ten must be written
// with T: "10h" has three characters and is refused.
std::optional<Card> Card::fromString(const std::string& text) {
  if (text.size() != 2) return std::nullopt;
  char r = text[0], s = text[1];
  if (r == 't') r = 'T';
  if (r >= 'a' && r <= 'z') r = static_cast<char>(r - 'a' + 'A');
  if (s >= 'a' && s <= 'z') s = static_cast<char>(s - 'a' + 'A');
  if (std::string_view(kRanks).find(r) == std::string_view::npos ||
      std::string_view(kSuits).find(s) == std::string_view::npos)
    return std::nullopt;
  return Card{r, s};
}

// The braces build a string of two characters; parentheses would take the rank as a repeat count.
std::string Card::toString() const { return std::string{rank, suit}; }

std::string Card::getCardImage(bool) const {
  // The skin's choice of deck: the four-colour faces ("cards/<R><S>_4c") carry their own suffix.
  return "cards/" + toString() + (SkinFeatures::shared().fourColourDeck ? "_4c" : "");
}

std::optional<GameStatusType> gameStatusFromRaw(int raw) {
  // The range is checked before the cast, so no status outside the known ones gets into the enum
  // from here.
  if (raw < 0 || raw >= kGameStatusCount) return std::nullopt;
  return static_cast<GameStatusType>(raw);
}

std::string stringValue(GameStatusType status) {
  // The keys are indexed by the status number, which does not follow the order of play: hand over
  // is at 5 and the river at 6. A key moved here would label another status.
  static const char* keys[kGameStatusCount] = {
      "GAMESTATUS.WAITING",  "GAMESTATUS.DEALING", "GAMESTATUS.PREFLOP",  "GAMESTATUS.FLOP",  "GAMESTATUS.TURN",
      "GAMESTATUS.HANDOVER", "GAMESTATUS.RIVER",   "GAMESTATUS.SHOWDOWN", "GAMESTATUS.DRAW1", "GAMESTATUS.DRAW2",
      "GAMESTATUS.DRAW3",    "GAMESTATUS.ALLIN",   "GAMESTATUS.PAUSED",   "GAMESTATUS.BREAK", "GAMESTATUS.CLOSED"};
  int i = static_cast<int>(status);
  if (i < 0 || i >= kGameStatusCount) return {};
  return clean(keys[i]);
}

std::optional<BidType> bidTypeFromRaw(int raw) {
  // The codes have a gap: 10 to 19 are valid and so is 45, but 20 to 44 are not.
  if ((raw >= 10 && raw <= 19) || raw == 45) return static_cast<BidType>(raw);
  return std::nullopt;
}

std::string getTextToShow(BidType type) {
  switch (type) {
    case BidType::smallBlind:
      return clean("BID.SMALLBLIND");
    case BidType::bigBlind:
      return clean("BID.BIGBLIND");
    case BidType::ante:
      return clean("BID.ANTE");
    case BidType::check:
      return clean("BID.CHECK");
    case BidType::call:
      return clean("BID.CALL");
    case BidType::bet:
      return clean("BID.BET");
    case BidType::raise:
      return clean("BID.RAISE");
    case BidType::fold:
      return clean("BID.FOLD");
    case BidType::allIn:
      return clean("BID.ALLIN");
    case BidType::straddle:
      return clean("BID.STRADDLE");
    case BidType::bringIn:
      return clean("BID.BRINGIN");
  }
  // Reached only by a value that matches no case, such as an unchecked cast; it shows no text.
  return {};
}

PlayerStatus playerStatusFromCode(int64_t code) {
  // An unknown code, such as 0 or 9, becomes none instead of an empty optional, so callers get a
  // status they can use directly.
  if (code >= 1 && code <= 8) return static_cast<PlayerStatus>(code);
  return PlayerStatus::none;
}

std::string getStringValue(PlayerStatus status) {
  switch (status) {
    case PlayerStatus::playing:
      return clean("PLAYERSTATUS.PLAYING");
    case PlayerStatus::sittingOut:
      return clean("PLAYERSTATUS.SITTINGOUT");
    case PlayerStatus::waitingForBigBlind:
      return clean("PLAYERSTATUS.WAITINGBB");
    case PlayerStatus::sitOutNextHand:
      return clean("PLAYERSTATUS.SITOUTNEXTHAND");
    case PlayerStatus::away:
      return clean("PLAYERSTATUS.AWAY");
    case PlayerStatus::noChips:
      return clean("PLAYERSTATUS.NOCHIPS");
    case PlayerStatus::watching:
      return clean("PLAYERSTATUS.WATCHING");
    case PlayerStatus::sitOutNextBigBlind:
      return clean("PLAYERSTATUS.SITOUTNEXTBB");
    case PlayerStatus::none:
      return {};
  }
  return {};
}

std::optional<R2TState> r2tStateFromRaw(int64_t raw) {
  if (raw < 0 || raw > 2) return std::nullopt;
  return static_cast<R2TState>(raw);
}

foundation::Rgba selectedLabelColor(R2TState state) {
  switch (state) {
    case R2TState::on:
      return foundation::Rgba{0x34, 0xC7, 0x59, 255};
    case R2TState::off:
      return foundation::Rgba{0x8E, 0x8E, 0x93, 255};
    case R2TState::alwaysAsk:
      return foundation::Rgba{0xFF, 0xB3, 0x40, 255};
  }
  // White is the fallback for a value outside the three states.
  return foundation::Rgba{255, 255, 255, 255};
}

namespace {
// Guards the registry below; every access to the map in this namespace takes it first. It is not
// recursive, so a method holding it must not call another that locks.
std::mutex currencyMutex;
std::map<int, Currency>& currencies() {
  static std::map<int, Currency> map;
  return map;
}

// The decimals a divisor implies: 100 has two, 1 none, 2.5 two (a fraction of a unit shows).
int decimalsOf(double divisor) {
  // Written as a negation so that a NaN divisor also gives 0.
  if (!(divisor > 1)) return 0;
  int places = 0;
  // Counts the divisions by ten needed to reach 1: 100 goes to 10, then 1, which is two steps,
  // while 2.5 drops to 0.25 after one. The margin over 1 keeps a rounding remainder from adding a
  // place, and the cap of 8 ends the loop for huge values.
  for (double d = divisor; d > 1.0000001 && places < 8; d /= 10) ++places;
  return places;
}
}  // namespace

Currency Currency::withId(int id) {
  // An unknown id still yields a currency carrying that id, so callers need not handle a miss; use
  // registered to tell the two apart.
  if (auto c = registered(id)) return *c;
  return Currency{id, {}, 1};
}

std::optional<Currency> Currency::registered(int id) {
  std::lock_guard lock(currencyMutex);
  auto it = currencies().find(id);
  if (it == currencies().end()) return std::nullopt;
  // Returned as a copy, so it stays valid after the lock is released and the entry is replaced.
  return it->second;
}

std::optional<Currency> Currency::withCode(const std::string& code) {
  std::lock_guard lock(currencyMutex);
  // The map is ordered by id, so if two currencies share a code, the one with the lowest id is
  // returned.
  for (const auto& [id, c] : currencies())
    if (c.code == code) return c;
  return std::nullopt;
}

void Currency::registerCurrency(const Currency& currency) {
  std::lock_guard lock(currencyMutex);
  // An id already registered is overwritten; copies handed out earlier keep the old values.
  currencies()[currency.id] = currency;
}

int Currency::registerFromJson(const foundation::Json& list) {
  if (!list.is_array()) return 0;
  int count = 0;
  // Each entry stands alone: a bad one is logged and skipped without losing the rest. The lock is
  // taken per entry, so another thread may see the list half registered. Two entries with the same
  // id both count, and the later one stays.
  for (const auto& entry : list) {
    // Absent from anything but an object.
    const auto id = foundation::jsonOptionalInt(entry, "id");
    const auto code = foundation::jsonOptionalString(entry, "code");
    const auto divisor = foundation::jsonOptionalDouble(entry, "divisor");
    // The id must fit an int because it is narrowed below. The divisor may be absent, but one that
    // is given must be above 0 and under 1e12; the negated test also turns NaN away.
    if (!id || *id < 0 || *id > INT32_MAX || !code || code->empty() ||
        (divisor && !(*divisor > 0 && *divisor < 1e12))) {
      foundation::logWarning("session", "currency entry of the wrong shape skipped: {}", entry.dump().substr(0, 200));
      continue;
    }
    Currency c;
    c.id = static_cast<int>(*id);
    c.code = *code;
    c.divider = divisor.value_or(1);
    c.symbol = foundation::jsonString(entry, "symbol");
    auto places = foundation::jsonOptionalInt(entry, "decimalPlaces");
    // A missing or out-of-range count falls back to what the divisor implies: 9 places with a
    // divisor of 100 gives 2.
    c.decimalPlaces = places && *places >= 0 && *places <= 8 ? static_cast<int>(*places) : decimalsOf(c.divider);
    registerCurrency(c);
    ++count;
  }
  return count;
}

std::vector<Currency> Currency::allRegistered() {
  std::lock_guard lock(currencyMutex);
  std::vector<Currency> out;
  for (const auto& [id, c] : currencies()) out.push_back(c);
  return out;
}

void Currency::clearRegisteredForTesting() {
  std::lock_guard lock(currencyMutex);
  currencies().clear();
}

int CallTime::totalSeconds() const {
  double left = minutes * 60.0 + seconds;
  // Time runs only between acceptance and completion; otherwise the full allowance is reported.
  if (countingSince && isAccepted && !isCompleted) left -= runloop::RunLoop::main().now() - *countingSince;
  // Rounding up keeps the last partial second at 1, so state stays waiting until the time is
  // really used up. With 1:30 allowed and 12.4 seconds gone, 77.6 becomes 78. The tiny subtraction
  // stops floating-point noise from turning an exact 30 into 31, and the floor of 0 covers an
  // overrun.
  return std::max(0, static_cast<int>(std::ceil(left - 1e-9)));
}

std::string CallTime::timeRemainingString() const {
  int total = totalSeconds();
  char buf[32];
  // Only the seconds are padded: 78 gives "1:18" and 605 gives "10:05".
  std::snprintf(buf, sizeof buf, "%d:%02d", total / 60, total % 60);
  return buf;
}

CallTime::State CallTime::state() const {
  // Completion is tested first, so a completed call is free even with time left; an accepted one
  // becomes free by itself when the time runs out.
  if (isCompleted) return State::free;
  if (isAccepted) return totalSeconds() > 0 ? State::waiting : State::free;
  return State::notStarted;
}

bool Player::shouldShowFoldedCards(int, bool isHeld) const { return isFolded && isHeld && !knownCards().empty(); }

std::vector<Card> Player::knownCards() const {
  std::vector<Card> out;
  if (!cards) return out;
  for (const auto& c : *cards)
    if (c) out.push_back(*c);
  return out;
}

std::string formatAmount(double amount, const Currency& currency) {
  auto configuration = CurrencyDisplayer::configuration(currency);
  // Grouping is turned off on this local configuration, whatever the currency's configuration had
  // set.
  configuration.groupsThousands = false;
  return CurrencyDisplayer::display(currency.display(amount), configuration);
}

std::string PotResult::winningMessage() const {
  std::string out;
  for (const auto& w : winners) {
    if (!out.empty()) out += "\n";
    // A winner without a name is shown by player id, so the line is never left without a subject.
    std::string name = w.name.empty() ? std::to_string(w.playerID) : w.name;
    // Winners are joined one per line, and each picks its own figure: the whole pot when
    // showsPotAmount is set, else that winner's amount.
    out += name + " " + clean("TEXT.WINS") + " " +
           formatAmount(static_cast<double>(w.showsPotAmount ? potAmount : w.amount), currency);
  }
  return out;
}

}  // namespace engine
