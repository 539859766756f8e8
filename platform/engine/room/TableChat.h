#pragma once
// The chat of the room's tables: the emoticons the room offers, the gate every player's line and
// emoticon passes (length, rate, the table's permission), the bots' chatter and the dealer's
// history lines, built from the table's own events.
//
// Wire (table events, see Dealer.h)
//   "table.chat" {tableId, text}: a signed-in watcher's line; chatMessageReceived {playerID, name,
//             text} to every watcher. Refused with "chat_too_long" (over kMaxLength characters),
//             "chat_too_fast" (more than kLinesPerWindow lines within kWindowSeconds),
//             "chat_not_allowed" (a table without chat) or "bad_payload" (empty or not UTF-8).
//   "table.emoticon" {tableId, emoticonId}: the same gate; chatMessageReceived {playerID, name,
//             text, emoticonId} (text: a text bubble's words, empty for a sticker). An id the room
//             does not offer is "bad_payload".
//   dealerChat {name, text, playerID, isTableEvent}: one line of the dealer's history. A board
//             run twice has its second run's streets said with that run's whole board ("Second
//             turn: …"); communityCardsChanged carries {run: 2} for them.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/poker/Card.h"
#include "platform/engine/room/LobbyEntry.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/foundation/Json.h"

namespace engine::room {

struct RoomEmoticon {
  int id = 0;
  std::string type;  // "gif" (a sticker) or "text" (a predefined bubble)
  std::string text;   // a bubble's words
  std::string sound;  // the name of its sound among the client's sounds
};

// Every emoticon the room offers, stickers first.
const std::vector<RoomEmoticon>& roomEmoticons();
const RoomEmoticon* roomEmoticon(int id);
// The settings' list of them.
foundation::Json emoticonsJson();

// Whether players may chat at the table: every tenth cash table is a quiet one.
bool chatAllowedAt(const LobbyEntry& entry);

// A money amount of the table's currency as the dealer says it ("$1.50", "2,500").
std::string dealerAmount(std::int64_t units, int currencyId);

struct DealerLine {
  std::string name;
  std::string text;
  std::int64_t playerID = 0;
  bool isTableEvent = false;
  foundation::Json toJson() const;
};

// What the dealer's line needs of its table at the moment of the event.
struct DealerContext {
  std::function<std::string(std::int64_t playerId)> nameOf;
  const std::vector<poker::Card>* board = nullptr;
  const std::vector<poker::Card>* secondBoard = nullptr;  // a board run twice: the second run's
  int currencyId = 1;
  std::int64_t handNumber = 0;
};

// The dealer's line for one table event; nothing for an event the dealer leaves unsaid.
std::optional<DealerLine> dealerLineFor(std::string_view event, const foundation::Json& payload,
                                        const DealerContext& context);

// Admits the lines of one table's players.
class ChatGate {
 public:
  static constexpr std::size_t kMaxLength = 200;  // characters (code points)
  static constexpr int kLinesPerWindow = 3;
  static constexpr double kWindowSeconds = 5;

  // Nothing when the line may go out (it is counted then); else the refusal.
  std::optional<RoomAnswer> admitLine(std::int64_t player, std::string_view text, double now, bool allowed);
  std::optional<RoomAnswer> admitEmoticon(std::int64_t player, int emoticonId, double now, bool allowed);

 private:
  std::optional<RoomAnswer> admitAt(std::int64_t player, double now);
  std::map<std::int64_t, std::deque<double>> recent_;
};

// What a bot says between hands, now and then: a line, a sticker or a bubble.
struct BotChatter {
  std::string text;
  std::optional<int> emoticonId;
};
std::optional<BotChatter> botChatter(Random& random, double chance);

}  // namespace engine::room
