#pragma once
// The lobby chat as the lobby shows it: the room's latest lines on start, each new line as the
// room pushes it, and the player's own lines sent to the room. A refused line is kept for the
// player to change and send again, with the reason. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Subject.h"

namespace app {

class LobbyChatModel : public std::enable_shared_from_this<LobbyChatModel> {
 public:
  struct Line {
    std::string name;
    std::string text;
    int64_t playerID = 0;
  };
  static constexpr std::size_t kKept = 100;

  // Listens to the room's lines and asks for the latest ones (again on each call).
  void start();
  void stop();
  // Sends a line; `onRefused` gets the localised reason when the room turns it down.
  void send(const std::string& text, std::function<void(const std::string& reason)> onRefused);

  const std::deque<Line>& lines() const { return lines_; }
  // The lines changed.
  runloop::PassthroughSubject<runloop::Unit> changed;

  // A line as the room sends it; nothing for one without a text.
  static std::optional<Line> lineFrom(const foundation::Json& j);

 private:
  void add(Line line);
  std::deque<Line> lines_;
  runloop::AnyCancellable pushes_;
};

}  // namespace app
