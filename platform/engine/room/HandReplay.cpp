/*
 * Turns one recorded hand into a timed list of table messages, so that a client can watch it as if
 * it were being dealt at a table. The first frame opens the table with the starting stacks, the
 * next resets the hand, and the recorded steps then follow in order. Each step first changes the
 * running seats, bets, pots and board, and then a snapshot of that state is put into the frame.
 * Steps must therefore be told in recorded order, once, because each builds on the state left by
 * the one before.
 */
#include "platform/engine/room/HandReplay.h"

#include <map>

#include "platform/engine/Protocol.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/SeatPositions.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/engine/table/TableWire.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace r = engine::protocol::row;
namespace m = engine::protocol::message;

namespace {

// The replay's pace, in seconds of the room's clock.
// The window for the table opens meanwhile.
constexpr double kOpenPause = 1.5;
constexpr double kStepPause = 0.7;
constexpr double kStreetPause = 1.0;
constexpr double kResultPause = 1.5;

// Blinds are sorted by type alone, with anything unrecognised counted as a big blind. For actions
// the all-in flag wins over the type, so a call for the last chips is sent as all-in, not as a
// call; an unrecognised type falls through to raise.
int bidCode(const HistoryStep& s) {
  if (s.kind == "blind") {
    if (s.type == "ante") return static_cast<int>(BidType::ante);
    if (s.type == "sb") return static_cast<int>(BidType::smallBlind);
    if (s.type == "straddle") return static_cast<int>(BidType::straddle);
    if (s.type == "bringin") return static_cast<int>(BidType::bringIn);
    return static_cast<int>(BidType::bigBlind);
  }
  if (s.allIn) return static_cast<int>(BidType::allIn);
  if (s.type == "fold") return static_cast<int>(BidType::fold);
  if (s.type == "check") return static_cast<int>(BidType::check);
  if (s.type == "call") return static_cast<int>(BidType::call);
  if (s.type == "bet") return static_cast<int>(BidType::bet);
  return static_cast<int>(BidType::raise);
}

// The recorded seat is kept unchanged, while stack and bet beside it move with the steps;
// seat.stack remains the starting stack.
struct SeatState {
  HistorySeat seat;
  std::int64_t stack = 0, bet = 0;
  bool folded = false, allIn = false;
};

class Teller {
 public:
  // Holds references to both records, so they must outlive the Teller.
  Teller(const HandRecord& hand, const SessionRecord& session) : hand_(hand), session_(session) {
    for (const auto& s : hand.seats) seats_[s.seat] = SeatState{s, s.stack, 0, false, false};
  }

  // Can be called once per Teller, as it changes the running state and moves the frame list out at
  // the end.
  std::vector<ReplayFrame> frames() {
    TableSnapshot open = full();
    open.summary = summary();
    open.seatCount = hand_.seatCount;
    open.status = static_cast<int>(GameStatusType::dealing);
    open.handNumber = hand_.id;
    open.currencyId = session_.currencyId;
    open.isTournament = session_.kind == 1;
    open.clearTurn = true;
    // The player's own seat at the bottom, as at a live table.
    std::optional<int> own;
    // When no seat belongs to the session's account, own stays empty and the positions are worked
    // out without it.
    for (const auto& s : hand_.seats)
      if (s.playerId == session_.account) own = s.seat;
    open.seatPositions = seatPositionsFor(hand_.seatCount, own);
    frames_.push_back(
        {0, RoomEvent::push(p::kTableOpened, Json{{p::table::kTableId, kReplayerTableID}, {"state", open}})});
    event(kOpenPause, "handReset", message(0), full());
    for (const auto& step : hand_.steps) tell(step);
    return std::move(frames_);
  }

 private:
  Json summary() const {
    return Json{
        {r::kId, kReplayerTableID},      {r::kName, session_.tableName},     {r::kGameType, session_.kind == 1 ? 2 : 0},
        {r::kVariant, session_.variant}, {r::kLimit, session_.limit},        {r::kCurrencyId, session_.currencyId},
        {r::kSeats, hand_.seatCount},    {r::kSmallBlind, hand_.smallBlind}, {r::kBigBlind, hand_.bigBlind}};
  }

  // A player id of 0 is left out of the message, but a value of 0 is sent, since only an absent
  // optional is skipped.
  Json message(std::int64_t player, std::optional<std::int64_t> value = {}, std::optional<int> code = {}) const {
    Json j{{m::kTableID, kReplayerTableID}};
    if (player) j[m::kPlayerID] = player;
    if (value) j[m::kValue] = *value;
    if (code) j[m::kCode] = *code;
    return j;
  }

  SeatSnapshot snapshot(const SeatState& s) const {
    SeatSnapshot v;
    v.seat = s.seat.seat;
    v.playerID = s.seat.playerId;
    v.name = s.seat.name;
    v.chips = static_cast<double>(s.stack);
    v.betAmount = static_cast<double>(s.bet);
    v.status = 1;
    v.isDealer = s.seat.seat == hand_.button;
    v.isFolded = s.folded;
    v.isAllIn = s.allIn;
    v.hasCards = !s.folded;
    // Known cards stay in the snapshot even after a fold; unknown ones are sent as empty strings,
    // and only while the seat is still in.
    if (!s.seat.cards.empty()) {
      v.cards = s.seat.cards;
    } else if (!s.folded) {
      // Face down: as many as the player holds.
      std::size_t n = 2;
      // The count is taken from any seat whose cards are known: with four known cards at one seat,
      // the hidden hands get four blanks too. Two is the fallback when nobody's cards are known.
      for (const auto& other : hand_.seats)
        if (!other.cards.empty()) n = other.cards.size();
      v.cards = std::vector<std::string>(n, "");
    }
    return v;
  }

  TableSnapshot full() const {
    TableSnapshot t;
    std::vector<SeatSnapshot> seats;
    for (const auto& [index, s] : seats_) seats.push_back(snapshot(s));
    t.seats = std::move(seats);
    t.board = board_;
    std::vector<PotSnapshot> pots;
    for (auto amount : pots_) pots.push_back(PotSnapshot{amount, false});
    t.pots = std::move(pots);
    t.status = status_;
    return t;
  }

  // The seat must exist, as at() throws otherwise; tell() looks it up before calling.
  TableSnapshot seatOnly(int seat) const {
    TableSnapshot t;
    t.seats = std::vector<SeatSnapshot>{snapshot(seats_.at(seat))};
    return t;
  }

  void event(double delay, const char* name, Json payload, const TableSnapshot& state) {
    frames_.push_back({delay, RoomEvent::push(p::kTableEvent, tableEventJson(kReplayerTableID, name, payload, state))});
  }

  void tell(const HistoryStep& step) {
    auto seat = seats_.find(step.seat);
    if (step.kind == "blind" || step.kind == "action") {
      if (seat == seats_.end()) return;
      SeatState& s = seat->second;
      s.stack -= step.amount;
      // Blind amounts add up, while an action's total already includes earlier bets of the street.
      // From a stack of 1000, a small blind of 50 and then a raise with amount 250 and total 300
      // leave a stack of 700 and a bet of 300.
      s.bet = step.kind == "blind" ? s.bet + step.amount : step.total;
      s.allIn = step.allIn;
      if (step.type == "fold") s.folded = true;
      event(kStepPause, "playerBid", message(s.seat.playerId, s.bet, bidCode(step)), seatOnly(step.seat));
    } else if (step.kind == "return") {
      if (seat == seats_.end()) return;
      seat->second.stack += step.amount;
      // Stops at zero, so a return told after the bets were collected cannot make the bet
      // negative.
      seat->second.bet = std::max<std::int64_t>(0, seat->second.bet - step.amount);
      event(0, "playerChanged", message(seat->second.seat.playerId), seatOnly(step.seat));
    } else if (step.kind == "collect") {
      // Stacks are untouched here, having been reduced when the chips were bet. The step's pots
      // replace the old list rather than adding to it.
      for (auto& [index, s] : seats_) s.bet = 0;
      pots_ = step.pots;
      event(kStepPause, "betsCollected", Json{{p::table::kTableId, kReplayerTableID}, {"pots", pots_}}, full());
    } else if (step.kind == "board") {
      // A step carries only its new cards, so they are appended: three and then one make a board
      // of four, and status 4.
      board_.insert(board_.end(), step.cards.begin(), step.cards.end());
      status_ = board_.size() <= 3 ? 3 : board_.size() == 4 ? 4 : 6;
      TableSnapshot t;
      t.board = board_;
      t.status = status_;
      event(kStreetPause, "communityCardsChanged", Json::object(), t);
    } else if (step.kind == "award") {
      Json winners = Json::array();
      for (auto [index, amount] : step.shares) {
        auto w = seats_.find(index);
        if (w == seats_.end()) continue;
        w->second.stack += amount;
        winners.push_back(Json{{"playerID", w->second.seat.playerId}, {"amount", amount}, {"showsPotAmount", true}});
      }
      // Each award removes the front pot, so {300, 120} becomes {120} after the first one; awards
      // need to come in the pots' order.
      if (!pots_.empty()) pots_.erase(pots_.begin());
      status_ = static_cast<int>(GameStatusType::showdown);
      event(kResultPause, "potResults",
            Json{{"winners", winners}, {"potAmount", step.amount}, {"isSecondBoard", false}}, full());
    }
  }

  const HandRecord& hand_;
  const SessionRecord& session_;
  std::map<int, SeatState> seats_;
  std::vector<std::string> board_;
  std::vector<std::int64_t> pots_;
  int status_ = static_cast<int>(GameStatusType::preFlop);
  std::vector<ReplayFrame> frames_;
};

}  // namespace

std::vector<ReplayFrame> replayFrames(const HandRecord& hand, const SessionRecord& session) {
  return Teller(hand, session).frames();
}

}  // namespace engine::room
