#include "platform/engine/room/TableChat.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/table/TableTypes.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;

const std::vector<RoomEmoticon>& roomEmoticons() {
  static const std::vector<RoomEmoticon> list = {
      {1, "gif", "", "sticker_smile"},
      {2, "gif", "", "sticker_sad"},
      {3, "gif", "", "sticker_cool"},
      {4, "gif", "", "sticker_angry"},
      {5, "gif", "", "sticker_laugh"},
      {6, "gif", "", "sticker_surprised"},
      {101, "text", "Nice hand!", "bubble_nice_hand"},
      {102, "text", "Good luck", "bubble_good_luck"},
      {103, "text", "Thanks", "bubble_thanks"},
      {104, "text", "Wow", "bubble_wow"},
      {105, "text", "Unlucky", "bubble_unlucky"},
      {106, "text", "Well played", "bubble_well_played"},
      {107, "text", "Hurry up", "bubble_hurry_up"},
      {108, "text", "GG", "bubble_gg"},
  };
  return list;
}

const RoomEmoticon* roomEmoticon(int id) {
  const auto& list = roomEmoticons();
  auto it = std::find_if(list.begin(), list.end(), [id](const RoomEmoticon& e) { return e.id == id; });
  return it == list.end() ? nullptr : &*it;
}

Json emoticonsJson() {
  Json list = Json::array();
  for (const auto& e : roomEmoticons())
    list.push_back(Json{{"id", e.id}, {"type", e.type}, {"text", e.text}, {"status", 0}, {"sound", e.sound}});
  return list;
}

bool chatAllowedAt(const LobbyEntry& entry) { return entry.id % 10 != 7; }

std::string dealerAmount(std::int64_t units, int currencyId) {
  const RoomCurrency& c = ServerInfo::currency(currencyId);
  const std::int64_t divisor = std::max<std::int64_t>(1, c.divisor);
  const bool negative = units < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string whole = std::to_string(magnitude / static_cast<std::uint64_t>(divisor));
  for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
  std::string text = (negative ? "-" : "") + c.symbol + whole;
  if (c.decimalPlaces > 0 && divisor > 1) {
    std::string cents = std::to_string(magnitude % static_cast<std::uint64_t>(divisor));
    cents.insert(0, static_cast<std::size_t>(std::max(0, c.decimalPlaces - static_cast<int>(cents.size()))), '0');
    text += "." + cents.substr(0, static_cast<std::size_t>(c.decimalPlaces));
  }
  return text;
}

Json DealerLine::toJson() const {
  return Json{{"name", name}, {"text", text}, {"playerID", playerID}, {"isTableEvent", isTableEvent}};
}

namespace {

std::optional<DealerLine> playerLine(const DealerContext& c, std::int64_t player, std::string text) {
  if (player == 0) return std::nullopt;
  std::string name = c.nameOf ? c.nameOf(player) : std::string();
  if (name.empty()) return std::nullopt;
  return DealerLine{std::move(name), std::move(text), player, false};
}

std::optional<DealerLine> bidLine(const Json& payload, const DealerContext& c) {
  const std::int64_t player = foundation::jsonInt(payload, p::message::kPlayerID);
  const std::string amount = dealerAmount(foundation::jsonInt(payload, p::message::kValue), c.currencyId);
  auto type = bidTypeFromRaw(static_cast<int>(foundation::jsonInt(payload, p::message::kCode)));
  if (!type) return std::nullopt;
  switch (*type) {
    case BidType::smallBlind:
      return playerLine(c, player, "posts the small blind " + amount);
    case BidType::bigBlind:
      return playerLine(c, player, "posts the big blind " + amount);
    case BidType::ante:
      return playerLine(c, player, "posts an ante " + amount);
    case BidType::straddle:
      return playerLine(c, player, "straddles " + amount);
    case BidType::bringIn:
      return playerLine(c, player, "brings in " + amount);
    case BidType::check:
      return playerLine(c, player, "checks");
    case BidType::call:
      return playerLine(c, player, "calls " + amount);
    case BidType::bet:
      return playerLine(c, player, "bets " + amount);
    case BidType::raise:
      return playerLine(c, player, "raises to " + amount);
    case BidType::fold:
      return playerLine(c, player, "folds");
    case BidType::allIn:
      return playerLine(c, player, "is all-in with " + amount);
  }
  return std::nullopt;
}

}  // namespace

std::optional<DealerLine> dealerLineFor(std::string_view event, const Json& payload, const DealerContext& c) {
  if (event == "handReset") return DealerLine{"Dealer", "Hand #" + std::to_string(c.handNumber) + " starts", 0, true};
  if (event == "playerBid") return bidLine(payload, c);
  if (event == "communityCardsChanged") {
    // The second run of a board run twice is its own board, told apart from the first run's.
    const bool secondRun = foundation::jsonInt(payload, "run", 1) == 2;
    const auto* board = secondRun ? c.secondBoard : c.board;
    if (!board || board->empty()) return std::nullopt;
    const std::size_t n = board->size();
    static const char* const streets[2][3] = {{"Flop", "Turn", "River"},
                                              {"Second flop", "Second turn", "Second river"}};
    const char* street = streets[secondRun][n <= 3 ? 0 : n == 4 ? 1 : 2];
    return DealerLine{"Dealer", std::string(street) + ": " + poker::cardsText(*board), 0, true};
  }
  if (event == "potResults") {
    const Json* winners = foundation::jsonMember(payload, "winners");
    if (!winners || !winners->is_array() || winners->empty()) return std::nullopt;
    // One line for the first winner; a split pot names each share in its own line (below).
    const Json& w = winners->front();
    std::string text = "wins " + dealerAmount(foundation::jsonInt(w, "amount"), c.currencyId);
    return playerLine(c, foundation::jsonInt(w, "playerID"), std::move(text));
  }
  return std::nullopt;
}

// --- The gate ---

namespace {

// The number of code points; nothing when the text is not UTF-8.
std::optional<std::size_t> codePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
    i += len;
    ++count;
  }
  return count;
}

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; });
}

}  // namespace

std::optional<RoomAnswer> ChatGate::admitAt(std::int64_t player, double now) {
  auto& times = recent_[player];
  while (!times.empty() && now - times.front() >= kWindowSeconds) times.pop_front();
  if (static_cast<int>(times.size()) >= kLinesPerWindow)
    return RoomAnswer::failure(p::error::kChatTooFast, "at most " + std::to_string(kLinesPerWindow) + " lines in " +
                                                           std::to_string(static_cast<int>(kWindowSeconds)) + " s");
  times.push_back(now);
  return std::nullopt;
}

std::optional<RoomAnswer> ChatGate::admitLine(std::int64_t player, std::string_view text, double now, bool allowed) {
  if (!allowed) return RoomAnswer::failure(p::error::kChatNotAllowed, "no chat at this table");
  auto length = codePoints(text);
  if (!length) return RoomAnswer::failure(p::error::kBadPayload, "text is not UTF-8");
  if (*length == 0 || blank(text)) return RoomAnswer::failure(p::error::kBadPayload, "empty line");
  if (*length > kMaxLength)
    return RoomAnswer::failure(p::error::kChatTooLong, "at most " + std::to_string(kMaxLength) + " characters");
  return admitAt(player, now);
}

std::optional<RoomAnswer> ChatGate::admitEmoticon(std::int64_t player, int emoticonId, double now, bool allowed) {
  if (!allowed) return RoomAnswer::failure(p::error::kChatNotAllowed, "no chat at this table");
  if (!roomEmoticon(emoticonId)) return RoomAnswer::failure(p::error::kBadPayload, "no such emoticon");
  return admitAt(player, now);
}

// --- Bots ---

std::optional<BotChatter> botChatter(Random& random, double chance) {
  if (!random.chance(chance)) return std::nullopt;
  static const std::vector<std::string> lines = {"nh",  "gl all",    "that river though", "ty",
                                                 "lol", "close one", "back in a min",     "so many folds"};
  const auto& emoticons = roomEmoticons();
  switch (random.between(0, 2)) {
    case 0:
      return BotChatter{random.pick(lines), std::nullopt};
    case 1: {
      const RoomEmoticon& e = emoticons[random.index(6)];  // the stickers come first
      return BotChatter{e.text, e.id};
    }
    default: {
      const RoomEmoticon& e = emoticons[6 + random.index(emoticons.size() - 6)];
      return BotChatter{e.text, e.id};
    }
  }
}

}  // namespace engine::room
