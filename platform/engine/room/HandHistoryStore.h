#pragma once
// The room's hand history: every hand a signed-in player plays at the room's tables, grouped by
// session (the stay at one cash table, or one tournament), with the seats, the cards the player
// may see, the actions, the board and the results. It answers the history requests
// ("history.*", engine/HandHistoryProtocol.h) for the signed-in account.
//
// On disk (when a directory is given): one file per session, "session-<id>.jsonl", an append
// log: the session's header on the first line, then one line per hand as it ends. At start the
// files are only indexed (the header, each hand's id, the last hand's stack); a session's hands
// are read when a query first needs them, and kept. A file whose index cannot be made is set
// aside (renamed "….damaged-<time>") with a log line; one whose hands cannot be read later is
// left where it is, logged, and shows no hands. Every other session is kept. Runs on the room's
// loop, like the rest of the room.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/room/RoomAnswer.h"
#include "platform/foundation/Json.h"

namespace engine::poker {
class HandEngine;
}

namespace engine::room {

class TableSession;

struct HistorySeat {
  int seat = 0;
  std::int64_t playerId = 0;
  std::string name;
  std::int64_t stack = 0;          // at the start of the hand
  std::vector<std::string> cards;  // known to the player: its own, and those shown
};

// One step of the hand, as the engine's event log has it, in a compact form.
struct HistoryStep {
  std::string kind;  // "blind", "action", "collect", "board", "award"
  int seat = -1;
  std::string type;  // blinds: "ante", "sb", "bb", "straddle"; actions: "fold", "check", …
  std::int64_t amount = 0;
  std::int64_t total = 0;  // the seat's street bet after it
  bool allIn = false;
  std::vector<std::string> cards;                    // board
  std::vector<std::int64_t> pots;                    // collect: the pots as they stand
  std::vector<std::pair<int, std::int64_t>> shares;  // award: seat and amount
};

struct HandRecord {
  std::int64_t id = 0;
  std::int64_t sessionId = 0;
  double date = 0;  // seconds since 1970
  int button = 0;
  int seatCount = 9;
  std::int64_t smallBlind = 0, bigBlind = 0;
  std::vector<HistorySeat> seats;
  std::vector<HistoryStep> steps;
  std::vector<std::string> board;
  std::string cards;        // the player's hole cards, "As Kd"
  std::int64_t result = 0;  // the player's net, smallest units
  std::int64_t mainPot = 0;
  std::string winner;  // the main pot's winner(s), by name
  std::int64_t stackAfter = 0;
};

struct SessionRecord {
  std::int64_t id = 0;
  std::int64_t account = 0;
  int kind = 0;  // 0 cash, 1 tournament
  std::int64_t tableId = 0;
  std::int64_t tournamentId = 0;
  std::string tableName;
  double start = 0;  // seconds since 1970
  int variant = 1, limit = 1, currencyId = 1;
  std::int64_t smallBlind = 0;
  std::int64_t startAmount = 0;
  bool open = true;               // hands may still be added
  std::vector<HandRecord> hands;  // oldest first; a session on disk reads them when first asked

  // A session found on disk at start is only indexed: its count and its end stand in for the
  // hands until they are read.
  bool handsRead = true;
  std::size_t indexedHands = 0;
  std::optional<std::int64_t> indexedEnd;

  std::size_t handCount() const { return handsRead ? hands.size() : indexedHands; }
  std::optional<std::int64_t> endAmount() const {
    if (!handsRead) return indexedEnd;
    if (hands.empty()) return std::nullopt;
    return hands.back().stackAfter;
  }
};

class HandHistoryStore {
 public:
  // directory: where the sessions' files live; empty keeps everything in memory only.
  explicit HandHistoryStore(std::string directory);

  static bool handles(const std::string& requestName);
  RoomAnswer answer(std::optional<std::int64_t> account, const std::string& name, const foundation::Json& payload);

  // The table's hand has ended (before the table is cleared): one record per signed-in player
  // dealt in. `now` is the wall-clock time of the end.
  void handPlayed(const TableSession& table, const poker::HandEngine& hand, double now);
  // The player left the table: its session there is over; the next stay is a new one.
  void seatLeft(std::int64_t tableId, std::int64_t account);

  // Adds a finished hand to the account's open session for the table, made when there is none
  // (the form handPlayed comes down to; tests and benchmarks fill the store with it too).
  struct TableFacts {
    std::int64_t tableId = 0;
    std::int64_t tournamentId = 0;  // 0: a cash table
    std::string name;
    int variant = 1, limit = 1, currencyId = 1;
    std::int64_t smallBlind = 0;
  };
  const HandRecord& add(std::int64_t account, const TableFacts& table, HandRecord hand, std::int64_t stackBefore);

  // --- Queries (the answers' payloads, engine/HandHistoryProtocol.h) ---
  // The account's sessions of the kind, newest first, started within [from, to] when given.
  foundation::Json sessionsJson(std::int64_t account, int kind, std::optional<double> from, std::optional<double> to,
                                std::int64_t offset, std::optional<std::int64_t> limit) const;
  // The hands of one of the account's sessions, or its latest hands over every session, newest
  // first. Nothing for a session that is not the account's.
  std::optional<foundation::Json> handsJson(std::int64_t account, std::optional<std::int64_t> sessionId,
                                            std::int64_t offset, std::optional<std::int64_t> limit) const;
  const HandRecord* hand(std::int64_t account, std::int64_t handId) const;
  // With its hands read.
  const SessionRecord* session(std::int64_t id) const;

  std::size_t sessionCount() const { return sessions_.size(); }
  std::size_t handCount() const { return handIndex_.size(); }
  const std::string& directory() const { return directory_; }

  static foundation::Json handJson(const HandRecord& hand);
  static std::optional<HandRecord> handFromJson(const foundation::Json& j);
  // The dates on the wire: "2024-03-05 14:07:09", UTC.
  static std::string serverDate(double secondsSince1970);

 private:
  SessionRecord& openSession(std::int64_t account, const TableFacts& table, std::int64_t startAmount, double now);
  std::string pathOf(std::int64_t sessionId) const;
  void append(const SessionRecord& session, const foundation::Json& line);
  void load();
  bool indexFile(const std::string& path);
  // The session at this index with its hands read (from its file, the first time).
  const SessionRecord& readHands(std::size_t index) const;
  const HandRecord* handAt(std::pair<std::size_t, std::size_t> at, std::int64_t handId) const;
  const SessionRecord* sessionOf(std::int64_t account, std::int64_t sessionId) const;

  std::string directory_;
  // By id, ascending. Mutable: a query reads a session's hands from disk on first need.
  mutable std::vector<SessionRecord> sessions_;
  std::map<std::int64_t, std::size_t> sessionIndex_;
  std::map<std::int64_t, std::pair<std::size_t, std::size_t>> handIndex_;  // hand id -> session, hand
  // The account's open session per table (key: table id, or -tournament id).
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> open_;
  std::int64_t nextSessionId_ = 1;
  std::int64_t nextHandId_ = 100001;
};

}  // namespace engine::room
