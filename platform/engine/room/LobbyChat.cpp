#include "platform/engine/room/LobbyChat.h"

#include "platform/engine/LobbyChatWire.h"
#include "platform/engine/Protocol.h"

namespace engine::room {

namespace p = engine::protocol;
namespace w = engine::protocol::lobbychat;
using foundation::Json;

LobbyChat::LobbyChat(runloop::RunLoop& loop, std::uint64_t seed, double wallClockAtZero,
                     std::function<void(RoomEvent)> send)
    : loop_(loop),
      wallClockAtZero_(wallClockAtZero),
      send_(std::move(send)),
      random_(seed ^ 0x6c6f62627963ull),
      botNames_(Random(seed ^ 0x63686174ull)) {
  scheduleBot();
}

LobbyChat::~LobbyChat() {
  if (bot_) bot_->invalidate();
}

bool LobbyChat::handles(const std::string& name) { return name == p::kLobbyChat || name == w::kSend; }

RoomAnswer LobbyChat::answer(std::optional<std::int64_t> account, const std::string& name,
                             const std::string& requestName, const Json& payload) {
  if (!account) return RoomAnswer::failure(p::error::kNotLoggedIn, "sign in to chat in the lobby");
  if (requestName == p::kLobbyChat) {
    Json messages = Json::array();
    for (const auto& line : lines_) messages.push_back(line);
    return RoomAnswer::success(Json{{w::kMessages, std::move(messages)}});
  }
  const Json* text = foundation::jsonMember(payload, w::kText);
  if (!text || !text->is_string()) return RoomAnswer::failure(p::error::kBadPayload, "text missing");
  const std::string said = text->get<std::string>();
  if (auto refused = gate_.admitLine(*account, said, loop_.now(), true)) return *refused;
  post(*account, name, said);
  return RoomAnswer::success();
}

void LobbyChat::post(std::int64_t playerId, const std::string& name, const std::string& text) {
  Json line{{w::kName, name}, {w::kText, text}, {w::kPlayerId, playerId}, {w::kTime, wallClockAtZero_ + loop_.now()}};
  lines_.push_back(line);
  while (lines_.size() > kKept) lines_.pop_front();
  if (send_) send_(RoomEvent::push(w::kMessage, std::move(line)));
}

void LobbyChat::scheduleBot() {
  const double pause = random_.real(kBotPauseMin, kBotPauseMax);
  bot_ = runloop::Timer::scheduledTimer(loop_, pause, false, [this](runloop::Timer&) {
    // Words only (a bubble's too): the lobby shows no stickers.
    if (auto said = botChatter(random_, 1.0); said && !said->text.empty()) {
      const std::string name = botNames_.next();
      botNames_.release(name);
      post(0, name, said->text);
    }
    scheduleBot();
  });
}

}  // namespace engine::room
