#pragma once
// The room's lobby chat: one conversation for every signed-in player, the latest kKept lines
// kept for whoever opens the lobby, players' lines through the same gate as a table's (length,
// rate), and now and then a line from one of the room's bots. Wire: platform/engine/LobbyChatWire.h.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Transport.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/TableChat.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace engine::room {

class LobbyChat {
 public:
  static constexpr std::size_t kKept = 50;
  // A bot speaks after a pause of this many seconds (drawn evenly between the two).
  static constexpr double kBotPauseMin = 20, kBotPauseMax = 60;

  // `send` hands a push to every signed-in connection; `wallClockAtZero` turns the loop's time
  // into the lines' times.
  LobbyChat(runloop::RunLoop& loop, std::uint64_t seed, double wallClockAtZero, std::function<void(RoomEvent)> send);
  ~LobbyChat();
  LobbyChat(const LobbyChat&) = delete;
  LobbyChat& operator=(const LobbyChat&) = delete;

  static bool handles(const std::string& requestName);
  // `account` and `name`: the signed-in player of the connection, if any.
  RoomAnswer answer(std::optional<std::int64_t> account, const std::string& name, const std::string& requestName,
                    const foundation::Json& payload);

  const std::deque<foundation::Json>& lines() const { return lines_; }

 private:
  void post(std::int64_t playerId, const std::string& name, const std::string& text);
  void scheduleBot();

  runloop::RunLoop& loop_;
  double wallClockAtZero_;
  std::function<void(RoomEvent)> send_;
  Random random_;
  BotNames botNames_;
  ChatGate gate_;
  std::deque<foundation::Json> lines_;
  std::shared_ptr<runloop::Timer> bot_;
};

}  // namespace engine::room
