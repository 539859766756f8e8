/*
 * Runs one table of the room: it seats people and bots, deals hands through the hand engine and
 * tells the watchers what happens. maybeStart schedules startHand, which builds the engine; pump
 * then tells the engine's events through publish, pausing between them, and opens a turn, a draw
 * or the run-it-twice question. An answer goes through apply to the engine, and endTurn pumps
 * again until endHand. The engine runs ahead of what has been told, so the seats keep their own
 * copy of stacks, bets and cards that moves event by event. Timers outlive the moment they were
 * set for, so their callbacks compare a serial, a player or a flag before they touch the table.
 * Cash tables go on through betweenHands, tournament tables through their hooks.
 */
#include "platform/engine/room/TableSession.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/poker/Bot.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/HandHistoryStore.h"
#include "platform/engine/room/Tournament.h"
#include "platform/engine/table/SeatPositions.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace m = engine::protocol::message;
using poker::Chips;

namespace {

// Turns the lobby's variant number into the engine's. Nothing comes back for a number without a
// case here, and deals() then refuses the table.
std::optional<poker::Variant> pokerVariant(int v) {
  switch (v) {
    case variant::holdem:
      return poker::Variant::Holdem;
    case variant::omaha:
      return poker::Variant::Omaha;
    case variant::omahaHiLo:
      return poker::Variant::OmahaHiLo;
    case variant::omaha3:
      return poker::Variant::Omaha3;
    case variant::omaha5:
      return poker::Variant::Omaha5;
    case variant::omaha5HiLo:
      return poker::Variant::Omaha5HiLo;
    case variant::omaha6:
      return poker::Variant::Omaha6;
    case variant::shortDeck:
      return poker::Variant::ShortDeck;
    case variant::pineapple:
      return poker::Variant::Pineapple;
    case variant::stud:
      return poker::Variant::Stud;
    case variant::tripleDraw:
      return poker::Variant::TripleDraw;
    default:
      return std::nullopt;
  }
}

// A limit number that is neither pot limit nor fixed limit counts as no limit.
poker::Limit pokerLimit(int l) {
  if (l == limit::potLimit) return poker::Limit::PotLimit;
  if (l == limit::fixedLimit) return poker::Limit::FixedLimit;
  return poker::Limit::NoLimit;
}

int raw(BidType b) { return static_cast<int>(b); }
int raw(GameStatusType s) { return static_cast<int>(s); }

// All-in wins over the kind of action: a call for the last chips is told as allIn, not as call.
// Fold and check keep their own names even if the all-in flag is set.
BidType bidOf(const poker::event::ActionTaken& a) {
  if (a.allIn && a.type != poker::ActionType::Fold && a.type != poker::ActionType::Check) return BidType::allIn;
  switch (a.type) {
    case poker::ActionType::Fold:
      return BidType::fold;
    case poker::ActionType::Check:
      return BidType::check;
    case poker::ActionType::Call:
      return BidType::call;
    case poker::ActionType::Bet:
      return BidType::bet;
    case poker::ActionType::Raise:
      return BidType::raise;
  }
  // The switch has no default, so a compiler can warn when a new action type lacks a case. This
  // line serves values outside the enum.
  return BidType::fold;
}

// Serves both the streets of a board and the rounds of a game without one, which publish casts to
// a street first.
GameStatusType streetStatus(poker::Street s) {
  switch (s) {
    case poker::Street::Preflop:
      return GameStatusType::preFlop;
    case poker::Street::Flop:
      return GameStatusType::flop;
    case poker::Street::Turn:
      return GameStatusType::turn;
    case poker::Street::River:
      return GameStatusType::river;
    case poker::Street::Showdown:
      return GameStatusType::showdown;
  }
  return GameStatusType::preFlop;
}

std::vector<std::string> texts(const std::vector<poker::Card>& cards) {
  std::vector<std::string> out;
  out.reserve(cards.size());
  for (auto c : cards) out.push_back(c.text());
  return out;
}

}  // namespace

// entry_ refers to the row that row_ keeps alive. It is bound through *row_, not through the
// parameter, which has been moved from by then, so row_ must stay declared before entry_ in the
// class.
TableSession::TableSession(std::shared_ptr<LobbyEntry> entry, Shared shared, std::uint64_t seed)
    : row_(std::move(entry)), entry_(*row_), shared_(std::move(shared)), random_(seed) {
  // A row with fewer than two seats still gets two; deals() applies the same floor when it checks
  // the seat count.
  seats_.resize(static_cast<std::size_t>(std::max(2, entry_.seats)));
}

// The other timers made by after() hold a weak pointer and do nothing once the table is gone.
TableSession::~TableSession() {
  turnTimer_.cancel();
  botTimer_.cancel();
}

std::optional<poker::Variant> TableSession::pokerVariantOf(int lobbyVariant) { return pokerVariant(lobbyVariant); }

// Decides whether the room can run this row as a live cash table. startHand relies on the variant
// check made here.
bool TableSession::deals(const LobbyEntry& entry) {
  if (entry.kind != GameKind::cash) return false;
  auto v = pokerVariant(entry.variant);
  // A full table must not need more cards than the deck has (nine seats of six-card Omaha).
  return v && std::max(2, entry.seats) <= poker::HandEngine::maxPlayers(*v);
}

// Adds up the chips as told so far: stacks, street bets, uncollected antes and both runs' pots.
// Stacks of 90 and 80 with bets of 10 and 20 make 200; once the bets are collected it is 90 + 80 +
// a pot of 30, still 200. Chips bought during a hand wait in pendingChips and are not counted.
Chips TableSession::chipsInPlay() const {
  Chips total = deadMoney_;
  for (const auto& s : seats_) total += s.stack + s.view.bet;
  for (auto pot : pots_) total += pot;
  for (auto pot : pots2_) total += pot;
  return total;
}

// --- Sending ---

void TableSession::send(const std::shared_ptr<RoomConnection>& link, RoomEvent event) {
  if (!link) return;
  // While a request is being handled, events wait in outgoing_ in the order they were made, so
  // that the reply goes out ahead of them. endRequest sends them on.
  if (deferDepth_ > 0) {
    outgoing_.push_back(Outgoing{link, std::move(event)});
    return;
  }
  if (link->isOpen()) link->send(std::move(event));
}

// The depth drops first, so a nested request leaves the queue to the outermost one. The callback
// owns the moved queue and does not touch the table, so the events still go out if the table is
// destroyed in the meantime.
void TableSession::endRequest() {
  if (--deferDepth_ > 0 || outgoing_.empty()) return;
  // Just after the request's reply, which the room sends after its answer delay.
  loop().asyncAfter(shared_.answerDelay + 1e-3, [out = std::move(outgoing_)]() mutable {
    for (auto& o : out)
      if (auto link = o.link.lock(); link && link->isOpen()) link->send(std::move(o.event));
  });
  // A moved-from vector has no promised content; clearing it makes the queue certainly empty for
  // the next request.
  outgoing_.clear();
}

// Runs fn on the table later, unless the table is gone by then. It needs a table owned by a
// shared_ptr; called from the constructor, the weak pointer would be empty and the callback would
// do nothing. Callers that drop the returned handle can't cancel, so their callbacks must check
// that they still apply.
runloop::Cancellable TableSession::after(double seconds, std::function<void(TableSession&)> fn) {
  return loop().asyncAfter(seconds, [weak = weak_from_this(), fn = std::move(fn)] {
    if (auto self = weak.lock()) fn(*self);
  });
}

// Compares the connection's address and does not dereference it, so a key whose connection has
// died does no harm. The returned pointer is good until a watcher is added or removed.
TableSession::Watcher* TableSession::watcher(const RoomConnection* key) {
  for (auto& w : watchers_)
    if (w.key == key) return &w;
  return nullptr;
}

// A player id of zero leaves the player out. A value or code of zero is still written, since what
// counts is whether the optional is set.
Json TableSession::message(std::int64_t playerId, std::optional<std::int64_t> value, std::optional<int> code) const {
  Json j{{m::kTableID, entry_.id}};
  if (playerId) j[m::kPlayerID] = playerId;
  if (value) j[m::kValue] = *value;
  if (code) j[m::kCode] = *code;
  return j;
}

// Unlike message(), writes the player id even when it is zero.
Json TableSession::jsonEvent(std::int64_t playerId) const {
  return Json{{p::table::kTableId, entry_.id}, {m::kPlayerID, playerId}};
}

// Describes one seat as a given viewer may see it. The rule to keep is that another player's
// hidden card goes out as an empty string, so the client learns how many cards there are but not
// which.
SeatSnapshot TableSession::seatSnapshot(int index, std::optional<std::int64_t> viewer) const {
  const Seat& s = seats_[static_cast<std::size_t>(index)];
  SeatSnapshot v;
  v.seat = index;
  v.playerID = s.playerId;
  v.name = s.name;
  v.chips = static_cast<double>(s.stack);
  v.betAmount = static_cast<double>(s.view.bet);
  v.status = s.free() ? 0 : s.status;
  v.isDealer = index == button_ && !s.free();
  v.isFolded = s.view.folded;
  v.isAllIn = s.view.allIn;
  v.hasCards = s.view.dealtIn && !s.view.folded && !s.view.cards.empty();
  std::vector<std::string> cards;
  // A folded hand disappears from the seat, unless its cards were shown.
  if (v.hasCards || s.view.shown) {
    // Cards are readable once shown, or to the player who holds them. A viewer without an account
    // gets blanks here.
    bool visible = s.view.shown || (viewer && *viewer == s.playerId);
    cards = visible ? texts(s.view.cards) : std::vector<std::string>(s.view.cards.size(), "");
    // Stud: the up cards are seen by everybody.
    for (std::size_t k = 0; k < cards.size() && k < s.view.faceUp.size(); ++k)
      if (s.view.faceUp[k]) cards[k] = s.view.cards[k].text();
  }
  v.drawCounts = s.view.drawCounts;
  // No second-run cards: a board run twice deals the board again, never the hands, and a seat
  // told the same hand twice draws it twice (the second row behind the first).
  v.cards = std::move(cards);
  // A free seat ends here, so the profile, note, straddle and clock fields keep their defaults.
  if (s.free()) return v;
  v.avatarName = s.avatar;
  v.country = s.country;
  v.isRock = s.rock;
  v.isPro = s.pro;
  if (s.pro) {
    v.frameImageName = "player_frame_pro";
    v.avatarFrameImageName = "avatar_ring_pro";
  }
  v.hasNote = viewer && shared_.hasNote && shared_.hasNote(*viewer, s.name);
  v.hasStraddle = hand_ && s.view.dealtIn && hand_->straddleSeat() == index;
  if (entry_.runItTwice) v.r2tState = s.r2t;
  // Counts down the protection, not the absence: a seat away until second 40 and protected until
  // second 30 tells 20 at second 10, and nothing from second 30 on.
  if (s.disconnectedUntil > now() && s.protectedUntil > now()) v.disconnectSeconds = s.protectedUntil - now();
  v.callTime = callTimeOf(s);
  return v;
}

// Nothing for a table without call time, a free seat, a bot or a tournament. Otherwise minutes and
// seconds left with two flags: the first turns true once the player has accepted, the second once
// the time has run.
std::optional<CallTimeSnapshot> TableSession::callTimeOf(const Seat& s) const {
  if (entry_.callTimeMinutes <= 0 || s.free() || s.bot || tournament_) return std::nullopt;
  int total = entry_.callTimeMinutes * 60;
  if (!s.callTimeAcceptedAt) return CallTimeSnapshot{entry_.callTimeMinutes, 0, false, false};
  // Rounds up, so the clock shows zero only when the time is really over: 10 minutes with 75.2
  // seconds gone leaves 524.8, told as 525, or 8:45. The tiny subtraction keeps a floating-point
  // remainder such as 540.0000000001 from becoming 541.
  int left = static_cast<int>(std::ceil(total - (now() - *s.callTimeAcceptedAt) - 1e-9));
  if (s.callTimeCompleted || left <= 0) return CallTimeSnapshot{0, 0, true, true};
  return CallTimeSnapshot{left / 60, left % 60, true, false};
}

// Builds the state that goes with an event, for one watcher. TurnField::set writes the running
// turn, clear tells the client to drop its turn, and none says nothing of it. A full snapshot adds
// what a client needs to build the table from nothing.
TableSnapshot TableSession::snapshotFor(const Watcher& w, TurnField turn, bool full) const {
  TableSnapshot s;
  std::vector<SeatSnapshot> seats;
  seats.reserve(seats_.size());
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i) seats.push_back(seatSnapshot(i, w.account));
  s.seats = std::move(seats);
  s.board = texts(board_);
  // Two boards only while a hand runs twice; empty lists clear the last hand's.
  s.boardT1 = board2_.empty() ? std::vector<std::string>{} : texts(board_);
  s.boardT2 = texts(board2_);
  std::vector<PotSnapshot> pots;
  // Empty pots are skipped, so a place in this list is not the engine's pot index.
  for (auto pot : pots_)
    if (pot > 0) pots.push_back(PotSnapshot{pot, false});
  for (auto pot : pots2_)
    if (pot > 0) pots.push_back(PotSnapshot{pot, true});
  s.pots = std::move(pots);
  s.status = status_;
  // Each watcher sees its own seat at the bottom.
  int ownSeat = w.account ? seatIndexOf(*w.account) : -1;
  s.seatPositions =
      seatPositionsFor(static_cast<int>(seats_.size()), ownSeat >= 0 ? std::optional<int>(ownSeat) : std::nullopt);
  s.handNumber = handNumber_;
  s.previousHandNumber = previousHandNumber_;
  s.chatAllowed = chatAllowedAt(entry_);
  // Somebody without a seat, or without an account, is told as watching.
  int playerStatus = seat_status::watching;
  if (w.account)
    for (const auto& seat : seats_)
      if (!seat.free() && seat.playerId == *w.account) playerStatus = seat.status;
  s.playerStatus = playerStatus;
  // The offer needs the finished hand still in place, and endHand takes both away.
  s.rabbitHuntingOffered = rabbitOffered_ && hand_ != nullptr;
  // Filled in just for the watcher's own seat; others get no value.
  if (w.account)
    if (int own = seatIndexOf(*w.account); own >= 0)
      s.bigBlindPosted = seats_[static_cast<std::size_t>(own)].postedBigBlind;
  if (turn == TurnField::set && turn_) {
    TurnSnapshot t = *turn_;
    // The time left is worked out when the snapshot is built, so a watcher who comes late sees the
    // true clock: 15 seconds in total with 6 gone gives 9. The time bank replaces both the total
    // and the start, so the same sum holds for it.
    t.remainingTime = std::max(0.0, t.totalTime - (now() - turnStartedAt_));
    s.turn = t;
  } else if (turn == TurnField::clear) {
    s.clearTurn = true;
  }
  if (entry_.variant == variant::tripleDraw) {
    // The draw's clock runs as the cards-return turn; the draw buttons are the drawer's only.
    if (drawOpen_) {
      s.clearTurn = true;
      // Takes back the turn that may have been set just above: during a draw the clock goes out as
      // cardsReturnTurn instead. This happens whatever the caller asked for, so even a snapshot
      // with TurnField::none carries the draw's clock.
      s.turn.reset();
      if (turn_) {
        TurnSnapshot t = *turn_;
        t.remainingTime = std::max(0.0, t.totalTime - (now() - turnStartedAt_));
        s.cardsReturnTurn = t;
      }
    } else if (turn != TurnField::none) {
      s.clearCardsReturnTurn = true;
    }
    s.isTripleDraw = true;
    s.isDrawRound = drawOpen_ && turn_ && w.account && *w.account == turn_->playerID;
  }
  if (full) {
    s.summary = entry_.toJson(now(), shared_.wallClockAtZero);
    s.seatCount = static_cast<int>(seats_.size());
    s.minimumBuyIn = static_cast<double>(entry_.minBuyIn);
    s.maximumBuyIn = static_cast<double>(entry_.maxBuyIn);
    s.currencyId = entry_.currencyId;
    s.isTournament = tournament_.has_value();
    s.isFixedLimit = entry_.limit == limit::fixedLimit;
    if (!tournament_) s.dealerStatus = dealerStatus();
  }
  return s;
}

// The state is built anew for every watcher, because hidden cards, own seat and notes differ
// between them. One prepared snapshot must not be shared. A watcher whose connection is gone is
// skipped.
void TableSession::emitTo(const Watcher& w, std::string_view event, const Json& payload, TurnField turn,
                          bool withDealer) {
  auto link = w.link.lock();
  if (!link) return;
  TableSnapshot state = snapshotFor(w, turn, false);
  // The snapshot above is not a full one and so lacks the dealer; events about the dealer ask for
  // it here.
  if (withDealer && !tournament_) state.dealerStatus = dealerStatus();
  send(link, RoomEvent::push(p::kTableEvent, tableEventJson(entry_.id, event, payload, state)));
}

// Tells all watchers, then hands the event to the dealer's line once. Code that calls emitTo or
// emitToAccount directly leaves the dealer out of it.
void TableSession::emit(std::string_view event, const Json& payload, TurnField turn, bool withDealer) {
  for (const auto& w : watchers_) emitTo(w, event, payload, turn, withDealer);
  sayDealerLine(event, payload);
}

// An account that watches over two connections is told on both.
void TableSession::emitToAccount(std::int64_t account, std::string_view event, const Json& payload) {
  for (const auto& w : watchers_)
    if (w.account == account) emitTo(w, event, payload);
}

// --- Requests ---

RoomAnswer TableSession::join(const std::shared_ptr<RoomConnection>& link, std::optional<std::int64_t> account,
                              const std::string&, const std::optional<std::string>& password) {
  // An empty password in the row means an open table.
  if (!entry_.password.empty() && (!password || *password != entry_.password))
    return RoomAnswer::failure(p::error::kWrongPassword, "wrong table password");
  Watcher* w = watcher(link.get());
  // A connection that joins again keeps its one watcher entry, so events do not reach it twice.
  if (!w) {
    watchers_.push_back(Watcher{link, link.get(), account});
    w = &watchers_.back();
  }
  // Overwrites the account on a repeated join too: joining again without an account makes the
  // watcher anonymous, and hidden cards are no longer shown to it.
  w->account = account;
  // The running turn is left out here; details() sends it.
  TableSnapshot s = snapshotFor(*w, TurnField::none, true);
  send(link, RoomEvent::push(p::kTableEvent, tableEventJson(entry_.id, "joinResult", Json{{"accepted", true}}, s)));
  return RoomAnswer::success(Json{{p::table::kTableId, entry_.id}});
}

RoomAnswer TableSession::details(const std::shared_ptr<RoomConnection>& link) {
  Watcher* w = watcher(link.get());
  if (!w) return RoomAnswer::failure(p::error::kRefused, "join the table first");
  // Says either set or clear, so a client with an old turn on screen drops it when no turn is
  // running.
  TableSnapshot s = snapshotFor(*w, turn_ ? TurnField::set : TurnField::clear, true);
  send(link, RoomEvent::push(p::kTableEvent, tableEventJson(entry_.id, "tableDataLoaded", Json::object(), s)));
  retellRunItTwiceQuestion(*w);
  return RoomAnswer::success();
}

// Finds a person's seat and passes over bots, so that a request can't act for a bot whose id
// equals the account. seatIndexOf does count bots.
TableSession::Seat* TableSession::seatOf(std::int64_t account) {
  for (auto& s : seats_)
    if (!s.free() && !s.bot && s.playerId == account) return &s;
  return nullptr;
}

int TableSession::seatIndexOf(std::int64_t playerId) const {
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (!seats_[i].free() && seats_[i].playerId == playerId) return static_cast<int>(i);
  return -1;
}

void TableSession::promptBuyIn(int index) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  // "Value" names the seat (the client reloads it), "Value2" the seconds left to buy in.
  emitToAccount(s.playerId, "buyChipsStatus",
                Json{{p::table::kTableId, entry_.id},
                     {"PlayerData", Json{{"Id", s.playerId}, {"Status", seat_status::noChips}}},
                     {"Value", index},
                     {"Value2", shared_.timing->buyInSeconds}});
  holdSeatForBuyIn(index);
}

void TableSession::holdSeatForBuyIn(int index) {
  // The player's id is kept along with the index, because somebody else may hold the seat when the
  // time is up.
  std::int64_t player = seats_[static_cast<std::size_t>(index)].playerId;
  // A seat nobody buys chips for goes back to the table.
  after(shared_.timing->buyInSeconds, [index, player](TableSession& t) {
    Seat& seat = t.seats_[static_cast<std::size_t>(index)];
    // The seat is left alone when it has a new owner, has chips or chips on the way, or is still
    // part of a hand: an all-in player has an empty stack too.
    if (seat.playerId != player || seat.stack > 0 || seat.pendingChips > 0 || seat.view.dealtIn) return;
    // The order matters: the seat must be free before the waiting list is served, and the lobby's
    // row should copy the result of both.
    t.vacate(index);
    t.seatFromWaitingList();
    t.syncLobby();
  });
}

RoomAnswer TableSession::takeSeat(const std::shared_ptr<RoomConnection>& link, std::int64_t account,
                                  const std::string& name, int seat) {
  if (tournament_) return RoomAnswer::failure(p::error::kRefused, "the tournament seats its players");
  Watcher* w = watcher(link.get());
  if (!w) return RoomAnswer::failure(p::error::kRefused, "join the table first");
  w->account = account;  // joined before signing in: its own cards are shown to it from now on
  if (seatOf(account)) return RoomAnswer::failure(p::error::kRefused, "already seated");
  if (seat < 0 || seat >= static_cast<int>(seats_.size()))
    return RoomAnswer::failure(p::error::kBadPayload, "no such seat");
  if (!seats_[static_cast<std::size_t>(seat)].free()) return RoomAnswer::failure(p::error::kRefused, "seat taken");
  // Sitting down gives up the player's place on the list. Waiting bots have no account and so do
  // not match.
  std::erase_if(waiting_, [&](const Waiter& w) { return w.account == account; });
  seatPlayer(seat, account, name);
  syncLobby();
  return RoomAnswer::success();
}

// Takes the chips from the player's purse and puts them on the seat, at once or after the hand. It
// is also what turns a seat without chips into a playing one.
RoomAnswer TableSession::buyChips(std::int64_t account, Chips amount) {
  if (tournament_) return RoomAnswer::failure(p::error::kRefused, "tournament chips are not bought here");
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  if (amount <= 0) return RoomAnswer::failure(p::error::kBadPayload, "amount must be positive");
  // Chips already bought and still waiting count towards the limits, or several purchases in one
  // hand could pass the maximum.
  Chips have = s->stack + s->pendingChips;
  // The minimum holds just for a player with nothing. With limits of 40 and 200, buying 30 is
  // refused at zero chips but fine at 150, while 60 at 150 is refused because it would make 210.
  if (have == 0 && amount < entry_.minBuyIn)
    return RoomAnswer::failure(p::error::kBadPayload, "below the table's minimum buy-in");
  if (have + amount > entry_.maxBuyIn)
    return RoomAnswer::failure(p::error::kBadPayload, "above the table's maximum buy-in");
  // The debit is the last step that can refuse, so a request turned down earlier costs nothing and
  // no refund is needed.
  if (shared_.purse && !shared_.purse->debit(account, entry_.currencyId, amount))
    return RoomAnswer::failure(tournament_error::kInsufficientFunds, "not enough funds for the buy-in");
  // Chips bought during a hand one plays in join the stack after it.
  if (hand_ && s->view.dealtIn)
    s->pendingChips += amount;
  else
    s->stack += amount;
  // A player who sits out stays so after buying more. The buyer's own status is still noChips
  // while readyCount runs, so the two it asks for are other seats.
  if (s->status == seat_status::noChips)
    // Coming in while others play, between the blinds: dealt in once the big blind reaches the seat.
    s->status = (hand_ || handsPlayed_ > 0) && readyCount() >= 2 && shared_.timing->waitForBigBlind
                    ? seat_status::waitingForBigBlind
                    : seat_status::playing;
  // Zero seconds left tells the client that the wait for the buy-in is over.
  emitToAccount(account, "buyChipsStatus",
                Json{{p::table::kTableId, entry_.id},
                     {"PlayerData", Json{{"Id", account}, {"Status", s->status}}},
                     {"Value", seatIndexOf(account)},
                     {"Value2", 0}});
  emit("playerStatusChanged", jsonEvent(account));
  emit("tableChanged", Json::object());
  syncLobby();
  maybeStart(shared_.timing->startPause);
  return RoomAnswer::success(Json{{"chips", s->stack}, {"pending", s->pendingChips}});
}

// Handles coming back, sitting out and leaving. What can't happen during a hand is marked on the
// seat and carried out by betweenHands.
RoomAnswer TableSession::changeStatus(std::int64_t account, int status) {
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  int index = seatIndexOf(account);
  // Dealt in (folded or not): the seat stays until the hand is over, its chips are in it.
  bool inHand = hand_ && s->view.dealtIn;
  if (tournament_ && status == seat_status::watching)
    return RoomAnswer::failure(p::error::kRefused, "a tournament seat is kept till the player is out");
  switch (status) {
    case seat_status::playing:
      // Coming back forgets the missed turns, otherwise the next single timeout could sit the
      // player out again.
      s->timeouts = 0;
      s->status = s->stack + s->pendingChips > 0 ? seat_status::playing : seat_status::noChips;
      break;
    case seat_status::sitOutNextHand:
    case seat_status::sitOutNextBigBlind:
      // During a hand the wish is kept as it is, and betweenHands turns it into sittingOut.
      // Without a hand to finish it takes effect at once.
      s->status = inHand ? status : seat_status::sittingOut;
      break;
    case seat_status::watching:
      if (inHand) {
        // The mark does the rest: openTurn acts for the seat when its turn comes, and betweenHands
        // vacates it. When the turn is open right now, the line below acts without waiting for the
        // clock.
        s->leaving = true;
        if (!s->view.folded && turnOpen_ && hand_->actor() == index) apply(index, owedOr(poker::Action::fold()), false);
        return RoomAnswer::success();
      }
      vacate(index);
      seatFromWaitingList();
      syncLobby();
      return RoomAnswer::success();
    default:
      return RoomAnswer::failure(p::error::kBadPayload, "unknown status");
  }
  emit("playerStatusChanged", jsonEvent(account));
  maybeStart(shared_.timing->startPause);
  return RoomAnswer::success(Json{{p::table::kStatus, s->status}});
}

RoomAnswer TableSession::leave(const RoomConnection* link, std::optional<std::int64_t> account) {
  // The check matters: without an account the comparison below would match the waiting bots, whose
  // account is empty too, and remove them.
  if (account) {
    std::erase_if(waiting_, [&](const Waiter& w) { return w.account == account; });
    // Done while the connection still watches, so it hears of its own seat being freed. The answer
    // is ignored: a tournament refuses, the seat is kept, and the player just stops watching.
    if (seatOf(*account)) changeStatus(*account, seat_status::watching);
  }
  std::erase_if(watchers_, [&](const Watcher& w) { return w.key == link; });
  syncLobby();
  return RoomAnswer::success();
}

// A place on the waiting list stays as well; seatFromWaitingList drops it if the player is not
// watching when a seat comes free.
void TableSession::connectionClosed(const RoomConnection* link) {
  // A seated player keeps the seat; the turn clock deals with a player who is gone.
  std::erase_if(watchers_, [&](const Watcher& w) { return w.key == link; });
}

RoomAnswer TableSession::waitingList(const std::shared_ptr<RoomConnection>& link, std::int64_t account,
                                     const std::string& name, bool join) {
  if (tournament_) return RoomAnswer::failure(p::error::kRefused, "no waiting list at a tournament table");
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiter& w) { return w.account == account; });
  if (!join) {
    if (it == waiting_.end()) return RoomAnswer::failure(p::error::kRefused, "not on the waiting list");
    waiting_.erase(it);
    syncLobby();
    return RoomAnswer::success();
  }
  Watcher* w = watcher(link.get());
  if (!w) return RoomAnswer::failure(p::error::kRefused, "join the table first");
  w->account = account;
  if (seatOf(account)) return RoomAnswer::failure(p::error::kRefused, "already seated");
  // The list is for a full table; with a seat free the player is expected to take it.
  if (std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.free(); }))
    return RoomAnswer::failure(p::error::kRefused, "a seat is free");
  if (it == waiting_.end()) {
    if (waiting_.size() >= kMaxWaiting) return RoomAnswer::failure(p::error::kRefused, "the waiting list is full");
    waiting_.push_back(Waiter{account, name});
  }
  syncLobby();
  return RoomAnswer::success(Json{{"position", static_cast<int>(waiting_.size())}});
}

// Answers the question asked when a hand was won without a showdown. It can be answered while the
// result is on the table, since endHand withdraws it.
RoomAnswer TableSession::showCards(std::int64_t account, bool show) {
  if (!hand_ || showCardsAsked_ != account) return RoomAnswer::failure(p::error::kRefused, "no cards to show");
  // Withdrawn before anything else, so the question takes a single answer, yes or no.
  showCardsAsked_.reset();
  int index = seatIndexOf(account);
  if (index < 0) return RoomAnswer::failure(p::error::kRefused, "not seated");
  if (show) {
    Seat& s = seats_[static_cast<std::size_t>(index)];
    // The engine's cards are copied in again, so what is shown is what was dealt.
    if (const auto* st = hand_->seat(index)) s.view.cards = st->cards;
    s.view.shown = true;
    emit("playerCardsChanged", jsonEvent(account));
  }
  return RoomAnswer::success();
}

RoomAnswer TableSession::acceptCallTime(std::int64_t account) {
  if (entry_.callTimeMinutes <= 0 || tournament_) return RoomAnswer::failure(p::error::kRefused, "no call time here");
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  if (s->callTimeAcceptedAt) return RoomAnswer::failure(p::error::kRefused, "call time is running");
  s->callTimeAcceptedAt = now();
  s->callTimeCompleted = false;
  // The start time doubles as the clock's identity. If the player leaves, sits down again and
  // starts a new clock, the old timer finds another time and leaves it alone.
  double at = *s->callTimeAcceptedAt;
  emit("playerUpdated", message(account));
  // When it has run, the player may leave: the seat's clock shows it done.
  after(entry_.callTimeMinutes * 60.0, [account, at](TableSession& t) {
    Seat* seat = t.seatOf(account);
    if (!seat || seat->callTimeAcceptedAt != at) return;
    seat->callTimeCompleted = true;
    t.emit("playerUpdated", t.message(account));
  });
  return RoomAnswer::success();
}

// Takes a bot away for a while with two timers. Away for 20 seconds under 30 of protection, it is
// back before the second timer, which then finds nothing to do. Away for 60, it sits out at 30 and
// reconnects at 60; botsBetweenHands may then let it play again.
void TableSession::disconnectBot(int index, double seconds) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  if (s.free() || !s.bot || seconds <= 0) return;
  std::int64_t player = s.playerId;
  s.disconnectedUntil = now() + seconds;
  s.protectedUntil = now() + shared_.timing->protectionSeconds;
  emit("playerUpdated", message(player));
  after(seconds, [index, player](TableSession& t) { t.reconnect(index, player); });
  // Protection over and still away: the seat sits out until the player is back.
  after(shared_.timing->protectionSeconds, [index, player](TableSession& t) {
    Seat& seat = t.seats_[static_cast<std::size_t>(index)];
    // disconnectedUntil is zero once the bot is back, so this also covers an early return.
    if (seat.playerId != player || seat.disconnectedUntil <= t.now()) return;
    seat.protectedUntil = 0;
    if (seat.status == seat_status::playing) seat.status = seat_status::sittingOut;
    t.emit("playerStatusChanged", t.jsonEvent(player));
  });
}

void TableSession::reconnect(int index, std::int64_t player) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  // Another occupant, or a seat that is back already, needs nothing.
  if (s.playerId != player || s.disconnectedUntil == 0) return;
  s.disconnectedUntil = 0;
  s.protectedUntil = 0;
  emit("playerUpdated", message(player));
}

// Turns a client's bid into an engine action. The amount is read for bet and raise; the other bids
// take theirs from the engine.
RoomAnswer TableSession::act(std::int64_t account, int bidType, Chips amount) {
  Seat* s = seatOf(account);
  if (!s) return RoomAnswer::failure(p::error::kRefused, "not seated");
  int index = seatIndexOf(account);
  // turnOpen_ is needed besides the actor: the engine names the next actor as soon as it has an
  // action, while the table may still be telling earlier events.
  if (!hand_ || !turnOpen_ || hand_->actor() != index) return RoomAnswer::failure(p::error::kRefused, "not your turn");
  poker::LegalActions legal = hand_->legalActions();
  poker::Action action;
  switch (static_cast<BidType>(bidType)) {
    case BidType::check:
      action = poker::Action::check();
      break;
    case BidType::call:
      action = poker::Action::call();
      break;
    case BidType::bet:
      action = poker::Action::bet(amount);
      break;
    case BidType::raise:
      action = poker::Action::raise(amount);
      break;
    case BidType::fold:
      action = poker::Action::fold();
      break;
    case BidType::bringIn:
      if (legal.bringInTotal == 0) return RoomAnswer::failure(p::error::kRefused, "no bring-in to post");
      action = poker::Action::bet(legal.bringInTotal);
      break;
    case BidType::allIn: {
      const auto* st = hand_->seat(index);
      // Bets are totals for the street, so all-in is stack plus bet: 80 behind and 20 in front
      // make 100.
      Chips everything = st->stack + st->bet;
      // A raise fits if the engine lets the total reach exactly that sum. Otherwise a call fits if
      // it takes the whole stack. Under a pot limit that stops at 60, a player with 100 can do
      // neither and is refused.
      if ((legal.canBet || legal.canRaise) && legal.maxTotal == everything)
        action = legal.canBet ? poker::Action::bet(everything) : poker::Action::raise(everything);
      else if (legal.canCall && legal.callAmount == st->stack)
        action = poker::Action::call();
      else
        return RoomAnswer::failure(p::error::kRefused, "all-in is not allowed here");
      break;
    }
    default:
      return RoomAnswer::failure(p::error::kBadPayload, "unknown action");
  }
  // The engine has the last word. When it refuses, the turn stays open with its clock running and
  // the player may try again.
  poker::ActionResult r = apply(index, action, false);
  if (!r) return RoomAnswer::failure(p::error::kRefused, r.reason);
  return RoomAnswer::success();
}

// --- Hands ---

int TableSession::readyCount() const {
  // Counts the seats that can be dealt a hand. In a tournament chips are enough, since players who
  // are away are dealt in too. At a cash table the player must be playing or waiting for the big
  // blind, and not leaving.
  int n = 0;
  for (const auto& s : seats_)
    n += !s.free() && s.stack > 0 &&
         (((s.status == seat_status::playing || s.status == seat_status::waitingForBigBlind) && !s.leaving) ||
          tournament_);
  return n;
}

// Tells changes only. startHand and the end of a hand write status_ and emit by themselves,
// without this check.
void TableSession::setStatus(GameStatusType status) {
  if (status_ == raw(status)) return;
  status_ = raw(status);
  emit("gameStatusChanged", Json{{p::table::kStatus, status_}});
}

// May be called after whatever could make a game possible: a running hand, a start already
// scheduled, a closed table or too few players make it do nothing. scheduled_ keeps two starts
// from being queued.
void TableSession::maybeStart(double pause) {
  if (hand_ || scheduled_ || closed_ || readyCount() < 2) return;
  if (tournament_ && tournament_->mayDeal && !tournament_->mayDeal()) return;
  scheduled_ = true;
  after(pause, [](TableSession& t) { t.startHand(); });
}

void TableSession::startHand() {
  // Cleared before the early returns, or a start that comes to nothing would block later ones. The
  // conditions are checked again because players may have left during the pause.
  scheduled_ = false;
  if (hand_ || closed_) return;
  if (tournament_ && tournament_->mayDeal && !tournament_->mayDeal()) return;
  if (readyCount() < 2) {
    setStatus(GameStatusType::waitingForPlayers);
    return;
  }
  poker::HandConfig config;
  // Dereferenced unchecked: the table must have a variant that pokerVariant knows.
  config.variant = *pokerVariant(entry_.variant);
  config.limit = pokerLimit(entry_.limit);
  // Stud and triple draw are dealt fixed limit only.
  if (!poker::hasBoard(config.variant)) config.limit = poker::Limit::FixedLimit;
  config.stakes.smallBlind = entry_.smallBlind;
  config.stakes.bigBlind = entry_.bigBlind;
  config.stakes.ante = entry_.ante;
  if (tournament_ && tournament_->stakes) config.stakes = tournament_->stakes();
  config.tableSize = static_cast<int>(seats_.size());
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& s = seats_[i];
    if (s.free()) continue;
    // In a tournament an empty stack alone keeps a seat out, so a player who sits out is still
    // dealt in. At a cash table seats waiting for the big blind start as out, and the step after
    // this loop looks at them.
    bool out = tournament_ ? s.stack == 0 : s.status != seat_status::playing || s.leaving;
    // Free seats are left out, so a place in config.seats is not a seat number; use the entry's
    // seat field.
    config.seats.push_back(poker::SeatConfig{static_cast<int>(i), std::to_string(s.playerId), s.stack, out});
  }
  if (!tournament_) admitWaitingForBigBlind(config);
  // Comes after the waiting seats were looked at, because the button depends on who is in the
  // hand.
  config.button = poker::nextButton(button_, config.seats, config.tableSize);
  // Drawn from the table's own generator, so the same seed and the same sequence of draws give the
  // same deals. An extra draw elsewhere shifts the later ones.
  config.seed = random_.next();
  if (tournament_ && tournament_->configureHand) tournament_->configureHand(*this, config);
  chooseBringIns(config);
  if (entry_.runItTwice) {
    for (const auto& sc : config.seats) {
      // A seat with r2t 0 agrees to run twice beforehand, one with 2 is asked when it comes to
      // that, and another value puts it in neither list.
      if (int r2t = seats_[static_cast<std::size_t>(sc.seat)].r2t; r2t == 0)
        config.runItTwiceSeats.push_back(sc.seat);
      else if (r2t == 2)
        config.runItTwiceAskSeats.push_back(sc.seat);
    }
  }
  if (entry_.straddle && !tournament_) {
    // The seat left of the big blind, three or more dealt in: a bot straddles now and then.
    std::vector<int> in;
    for (const auto& sc : config.seats)
      if (poker::isDealtIn(sc)) in.push_back(sc.seat);
    std::sort(in.begin(), in.end());
    if (in.size() >= 3) {
      // Finds the button among the dealt-in seats and counts three on. Seats 0, 2, 5 and 7 with
      // the button on 2: the blinds are 5 and 7, the place is (1 + 3) % 4 = 0, so seat 0 may
      // straddle. With three players the count comes back to the button.
      auto at = std::lower_bound(in.begin(), in.end(), config.button);
      std::size_t b = at == in.end() ? 0 : static_cast<std::size_t>(at - in.begin());
      int utg = in[(b + 3) % in.size()];
      const Seat& u = seats_[static_cast<std::size_t>(utg)];
      // A bot needs more than four big blinds and some luck; a person needs the straddle switched
      // on and more than two.
      if (u.bot && u.stack > 4 * config.stakes.bigBlind && random_.chance(shared_.timing->botStraddleChance))
        config.straddleSeat = utg;
      else if (!u.bot && u.straddle && u.stack > 2 * config.stakes.bigBlind)
        config.straddleSeat = utg;
    }
  }
  hand_ = std::make_unique<poker::HandEngine>(std::move(config));
  if (!tournament_) {
    // Made at the first hand with that moment's big blind and kept from then on.
    if (!jackpot_) jackpot_.emplace(BadBeatJackpotRules{}, entry_.bigBlind);
    jackpot_->handDealt();
  }
  button_ = hand_->button();
  previousHandNumber_ = handNumber_;
  // Table 42 with 7 hands behind it gets 4200008. The numbers of neighbouring tables stay apart
  // for a table's first 100,000 hands.
  handNumber_ = entry_.id * 100000 + handsPlayed_ + 1;
  // published_ counts the engine's events already told; a new engine starts its list anew, so this
  // must too.
  published_ = 0;
  board_.clear();
  board2_.clear();
  pots_.clear();
  pots2_.clear();
  deadMoney_ = 0;
  for (auto& s : seats_) s.view = SeatView{};
  // dealtIn is taken from the engine, which decides who is in. Leaving, buying chips and removing
  // a player depend on it during the hand.
  for (const auto& st : hand_->seats()) seats_[static_cast<std::size_t>(st.seat)].view.dealtIn = st.dealtIn;
  // Set before handReset goes out, so that event's snapshot already says dealing.
  status_ = raw(GameStatusType::dealing);
  emit("handReset", message(), TurnField::clear);
  emit("gameStatusChanged", Json{{p::table::kStatus, status_}});
  pump();
}

// Tells the events not yet told, one publish at a time. A pause ends this run and a timer takes it
// up at published_, so nothing is told twice. With everything told, the engine's state picks the
// next step. A timer that fires after the hand was dropped finds no hand and stops.
void TableSession::pump() {
  if (!hand_) return;
  while (published_ < hand_->events().size()) {
    double pause = publish(published_);
    if (pause > 0) {
      after(pause, [](TableSession& t) { t.pump(); });
      return;
    }
  }
  // The end of the hand is asked first, and an ordinary turn is what remains when the engine waits
  // for nothing else.
  if (hand_->isOver())
    endHand();
  else if (hand_->drawer() >= 0)
    openDraw();
  else if (hand_->awaitsRunItTwice())
    askRunItTwice();
  else
    openTurn();
}

// Tells one event, or a run of deals or discards together, and returns the seconds to wait before
// the next. It moves index past what it told; a branch that forgot to would make pump repeat the
// event. Seats and pots are changed before the emit, because the snapshot sent along reads them.
double TableSession::publish(std::size_t& index) {
  const auto& events = hand_->events();
  const poker::HandEvent& event = events[index];
  const DealerTiming& timing = *shared_.timing;
  auto seatAt = [&](int seat) -> Seat& { return seats_[static_cast<std::size_t>(seat)]; };
  if (auto* e = std::get_if<poker::event::BlindPosted>(&event)) {
    ++index;
    Seat& s = seatAt(e->seat);
    s.stack -= e->amount;
    // An ante is not part of the street's bet, so it waits in deadMoney_ until the pots are
    // collected. From a stack of 100, an ante of 5 and a blind of 10 leave 85, a bet of 10 and 5
    // of dead money.
    if (e->type == poker::BlindType::Ante)
      deadMoney_ += e->amount;
    else
      s.view.bet += e->amount;
    s.view.allIn = e->allIn;
    BidType type = e->type == poker::BlindType::Ante         ? BidType::ante
                   : e->type == poker::BlindType::SmallBlind ? BidType::smallBlind
                   : e->type == poker::BlindType::Straddle   ? BidType::straddle
                   : e->type == poker::BlindType::BringIn    ? BidType::bringIn
                                                             : BidType::bigBlind;
    // A bring-in may end its seat's turn (the choice); posted at the deal, no turn is open.
    emit("playerBid", message(s.playerId, e->amount, raw(type)),
         e->type == poker::BlindType::BringIn ? TurnField::clear : TurnField::none);
    return 0;
  }
  if (std::holds_alternative<poker::event::CardsDealt>(event)) {
    // The whole deal at once: each watcher hears of its own cards first.
    std::vector<int> dealt;
    int round = 0;
    // Takes in the whole run of deal events before telling, so a snapshot does not show some seats
    // with cards and others still without.
    while (index < events.size()) {
      auto* d = std::get_if<poker::event::CardsDealt>(&events[index]);
      if (!d) break;
      seatAt(d->seat).view.cards = d->cards;
      seatAt(d->seat).view.faceUp = d->faceUp;
      round = d->round;
      dealt.push_back(d->seat);
      ++index;
    }
    // Sent through emitTo to keep the order per watcher, which also means that the dealer says
    // nothing here. A watcher without a seat has own = -1, which matches no dealt seat, and hears
    // of the seats in dealing order.
    for (const auto& w : watchers_) {
      int own = w.account ? seatIndexOf(*w.account) : -1;
      if (std::find(dealt.begin(), dealt.end(), own) != dealt.end())
        emitTo(w, "playerCardsChanged", jsonEvent(seatAt(own).playerId));
      for (int seat : dealt)
        if (seat != own) emitTo(w, "playerCardsChanged", jsonEvent(seatAt(seat).playerId));
    }
    // Stud's later streets: the cards are the street, as a board game's board is.
    setStatus(streetStatus(static_cast<poker::Street>(std::min(round, static_cast<int>(poker::Street::River)))));
    // The opening deal runs straight on to the next event; later rounds pause like a street of the
    // board.
    return round > 0 ? timing.streetPause : 0;
  }
  if (auto* e = std::get_if<poker::event::CardsDrawn>(&event)) {
    ++index;
    return publishDraw(*e);
  }
  if (std::holds_alternative<poker::event::CardDiscarded>(event)) {
    // Every discard before the flop at once.
    while (index < events.size()) {
      auto* d = std::get_if<poker::event::CardDiscarded>(&events[index]);
      if (!d) break;
      std::erase(seatAt(d->seat).view.cards, d->card);
      emit("playerCardsChanged", jsonEvent(seatAt(d->seat).playerId));
      ++index;
    }
    return 0;
  }
  // From here on an event is told by itself, so the index moves once for all the branches below.
  ++index;
  if (auto* e = std::get_if<poker::event::ActionTaken>(&event)) {
    Seat& s = seatAt(e->seat);
    // added is what leaves the stack, totalBet what lies in front for the street: raising from 20
    // to 60 takes 40 from the stack and sets the bet to 60.
    s.stack -= e->added;
    s.view.bet = e->totalBet;
    s.view.allIn = e->allIn;
    if (e->type == poker::ActionType::Fold) s.view.folded = true;
    emit("playerBid", message(s.playerId, e->totalBet, raw(bidOf(*e))), TurnField::clear);
    emit("playerChanged", message(s.playerId));
    return 0;
  }
  if (auto* e = std::get_if<poker::event::BetReturned>(&event)) {
    Seat& s = seatAt(e->seat);
    s.stack += e->amount;
    // The part that came from an ante was not in the bet, so it is taken from deadMoney_: 30
    // returned with 5 of it from the ante lowers the bet by 25 and the dead money by 5.
    s.view.bet -= e->amount - e->fromAnte;
    deadMoney_ -= e->fromAnte;
    emit("chipsMovedToPlayer", message(s.playerId, e->amount));
    return 0;
  }
  if (auto* e = std::get_if<poker::event::BetsCollected>(&event)) {
    // The event lists the pots complete, with these bets and antes inside. Both are zeroed and the
    // pots rebuilt rather than added to, or the chips would count twice.
    for (auto& s : seats_) s.view.bet = 0;
    deadMoney_ = 0;
    pots_.clear();
    pots2_.clear();
    Json amounts = Json::array();
    for (const auto& pot : e->pots) {
      pots_.push_back(pot.amount);
      amounts.push_back(pot.amount);
    }
    // Runs once pots_ is filled, since the second run's pots are split off from it.
    if (hand_->runsTwice()) splitPotsForSecondRun();
    emit("betsCollected", Json{{p::table::kTableId, entry_.id}, {"pots", amounts}});
    emit("potsLayoutChangedForTable", Json::object());
    return timing.collectPause;
  }
  if (auto* e = std::get_if<poker::event::BoardDealt>(&event)) {
    if (e->run == 2) {
      // The second run starts from the cards both runs share.
      if (board2_.empty()) {
        // The engine has already dealt the second run, so its later events are in the list as
        // well. Counting their cards tells how many were shared: all-in on the flop gives a full
        // board of 5 with 2 dealt twice, so 3 are shared. All-in before the flop gives 5 - 5 = 0.
        std::size_t dealtTwice = 0;
        for (const auto& ev : events)
          if (auto* b = std::get_if<poker::event::BoardDealt>(&ev); b && b->run == 2) dealtTwice += b->cards.size();
        const auto& full = hand_->secondBoard();
        // The sizes are unsigned; the comparison keeps the difference from wrapping round to a
        // huge number.
        std::size_t shared = full.size() >= dealtTwice ? full.size() - dealtTwice : 0;
        board2_.assign(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(shared));
      }
      board2_.insert(board2_.end(), e->cards.begin(), e->cards.end());
      // The status is not touched, so the table does not go back to an earlier street for the
      // second run.
      emit("communityCardsChanged", Json{{"run", 2}});
      return timing.streetPause;
    }
    board_.insert(board_.end(), e->cards.begin(), e->cards.end());
    emit("communityCardsChanged", Json::object());
    setStatus(streetStatus(e->street));
    return timing.streetPause;
  }
  if (auto* e = std::get_if<poker::event::Showdown>(&event)) {
    setStatus(GameStatusType::showdown);
    for (const auto& shown : e->hands) {
      // Such a seat is passed over, so its cards stay hidden from the others.
      if (mucksAtShowdown(shown.seat)) continue;
      Seat& s = seatAt(shown.seat);
      s.view.shown = true;
      s.view.cards = shown.cards;
      emit("playerCardsChanged", jsonEvent(s.playerId));
    }
    return 0;
  }
  if (auto* e = std::get_if<poker::event::PotAwarded>(&event)) {
    Json winners = Json::array();
    for (const auto& share : e->shares) {
      Seat& s = seatAt(share.seat);
      s.stack += share.amount;
      // The chip shows the whole pot only when one player takes all of it.
      bool whole = e->shares.size() == 1 && share.amount == e->amount;
      winners.push_back(Json{{"playerID", s.playerId}, {"amount", share.amount}, {"showsPotAmount", whole}});
    }
    // Pots won without a showdown were never collected from the street (everybody folded). A
    // pot run twice is paid in two halves.
    auto& runPots = e->run == 2 ? pots2_ : pots_;
    if (e->pot >= 0 && static_cast<std::size_t>(e->pot) < runPots.size()) {
      auto& pot = runPots[static_cast<std::size_t>(e->pot)];
      // The chips have just gone to the winners' stacks, so the pot shrinks by the same sum; it
      // stops at zero.
      pot = std::max<Chips>(0, pot - e->amount);
    } else {
      // The award was paid out of chips still lying as bets and antes. Leaving them there would
      // count them twice in chipsInPlay.
      for (auto& s : seats_) s.view.bet = 0;
      deadMoney_ = 0;
    }
    emit("potResults", Json{{"winners", winners}, {"potAmount", e->amount}, {"isSecondBoard", e->run == 2}},
         TurnField::clear);
    return timing.resultPause;
  }
  if (std::holds_alternative<poker::event::HandEnded>(event)) {
    // Whatever was told, the engine's stacks are the truth from here on.
    bool mismatch = false;
    for (const auto& st : hand_->seats()) {
      if (!st.dealtIn) continue;  // a seat that sat this hand out may have changed hands meanwhile
      Seat& s = seatAt(st.seat);
      // Remembers a difference in one seat while the loop goes on to correct them all.
      mismatch = mismatch || s.stack != st.stack;
      if (s.stack != st.stack)
        foundation::logError("dealer", "table {} hand {}: seat {} stack {} told, {} dealt", entry_.id, handNumber_,
                             st.seat, s.stack, st.stack);
      s.stack = st.stack;
      s.view.bet = 0;
    }
    // Adds at most one per hand, however many seats differed.
    accountingErrors_ += mismatch;
    // Comes after the stacks are taken over from the engine; a payment made earlier would be
    // overwritten there.
    payJackpot();
    pots_.clear();
    pots2_.clear();
    deadMoney_ = 0;
    status_ = raw(GameStatusType::handOver);
    emit("gameStatusChanged", Json{{p::table::kStatus, status_}}, TurnField::clear);
    // Won without a showdown: the winner may show the cards while the result is on the table.
    showCardsAsked_.reset();
    // Finds out whether a single player is left unfolded and whether cards were shown.
    int standing = -1, left = 0;
    bool shown = false;
    for (const auto& st : hand_->seats()) {
      const Seat& s = seatAt(st.seat);
      shown = shown || s.view.shown;
      if (st.dealtIn && !s.view.folded) {
        standing = st.seat;
        ++left;
      }
    }
    // Asked of a person at a cash table, not of a bot. The message carries the whole seconds left
    // to answer, at least one: a pause of 2.5 is told as 2, one of 0.4 as 1.
    if (!shown && left == 1 && !seatAt(standing).bot && !tournament_) {
      showCardsAsked_ = seatAt(standing).playerId;
      emitToAccount(*showCardsAsked_, "showCardsQuestion",
                    message(*showCardsAsked_, static_cast<std::int64_t>(std::max(1.0, std::floor(timing.endPause)))));
    }
    if (left == 1) offerRabbitHunting();
    // hand_ stays in place during this pause, which is what lets showCards still work. After it
    // pump finds everything told and calls endHand.
    return timing.endPause;
  }
  return 0;
}

namespace {

// What the actor may bet now, as the table's clients size their bets and pre-actions from it.
TurnBetting turnBetting(const poker::HandEngine& hand) {
  TurnBetting b;
  const poker::SeatState* st = hand.seat(hand.actor());
  // Without an actor the figures stay at their defaults.
  if (!st) return b;
  poker::LegalActions legal = hand.legalActions();
  const poker::Stakes& stakes = hand.config().stakes;
  b.betToMatch = hand.currentBet();
  b.callAmount = legal.canCall ? legal.callAmount : 0;
  // The range is filled in just when the actor may bet or raise.
  if (legal.canBet || legal.canRaise) {
    b.minTotal = legal.minTotal;
    b.maxTotal = legal.maxTotal;
    b.raises = legal.canRaise;
  }
  b.roundBet = st->bet;
  b.stack = st->stack;
  b.pot = hand.totalPot();
  Chips toCall = std::max<Chips>(0, hand.currentBet() - st->bet);
  // The total of a pot-sized raise: call first, then raise by the pot that makes. With a bet of 20
  // to match, 50 in the pot and nothing in front, calling makes 70, and 20 + 70 = 90.
  b.potBet = hand.currentBet() + b.pot + toCall;
  b.bigBlind = stakes.bigBlind;
  b.smallBlind = stakes.smallBlind;
  b.raiseSize = hand.fullRaise();
  b.doubleBet = legal.doubleTotal;
  b.bringIn = legal.bringInTotal;
  b.street = hand.round();
  return b;
}

}  // namespace

// Starts the clock for the engine's actor, or acts at once for somebody who can't. Acting leads
// through apply back into pump and perhaps into this method for the next seat, so those branches
// must return right away.
void TableSession::openTurn() {
  int seat = hand_->actor();
  if (seat < 0) return;
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.leaving) {
    apply(seat, owedOr(poker::Action::fold()), false);
    return;
  }
  if (tournament_ && !s.bot && s.status == seat_status::sittingOut) {
    // Away from a tournament table: checked or folded at once, blinds posted as they come.
    apply(seat, owedOr(hand_->legalActions().canCheck ? poker::Action::check() : poker::Action::fold()), true);
    return;
  }
  const DealerTiming& timing = *shared_.timing;
  // The serial names this turn. Callbacks carry it and give up when another turn has begun or this
  // one has ended.
  std::uint64_t serial = ++turnSerial_;
  turnOpen_ = true;
  inTimeBank_ = false;
  turnStartedAt_ = now();
  turn_ = TurnSnapshot{s.playerId, timing.turnSeconds, std::nullopt, false, turnBetting(*hand_)};
  emit("turnStarted", Json(*turn_), TurnField::set);
  // The controls go to the person whose turn it is, not to the other watchers.
  if (!s.bot) emitToAccount(s.playerId, "bettingControlsChanged", Json(*turn_->betting));
  turnTimer_ = after(timing.turnSeconds, [serial](TableSession& t) { t.turnExpired(serial); });
  if (!s.bot) return;
  if (s.disconnectedUntil > now()) return;  // away: the clocks run, nobody decides
  if (hand_->awaitsBringIn()) return scheduleBotBringIn(serial);
  // Thinking time stays within the table's limits; the slow bots below may overrun the turn on
  // purpose.
  double think = random_.real(timing.botThinkMin, timing.botThinkMax);
  if (s.slow) {
    double roll = random_.unit();
    if (roll < timing.slowTimeoutChance) return;  // never decides: the clocks fold it
    // Thinks past the turn into the time bank, but stops a second before that runs out. With a
    // turn of 15 seconds and a bank of 8 the bot acts between 16 and 22, and the clocks end at 23.
    // A bank above 2 keeps the upper bound of the draw above its lower one.
    if (roll < timing.slowTimeoutChance + timing.slowTimeBankChance && s.timeBank > 2)
      think = timing.turnSeconds + random_.real(1.0, std::min(10.0, s.timeBank - 1));
  }
  botTimer_ = after(think, [serial](TableSession& t) { t.botDecide(serial); });
}

// The first clock has run out: the turn goes on in the time bank, or ends when less than half a
// second is left there. The serial stays the same, because it is the same turn and a slow bot's
// timer must still find it.
void TableSession::turnExpired(std::uint64_t serial) {
  if (serial != turnSerial_ || !turnOpen_) return;
  int seat = hand_->actor();
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.timeBank < 0.5) {
    timeBankExpired(serial);
    return;
  }
  inTimeBank_ = true;
  // The start moves together with the new total, since the remaining time and the bank's use are
  // both counted from it.
  turnStartedAt_ = now();
  turn_ = TurnSnapshot{s.playerId, s.timeBank, std::nullopt, true, turnBetting(*hand_)};
  emit("turnTimerStarted", message(s.playerId, static_cast<std::int64_t>(std::lround(s.timeBank))), TurnField::set);
  turnTimer_ = after(s.timeBank, [serial](TableSession& t) { t.timeBankExpired(serial); });
}

void TableSession::timeBankExpired(std::uint64_t serial) {
  if (serial != turnSerial_ || !turnOpen_) return;
  int seat = hand_->actor();
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  // Counts missed turns in a row; apply sets it back to zero when the player decides in time. The
  // second one sits the player out.
  ++s.timeouts;
  // Player and verdict are read before apply, which may tell events and even begin the next turn.
  // Afterwards the seat is changed only if the same player still holds it and is still playing.
  std::int64_t player = s.playerId;
  bool sitOut = s.timeouts >= 2;
  apply(seat, owedOr(poker::Action::fold()), true);
  Seat& after = seats_[static_cast<std::size_t>(seat)];
  if (sitOut && after.playerId == player && after.status == seat_status::playing) {
    after.status = seat_status::sittingOut;
    emit("playerStatusChanged", jsonEvent(player));
  }
}

// Decides for a bot once its thinking time is over. Should the engine refuse the choice, the bot
// checks or folds, so the hand goes on.
void TableSession::botDecide(std::uint64_t serial) {
  if (serial != turnSerial_ || !turnOpen_) return;
  int seat = hand_->actor();
  poker::BotStyle style;
  style.samples = shared_.timing->botSamples;
  // Omaha gets a third of the samples but at least 10: 90 become 30, and 20 become 10 rather than
  // 6.
  style.omahaSamples = std::max(10, shared_.timing->botSamples / 3);
  poker::BotSituation situation = poker::botSituation(*hand_, seat);
  // Pineapple: the bot settles its discard when it first acts (the flop comes once betting ends).
  if (hand_->canDiscard(seat)) hand_->discard(seat, poker::botDiscard(situation.hole, situation.opponents));
  poker::Action a = poker::decideBotAction(situation, style, random_);
  if (shared_.timing->botsShove) {
    poker::LegalActions legal = hand_->legalActions();
    // A stack that covers everyone still in calls: its shove would only come back unmatched.
    const poker::SeatState* me = hand_->seat(seat);
    // Compares stack plus chips already committed. With 500 against 300 and 450 the bot covers
    // them and calls or checks; against another 500 it does not, and shoves. Folded seats and
    // seats not in the hand don't count.
    bool covers = me != nullptr;
    for (const auto& other : hand_->seats())
      if (me && other.seat != seat && other.dealtIn && !other.folded &&
          other.stack + other.committed >= me->stack + me->committed)
        covers = false;
    if (covers && (legal.canCall || legal.canCheck))
      a = legal.canCall ? poker::Action::call() : poker::Action::check();
    else
      a = legal.canRaise  ? poker::Action::raise(legal.maxTotal)
          : legal.canBet  ? poker::Action::bet(legal.maxTotal)
          : legal.canCall ? poker::Action::call()
                          : poker::Action::check();
  }
  if (!apply(seat, a, false))
    apply(seat, hand_->legalActions().canCheck ? poker::Action::check() : poker::Action::fold(), false);
}

// Passes an action to the engine and closes the turn if it was accepted. A refused action returns
// before anything changes, so the turn, its serial and its clocks stay as they were.
poker::ActionResult TableSession::apply(int seat, const poker::Action& action, bool timedOut) {
  poker::ActionResult r = hand_->act(seat, action);
  if (!r) return r;
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  // The time used comes off the bank: deciding 7 seconds into a bank of 20 leaves 13, and running
  // out leaves 0. It has to be settled before endTurn, which may open the next turn and reset both
  // the start and the flag.
  if (inTimeBank_) s.timeBank = timedOut ? 0 : std::max(0.0, s.timeBank - (now() - turnStartedAt_));
  if (!timedOut) s.timeouts = 0;
  turnOpen_ = false;
  inTimeBank_ = false;
  // Last on purpose: this pumps on and may reach another seat's turn, so nothing of this turn may
  // be read after it.
  endTurn();
  return r;
}

// Raising the serial disarms a callback that cancelling comes too late for. The turn is dropped
// before pump, so the snapshots sent from there don't show it.
void TableSession::endTurn() {
  ++turnSerial_;
  turnTimer_.cancel();
  botTimer_.cancel();
  turn_.reset();
  pump();
}

void TableSession::endHand() {
  showCardsAsked_.reset();
  rabbitOffered_ = false;
  // Moved out first, so the code below finds no hand running and may vacate seats and change
  // stacks, while the history and the tournament can still read the finished one.
  std::unique_ptr<poker::HandEngine> finished = std::move(hand_);
  ++handsPlayed_;
  // Comes before the board and the seats are wiped, because the history is handed the table as
  // well as the hand.
  if (shared_.history) shared_.history->handPlayed(*this, *finished, shared_.wallClockAtZero + now());
  board_.clear();
  board2_.clear();
  pots_.clear();
  pots2_.clear();
  for (auto& s : seats_) s.view = SeatView{};
  emit("tableCleared", Json::object());
  if (tournament_) {
    for (auto& s : seats_) {
      // Chips added during the hand join the stack before the hook runs, so the tournament does
      // not take a player with chips on the way for an empty stack.
      s.stack += s.pendingChips;
      s.pendingChips = 0;
    }
    // The tournament moves and eliminates players now, while no hand runs here.
    if (tournament_->handEnded) tournament_->handEnded(*this, *finished);
    if (readyCount() < 2) setStatus(GameStatusType::waitingForPlayers);
    maybeStart(shared_.timing->nextHandPause);
    return;
  }
  betweenHands();
}

DealerStatus TableSession::dealerStatus() const {
  DealerStatus d;
  char image[40];
  // The picture numbers start at 1 and go round: shift 0 gives dealer_1, and after kDealerFigures
  // shifts it is dealer_1 again.
  std::snprintf(image, sizeof image, "images/dealer_%d.svg", dealerShift_ % kDealerFigures + 1);
  d.imageURL = shared_.pictureBaseURL + image;
  d.nextLevel = dealerShift_ % kDealerLevels + 1;
  // Tips are offered in big blinds: one for the next level, two for another dealer.
  d.nextLevelPrice = static_cast<double>(entry_.bigBlind);
  d.nextDealerPrice = static_cast<double>(2 * entry_.bigBlind);
  return d;
}

// Settles a cash table between two hands. People leave, get their waiting chips or run out first,
// then the bots do the same, then the waiting list takes what came free, and the lobby and the
// next start follow. Another order would offer seats before they are free or count players who are
// going.
void TableSession::betweenHands() {
  botsChatter();
  // The dealers take turns at the table: watchers hear of the new one's offer.
  if (handsPlayed_ % kHandsPerDealer == 0) {
    ++dealerShift_;
    emit("dealerStatusChanged", Json::object(), TurnField::none, true);
  }
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i) {
    Seat& s = seats_[static_cast<std::size_t>(i)];
    if (s.free()) continue;
    if (s.leaving) {
      // Taken care of before the waiting chips are merged; vacate pays back both sums itself.
      vacate(i);
      continue;
    }
    s.stack += s.pendingChips;
    s.pendingChips = 0;
    if (s.status == seat_status::sitOutNextHand || s.status == seat_status::sitOutNextBigBlind) {
      s.status = seat_status::sittingOut;
      emit("playerStatusChanged", jsonEvent(s.playerId));
    }
    // Looked at after the merge, so a player who bought chips during the lost hand is not asked
    // again. Bots without chips are handled in botsBetweenHands.
    if (!s.bot && s.stack == 0 && s.status == seat_status::playing) {
      s.status = seat_status::noChips;
      // One prompt: the rebuy offer. The seat is kept for the buy-in's time all the same.
      emit("rebuyNeeded", Json{{m::kTableID, entry_.id}, {m::kNumbers, Json::array({s.playerId})}});
      holdSeatForBuyIn(i);
    }
  }
  botsBetweenHands();
  seatFromWaitingList();
  syncLobby();
  if (readyCount() < 2) setStatus(GameStatusType::waitingForPlayers);
  maybeStart(shared_.timing->nextHandPause);
}

// --- Seats and bots ---

namespace {
// The flags the room's players come from (resources/images/flags).
constexpr std::array<const char*, 12> kCountries{"gb", "de", "fr", "es", "it", "nl",
                                                 "se", "pl", "br", "ca", "us", "mt"};
constexpr int kAvatarCount = 12;
}  // namespace

void TableSession::giveBotProfile(Seat& s) {
  char avatar[32];
  std::snprintf(avatar, sizeof avatar, "avatar_%02d", static_cast<int>(random_.between(1, kAvatarCount)));
  s.avatar = avatar;
  s.country = kCountries[random_.index(kCountries.size())];
  s.rock = random_.chance(0.15);
  // Not a rock and a pro at once, so about 0.85 × 0.08 = 6.8 percent of the bots are pros.
  s.pro = !s.rock && random_.chance(0.08);
  // Either agrees to run twice or does not; a bot does not get the value 2, which would mean
  // asking it.
  s.r2t = random_.chance(shared_.timing->botRunTwiceShare) ? 0 : 1;
}

// Reads the profile by the seat's player id, so that must be set first. Without a source of
// profiles, or with an empty avatar, the first avatar is used.
void TableSession::giveUserProfile(Seat& s) {
  SeatProfile profile = shared_.profileOf ? shared_.profileOf(s.playerId) : SeatProfile{};
  s.avatar = profile.avatar.empty() ? "avatar_01" : profile.avatar;
  s.country = profile.country;
  s.r2t = profile.r2t;
}

// Empties a seat for good. A bot's name goes back to the pool and a person's chips to the purse,
// except in a tournament. Street bets are not paid back, so the seat must not be in a running
// hand; callers wait for its end or restore the stacks first.
void TableSession::vacate(int index) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  if (s.free()) return;
  std::int64_t player = s.playerId;
  if (s.bot && shared_.botNames) shared_.botNames->release(s.name);
  // What the player did not lose goes back to the balance.
  if (!s.bot && !tournament_ && shared_.purse)
    shared_.purse->credit(player, entry_.currencyId, s.stack + s.pendingChips);
  if (!s.bot && shared_.history) shared_.history->seatLeft(entry_.id, player);
  // Wipes the whole seat, which is why the player's id was copied above for the event.
  s = Seat{};
  emit("playerSeatUpdated", message(player));
}

void TableSession::seatPlayer(int index, std::int64_t account, std::string name) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  s = Seat{};  // without chips until the player buys some
  s.playerId = account;
  s.name = std::move(name);
  giveUserProfile(s);
  s.timeBank = shared_.timing->timeBankSeconds;
  emit("playerSeatUpdated", message(account));
  emit("reconstructPlayersAndChips", jsonEvent(account));
  // Comes after the seat was told, so the client knows the seat that the prompt refers to.
  promptBuyIn(index);
}

void TableSession::seatBot(int index, std::string name, Chips chips) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  s = Seat{};
  // The shared counter keeps bots apart across tables. The fallback number is distinct within this
  // table alone.
  s.playerId = shared_.nextBotId ? (*shared_.nextBotId)++ : 900000 + index;
  s.name = std::move(name);
  s.bot = true;
  s.stack = chips;
  // A bot plays from the next hand on, without a buy-in prompt or a wait for the big blind.
  s.status = seat_status::playing;
  s.timeBank = shared_.timing->timeBankSeconds;
  s.slow = random_.chance(shared_.timing->slowBotShare);
  // The number of hands it stays, counted down in botsBetweenHands.
  s.handsLeft = static_cast<int>(random_.between(30, 200));
  giveBotProfile(s);
  emit("playerSeatUpdated", message(s.playerId));
}

std::vector<int> TableSession::freeSeats() const {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i)
    if (seats_[static_cast<std::size_t>(i)].free()) free.push_back(i);
  return free;
}

Chips TableSession::botBuyIn() { return random_.between(entry_.minBuyIn, entry_.maxBuyIn); }

// Brings a lobby row to life: the players and waiters it lists become bots with the same names,
// and the game begins if there are enough of them.
void TableSession::start() {
  entry_.dealt = true;
  for (std::size_t i = 0; i < seats_.size() && i < entry_.seatList.size(); ++i) {
    const LobbySeat& l = entry_.seatList[i];
    if (!l.occupied) continue;
    // A listed stack smaller than a big blind is replaced by a fresh buy-in.
    seatBot(static_cast<int>(i), l.name, l.chips >= entry_.bigBlind ? l.chips : botBuyIn());
  }
  // A waiter without an account is a bot; seatFromWaitingList tells them apart by this.
  for (const auto& name : entry_.waiting) waiting_.push_back(Waiter{std::nullopt, name});
  // Enough bots for a game, with a seat left for a newcomer.
  int need = std::min(2, static_cast<int>(seats_.size()) - 1);
  // Nine seats need two bots, two seats just one. As the need stays below the number of seats, the
  // loop finds a free one each time.
  int bots = static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return !s.free(); }));
  for (; bots < need; ++bots) {
    std::vector<int> free = freeSeats();
    std::string name = shared_.botNames ? shared_.botNames->next() : "Bot" + std::to_string(bots);
    seatBot(free[random_.index(free.size())], name, botBuyIn());
  }
  syncLobby();
  maybeStart(shared_.timing->startPause);
}

void TableSession::botsBetweenHands() {
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i) {
    Seat& s = seats_[static_cast<std::size_t>(i)];
    if (s.free() || !s.bot) continue;
    // The bot's stay is over and its seat comes free for the waiting list or a newcomer.
    if (--s.handsLeft <= 0) {
      vacate(i);
      continue;
    }
    // Drawn just for a bot that is present, so an absence is not started over by a second one.
    if (s.disconnectedUntil == 0 && random_.chance(shared_.timing->botDisconnectChance))
      disconnectBot(i, random_.real(shared_.timing->disconnectMin, shared_.timing->disconnectMax));
    if (s.status == seat_status::sittingOut && s.disconnectedUntil == 0 &&
        random_.chance(0.5)) {  // back after a timeout or two
      s.status = seat_status::playing;
      s.timeouts = 0;
      emit("playerStatusChanged", jsonEvent(s.playerId));
    }
    if (s.stack == 0) {
      // A bot without chips buys in again in six cases of ten and leaves otherwise.
      if (random_.chance(0.6)) {
        s.stack = botBuyIn();
        emit("playerUpdated", message(s.playerId));
      } else {
        vacate(i);
      }
    }
  }
  std::vector<int> free = freeSeats();
  // A bot that waits takes a seat before a newcomer; the user's turn on the list comes first.
  if (free.empty() || !random_.chance(shared_.timing->botJoinChance)) return;
  if (!waiting_.empty()) return;  // seatFromWaitingList fills it
  if (!shared_.botNames) return;
  // The name is taken once a seat is certain, so none stays reserved for a bot that does not sit
  // down. At most one newcomer arrives between two hands.
  std::string name = shared_.botNames->next();
  seatBot(free[random_.index(free.size())], name, botBuyIn());
}

// Fills free seats from the front of the list until one of the two runs out.
void TableSession::seatFromWaitingList() {
  while (!waiting_.empty()) {
    auto freeSeat = std::find_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.free(); });
    if (freeSeat == seats_.end()) return;
    int index = static_cast<int>(freeSeat - seats_.begin());
    // Copied and removed before seating, because the erase would invalidate a reference to it.
    Waiter w = waiting_.front();
    waiting_.erase(waiting_.begin());
    if (!w.account) {
      seatBot(index, w.name, botBuyIn());
      continue;
    }
    // The user: seated when still at the table, asked to buy chips.
    auto present =
        std::find_if(watchers_.begin(), watchers_.end(), [&](const Watcher& x) { return x.account == w.account; });
    // A person who no longer watches, or has a seat by now, loses the place, and the seat goes to
    // the next in line.
    if (present == watchers_.end() || seatOf(*w.account)) continue;
    seatPlayer(index, *w.account, w.name);
  }
}

// Copies the seats and the waiting list into the lobby's row and reports the change. It belongs
// after changes of seats or stacks. It is also where a cash table short of players arranges to be
// woken up.
void TableSession::syncLobby() {
  entry_.seatList.resize(seats_.size());
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& s = seats_[i];
    entry_.seatList[i] = s.free() ? LobbySeat{} : LobbySeat{true, s.name, s.stack};
  }
  std::vector<std::string> waiting;
  for (const auto& w : waiting_) waiting.push_back(w.name);
  // Compared before the move below, which leaves the local list without its content.
  const bool waitingChanged = waiting != entry_.waiting;
  entry_.waiting = std::move(waiting);
  if (waitingChanged) announceWaitingList();
  if (shared_.lobbyChanged) shared_.lobbyChanged(entry_.id);
  if (!hand_ && !scheduled_ && readyCount() < 2 && !tournament_) keepAlive();
}

void TableSession::keepAlive() {
  // A table whose players left does not stay dead: now and then a bot sits down.
  if (quietCheck_) return;
  // Keeps a single check pending, however often the lobby is synced meanwhile.
  quietCheck_ = true;
  after(shared_.timing->quietSeconds, [](TableSession& t) {
    // Cleared first, so that syncLobby at the end can arm the next check.
    t.quietCheck_ = false;
    // The game may have picked up during the wait; then nobody has to be brought in.
    if (t.hand_ || t.scheduled_ || t.readyCount() >= 2) return;
    // Bots that sat out or went broke come back first.
    for (auto& s : t.seats_) {
      if (s.free() || !s.bot) continue;
      if (s.stack == 0) s.stack = t.botBuyIn();
      if (s.status != seat_status::playing) {
        s.status = seat_status::playing;
        s.timeouts = 0;
        t.emit("playerStatusChanged", t.jsonEvent(s.playerId));
      }
    }
    auto free = std::find_if(t.seats_.begin(), t.seats_.end(), [](const Seat& s) { return s.free(); });
    // Counted again after the bots were woken: a new one comes just if they were not enough, and
    // waiting players go before it.
    if (t.readyCount() < 2 && free != t.seats_.end() && t.shared_.botNames) {
      if (!t.waiting_.empty())
        t.seatFromWaitingList();
      else
        t.seatBot(static_cast<int>(free - t.seats_.begin()), t.shared_.botNames->next(), t.botBuyIn());
    }
    t.syncLobby();  // schedules the next look while the game is still short of players
    t.maybeStart(t.shared_.timing->startPause);
  });
}

}  // namespace engine::room

namespace engine::room {

// --- Tournament tables ---

void TableSession::makeTournamentTable(TournamentHooks hooks) {
  // From here on tournament_ marks the table: buying chips, taking a seat and the waiting list are
  // refused, and the hooks decide when to deal and what follows a hand.
  tournament_ = std::move(hooks);
  entry_.dealt = true;
}

// Seats a player with the stack the tournament gives. No purse is touched and no buy-in asked, so
// the seat is ready to play at once.
void TableSession::seatTournamentPlayer(int index, std::int64_t playerId, std::string name, bool bot, Chips stack) {
  Seat& s = seats_[static_cast<std::size_t>(index)];
  s = Seat{};
  s.playerId = playerId;
  s.name = std::move(name);
  s.bot = bot;
  s.stack = stack;
  s.status = seat_status::playing;
  s.timeBank = shared_.timing->timeBankSeconds;
  s.slow = bot && random_.chance(shared_.timing->slowBotShare);
  if (bot)
    giveBotProfile(s);
  else
    giveUserProfile(s);
  emit("playerSeatUpdated", message(playerId));
  emit("reconstructPlayersAndChips", jsonEvent(playerId));
  syncLobby();
}

// Takes a player off and returns the chips to carry along. 0 also stands for a player who is not
// here, and -1 means that the player is in a running hand and nothing was changed, so the caller
// has to try again after it.
Chips TableSession::removeTournamentPlayer(std::int64_t playerId) {
  int index = seatIndexOf(playerId);
  if (index < 0) return 0;
  Seat& s = seats_[static_cast<std::size_t>(index)];
  if (hand_ && s.view.dealtIn) return -1;
  // Added up before the seat is wiped; waiting chips move with the player.
  Chips chips = s.stack + s.pendingChips;
  s = Seat{};
  emit("playerSeatUpdated", message(playerId));
  syncLobby();
  return chips;
}

void TableSession::addTournamentChips(std::int64_t playerId, Chips chips) {
  int index = seatIndexOf(playerId);
  if (index < 0 || chips <= 0) return;
  Seat& s = seats_[static_cast<std::size_t>(index)];
  // Chips can't join a stack the engine is playing with: it would differ from the engine's and be
  // overwritten at the end of the hand. They wait until endHand.
  if (hand_ && s.view.dealtIn)
    s.pendingChips += chips;
  else
    s.stack += chips;
  emit("playerUpdated", message(playerId));
  maybeStart(shared_.timing->startPause);
}

// Starts dealing again after a break; maybeStart asks the tournament's mayDeal hook itself, so
// calling this too early does nothing.
void TableSession::resumeTournament() { maybeStart(shared_.timing->startPause); }

void TableSession::closeTournamentTable() {
  // Set first: maybeStart and startHand both stop at it, so a start already scheduled deals
  // nothing.
  closed_ = true;
  turnTimer_.cancel();
  botTimer_.cancel();
  for (auto& s : seats_) s = Seat{};
  syncLobby();
}

void TableSession::closeCashTable() {
  // A second call must not pay the players back again.
  if (closed_) return;
  closed_ = true;
  turnTimer_.cancel();
  botTimer_.cancel();
  // Sent straight to the connections and not through send(), so the news does not wait for a
  // request to end.
  for (const auto& w : watchers_)
    if (auto link = w.link.lock(); link && link->isOpen())
      link->send(RoomEvent::push(p::kTableClosed, Json{{p::table::kTableId, entry_.id}}));
  // With nobody watching, the events that vacate emits below reach no client.
  watchers_.clear();
  waiting_.clear();
  // A hand cut short is void: every player gets the stack it was dealt with. Then the players'
  // chips go back to their balances as when they leave.
  if (hand_) {
    // A player dealt 100 who has bet 30 stands at 70 and gets 100 again. This has to come before
    // vacate, which pays back the stack as it finds it.
    for (const auto& sc : hand_->config().seats) seats_[static_cast<std::size_t>(sc.seat)].stack = sc.stack;
    // A pump still waiting on its timer finds no hand and stops.
    hand_.reset();
    pots_.clear();
    pots2_.clear();
    deadMoney_ = 0;
  }
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i) vacate(i);
}

// The whole table as this connection may see it, or JSON null when it does not watch here.
Json TableSession::stateFor(const RoomConnection* link) const {
  for (const auto& w : watchers_)
    if (w.key == link) return Json(snapshotFor(w, turn_ ? TurnField::set : TurnField::clear, true));
  return Json(nullptr);
}

// Adds a connection without a password check or a joinResult event. One that watches already gets
// the new account instead of a second entry, which would double its events.
void TableSession::addWatcher(const std::shared_ptr<RoomConnection>& link, std::int64_t account) {
  if (Watcher* w = watcher(link.get())) {
    w->account = account;
    return;
  }
  watchers_.push_back(Watcher{link, link.get(), account});
}

}  // namespace engine::room
