#pragma once
// The value types of an open table as the table screens read them: cards, seats, pots, the
// game's status, bids, the user's status at the table, call time, the draw chooser's state,
// currencies, and the payloads the game events carry.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ServerMsg.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Rgba.h"

namespace engine {

// --- Cards ---

// One playing card. Ranks "23456789TJQKA", suits "CDHS". Two cards are equal when rank and
// suit are; the display flags do not take part.
struct Card {
  char rank = '2';
  char suit = 'S';
  bool isDissolved = false;  // shown faded (a spell took it away)
  bool isRaised = false;     // lifted out of the row (selected for a draw)

  // "AS", "TD", ...; nothing for any other text (an unknown card).
  static std::optional<Card> fromString(const std::string& text);
  std::string toString() const;
  // The skin image of the face, "cards/<R><S>". The large and the small card use the same
  // picture; the view scales it.
  std::string getCardImage(bool big) const;
  static std::string backImage() { return "cards/back"; }

  bool operator==(const Card& o) const { return rank == o.rank && suit == o.suit; }
};

// --- Enumerations ---

// Where a hand stands. Only a few positions carry a meaning the screens rely on: handOver (5)
// ends the hand on screen; waitingForPlayers (0) and onBreak and later (>= 13) close the draw
// chooser.
enum class GameStatusType : int {
  waitingForPlayers = 0,
  dealing = 1,
  preFlop = 2,
  flop = 3,
  turn = 4,
  handOver = 5,
  river = 6,
  showdown = 7,
  firstDraw = 8,
  secondDraw = 9,
  thirdDraw = 10,
  allInRunout = 11,
  paused = 12,
  onBreak = 13,
  tableClosed = 14,
};
inline constexpr int kGameStatusCount = 15;
std::optional<GameStatusType> gameStatusFromRaw(int raw);
// The status line's text.
std::string stringValue(GameStatusType status);
inline bool closesDrawChooser(GameStatusType s) {
  return s == GameStatusType::waitingForPlayers || static_cast<int>(s) >= 13;
}

// A player's action as the room numbers it.
enum class BidType : int {
  smallBlind = 10,
  bigBlind = 11,
  ante = 12,
  check = 13,
  call = 14,
  bet = 15,
  raise = 16,
  fold = 17,
  allIn = 18,
  straddle = 19,
  bringIn = 45,
};
std::optional<BidType> bidTypeFromRaw(int raw);
// The text the seat shows for the action.
std::string getTextToShow(BidType type);

// The user's status at a table. Raw values 1..8 are the room's status codes; `none` is
// everything else (the last position).
// Compare statuses by their cases (PlayerStatus::noChips), never by the numbers: the numbers
// are the room's and only playerStatusFromCode reads them.
enum class PlayerStatus : int {
  playing = 1,
  sittingOut = 2,
  waitingForBigBlind = 3,
  sitOutNextHand = 4,
  away = 5,
  noChips = 6,   // must buy chips to play
  watching = 7,  // left the seat, still at the table
  sitOutNextBigBlind = 8,
  none = 0,
};
// Status code n in 1..8 is that case; any other code is `none`.
PlayerStatus playerStatusFromCode(int64_t code);
std::string getStringValue(PlayerStatus status);

// Run it twice, as a player's choice at a table and as the user's default: on, off, or asked
// each time it comes up.
enum class R2TState : int { on = 0, off = 1, alwaysAsk = 2 };
std::optional<R2TState> r2tStateFromRaw(int64_t raw);
// The colour the R2T label and the menu's hints take for a state: green on, grey off, amber
// asking. A value, not a colour to draw with (the design system makes that).
foundation::Rgba selectedLabelColor(R2TState state);

enum class StrenghShowType : int { hidden = 0, text = 1, textAndDetail = 2 };

// The user's pre-chosen answer for the coming draw.
enum class PreDrawAction : int { none = 0, standPat = 1, discardSelected = 2 };

// The ten places around the felt; 5 is the user's (bottom centre), 0..4 the left half, 5..9 the
// right half. Which seat takes which place: table/SeatPositions.h.
enum class CellPosition : int { p0 = 0, p1, p2, p3, p4, p5, p6, p7, p8, p9 };

// --- Money ---

struct Currency {
  int id = 0;
  std::string code{};
  double divider = 1;     // amounts are kept in units of 1/divider (a divisor may be fractional)
  std::string symbol{};   // "$"; empty where the currency has none
  int decimalPlaces = 0;  // digits after the point the currency shows

  // Values of 1 or less (and NaN) count as 1.
  double effectiveDivider() const { return divider > 1 ? divider : 1; }
  double multiplier() const { return effectiveDivider(); }
  double display(double amount) const { return amount / effectiveDivider(); }

  // The registered currency with this id, else one with divider 1 and no code.
  static Currency withId(int id);
  static std::optional<Currency> registered(int id);
  static std::optional<Currency> withCode(const std::string& code);
  static void registerCurrency(const Currency& currency);
  // The room's list {"id", "code", "symbol", "divisor", "decimalPlaces"?}: each well-formed entry
  // is registered (decimals default to the digits the divisor implies); the others are logged
  // and skipped. Returns how many were registered.
  static int registerFromJson(const foundation::Json& list);
  static std::vector<Currency> allRegistered();
  static void clearRegisteredForTesting();
  bool operator==(const Currency&) const = default;
};

// --- Seats ---

// A player's call-time record: the time left before leaving the seat is allowed. While it runs
// (accepted, not completed) it counts down on the run loop's clock from `countingSince`, the
// moment minutes:seconds were the time left.
struct CallTime {
  int minutes = 0;
  int seconds = 0;
  bool isCompleted = false;
  bool isAccepted = false;
  std::optional<double> countingSince{};

  // The time left now, never below 0.
  int totalSeconds() const;
  std::pair<int, int> timeLeft() const { return {totalSeconds() / 60, totalSeconds() % 60}; }
  // "m:ss".
  std::string timeRemainingString() const;
  enum class State { free, waiting, notStarted };
  // None or completed: free; accepted with time left: waiting; accepted at 0: free; neither:
  // not started.
  State state() const;
};

struct Player {
  int64_t id = 0;  // 0: the seat is empty
  std::string name;
  double chips = 0;
  double capChips = 0;
  double betAmount = 0;  // the bet in front of the player this round
  bool isAllIn = false;
  bool isDealer = false;
  bool isRock = false;
  bool isPro = false;
  bool hasStraddle = false;
  bool hasNote = false;
  bool isFolded = false;
  bool hasCards = false;
  PlayerStatus status = PlayerStatus::none;
  std::string country;
  std::string avatarName;
  std::string avatarFrameImageName;
  std::string frameImageName;
  double bounty = 0;
  std::optional<std::vector<std::optional<Card>>> cards;  // unknown cards are empty entries
  std::optional<std::vector<std::optional<Card>>> r2tCards;
  std::optional<CallTime> callTime;
  std::optional<R2TState> r2tState;
  int64_t value = 0;  // the last value the room set on the player (playerValueChanged)
  // Disconnected with protection: the run loop time at which the protection ends.
  std::optional<double> disconnectedUntil;
  // Draw games: the cards the player changed at each draw of the hand so far.
  std::vector<int> drawCounts;
  int rebuysUsed = 0;  // cash tables: chips bought after busting this session

  static Player empty() { return Player{}; }
  bool isEmpty() const { return id == 0; }
  void setValue(int64_t v) { value = v; }
  // A folded hand stays visible while its seat is held and its cards are known.
  bool shouldShowFoldedCards(int seat, bool isHeld) const;
  // Cards of which the face is known.
  std::vector<Card> knownCards() const;
};

struct PotDetail {
  int64_t amount = 0;  // smallest currency unit
  bool isR2T = false;  // the pot of the second board
};

// --- Event payloads ---

struct JackPotWinnersTablePlayer {
  int64_t playerID = 0;
  std::string name;
  int64_t amount = 0;
};

struct JackpotWinInfo {
  std::vector<JackPotWinnersTablePlayer> winners;
  int64_t tableID = 0;
  int hideAfter = 0;  // seconds
  std::string soundPath;
};

struct PotWinner {
  int64_t playerID = 0;
  int64_t amount = 0;
  bool showsPotAmount = false;  // the chip shows the whole pot, not the winner's share
  std::string name;             // filled from the table's seats
};

struct PotResult {
  std::vector<PotWinner> winners;
  int64_t tableID = 0;
  int64_t potAmount = 0;
  bool isSecondBoard = false;
  Currency currency;  // the table's, for the message
  // "NAME wins AMOUNT", one line per winner.
  std::string winningMessage() const;
};

struct GameStatusChange {
  int64_t tableID = 0;
  GameStatusType status = GameStatusType::waitingForPlayers;
};

struct TournamentFinishInfo {
  int64_t playerID = 0;
  std::string text;
  std::string title;
};

struct SeventyTwoInfo {
  int64_t playerID = 0;
  int64_t amount = 0;  // won (+) or paid (-)
};

struct DealerStatus {
  std::string imageURL;
  int nextLevel = 0;
  double nextLevelPrice = 0;   // 0: none
  double nextDealerPrice = 0;  // 0: none
};

struct TableChatMessage {
  int64_t playerID = 0;
  std::string text;
  std::optional<int> emoticonId;
  std::string name;  // the sender's, as the room knew it when the line was said
};

// One line of the dealer's running history of a table: a player's action or win, or a line
// about the table itself (a new hand, the board). name heads the line; text follows it.
struct DealerChatItem {
  std::string name;
  std::string text;
  int64_t playerID = 0;
  bool isTableEvent = false;
};

// The draw chooser: the cards picked for the coming draw and the pre-chosen answer.
struct DrawUIState {
  enum class PreCheck { none, indexes, empty, cleared };
  std::vector<int> selectedIndexes;
  PreCheck preCheck = PreCheck::none;
  std::vector<int> preCheckIndexes;
  bool precheckToggled = false;
  int selectedCardCount() const { return static_cast<int>(selectedIndexes.size()); }
};

// Amount in smallest units shown in the currency (CurrencyDisplayer, thousands not grouped):
// whole units without decimals, else two.
std::string formatAmount(double amount, const Currency& currency);

}  // namespace engine
