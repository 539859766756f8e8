// The chat of a table session: players' lines and emoticons, the bots' chatter and the dealer's
// history lines (the rules and texts are TableChat's).

#include "platform/engine/Protocol.h"
#include "platform/engine/room/TableSession.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;
namespace m = engine::protocol::message;

// Checks nothing itself: chat and sendEmoticon pass the gate before calling it, while botsChatter
// comes here without the gate. The "emoticonId" key is present only when an id was given, so a
// plain line lacks it rather than carrying null.
void TableSession::say(std::int64_t playerId, const std::string& name, const std::string& text,
                       std::optional<int> emoticonId) {
  Json payload{{m::kTableID, entry_.id}, {m::kPlayerID, playerId}, {"name", name}, {m::kText, text}};
  if (emoticonId) payload["emoticonId"] = *emoticonId;
  emit("chatMessageReceived", payload);
}

// Refuses an account that isn't among the watchers before the gate sees the line; a seat is not
// looked for. Nothing is emitted unless both checks pass.
RoomAnswer TableSession::chat(std::int64_t account, const std::string& name, const std::string& text) {
  bool watches = false;
  for (const auto& w : watchers_) watches = watches || w.account == account;
  if (!watches) return RoomAnswer::failure(p::error::kRefused, "join the table first");
  if (auto refusal = chatGate_.admitLine(account, text, now(), chatAllowedAt(entry_))) return *refusal;
  say(account, name, text, std::nullopt);
  return RoomAnswer::success();
}

RoomAnswer TableSession::sendEmoticon(std::int64_t account, const std::string& name, int emoticonId) {
  bool watches = false;
  for (const auto& w : watchers_) watches = watches || w.account == account;
  if (!watches) return RoomAnswer::failure(p::error::kRefused, "join the table first");
  if (auto refusal = chatGate_.admitEmoticon(account, emoticonId, now(), chatAllowedAt(entry_))) return *refusal;
  // The text comes from the emoticon looked up by id, not from the caller. The result is
  // dereferenced directly, so the id must be a known one by this point.
  say(account, name, roomEmoticon(emoticonId)->text, emoticonId);
  return RoomAnswer::success();
}

void TableSession::sayDealerLine(std::string_view event, const Json& payload) {
  // Chat events get no dealer line, so a line emitted below can't give rise to another.
  if (event == "dealerChat" || event == "chatMessageReceived" || watchers_.empty()) return;
  DealerContext context;
  context.nameOf = [this](std::int64_t player) {
    int index = seatIndexOf(player);
    // A player who no longer has a seat gets an empty name.
    return index < 0 ? std::string() : seats_[static_cast<std::size_t>(index)].name;
  };
  context.board = &board_;
  context.secondBoard = &board2_;
  context.currencyId = entry_.currencyId;
  context.handNumber = handNumber_;
  if (event == "potResults") {
    // A split pot: each winner has a line of its own.
    const Json* winners = foundation::jsonMember(payload, "winners");
    if (!winners || !winners->is_array()) return;
    for (const auto& w : *winners) {
      // Winners [A, B] make two copies of the payload, one with [A] and one with [B], the other
      // fields unchanged. A winner that yields no line doesn't stop the next.
      Json one = payload;
      one["winners"] = Json::array({w});
      if (auto line = dealerLineFor(event, one, context)) emit("dealerChat", line->toJson());
    }
    // Without this return the whole payload would also go through the general case below.
    return;
  }
  if (auto line = dealerLineFor(event, payload, context)) emit("dealerChat", line->toJson());
}

void TableSession::botsChatter() {
  if (!chatAllowedAt(entry_) || watchers_.empty()) return;
  std::vector<int> bots;
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i)
    if (!seats_[static_cast<std::size_t>(i)].free() && seats_[static_cast<std::size_t>(i)].bot) bots.push_back(i);
  if (bots.empty()) return;
  // Asked once per call for the whole table, so three bots still say at most one line between
  // them; the speaker is picked afterwards from the occupied bot seats.
  auto chatter = botChatter(chatRandom_, shared_.timing->botChatChance);
  if (!chatter) return;
  const Seat& bot = seats_[static_cast<std::size_t>(chatRandom_.pick(bots))];
  say(bot.playerId, bot.name, chatter->text, chatter->emoticonId);
}

}  // namespace engine::room
