#pragma once
// Plays a recorded hand at the replayer's table (-11) from the frames the room sends for it:
// the table's opening, then each step of the hand with the pause the dealer would have made,
// on the main run loop's clock. The replayer controls drive it: start or stop, pause or resume,
// skip to the next step, step back one, and three speeds. Stepping back builds the table again
// from the opening up to the earlier step, so every position shows the table as it stood then.
// Each change of state posts resetHistoryViewState. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TableManager.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/Cancellable.h"

namespace engine {

// What the replayer controls at the table command; the current replayer
// (TableManager::replayer()) offers it when it plays a hand.
class HandReplayControls : public HandReplayer {
 public:
  virtual void startOrStop() = 0;
  virtual void pauseOrResume() = 0;
  // Shows the next step at once.
  virtual void skip() = 0;
  // Back to the table as it stood one step earlier.
  virtual void stepBack() = 0;
  // The next of the replay's speeds (1x, 2x, 4x, then 1x again).
  virtual void nextSpeed() = 0;
  virtual double speed() const = 0;
};

class HandReplayPlayer : public HandReplayControls, public std::enable_shared_from_this<HandReplayPlayer> {
 public:
  struct Frame {
    double delay = 0;  // seconds after the previous frame, at speed 1
    std::string name;  // protocol::kTableOpened or protocol::kTableEvent
    foundation::Json payload;
  };
  static constexpr double kSpeeds[] = {1, 2, 4};

  // The frames of the room's replay answer ({frames: [{delay, name, payload}]}); nothing when
  // they are missing, empty, do not start with the table's opening, or carry an unknown name.
  static std::optional<std::vector<Frame>> framesFromJson(const foundation::Json& answer);

  static std::shared_ptr<HandReplayPlayer> make(int64_t handId, std::vector<Frame> frames);
  ~HandReplayPlayer() override;

  // Opens the replayer's table and plays from the first frame.
  void begin();

  // --- The controls ---
  // Stop keeps the table where it stands; start goes on from there, or from the opening once
  // the hand has been told to its end.
  void startOrStop() override;
  void pauseOrResume() override;
  void skip() override;
  void stepBack() override;
  void nextSpeed() override;
  double speed() const override { return kSpeeds[speedIndex_]; }
  void reset() override;
  void stop() override;

  int64_t handId() const { return handId_; }
  // Frames shown so far; the table stands as the last of them left it.
  std::size_t position() const { return position_; }
  std::size_t frameCount() const { return frames_.size(); }
  // Shows the table as it stood after `count` frames (at least the opening), keeping the
  // running and paused flags.
  void seek(std::size_t count);

 private:
  HandReplayPlayer(int64_t handId, std::vector<Frame> frames);
  void show(const Frame& frame);
  // Plans the next frame's turn when running and not paused; `wait` overrides its pause.
  void schedule(std::optional<double> wait = std::nullopt);
  void due();
  void changed();

  int64_t handId_;
  std::vector<Frame> frames_;
  std::size_t position_ = 0;
  std::size_t speedIndex_ = 0;
  bool opened_ = false;
  runloop::Cancellable timer_;
  double dueAt_ = 0;
};

}  // namespace engine
