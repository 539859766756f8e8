#pragma once
// How the room tells the engine what happens at a table, and how the engine turns that into
// the table model and the game events.
//
// Pushed messages (RoomEvent::push, names in engine/Protocol.h):
//   "table.event"  {tableId, event: <name>, payload: {...}?, state: TableSnapshot?}
//   "table.opened" {tableId, state: TableSnapshot?}   the room seated the user somewhere
//                                                     (tournament seat); for a table not
//                                                     open yet, state must hold the user's
//                                                     seat, else the message is dropped
//   "table.closed" {tableId}                          the table is gone for the user
//
// For "table.event" the engine first applies `state` to the table's ActiveTableModel (when the
// table is open; fields absent from the snapshot stay as they were), then decodes `payload` for
// the named event and calls it on every PokerGameHandleDelegate. So a delegate that reads the
// model inside the event sees the new state. Event names are the delegate's requirement names
// (kTableEventNames below; requirement 36 is "potsLayoutChangedForTable"). Payloads:
//   ServerMsg events   {tableID?, playerID?, code?, value?, text?, numbers?}; tableID defaults
//                      to the envelope's tableId
//   JSON events        any object; "tableId" defaults to the envelope's
//   table-id events    no payload needed (betsCollected passes the payload on as its first
//                      argument)
//   turnStarted        TurnSnapshot; also becomes the model's currentTurn
//   cardsReturnTurnStarted  TurnSnapshot; also becomes currentCardsReturnTurn
//   gameStatusChanged  {status}; also becomes the model's status (5 also ends the turn)
//   potResults         {winners: [{playerID, amount, showsPotAmount}], potAmount, isSecondBoard}
//   jackpotWon         {winners: [{playerID, name, amount}], hideAfter, soundPath}
//   tournamentEnded, battleshipBoardChanged   {tournamentId}
//   joinResult         {accepted}
//   tournamentFinishedForPlayer  {playerID, text, title}
//   seventyTwoWon      {infos: [{playerID, amount}]}
//   chatMessageReceived  {playerID, name, text, emoticonId?}; also appended to chatMessages
//   dealerChat         {name, text, playerID, isTableEvent}: no delegate event; appended to the
//                      model's dealerChatItems, then dealerChatMessages is posted with the id
// An unknown event name, or a payload or state of the wrong shape, is logged and dropped; the
// model is left as it was and no delegate hears anything.
//
// The dealer fills the structs below rather than writing JSON by hand:
//   TableSnapshot s; s.status = 2; s.seats = {{.seat = 0, .playerID = 7, .name = "Ann", ...}};
//   connection->send(RoomEvent::push(protocol::kTableEvent,
//                                    tableEventJson(tableId, "handReset", Json::object(), s)));

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/engine/table/TurnBetting.h"
#include "platform/foundation/Json.h"

namespace engine {

class ActiveTableModel;

struct CallTimeSnapshot {
  int minutes = 0;
  int seconds = 0;
  bool accepted = false;
  bool completed = false;
};

struct SeatSnapshot {
  int seat = 0;          // seat index
  int64_t playerID = 0;  // 0: the seat is empty
  std::string name{};
  double chips = 0;
  double betAmount = 0;
  int status = 0;  // PlayerStatus code
  bool isDealer = false;
  bool isFolded = false;
  bool isAllIn = false;
  bool hasCards = false;
  bool hasStraddle = false;
  // One entry per card; "" for a card face down.
  std::optional<std::vector<std::string>> cards{};
  std::optional<std::vector<std::string>> r2tCards{};
  std::optional<int> r2tState{};
  std::optional<CallTimeSnapshot> callTime{};
  std::string country{};               // ISO 3166 alpha-2, lower case ("de"); the flag is flags/<country>
  std::string avatarName{};            // a picture of the skin ("avatar_03"), served at avatar/<name>
  std::string frameImageName{};        // the seat's frame ("" for the default frame)
  std::string avatarFrameImageName{};  // the ring around the avatar ("" for none)
  bool isRock = false;                 // plays few hands (the room's mark)
  bool isPro = false;                  // a professional of the room
  bool hasNote = false;                // the watcher keeps a note on the player
  double capChips = 0;                 // cap games: what the player may still lose this hand
  // Disconnected: the seconds of protection left (the seat waits for the player meanwhile).
  std::optional<double> disconnectSeconds{};
  std::vector<int> drawCounts{};  // draw games: cards changed at each draw so far
  int rebuysUsed = 0;
  double bounty = 0;
};

struct PotSnapshot {
  int64_t amount = 0;
  bool isR2T = false;
};

struct TurnSnapshot {
  int64_t playerID = 0;
  double totalTime = 0;
  std::optional<double> remainingTime{};  // totalTime when absent
  bool isTimeBank = false;
  std::optional<TurnBetting> betting{};  // the actor's betting situation
};

// A full or partial picture of a table: what is absent stays as it was.
struct TableSnapshot {
  std::optional<foundation::Json> summary{};         // a lobby row (LobbyTable's wire form)
  std::optional<int> seatCount{};                    // resizes the seats
  std::optional<std::vector<SeatSnapshot>> seats{};  // only the listed seats change
  std::optional<std::vector<int>> seatPositions{};
  std::optional<std::vector<std::string>> board{};
  std::optional<std::vector<std::string>> boardT1{};
  std::optional<std::vector<std::string>> boardT2{};
  std::optional<std::vector<PotSnapshot>> pots{};
  std::optional<int> status{};  // GameStatusType
  std::optional<int64_t> handNumber{};
  std::optional<int64_t> previousHandNumber{};
  // Present: the running turn becomes this one; clearTurn: no turn (written as "turn": null).
  std::optional<TurnSnapshot> turn{};
  bool clearTurn = false;
  std::optional<TurnSnapshot> cardsReturnTurn{};
  bool clearCardsReturnTurn = false;
  std::optional<int> playerStatus{};  // the user's PlayerStatus code
  std::optional<double> minimumBuyIn{};
  std::optional<double> maximumBuyIn{};
  std::optional<int> currencyId{};
  std::optional<int64_t> currencyDivider{};
  std::optional<bool> isTournament{};
  std::optional<bool> isTripleDraw{};
  std::optional<bool> isFixedLimit{};
  std::optional<bool> isDrawRound{};
  std::optional<bool> rabbitHuntingOffered{};
  std::optional<bool> isAddonAvailable{};
  std::optional<bool> bigBlindPosted{};
  std::optional<int> breakSecondsLeft{};
  std::optional<int> bountyCount{};
  std::optional<bool> hidesBreakLine{};
  std::optional<std::string> handStrengthKey{};
  std::optional<foundation::Json> battleshipBoard{};
  std::optional<bool> chatAllowed{};  // the room lets players chat and send emoticons here
  // The dealer's tip offer {imageURL, nextLevel, nextLevelPrice, nextDealerPrice}; null: none.
  std::optional<DealerStatus> dealerStatus{};
  bool clearDealerStatus = false;
};

void to_json(foundation::Json& j, const CallTimeSnapshot& v);
void from_json(const foundation::Json& j, CallTimeSnapshot& v);
void to_json(foundation::Json& j, const SeatSnapshot& v);
void from_json(const foundation::Json& j, SeatSnapshot& v);
void to_json(foundation::Json& j, const PotSnapshot& v);
void from_json(const foundation::Json& j, PotSnapshot& v);
void to_json(foundation::Json& j, const TurnBetting& v);
void from_json(const foundation::Json& j, TurnBetting& v);
void to_json(foundation::Json& j, const TurnSnapshot& v);
void from_json(const foundation::Json& j, TurnSnapshot& v);
void to_json(foundation::Json& j, const TableSnapshot& v);
void from_json(const foundation::Json& j, TableSnapshot& v);

// The event names, in the delegate's order (index + 1 is the requirement's number).
extern const std::vector<std::string_view> kTableEventNames;
bool isTableEventName(std::string_view name);

// The "table.event" payload for the room to push.
foundation::Json tableEventJson(int64_t tableId, std::string_view event,
                                foundation::Json payload = foundation::Json::object(),
                                const std::optional<TableSnapshot>& state = std::nullopt);

// Applies a snapshot to a model (main thread). Refuses (false, model untouched) a snapshot
// whose values are out of range: among them a negative amount, or one (or the pots' sum) above
// protocol::kMaxAmount.
bool applySnapshot(ActiveTableModel& model, const TableSnapshot& snapshot);

// A "table.event"'s state read ahead, off the main thread (the transport's decoder): the
// snapshot, or why it could not be read. Any thread; touches nothing shared. A message nested
// too deeply is not read at all (tooDeep), and the main thread refuses it without walking it again.
struct DecodedTableState {
  std::optional<TableSnapshot> state;
  std::optional<std::string> error;
  bool tooDeep = false;
};
DecodedTableState decodeTableState(const foundation::Json& message);

// The engine's side of the pushed messages (main thread). Returns false when the message was
// dropped as malformed. With `decoded` (decodeTableState of this very message), its state is not
// read again.
bool handleTableEvent(const foundation::Json& message, const DecodedTableState* decoded = nullptr);
bool handleTableOpened(const foundation::Json& message);
bool handleTableClosed(const foundation::Json& message);

}  // namespace engine
