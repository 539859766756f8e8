/*
 * Turns the room's table messages into changes on the ActiveTableModel and calls on its delegates,
 * and writes snapshots and events as JSON. An event is decoded in full first: its payload by the
 * decoder registered under its name, its state into a TableSnapshot. After that the snapshot is
 * checked and applied, the event's own model step runs, the turn state is refreshed and the
 * delegate call is dispatched, so delegates find the model already updated. A snapshot is partial:
 * a field it does not carry leaves the model's value alone. Malformed input is logged and answered
 * with false, before the model has changed.
 */
#include "platform/engine/table/TableWire.h"

#include "platform/engine/RabbitHuntingPricer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/RunItTwiceQuestion.h"
#include "platform/engine/table/TableRules.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/foundation/Log.h"

namespace engine {

using foundation::Json;

namespace {

// An empty optional writes no key at all, which a reader takes as "unchanged". Writing null
// instead would mean something else for turn, cardsReturnTurn and dealerStatus, where it clears
// the value.
template <class T>
void put(Json& j, const char* key, const std::optional<T>& v) {
  if (v) j[key] = *v;
}
// Null counts as a missing key and leaves v as it was. A value that cannot convert to T makes get
// throw, and the message handlers below refuse the whole message for it.
template <class T>
void take(const Json& j, const char* key, std::optional<T>& v) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  v = it->template get<T>();
}
// For fields with a default: v keeps what it held when the key is missing or null, so the defaults
// come from the freshly made struct the library hands to from_json.
template <class T>
void takeOr(const Json& j, const char* key, T& v) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  it->get_to(v);
}
// A payload or snapshot of the wrong shape.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Integers only: 2.5 is not a seat.
int64_t integer(const Json& j, const char* key, int64_t fallback = 0) {
  // Read through jsonAsInt because the library's own conversion would cut 2.5 to 2. Missing and
  // null both give the fallback, so a field that must be present needs a fallback the later checks
  // refuse, as "seat" does with -1.
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  auto v = foundation::jsonAsInt(*it);
  if (!v) throw Malformed(std::string(key) + " is not an integer");
  return *v;
}
// Fields the model keeps as int: a 64-bit value that does not fit is refused, not wrapped
// (4294967301 seats are not 5).
int smallInteger(const Json& j, const char* key, int fallback = 0) {
  int64_t v = integer(j, key, fallback);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw Malformed(std::string(key) + " out of range");
  return static_cast<int>(v);
}
// Needed at the head of the readers because find and contains on an array, a number or a text just
// report no key: without it a seat sent as 7 would pass for an object with every field missing.
void requireObject(const Json& j) {
  if (!j.is_object()) throw Malformed("an object is needed");
}

}  // namespace

// The JSON library finds these to_json and from_json pairs by name and argument type. Assignments
// such as j["callTime"] = ... and calls such as get<TurnSnapshot>() run through them, vectors and
// optionals included, so a signature change shows up far from here.
void to_json(Json& j, const CallTimeSnapshot& v) {
  j = Json{{"minutes", v.minutes}, {"seconds", v.seconds}, {"accepted", v.accepted}, {"completed", v.completed}};
}
// A missing time part reads as 0 and a missing flag keeps the struct's default, so {"minutes": 2}
// is two minutes exactly.
void from_json(const Json& j, CallTimeSnapshot& v) {
  requireObject(j);
  v.minutes = smallInteger(j, "minutes");
  v.seconds = smallInteger(j, "seconds");
  takeOr(j, "accepted", v.accepted);
  takeOr(j, "completed", v.completed);
}

void to_json(Json& j, const SeatSnapshot& v) {
  j = Json{{"seat", v.seat},
           {"playerID", v.playerID},
           {"name", v.name},
           {"chips", v.chips},
           {"betAmount", v.betAmount},
           {"status", v.status},
           {"isDealer", v.isDealer},
           {"isFolded", v.isFolded},
           {"isAllIn", v.isAllIn},
           {"hasCards", v.hasCards},
           {"hasStraddle", v.hasStraddle},
           {"country", v.country},
           {"avatarName", v.avatarName},
           {"bounty", v.bounty}};
  // From here on a field is written only when it holds something, which keeps an ordinary seat
  // short. The reader leaves its own initial value in place for each key that is missing.
  if (!v.frameImageName.empty()) j["frameImageName"] = v.frameImageName;
  if (!v.avatarFrameImageName.empty()) j["avatarFrameImageName"] = v.avatarFrameImageName;
  if (v.isRock) j["isRock"] = true;
  if (v.isPro) j["isPro"] = true;
  if (v.hasNote) j["hasNote"] = true;
  if (v.capChips > 0) j["capChips"] = v.capChips;
  put(j, "disconnectSeconds", v.disconnectSeconds);
  if (!v.drawCounts.empty()) j["drawCounts"] = v.drawCounts;
  if (v.rebuysUsed > 0) j["rebuysUsed"] = v.rebuysUsed;
  put(j, "cards", v.cards);
  put(j, "r2tCards", v.r2tCards);
  put(j, "r2tState", v.r2tState);
  if (v.callTime) j["callTime"] = *v.callTime;
}
void from_json(const Json& j, SeatSnapshot& v) {
  requireObject(j);
  // -1 marks a missing index, which snapshotFault then refuses. A fallback of 0 would let a seat
  // without an index overwrite the first one.
  v.seat = smallInteger(j, "seat", -1);
  v.playerID = integer(j, "playerID");
  takeOr(j, "name", v.name);
  takeOr(j, "chips", v.chips);
  takeOr(j, "betAmount", v.betAmount);
  // Kept as the raw code; playerFrom turns it into a PlayerStatus. A missing status reads as 0,
  // which becomes PlayerStatus::none.
  v.status = smallInteger(j, "status");
  takeOr(j, "isDealer", v.isDealer);
  takeOr(j, "isFolded", v.isFolded);
  takeOr(j, "isAllIn", v.isAllIn);
  takeOr(j, "hasCards", v.hasCards);
  takeOr(j, "hasStraddle", v.hasStraddle);
  take(j, "cards", v.cards);
  take(j, "r2tCards", v.r2tCards);
  // The null test matters: smallInteger would read null as 0, and 0 is R2TState::on, so a player
  // who made no choice would appear to have switched it on.
  if (j.contains("r2tState") && !j["r2tState"].is_null()) v.r2tState = smallInteger(j, "r2tState");
  take(j, "callTime", v.callTime);
  takeOr(j, "country", v.country);
  takeOr(j, "avatarName", v.avatarName);
  takeOr(j, "frameImageName", v.frameImageName);
  takeOr(j, "avatarFrameImageName", v.avatarFrameImageName);
  takeOr(j, "isRock", v.isRock);
  takeOr(j, "isPro", v.isPro);
  takeOr(j, "hasNote", v.hasNote);
  takeOr(j, "capChips", v.capChips);
  take(j, "disconnectSeconds", v.disconnectSeconds);
  takeOr(j, "drawCounts", v.drawCounts);
  v.rebuysUsed = smallInteger(j, "rebuysUsed");
  takeOr(j, "bounty", v.bounty);
}

void to_json(Json& j, const PotSnapshot& v) { j = Json{{"amount", v.amount}, {"isR2T", v.isR2T}}; }
void from_json(const Json& j, PotSnapshot& v) {
  requireObject(j);
  // Pot amounts are whole numbers in the smallest unit, so a fraction is refused here, while a
  // seat's chips and bet may be fractional.
  v.amount = integer(j, "amount");
  takeOr(j, "isR2T", v.isR2T);
}

void to_json(Json& j, const TurnBetting& v) {
  j = Json{{"betToMatch", v.betToMatch}, {"callAmount", v.callAmount}, {"minTotal", v.minTotal},
           {"maxTotal", v.maxTotal},     {"raises", v.raises},         {"roundBet", v.roundBet},
           {"stack", v.stack},           {"potBet", v.potBet},         {"pot", v.pot},
           {"bigBlind", v.bigBlind},     {"smallBlind", v.smallBlind}, {"raiseSize", v.raiseSize},
           {"doubleBet", v.doubleBet},   {"street", v.street}};
  // Left out when there is none; the reader gives 0 for the missing key, so the value survives the
  // round trip.
  if (v.bringIn > 0) j["bringIn"] = v.bringIn;
}
void from_json(const Json& j, TurnBetting& v) {
  requireObject(j);
  // A missing amount becomes 0, and negative or oversized ones still pass at this point.
  // bettingValid refuses those once the whole turn has been read.
  v.betToMatch = integer(j, "betToMatch");
  v.callAmount = integer(j, "callAmount");
  v.minTotal = integer(j, "minTotal");
  v.maxTotal = integer(j, "maxTotal");
  takeOr(j, "raises", v.raises);
  v.roundBet = integer(j, "roundBet");
  v.stack = integer(j, "stack");
  v.potBet = integer(j, "potBet");
  v.pot = integer(j, "pot");
  v.bigBlind = integer(j, "bigBlind");
  v.smallBlind = integer(j, "smallBlind");
  v.raiseSize = integer(j, "raiseSize");
  v.doubleBet = integer(j, "doubleBet");
  v.bringIn = integer(j, "bringIn");
  v.street = static_cast<int>(integer(j, "street"));
}

void to_json(Json& j, const TurnSnapshot& v) {
  j = Json{{"playerID", v.playerID}, {"totalTime", v.totalTime}, {"isTimeBank", v.isTimeBank}};
  // Leaving the remaining time out stands for a turn with all its time left: turnFrom then uses
  // totalTime.
  put(j, "remainingTime", v.remainingTime);
  put(j, "betting", v.betting);
}
void from_json(const Json& j, TurnSnapshot& v) {
  requireObject(j);
  v.playerID = integer(j, "playerID");
  // The one field of a turn without a default: at throws when the key is missing, and the message
  // that carries the turn is refused.
  j.at("totalTime").get_to(v.totalTime);
  take(j, "remainingTime", v.remainingTime);
  takeOr(j, "isTimeBank", v.isTimeBank);
  take(j, "betting", v.betting);
}

void to_json(Json& j, const TableSnapshot& v) {
  // Set to an object at once so that a snapshot with no fields is written as {}. A default Json is
  // null, which the handlers read as no state at all.
  j = Json::object();
  put(j, "summary", v.summary);
  put(j, "seatCount", v.seatCount);
  put(j, "seats", v.seats);
  put(j, "seatPositions", v.seatPositions);
  put(j, "board", v.board);
  put(j, "boardT1", v.boardT1);
  put(j, "boardT2", v.boardT2);
  put(j, "pots", v.pots);
  put(j, "status", v.status);
  put(j, "handNumber", v.handNumber);
  put(j, "previousHandNumber", v.previousHandNumber);
  // A turn has three forms on the wire: no key leaves the running turn alone, null ends it, an
  // object replaces it. When both clearTurn and turn are set, clearing wins, as it does in
  // applySnapshot.
  if (v.clearTurn)
    j["turn"] = nullptr;
  else
    put(j, "turn", v.turn);
  if (v.clearCardsReturnTurn)
    j["cardsReturnTurn"] = nullptr;
  else
    put(j, "cardsReturnTurn", v.cardsReturnTurn);
  put(j, "playerStatus", v.playerStatus);
  put(j, "minimumBuyIn", v.minimumBuyIn);
  put(j, "maximumBuyIn", v.maximumBuyIn);
  put(j, "currencyId", v.currencyId);
  put(j, "currencyDivider", v.currencyDivider);
  put(j, "isTournament", v.isTournament);
  put(j, "isTripleDraw", v.isTripleDraw);
  put(j, "isFixedLimit", v.isFixedLimit);
  put(j, "isDrawRound", v.isDrawRound);
  put(j, "rabbitHuntingOffered", v.rabbitHuntingOffered);
  put(j, "isAddonAvailable", v.isAddonAvailable);
  put(j, "bigBlindPosted", v.bigBlindPosted);
  put(j, "breakSecondsLeft", v.breakSecondsLeft);
  put(j, "bountyCount", v.bountyCount);
  put(j, "hidesBreakLine", v.hidesBreakLine);
  put(j, "handStrengthKey", v.handStrengthKey);
  put(j, "battleshipBoard", v.battleshipBoard);
  put(j, "chatAllowed", v.chatAllowed);
  // The same three forms as for the turns: no key, null to clear, an object to replace.
  if (v.clearDealerStatus) {
    j["dealerStatus"] = nullptr;
  } else if (v.dealerStatus) {
    j["dealerStatus"] = Json{{"imageURL", v.dealerStatus->imageURL},
                             {"nextLevel", v.dealerStatus->nextLevel},
                             {"nextLevelPrice", v.dealerStatus->nextLevelPrice},
                             {"nextDealerPrice", v.dealerStatus->nextDealerPrice}};
  }
}

void from_json(const Json& j, TableSnapshot& v) {
  requireObject(j);
  // The lobby row stays raw JSON here; applySnapshot decodes it with LobbyTable::fromJson and
  // refuses the snapshot if that fails. Unlike the fields read with take, a null summary is an
  // error and not a missing one.
  if (j.contains("summary")) {
    requireObject(j["summary"]);
    v.summary = j["summary"];
  }
  // Integer fields go through smallInteger or integer rather than take, so that a fraction or a
  // number too large for the field is refused instead of converted.
  if (j.contains("seatCount")) v.seatCount = smallInteger(j, "seatCount");
  take(j, "seats", v.seats);
  take(j, "seatPositions", v.seatPositions);
  take(j, "board", v.board);
  take(j, "boardT1", v.boardT1);
  take(j, "boardT2", v.boardT2);
  take(j, "pots", v.pots);
  if (j.contains("status")) v.status = smallInteger(j, "status");
  if (j.contains("handNumber")) v.handNumber = integer(j, "handNumber");
  if (j.contains("previousHandNumber")) v.previousHandNumber = integer(j, "previousHandNumber");
  // Null is an instruction here, not a gap: it ends the turn. A snapshot that only moves chips
  // must therefore leave the key out, or it would stop the player's clock.
  if (j.contains("turn")) {
    if (j["turn"].is_null())
      v.clearTurn = true;
    else
      v.turn = j["turn"].get<TurnSnapshot>();
  }
  if (j.contains("cardsReturnTurn")) {
    if (j["cardsReturnTurn"].is_null())
      v.clearCardsReturnTurn = true;
    else
      v.cardsReturnTurn = j["cardsReturnTurn"].get<TurnSnapshot>();
  }
  if (j.contains("playerStatus")) v.playerStatus = smallInteger(j, "playerStatus");
  take(j, "minimumBuyIn", v.minimumBuyIn);
  take(j, "maximumBuyIn", v.maximumBuyIn);
  if (j.contains("currencyId")) v.currencyId = smallInteger(j, "currencyId");
  if (j.contains("currencyDivider")) v.currencyDivider = integer(j, "currencyDivider");
  take(j, "isTournament", v.isTournament);
  take(j, "isTripleDraw", v.isTripleDraw);
  take(j, "isFixedLimit", v.isFixedLimit);
  take(j, "isDrawRound", v.isDrawRound);
  take(j, "rabbitHuntingOffered", v.rabbitHuntingOffered);
  take(j, "isAddonAvailable", v.isAddonAvailable);
  take(j, "bigBlindPosted", v.bigBlindPosted);
  if (j.contains("breakSecondsLeft")) v.breakSecondsLeft = smallInteger(j, "breakSecondsLeft");
  if (j.contains("bountyCount")) v.bountyCount = smallInteger(j, "bountyCount");
  take(j, "hidesBreakLine", v.hidesBreakLine);
  take(j, "handStrengthKey", v.handStrengthKey);
  take(j, "chatAllowed", v.chatAllowed);
  // Kept as raw JSON and wrapped in a BattleshipHolder when applied. Null is ignored like a
  // missing key, so a snapshot cannot clear the board this way.
  if (j.contains("battleshipBoard") && !j["battleshipBoard"].is_null()) v.battleshipBoard = j["battleshipBoard"];
  if (j.contains("dealerStatus")) {
    const Json& d = j["dealerStatus"];
    if (d.is_null()) {
      v.clearDealerStatus = true;
    } else {
      requireObject(d);
      DealerStatus status;
      // A dealer status must name its image, as at throws without the key. The level and the
      // prices may be missing and stay 0, which for the prices means none.
      d.at("imageURL").get_to(status.imageURL);
      if (d.contains("nextLevel")) status.nextLevel = smallInteger(d, "nextLevel");
      takeOr(d, "nextLevelPrice", status.nextLevelPrice);
      takeOr(d, "nextDealerPrice", status.nextDealerPrice);
      v.dealerStatus = status;
    }
  }
}

// Only isTableEventName reads this list here; handleTableEvent looks names up in makeDecoders. A
// new event therefore needs a decoder to work at all, and an entry here to be recognised by name.
// dealerChat has a decoder but no entry. reservedEvent34 and reservedEvent37 stand at the
// positions their numbers give, counting from 1, so inserting a name before them would break that
// match.
const std::vector<std::string_view> kTableEventNames = {
    "updateHUD",
    "jackpotWon",
    "rabbitHuntingRequested",
    "communityCardsChanged",
    "potsLayoutChanged",
    "chipsMovedToPlayer",
    "chipsMovedToPot",
    "playerChanged",
    "tableChanged",
    "dealerStatusChanged",
    "tableDataLoaded",
    "turnStarted",
    "playerBid",
    "playerUpdated",
    "handReset",
    "betsCollected",
    "rebuyNeeded",
    "addonOffered",
    "reEntryOffered",
    "playerStatusChanged",
    "reconstructPlayersAndChips",
    "playerCardsChanged",
    "playerSeatUpdated",
    "playerDataChanged",
    "playerDataUpdated",
    "potResults",
    "tableCleared",
    "tournamentEnded",
    "showCardsQuestion",
    "turnTimerStarted",
    "playerValueChanged",
    "gameStatusChanged",
    "buyChipsStatus",
    "reservedEvent34",
    "joinResult",
    "potsLayoutChangedForTable",
    "reservedEvent37",
    "bettingControlsChanged",
    "rabbitHuntingPriceChanged",
    "rabbitHuntingAvailabilityChanged",
    "breakStateChanged",
    "chatMessageReceived",
    "tournamentFinishedForPlayer",
    "cardsReturnTurnStarted",
    "mixedVariantChanged",
    "seventyTwoWon",
    "battleshipBoardChanged",
};

bool isTableEventName(std::string_view name) {
  return std::find(kTableEventNames.begin(), kTableEventNames.end(), name) != kTableEventNames.end();
}

// Writes a message under the same keys handleTableEvent reads. The name is not checked against the
// list. A null payload is written as null, which the handler treats as no payload, and without a
// state the key is left out.
Json tableEventJson(int64_t tableId, std::string_view event, Json payload, const std::optional<TableSnapshot>& state) {
  namespace t = protocol::table;
  Json j{{t::kTableId, tableId}, {t::kEvent, std::string(event)}, {t::kPayload, std::move(payload)}};
  if (state) j[t::kState] = *state;
  return j;
}

// --- Applying a snapshot ---

namespace {

// Bounds both a sent seat count (0 to 10) and a seat index (0 to 9), in step with the ten places
// of CellPosition.
constexpr int kMaxSeats = 10;

// Keeps the positions: an empty text is a card whose face is unknown and becomes an empty entry.
// {"AS", ""} gives two entries, of which only the first has a face.
std::vector<std::optional<Card>> cardsFrom(const std::vector<std::string>& texts) {
  std::vector<std::optional<Card>> out;
  for (const auto& s : texts) out.push_back(s.empty() ? std::nullopt : Card::fromString(s));
  return out;
}
// Drops a text that is no card, which would shift the cards after it to the left. applySnapshot
// calls this only after cardsValid has refused such boards, so there each text yields a card.
std::vector<Card> boardFrom(const std::vector<std::string>& texts) {
  std::vector<Card> out;
  for (const auto& s : texts)
    if (auto c = Card::fromString(s)) out.push_back(*c);
  return out;
}
// allowHidden is true for the cards at a seat, where an empty text means face down, and false for
// the boards, where each card must be known. A missing list is valid, as it changes nothing.
bool cardsValid(const std::optional<std::vector<std::string>>& texts, bool allowHidden) {
  if (!texts) return true;
  for (const auto& s : *texts) {
    if (s.empty() && allowHidden) continue;
    if (!Card::fromString(s)) return false;
  }
  return true;
}
// Amounts from the room: whole or fractional, never negative, at most the largest amount.
bool amountValid(double v) { return std::isfinite(v) && v >= 0 && v <= static_cast<double>(protocol::kMaxAmount); }
// An amount that was not sent is valid: the model keeps the one it has.
bool amountValid(const std::optional<double>& v) { return !v || amountValid(*v); }
bool potsValid(const std::optional<std::vector<PotSnapshot>>& pots) {
  if (!pots) return true;
  // Each pot and their sum (the table's total pot) within range.
  int64_t total = 0;
  // Each amount is bounded before it is added and the sum is tested after each step, so the
  // running total stays below or at twice kMaxAmount however many pots are listed. Testing only at
  // the end would let a long list overflow it.
  for (const auto& p : *pots) {
    if (p.amount < 0 || p.amount > protocol::kMaxAmount) return false;
    total += p.amount;
    if (total > protocol::kMaxAmount) return false;
  }
  return true;
}
// Besides the range of each amount, the bet limits must be in order: a minimum of 500 with a
// maximum of 500 passes, 600 with 500 does not. A turn without betting data is valid.
bool bettingValid(const std::optional<TurnBetting>& b) {
  if (!b) return true;
  auto ok = [](int64_t v) { return v >= 0 && v <= protocol::kMaxAmount; };
  return ok(b->betToMatch) && ok(b->callAmount) && ok(b->minTotal) && ok(b->maxTotal) && ok(b->roundBet) &&
         ok(b->stack) && ok(b->potBet) && ok(b->pot) && ok(b->bigBlind) && ok(b->smallBlind) && ok(b->raiseSize) &&
         ok(b->doubleBet) && ok(b->bringIn) && b->minTotal <= b->maxTotal && b->street >= 0 && b->street <= 8;
}
// Player 0 means an empty seat, which cannot be on turn. The times are tested with >= so that NaN
// fails as well. A missing remaining time is fine, since turnFrom fills it in.
bool turnValid(const std::optional<TurnSnapshot>& t) {
  return !t || (t->playerID != 0 && t->totalTime >= 0 && (!t->remainingTime || *t->remainingTime >= 0) &&
                bettingValid(t->betting));
}

// Refuses what would put the model out of its ranges.
std::optional<std::string> snapshotFault(const TableSnapshot& s) {
  if (s.seatCount && (*s.seatCount < 0 || *s.seatCount > kMaxSeats)) return "seatCount out of range";
  // applySnapshot later casts this number straight to GameStatusType and relies on the check made
  // here.
  if (s.status && !gameStatusFromRaw(*s.status)) return "status out of range";
  if (s.seats)
    for (const auto& seat : *s.seats) {
      // applySnapshot uses the index to write into the players without a further check, and grows
      // the row to at most kMaxSeats, so an index of 10 must stop here.
      if (seat.seat < 0 || seat.seat >= kMaxSeats) return "seat index out of range";
      if (!cardsValid(seat.cards, true) || !cardsValid(seat.r2tCards, true)) return "bad card";
      if (!amountValid(seat.chips) || !amountValid(seat.betAmount) || !amountValid(seat.bounty) ||
          !amountValid(seat.capChips))
        return "seat amount out of range";
      // Written as a negated range so that NaN is refused too. The protection may last at most
      // 3600 seconds, an hour.
      if (seat.disconnectSeconds && !(*seat.disconnectSeconds >= 0 && *seat.disconnectSeconds <= 3600))
        return "disconnection protection out of range";
      // A hand may list up to 8 draws, each with 0 to 7 changed cards. A 9, or a ninth entry,
      // refuses the whole snapshot.
      if (seat.rebuysUsed < 0 || seat.drawCounts.size() > 8 ||
          std::any_of(seat.drawCounts.begin(), seat.drawCounts.end(), [](int n) { return n < 0 || n > 7; }))
        return "seat count out of range";
    }
  // The positions are CellPosition values, 0 to 9.
  if (s.seatPositions)
    for (int p : *s.seatPositions)
      if (p < 0 || p > 9) return "seat position out of range";
  if (!cardsValid(s.board, false) || !cardsValid(s.boardT1, false) || !cardsValid(s.boardT2, false)) return "bad card";
  if (!turnValid(s.turn) || !turnValid(s.cardsReturnTurn)) return "bad turn";
  if (!potsValid(s.pots)) return "pot amount out of range";
  if (!amountValid(s.minimumBuyIn) || !amountValid(s.maximumBuyIn)) return "buy-in out of range";
  if (s.dealerStatus && (!amountValid(s.dealerStatus->nextLevelPrice) || !amountValid(s.dealerStatus->nextDealerPrice)))
    return "dealer price out of range";
  return std::nullopt;
}

// Builds the player from nothing, so a seat in a snapshot replaces the whole player and does not
// merge into the old one. What SeatSnapshot does not carry over, such as the value set by
// playerValueChanged, goes back to its default.
Player playerFrom(const SeatSnapshot& s) {
  Player p;
  p.id = s.playerID;
  // Id 0 is an empty seat. Returning before the other fields are copied keeps a leftover name or
  // stack in the message from showing there.
  if (p.id == 0) return p;
  p.name = s.name;
  p.chips = s.chips;
  p.betAmount = s.betAmount;
  p.status = playerStatusFromCode(s.status);
  p.isDealer = s.isDealer;
  p.isFolded = s.isFolded;
  p.isAllIn = s.isAllIn;
  p.hasStraddle = s.hasStraddle;
  p.country = s.country;
  p.avatarName = s.avatarName;
  p.frameImageName = s.frameImageName;
  p.avatarFrameImageName = s.avatarFrameImageName;
  p.isRock = s.isRock;
  p.isPro = s.isPro;
  p.hasNote = s.hasNote;
  p.capChips = s.capChips;
  // Counted down on the client's clock from the moment the picture arrived.
  if (s.disconnectSeconds && *s.disconnectSeconds > 0)
    p.disconnectedUntil = runloop::RunLoop::main().now() + *s.disconnectSeconds;
  p.drawCounts = s.drawCounts;
  p.rebuysUsed = s.rebuysUsed;
  p.bounty = s.bounty;
  // Left empty when the snapshot has no cards key, which differs from an empty list: the first
  // says the cards are not known, the second that there are none.
  if (s.cards) p.cards = cardsFrom(*s.cards);
  if (s.r2tCards) p.r2tCards = cardsFrom(*s.r2tCards);
  // A list of cards implies the flag, even when all of them are face down: {"", ""} counts as two
  // cards.
  p.hasCards = s.hasCards || (p.cards && !p.cards->empty());
  if (s.r2tState) p.r2tState = r2tStateFromRaw(*s.r2tState);
  // CallTime declares isCompleted before isAccepted, the other way round from the snapshot's JSON,
  // and as both are bool the compiler would not notice a swap. The last value is countingSince:
  // the time left was correct at this moment, and the countdown runs from it.
  if (s.callTime)
    p.callTime = CallTime{s.callTime->minutes, s.callTime->seconds, s.callTime->completed, s.callTime->accepted,
                          runloop::RunLoop::main().now()};
  return p;
}

// Declared without a body: each kind of turn has its own specialization below, and using it with a
// type that has none fails to build.
template <class Turn, class... Extra>
std::shared_ptr<Turn> turnFrom(int64_t tableId, const TurnSnapshot& s);

template <>
std::shared_ptr<PlayerTurnChange> turnFrom<PlayerTurnChange>(int64_t tableId, const TurnSnapshot& s) {
  // Without a remaining time the turn starts full: a total of 20 and no remaining time gives 20
  // left, while 20 with 7 gives 7 left out of 20.
  auto turn = std::make_shared<PlayerTurnChange>(tableId, s.playerID, s.totalTime,
                                                 s.remainingTime.value_or(s.totalTime), s.isTimeBank);
  turn->setBetting(s.betting);
  return turn;
}
template <>
std::shared_ptr<PlayerTurnCardsReturnChange> turnFrom<PlayerTurnCardsReturnChange>(int64_t tableId,
                                                                                   const TurnSnapshot& s) {
  // This kind of turn takes only the time left, so the total serves merely as the fallback; time
  // bank and betting data are not passed on.
  return std::make_shared<PlayerTurnCardsReturnChange>(tableId, s.playerID, s.remainingTime.value_or(s.totalTime));
}

}  // namespace

// Checks everything before the first write, so a refused snapshot leaves the model exactly as it
// was. handleTableOpened and handleTableEvent count on that. Past the checks nothing is refused
// any more, and the steps run from the lobby row to the separate fields so that the more specific
// value wins.
bool applySnapshot(ActiveTableModel& m, const TableSnapshot& s) {
  // The lobby row is decoded once, both to check it and to apply it.
  std::optional<LobbyTable> summary = s.summary ? LobbyTable::fromJson(*s.summary) : std::nullopt;
  auto fault = snapshotFault(s);
  if (!fault && s.summary && !summary) fault = "bad summary";
  if (fault) {
    foundation::logWarning("table", "table {}: snapshot refused: {}", m.tableID, *fault);
    return false;
  }
  if (summary) {
    // The positions come with the seats, not with the lobby row: a row without them keeps them.
    std::vector<int> positions = std::move(m.summary.seatPositions);
    m.summary = *summary;
    // The row's own id is overwritten, so the summary carries the id of the model it belongs to
    // whatever the room put in the row.
    m.summary.id = m.tableID;
    if (m.summary.seatPositions.empty()) m.summary.seatPositions = std::move(positions);
    m.isTournament = summary->isTournament();
  }
  // Comes after the summary so that the flag sent on its own overrides the one derived from the
  // lobby row.
  if (s.isTournament) m.isTournament = *s.isTournament;
  // The id has to come first: withId replaces the whole currency, divider included. In the other
  // order a divider sent along would be lost, and an unregistered id would leave the divider at 1.
  if (s.currencyId) m.currency = Currency::withId(*s.currencyId);
  if (s.currencyDivider) m.currency.divider = *s.currencyDivider;

  // Read before anything is written, so that the end of this function can tell whether the hand
  // has changed. Without a game it counts as hand 0.
  const int64_t handBefore = m.game ? m.game->handNumber : 0;
  // Only these fields create a game. A snapshot with nothing but a status or a turn leaves a table
  // without a game as it is.
  bool touchesGame = s.seatCount || s.seats || s.board || s.boardT1 || s.boardT2 || s.pots || s.handNumber ||
                     s.previousHandNumber || s.bountyCount || s.hidesBreakLine;
  if (touchesGame && !m.game) m.game.emplace(m.tableID);
  if (m.game) {
    TableGame& g = *m.game;
    // Without a sent count the row does not shrink: it takes the larger of the players present and
    // the lobby row's count. Listed seats can extend it: a count of 6 with a seat at index 8 gives
    // 9. A sent count may cut it, so 6 at a table of 9 drops the last three players unless a
    // listed seat reaches further.
    int seatCount = s.seatCount.value_or(std::max<int>(static_cast<int>(g.players.size()), m.summary.seatCount));
    if (s.seatCount) m.summary.seatCount = *s.seatCount;
    if (s.seats)
      for (const auto& seat : *s.seats) seatCount = std::max(seatCount, seat.seat + 1);
    g.players.resize(static_cast<std::size_t>(std::min(seatCount, kMaxSeats)));
    // Only the listed seats are replaced; the others keep their players. The resize above has
    // already made room for the highest listed index.
    if (s.seats)
      for (const auto& seat : *s.seats) g.players[static_cast<std::size_t>(seat.seat)] = playerFrom(seat);
    // An empty list is not the same as a missing one: it clears the board, while a missing list
    // keeps the cards on it.
    if (s.board) g.publicCards = boardFrom(*s.board);
    if (s.boardT1) g.communityT1Cards = boardFrom(*s.boardT1);
    if (s.boardT2) g.communityT2Cards = boardFrom(*s.boardT2);
    // Pots are replaced as a set, never merged, so a snapshot that sends pots must send all of
    // them.
    if (s.pots) {
      g.pots.clear();
      for (const auto& p : *s.pots) g.pots.push_back(PotDetail{p.amount, p.isR2T});
    }
    if (s.handNumber) g.handNumber = *s.handNumber;
    if (s.previousHandNumber) g.previousHandNumber = *s.previousHandNumber;
    if (s.bountyCount) g.bountyCount = *s.bountyCount;
    if (s.hidesBreakLine) g.hidesBreakLine = *s.hidesBreakLine;
  }
  if (s.seatPositions) m.summary.seatPositions = *s.seatPositions;
  if (s.status) m.status = static_cast<GameStatusType>(*s.status);
  if (s.clearTurn)
    m.setCurrentTurn(nullptr);
  else if (s.turn)
    m.setCurrentTurn(turnFrom<PlayerTurnChange>(m.tableID, *s.turn));
  if (s.clearCardsReturnTurn)
    m.setCurrentCardsReturnTurn(nullptr);
  else if (s.cardsReturnTurn)
    m.setCurrentCardsReturnTurn(turnFrom<PlayerTurnCardsReturnChange>(m.tableID, *s.cardsReturnTurn));
  // The model holds "no status" as an empty optional, so a code outside 1 to 8 clears the status
  // instead of storing PlayerStatus::none.
  if (s.playerStatus) {
    auto status = playerStatusFromCode(*s.playerStatus);
    m.playerStatus = status == PlayerStatus::none ? std::nullopt : std::optional<PlayerStatus>(status);
  }
  if (s.minimumBuyIn) m.minimumBuyIn = *s.minimumBuyIn;
  if (s.maximumBuyIn) m.maximumBuyIn = *s.maximumBuyIn;
  if (s.isTripleDraw) m.isTripleDraw = *s.isTripleDraw;
  if (s.isFixedLimit) m.isFixedLimit = *s.isFixedLimit;
  if (s.isDrawRound) m.isDrawRound = *s.isDrawRound;
  if (s.rabbitHuntingOffered) m.rabbitHuntingOffered = *s.rabbitHuntingOffered;
  if (s.isAddonAvailable) m.isAddonAvailable = *s.isAddonAvailable;
  if (s.bigBlindPosted) m.bigBlindPosted = *s.bigBlindPosted;
  if (s.chatAllowed) m.chatAllowed = *s.chatAllowed;
  if (s.breakSecondsLeft) m.breakSecondsLeft = *s.breakSecondsLeft;
  if (s.handStrengthKey) m.handStrengthKey = *s.handStrengthKey;
  if (s.clearDealerStatus)
    m.dealerStatus.reset();
  else if (s.dealerStatus)
    m.dealerStatus = *s.dealerStatus;
  // The board hangs on the tournament info, which may not exist yet. It is then made with the
  // tournament id of the lobby row, or 0 if the row has none.
  if (s.battleshipBoard) {
    if (!m.tournamentInfo) {
      m.tournamentInfo.emplace();
      m.tournamentInfo->id = m.summary.tournamentID.value_or(0);
    }
    m.tournamentInfo->battleship = BattleshipHolder{*s.battleshipBoard};
  }
  // A draw chosen ahead belongs to its hand: a new hand starts with none.
  if (m.game && m.game->handNumber != handBefore) {
    m.drawUIState = DrawUIState{};
    m.preDrawAction = PreDrawAction::none;
  }
  // Worked out anew after each snapshot and last of all, because the rule reads the model as the
  // steps above have left it.
  m.drawUIState.precheckToggled = rules::offersDrawPreCheck(m);
  return true;
}

// --- Decoding the events ---

namespace {

using Call = ServerMessageHandler::Call;
using D = PokerGameHandleDelegate;

// What one event does: an optional step on the model (after the snapshot), then the call.
struct Decoded {
  // Empty when the event changes nothing beyond its snapshot. It runs only if the table is open in
  // the manager, while the call is dispatched either way, so the call must not depend on this step
  // having run.
  std::function<void(ActiveTableModel&)> onModel;
  Call call;
  // The event names no table in its arguments: only that table's delegates hear it.
  bool tableScoped = false;
};
using Decoder = std::function<Decoded(const Json* payload, int64_t tableId)>;

[[noreturn]] void malformed(const std::string& why) { throw Malformed(why); }

// A null pointer stands for an event without a payload. The reference points into the message, so
// a decoder has to copy whatever its lambdas keep.
const Json& object(const Json* p) {
  if (!p || !p->is_object()) malformed("the payload must be an object");
  return *p;
}
// A payload may leave its table out, in which case the id of the surrounding message is filled in.
// An id the payload does carry is kept.
ServerMsg serverMsg(const Json* p, int64_t tableId) {
  auto msg = ServerMsg::fromJson(object(p));
  if (!msg) malformed("not a message");
  if (!msg->tableID) msg->tableID = tableId;
  return *msg;
}
// Works on a copy so that the table's id can be added without changing the message. As in
// serverMsg, an id already there stays.
Json jsonData(const Json* p, int64_t tableId) {
  Json j = object(p);
  if (!j.contains("tableId")) j["tableId"] = tableId;
  return j;
}

// For methods without arguments. The delegate could not tell which table is meant, hence the true
// at the end, which limits the call to that table's delegates. A payload is ignored, whatever its
// shape.
Decoder none(void (D::*fn)()) {
  return [fn](const Json*, int64_t) { return Decoded{{}, [fn](D& d) { (d.*fn)(); }, true}; };
}
// The payload is decoded here and not inside the returned call, so a bad one throws while
// handleTableEvent can still refuse the event. The call holds its own copy of the message.
Decoder message(void (D::*fn)(const ServerMsg&)) {
  return [fn](const Json* p, int64_t id) {
    ServerMsg msg = serverMsg(p, id);
    return Decoded{{}, [fn, msg](D& d) { (d.*fn)(msg); }};
  };
}
Decoder json(void (D::*fn)(const Json&)) {
  return [fn](const Json* p, int64_t id) {
    Json j = jsonData(p, id);
    return Decoded{{}, [fn, j](D& d) { (d.*fn)(j); }};
  };
}
Decoder tableId(void (D::*fn)(int64_t)) {
  return [fn](const Json*, int64_t id) { return Decoded{{}, [fn, id](D& d) { (d.*fn)(id); }}; };
}
// For events about a tournament instead of a table. An id of 0 counts as missing and refuses the
// event.
Decoder tournamentId(void (D::*fn)(int64_t)) {
  return [fn](const Json* p, int64_t) {
    int64_t t = integer(object(p), "tournamentId", 0);
    if (t == 0) malformed("tournamentId missing");
    return Decoded{{}, [fn, t](D& d) { (d.*fn)(t); }};
  };
}

// A decoder may only read the payload and throw; whatever changes the model or reaches a delegate
// belongs in the lambdas it returns. Keep to that in new entries, or an event refused for a bad
// state would already have had an effect.
std::map<std::string, Decoder, std::less<>> makeDecoders() {
  std::map<std::string, Decoder, std::less<>> m;
  m["updateHUD"] = none(&D::updateHUD);
  m["jackpotWon"] = [](const Json* p, int64_t id) {
    const Json& j = object(p);
    JackpotWinInfo info;
    info.tableID = id;
    // The list must be there, though it may be empty. One winner of the wrong shape refuses the
    // event as a whole, so no partial list is announced.
    for (const auto& w : j.at("winners")) {
      requireObject(w);
      info.winners.push_back({integer(w, "playerID"), foundation::jsonString(w, "name"), integer(w, "amount")});
    }
    info.hideAfter = smallInteger(j, "hideAfter");
    takeOr(j, "soundPath", info.soundPath);
    return Decoded{{}, [info](D& d) { d.jackpotWon(info); }};
  };
  m["rabbitHuntingRequested"] = message(&D::rabbitHuntingRequested);
  m["communityCardsChanged"] = none(&D::communityCardsChanged);
  m["potsLayoutChanged"] = none(&D::potsLayoutChanged);
  m["chipsMovedToPlayer"] = message(&D::chipsMovedToPlayer);
  m["chipsMovedToPot"] = message(&D::chipsMovedToPot);
  m["playerChanged"] = message(&D::playerChanged);
  m["tableChanged"] = none(&D::tableChanged);
  m["dealerStatusChanged"] = none(&D::dealerStatusChanged);
  m["tableDataLoaded"] = none(&D::tableDataLoaded);
  // Held to the same checks as a turn inside a snapshot. The turn is built once and shared, so the
  // model's current turn and the one the delegates receive are the same object.
  m["turnStarted"] = [](const Json* p, int64_t id) {
    auto snap = object(p).get<TurnSnapshot>();
    if (!turnValid(snap)) malformed("bad turn");
    auto turn = turnFrom<PlayerTurnChange>(id, snap);
    return Decoded{[turn](ActiveTableModel& m) { m.setCurrentTurn(turn); }, [turn](D& d) { d.turnStarted(*turn); }};
  };
  m["playerBid"] = message(&D::playerBid);
  m["playerUpdated"] = message(&D::playerUpdated);
  m["handReset"] = message(&D::handReset);
  m["betsCollected"] = [](const Json* p, int64_t id) {
    // The details are optional: without a payload the delegates receive an empty object, so they
    // can look for keys without testing for null first.
    Json details = p ? *p : Json::object();
    return Decoded{{}, [details, id](D& d) { d.betsCollected(details, id); }};
  };
  m["rebuyNeeded"] = message(&D::rebuyNeeded);
  m["addonOffered"] = message(&D::addonOffered);
  m["reEntryOffered"] = message(&D::reEntryOffered);
  m["playerStatusChanged"] = json(&D::playerStatusChanged);
  m["reconstructPlayersAndChips"] = json(&D::reconstructPlayersAndChips);
  m["playerCardsChanged"] = json(&D::playerCardsChanged);
  m["playerSeatUpdated"] = message(&D::playerSeatUpdated);
  m["playerDataChanged"] = json(&D::playerDataChanged);
  m["playerDataUpdated"] = json(&D::playerDataUpdated);
  m["potResults"] = [](const Json* p, int64_t id) {
    const Json& j = object(p);
    PotResult r;
    r.tableID = id;
    for (const auto& w : j.at("winners")) {
      requireObject(w);
      PotWinner winner{integer(w, "playerID"), integer(w, "amount"), false, {}};
      takeOr(w, "showsPotAmount", winner.showsPotAmount);
      r.winners.push_back(winner);
    }
    r.potAmount = integer(j, "potAmount");
    takeOr(j, "isSecondBoard", r.isSecondBoard);
    // Shared between the two lambdas on purpose: the model step runs first and fills in the
    // currency and the winners' names, and the call then reads them. With a copy in each, the
    // names would be lost. If the table is not open, the names stay empty and the currency is the
    // default one.
    auto result = std::make_shared<PotResult>(std::move(r));
    return Decoded{[result](ActiveTableModel& m) {
                     result->currency = m.currency;
                     if (m.game)
                       for (auto& w : result->winners)
                         if (const Player* pl = m.game->player(w.playerID)) w.name = pl->name;
                   },
                   [result](D& d) { d.potResults(*result); }};
  };
  m["tableCleared"] = tableId(&D::tableCleared);
  m["tournamentEnded"] = tournamentId(&D::tournamentEnded);
  m["showCardsQuestion"] = message(&D::showCardsQuestion);
  m["turnTimerStarted"] = message(&D::turnTimerStarted);
  m["playerValueChanged"] = [](const Json* p, int64_t id) {
    ServerMsg msg = serverMsg(p, id);
    return Decoded{[msg](ActiveTableModel& m) {
                     // Needs a game and a player in the message. When either is missing, or the
                     // player is not found at the table, nothing is stored, but the delegates
                     // still hear of the event.
                     if (!m.game || !msg.playerID) return;
                     if (Player* pl = m.game->mutablePlayer(*msg.playerID)) pl->setValue(msg.value);
                   },
                   [msg](D& d) { d.playerValueChanged(msg); }};
  };
  m["gameStatusChanged"] = [](const Json* p, int64_t id) {
    // Falls back to -1, not 0, because 0 is waitingForPlayers: an event without a status must be
    // refused and not reset the table's display.
    auto status = gameStatusFromRaw(smallInteger(object(p), "status", -1));
    if (!status) malformed("status out of range");
    GameStatusChange change{id, *status};
    return Decoded{[change](ActiveTableModel& m) {
                     m.status = change.status;
                     // Nobody is on turn once the hand is over, so a turn still running is ended
                     // here without waiting for a snapshot to clear it.
                     if (change.status == GameStatusType::handOver) m.setCurrentTurn(nullptr);
                   },
                   [change](D& d) { d.gameStatusChanged(change); }};
  };
  m["buyChipsStatus"] = json(&D::buyChipsStatus);
  m["reservedEvent34"] = none(&D::reservedEvent34);
  m["joinResult"] = [](const Json* p, int64_t) {
    // The answer has no default: a missing or non-boolean value throws, since guessing would tell
    // the user they had joined or been turned away.
    bool accepted = object(p).at("accepted").get<bool>();
    return Decoded{{}, [accepted](D& d) { d.joinResult(accepted); }, true};
  };
  m["potsLayoutChangedForTable"] = tableId(&D::potsLayoutChangedForTable);
  m["reservedEvent37"] = none(&D::reservedEvent37);
  m["bettingControlsChanged"] = tableId(&D::bettingControlsChanged);
  m["rabbitHuntingPriceChanged"] = [](const Json* p, int64_t id) {
    // The price comes with the event; none, or one of the wrong shape, keeps the one before.
    Json price = p && p->is_object() ? *p : Json();
    // The price lives in the shared pricer and not in the model. Setting it in the model step puts
    // it in place before the delegates are told to read it.
    return Decoded{[price](ActiveTableModel&) {
                     if (price.is_object()) RabbitHuntingPricer::shared().apply(price);
                   },
                   [id](D& d) { d.rabbitHuntingPriceChanged(id); }};
  };
  m["rabbitHuntingAvailabilityChanged"] = tableId(&D::rabbitHuntingAvailabilityChanged);
  m["breakStateChanged"] = none(&D::breakStateChanged);
  m["chatMessageReceived"] = [](const Json* p, int64_t id) {
    ServerMsg msg = serverMsg(p, id);
    const Json& j = object(p);
    // The model keeps this line, with the sender's name and emoticon, while the delegates receive
    // the plain message. Without a player id the sender is 0.
    TableChatMessage line{msg.playerID.value_or(0), msg.text, std::nullopt, foundation::jsonString(j, "name")};
    if (j.contains("emoticonId")) line.emoticonId = smallInteger(j, "emoticonId");
    return Decoded{[line](ActiveTableModel& m) {
                     m.appendChatMessage(line);
                     // The user's own line comes back like anybody's; it is not news to them.
                     if (!SessionManager::shared().isMyid(line.playerID)) ++m.unreadChatCount;
                   },
                   [msg](D& d) { d.chatMessageReceived(msg); }};
  };
  // A line of the dealer's history: kept with the table, then announced (dealerChatMessages,
  // with the table's id).
  m["dealerChat"] = [](const Json* p, int64_t id) {
    const Json& j = object(p);
    DealerChatItem item{foundation::jsonString(j, "name"), foundation::jsonString(j, "text"), integer(j, "playerID"),
                        foundation::jsonBool(j, "isTableEvent")};
    // Listeners learn of the line from the notification, so the delegate call does nothing. The
    // item is stored before the notification goes out, so whoever reads the history on hearing it
    // finds the new line.
    return Decoded{[item, id](ActiveTableModel& m) {
                     m.appendDealerChatItem(item);
                     postNotification(NotificationNames::dealerChatMessages, id);
                   },
                   [](D&) {}};
  };
  m["tournamentFinishedForPlayer"] = [](const Json* p, int64_t) {
    const Json& j = object(p);
    TournamentFinishInfo info{integer(j, "playerID"), foundation::jsonString(j, "text"),
                              foundation::jsonString(j, "title")};
    if (info.playerID == 0) malformed("playerID missing");
    return Decoded{{}, [info](D& d) { d.tournamentFinishedForPlayer(info); }};
  };
  m["cardsReturnTurnStarted"] = [](const Json* p, int64_t id) {
    const Json& j = object(p);
    TurnSnapshot snap;
    snap.playerID = integer(j, "playerID");
    snap.totalTime = foundation::jsonDouble(j, "totalTime");
    take(j, "remainingTime", snap.remainingTime);
    // Filled in before the check so that turnValid sees the value that will be used. A total of 15
    // without a remaining time gives 15 left.
    if (!snap.remainingTime) snap.remainingTime = snap.totalTime;
    if (!turnValid(snap)) malformed("bad turn");
    auto turn = turnFrom<PlayerTurnCardsReturnChange>(id, snap);
    return Decoded{[turn](ActiveTableModel& m) { m.setCurrentCardsReturnTurn(turn); },
                   [turn](D& d) { d.cardsReturnTurnStarted(*turn); }};
  };
  m["mixedVariantChanged"] = message(&D::mixedVariantChanged);
  m["seventyTwoWon"] = [](const Json* p, int64_t id) {
    std::vector<SeventyTwoInfo> infos;
    // Amounts keep their sign: what a player won is positive, what a player paid negative. They
    // are therefore not put through a range check that demands 0 or more.
    for (const auto& i : object(p).at("infos")) {
      requireObject(i);
      infos.push_back({integer(i, "playerID"), integer(i, "amount")});
    }
    return Decoded{{}, [id, infos](D& d) { d.seventyTwoWon(id, infos); }};
  };
  m["battleshipBoardChanged"] = tournamentId(&D::battleshipBoardChanged);
  // The run-it-twice question opens or closes: the table's pending question changes.
  m[run_it_twice::kQuestionEvent] = [](const Json* p, int64_t) {
    const Json* seconds = foundation::jsonMember(object(p), run_it_twice::kSeconds);
    if (!seconds || !seconds->is_number()) malformed("seconds missing");
    // Fractions and 0 are accepted; negative values and anything above kMaxSeconds are refused
    // before the model's question is touched.
    double value = seconds->get<double>();
    if (!std::isfinite(value) || value < 0 || value > run_it_twice::kMaxSeconds) malformed("seconds out of range");
    return Decoded{[value](ActiveTableModel& m) { run_it_twice::apply(m, value); }, [](D&) {}};
  };
  return m;
}

// Built on the first call and kept for the life of the program; the language guarantees that this
// happens once even if several threads arrive together.
const std::map<std::string, Decoder, std::less<>>& decoders() {
  static const auto m = makeDecoders();
  return m;
}

// Serializes the whole message before cutting it to 200 bytes, which is costly for a big one, and
// recursive. Use it only when logging a refusal and after the depth check.
std::string excerpt(const Json& j) { return j.dump().substr(0, 200); }

void refuseTooDeep(const char* what) {
  foundation::logWarning("table", "{} refused: it nests deeper than {} levels", what, foundation::kJsonMaxDepth);
}

// Decoding copies payloads and logs excerpts, both recursive: a message nested too deeply is
// refused before either.
bool withinDepth(const Json& message, const char* what) {
  if (foundation::jsonWithinDepth(message)) return true;
  refuseTooDeep(what);
  return false;
}

// The snapshot gives the signed-in user a seat.
bool seatsUser(const TableSnapshot& state) {
  // Empty seats carry player id 0, so a user whose id is 0 has to be ruled out first, or any empty
  // seat would count as theirs.
  const auto& user = SessionManager::shared().currentUser();
  if (!user || user->id == 0 || !state.seats) return false;
  return std::any_of(state.seats->begin(), state.seats->end(),
                     [&](const SeatSnapshot& s) { return s.playerID == user->id; });
}

}  // namespace

// Does the reading of the state apart from its use: the result can be handed to handleTableEvent,
// which then need not decode it again. It touches neither model nor manager and reports a bad
// state in the result instead of throwing. No flag, no error and no state together mean the
// message carried none.
DecodedTableState decodeTableState(const Json& message) {
  DecodedTableState out;
  if (!foundation::jsonWithinDepth(message)) {
    out.tooDeep = true;
    return out;
  }
  const Json* s = message.is_object() ? foundation::jsonMember(message, protocol::table::kState) : nullptr;
  if (!s || s->is_null()) return out;
  try {
    out.state = s->get<TableSnapshot>();
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

// With ahead, which must come from decodeTableState on this same message, the state is taken from
// there; without it the state is decoded here. Returns true once the call has been dispatched,
// even if the table is not open, and false whenever the event was refused.
bool handleTableEvent(const Json& message, const DecodedTableState* ahead) {
  // The depth was already measured when ahead was made, so it is not walked a second time.
  if (ahead ? ahead->tooDeep : !foundation::jsonWithinDepth(message)) {
    refuseTooDeep("a table event");
    return false;
  }
  namespace t = protocol::table;
  auto id = foundation::jsonOptionalInt(message, t::kTableId);
  auto name = foundation::jsonOptionalString(message, t::kEvent);
  if (!id || !name) {
    foundation::logWarning("table", "table event without table or name: {}", excerpt(message));
    return false;
  }
  auto it = decoders().find(*name);
  if (it == decoders().end()) {
    foundation::logWarning("table", "unknown table event \"{}\" ignored", *name);
    return false;
  }
  const Json* payload = foundation::jsonMember(message, t::kPayload);
  // A null payload is treated as none, so the decoders have a single case to deal with.
  if (payload && payload->is_null()) payload = nullptr;
  Decoded decoded;
  std::optional<TableSnapshot> readHere;
  // Points at whichever state applies, so a snapshot decoded ahead is used in place and not
  // copied. ahead has to stay alive until this function returns.
  const std::optional<TableSnapshot>* state = &readHere;
  try {
    // Payload and state are both read before the model is looked up: a fault in either refuses the
    // whole event with nothing changed.
    decoded = it->second(payload, *id);
    if (ahead) {
      // An error found earlier is raised again here so that it is logged and refused the same way
      // as one found on the spot.
      if (ahead->error) throw Malformed(*ahead->error);
      state = &ahead->state;
    } else if (const Json* s = foundation::jsonMember(message, t::kState); s && !s->is_null()) {
      readHere = s->get<TableSnapshot>();
    }
  } catch (const std::exception& e) {
    foundation::logWarning("table", "malformed table event {} for table {}: {} ({})", *name, *id, e.what(),
                           excerpt(message));
    return false;
  }
  auto& manager = TableManager::shared();
  if (auto model = manager.table(*id)) {
    // A refused snapshot stops the event here: neither its model step nor its delegate call runs.
    // The step comes after the snapshot so that it works on the new players and currency, as
    // potResults needs.
    if (*state && !applySnapshot(*model, **state)) return false;
    if (decoded.onModel) decoded.onModel(*model);
    // After both steps, since the snapshot as well as the event's own step may have started or
    // ended a turn.
    manager.refreshTurnState();
  }
  // For an event that is not table scoped the id is left out, and its arguments have to tell the
  // delegates what it concerns.
  ServerMessageHandler::shared().dispatch(std::move(decoded.call),
                                          decoded.tableScoped ? std::optional<int64_t>(*id) : std::nullopt);
  return true;
}

// A table already open may be announced again, with or without a state; the message then serves as
// an update. A new one needs a state that seats the user.
bool handleTableOpened(const Json& message) {
  if (!withinDepth(message, "a table opening")) return false;
  namespace t = protocol::table;
  auto id = foundation::jsonOptionalInt(message, t::kTableId);
  if (!id) {
    foundation::logWarning("table", "table opened without an id: {}", excerpt(message));
    return false;
  }
  std::optional<TableSnapshot> state;
  try {
    if (const Json* s = foundation::jsonMember(message, t::kState); s && !s->is_null()) state = s->get<TableSnapshot>();
  } catch (const std::exception& e) {
    foundation::logWarning("table", "malformed table state for {}: {}", *id, e.what());
    return false;
  }
  auto& manager = TableManager::shared();
  // A model is made only for a table the client opened or one the room seats the user at; any
  // other id would let the room fill the memory with tables nobody looks at.
  bool isNew = !manager.hasTable(*id);
  if (isNew && !(state && seatsUser(*state))) {
    foundation::logWarning("table", "table {} opened without the user's seat: dropped", *id);
    return false;
  }
  if (isNew) {
    // Tried on a scratch model first, so a refused snapshot leaves no new table behind.
    ActiveTableModel scratch(*id);
    // state is known to be set here, because a new table without one was turned away above.
    if (!applySnapshot(scratch, *state)) return false;
  }
  auto model = manager.openTable(*id);
  // For a new table this repeats what the scratch model has just passed. For a table already open
  // it is the first check, and a refusal leaves its model unchanged.
  if (state && !applySnapshot(*model, *state)) return false;
  manager.refreshTurnState();
  return true;
}

// Needs nothing but the id. Removal is requested whether or not the table is open, and a message
// with a readable id is answered with true.
bool handleTableClosed(const Json& message) {
  if (!withinDepth(message, "a table closing")) return false;
  auto id = foundation::jsonOptionalInt(message, protocol::table::kTableId);
  if (!id) {
    foundation::logWarning("table", "table closed without an id: {}", excerpt(message));
    return false;
  }
  TableManager::shared().removeTable(*id);
  return true;
}

}  // namespace engine
