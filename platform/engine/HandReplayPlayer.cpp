#include "platform/engine/HandReplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/Notification.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace hp = protocol::history;
using foundation::Json;

std::optional<std::vector<HandReplayPlayer::Frame>> HandReplayPlayer::framesFromJson(const Json& answer) {
  const Json* list = answer.is_object() ? foundation::jsonMember(answer, hp::kFrames) : nullptr;
  if (!list || !list->is_array() || list->empty()) return std::nullopt;
  std::vector<Frame> frames;
  frames.reserve(list->size());
  for (const auto& j : *list) {
    if (!j.is_object()) return std::nullopt;
    auto delay = foundation::jsonOptionalDouble(j, hp::kDelay);
    auto name = foundation::jsonOptionalString(j, hp::kFrameName);
    const Json* payload = foundation::jsonMember(j, hp::kFramePayload);
    if (!delay || !std::isfinite(*delay) || *delay < 0 || !name || !payload || !payload->is_object())
      return std::nullopt;
    if (*name != protocol::kTableOpened && *name != protocol::kTableEvent) return std::nullopt;
    frames.push_back(Frame{*delay, std::move(*name), *payload});
  }
  if (frames.front().name != protocol::kTableOpened) return std::nullopt;
  return frames;
}

std::shared_ptr<HandReplayPlayer> HandReplayPlayer::make(int64_t handId, std::vector<Frame> frames) {
  return std::shared_ptr<HandReplayPlayer>(new HandReplayPlayer(handId, std::move(frames)));
}

HandReplayPlayer::HandReplayPlayer(int64_t handId, std::vector<Frame> frames)
    : handId_(handId), frames_(std::move(frames)) {}

HandReplayPlayer::~HandReplayPlayer() { timer_.cancel(); }

void HandReplayPlayer::begin() {
  if (frames_.empty()) return;
  isRunning = true;
  isPaused = false;
  seek(1);
  changed();
}

void HandReplayPlayer::show(const Frame& frame) {
  if (frame.name == protocol::kTableOpened) {
    // The client asked for this table: it opens whether or not the player sat in the hand.
    TableManager::shared().openTable(kReplayerTableID);
    handleTableOpened(frame.payload);
    if (!opened_) {
      opened_ = true;
      postNotification(NotificationNames::openTable, kReplayerTableID);
    }
  } else {
    handleTableEvent(frame.payload);
  }
}

void HandReplayPlayer::seek(std::size_t count) {
  if (frames_.empty()) return;
  count = std::clamp<std::size_t>(count, 1, frames_.size());
  const bool rebuilt = count < position_;
  if (rebuilt) position_ = 0;  // built again from the opening
  while (position_ < count) show(frames_[position_++]);
  // The table's screen draws the rebuilt table whole.
  if (rebuilt) postNotification(NotificationNames::replayTableUpdated);
  if (position_ == frames_.size()) isRunning = isPaused = false;  // told to its end
  schedule();
}

void HandReplayPlayer::schedule(std::optional<double> wait) {
  timer_.cancel();
  timer_ = {};
  if (!isRunning || isPaused || position_ >= frames_.size()) return;
  const double d = std::max(0.0, wait.value_or(frames_[position_].delay / speed()));
  auto& loop = runloop::RunLoop::main();
  dueAt_ = loop.now() + d;
  timer_ = loop.asyncAfter(d, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->due();
  });
}

void HandReplayPlayer::due() {
  timer_ = {};
  if (!isRunning || isPaused || position_ >= frames_.size()) return;
  seek(position_ + 1);
  changed();
}

void HandReplayPlayer::startOrStop() {
  if (isRunning) {
    isRunning = isPaused = false;
    schedule();
  } else {
    if (position_ >= frames_.size()) seek(1);
    isRunning = true;
    isPaused = false;
    schedule();
  }
  changed();
}

void HandReplayPlayer::pauseOrResume() {
  if (!isRunning) return;
  isPaused = !isPaused;
  schedule();
  changed();
}

void HandReplayPlayer::skip() {
  if (position_ >= frames_.size()) return;
  seek(position_ + 1);
  changed();
}

void HandReplayPlayer::stepBack() {
  if (position_ <= 1) return;
  seek(position_ - 1);
  changed();
}

void HandReplayPlayer::nextSpeed() {
  const double before = speed();
  speedIndex_ = (speedIndex_ + 1) % std::size(kSpeeds);
  // The wait under way shortens or stretches with the new speed.
  if (timer_ && !timer_.isCancelled()) {
    const double left = std::max(0.0, dueAt_ - runloop::RunLoop::main().now());
    schedule(left * before / speed());
  }
  changed();
}

void HandReplayPlayer::reset() {
  HandReplayer::reset();
  schedule();
}

void HandReplayPlayer::stop() {
  isRunning = isPaused = false;
  schedule();
}

void HandReplayPlayer::changed() { postNotification(NotificationNames::resetHistoryViewState); }

}  // namespace engine
