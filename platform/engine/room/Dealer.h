#pragma once
// The room's dealer: real hands at the lobby's cash tables. It keeps one TableSession per table
// somebody joined (or that was opened for bots), answers the table requests and pushes what
// happens as "table.event" messages {tableId, event, payload, state} (engine/table/TableWire.h).
// Every message carries the recipient's picture of the table (its own hole cards face up, the
// others' face down until shown), so the engine's model holds the new state before the event
// reaches the delegates. Events caused by a request go out just after the request's reply.
//
// Order of events
//   Join      "table.join" {tableId, password?}: a wrong or missing password on a private table
//             is refused with "wrong_password" (the engine turns that into joinResult(false));
//             else joinResult {accepted: true} with the table's summary. "table.details" then
//             answers tableDataLoaded with the full snapshot (seats, board, pots, turn, limits).
//   Seat      "table.takeSeat" {tableId, seat}: playerSeatUpdated -> reconstructPlayersAndChips
//             -> buyChipsStatus {PlayerData {Id, Status 6}, Value: the seat, Value2: seconds
//             left} (to the player only). "table.buyChips" {amount} within the table's minimum
//             and maximum: buyChipsStatus {Status 1, Value: the seat} -> playerStatusChanged ->
//             tableChanged. A seat without chips when the seconds run out is given up.
//   Hand      handReset -> gameStatusChanged(1 dealing) -> playerBid per ante and blind (codes
//             12, 10, 11) -> playerCardsChanged per player dealt in (the recipient's own first)
//             -> gameStatusChanged(2 pre-flop). Each turn: turnStarted (state.turn set; total
//             time = the turn clock) -> bettingControlsChanged (to the player to act). When the
//             turn clock runs out: turnTimerStarted {playerID, value: time bank seconds}; when
//             that runs out too the player is folded, and sat out after two such turns in a row.
//             Each action: playerBid {code: BidType, value: street total} -> playerChanged.
//             An uncalled bet: chipsMovedToPlayer. End of a betting round: betsCollected {pots}
//             -> potsLayoutChangedForTable -> (pause) -> communityCardsChanged ->
//             gameStatusChanged(3 flop, 4 turn, 6 river) -> (pause). Showdown:
//             gameStatusChanged(7) -> playerCardsChanged per hand shown. Then potResults per pot
//             {winners [{playerID, amount, showsPotAmount}], potAmount, isSecondBoard} (pause
//             after each) -> gameStatusChanged(5 hand over) -> (pause) -> tableCleared -> seat
//             changes between hands (playerSeatUpdated, playerStatusChanged, rebuyNeeded alone
//             for a user without chips: one prompt, the seat kept for the buy-in's time; every
//             25 hands a new dealer: dealerStatusChanged with the tip offer in state.dealerStatus)
//             -> (pause) -> the next handReset, or gameStatusChanged(0 waiting for players) when
//             fewer than two can play.
//   Status    "table.changeStatus" {status}: 1 back, 4 sit out next hand, 8 sit out next big
//             blind (at once when not in a hand), 7 leave the seat (mid-hand: folded when the
//             turn comes, the seat freed after the hand) -> playerStatusChanged / playerSeatUpdated.
//   Leave     "table.leave": as 7, and the connection stops watching.
//   Waiting   "table.waitingList" {value 1|0} on a full table; a freed seat goes to the first in
//             line (the player gets the seat and the buy-in prompt).
//   Action    "table.action" {action: BidType 13 check, 14 call, 15 bet, 16 raise, 17 fold,
//             18 all-in; amount: the street total for bets and raises}. Checked by the hand's
//             rules; refused ("refused", with the reason) when it is not the player's turn or
//             not allowed, and then nothing changes.
//   Numbers   each is checked against its range as the 64-bit value it arrived as (a seat of the
//             table, a status or action code within int, waiting list 0|1, an amount 0..10^15);
//             one out of range, or not a whole number, is refused ("bad_payload"), changing nothing.
//
// Everything runs on the run loop's clock and draws from the room's seed, so the same seed and
// the same requests give the same hands.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

class Accounts;
class Connection;
class Lobby;

class Dealer {
 public:
  // lobbyChanged: a dealt table's seats or waiting list changed (the room pushes the row).
  // Its tables deal on `loop`, the room's run loop.
  Dealer(const RoomConfig& config, Lobby& lobby, Accounts& accounts, std::function<void(std::int64_t)> lobbyChanged,
         runloop::RunLoop& loop = runloop::RunLoop::main());
  ~Dealer();
  Dealer(const Dealer&) = delete;
  Dealer& operator=(const Dealer&) = delete;

  // Whether the request is one of the table requests the dealer answers.
  static bool handles(const std::string& name);
  RoomAnswer answer(Connection& connection, const RoomRequest& request);
  void connectionClosed(const RoomConnection* link);

  // Starts dealing at a cash table (bots fill it) when it is not running yet; nullptr for a
  // table that is not a cash table or whose variant the dealer does not deal.
  TableSession* open(std::int64_t tableId);
  TableSession* session(std::int64_t tableId);
  // A cash table's running session, else a tournament table's (see setOtherTables).
  TableSession* anySession(std::int64_t tableId);
  // The table leaves the lobby: its session (if any) tells its watchers and is dropped.
  void tableRemoved(std::int64_t tableId);
  // The room closes: every cash table closes and pays its players' chips back.
  void closeAll();
  // Tables dealt for others (the tournaments'): their requests go to the session this finds.
  void setOtherTables(std::function<TableSession*(std::int64_t tableId)> find) { otherTables_ = std::move(find); }
  // Where the cash tables take buy-ins from and pay chips back to (before the first table opens).
  void setPurse(Purse* purse) { purse_ = purse; }
  // Where the tables keep their finished hands (before the first table opens).
  void setHistory(HandHistoryStore* history) { history_ = history; }
  std::size_t sessionCount() const { return sessions_.size(); }
  // The cash tables being dealt, by id.
  std::vector<std::int64_t> sessionIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, session] : sessions_) ids.push_back(id);
    return ids;
  }

  // Clocks and pauses of every table (tests and benchmarks shorten them).
  DealerTiming& timing() { return timing_; }

 private:
  const RoomConfig& config_;
  Lobby& lobby_;
  Accounts& accounts_;
  runloop::RunLoop& loop_;
  std::function<void(std::int64_t)> lobbyChanged_;
  DealerTiming timing_;
  HandHistoryStore* history_ = nullptr;
  BotNames names_;
  std::int64_t nextBotId_ = 5000001;
  std::map<std::int64_t, std::shared_ptr<TableSession>> sessions_;
  std::function<TableSession*(std::int64_t)> otherTables_;
  Purse* purse_ = nullptr;
};

}  // namespace engine::room
