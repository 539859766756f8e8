/*
 * Runs the clock behind a table question. startCountdown() sets up one repeating timer whose ticks
 * work out the time left from the run loop's clock, pass it to onProgress and, at the end, stop
 * the timer before running the expiry callback. The answers' actions are only stored here; nothing
 * in this code calls them or ends the countdown on an answer, so whoever handles the answer calls
 * stop().
 */
#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"

#include <algorithm>
#include <utility>

#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace engine {

AskQuestionPromptYesNoViewModel::AskQuestionPromptYesNoViewModel(std::string confirmTitle,
                                                                 std::function<void()> onConfirm,
                                                                 std::string cancelTitle,
                                                                 std::function<void()> onCancel)
    : confirmTitle(std::move(confirmTitle)),
      onConfirm(std::move(onConfirm)),
      cancelTitle(std::move(cancelTitle)),
      onCancel(std::move(onCancel)) {}

AskQuestionPromptYesNoViewModel::~AskQuestionPromptYesNoViewModel() { stop(); }

void AskQuestionPromptYesNoViewModel::startCountdown(double seconds, std::function<void()> onExpired) {
  stop();
  seconds_ = seconds;
  startedAt_ = runloop::RunLoop::main().now();
  onExpired_ = std::move(onExpired);
  // Weak, so the timer does not keep a dropped question alive; a tick that finds the model gone
  // ends its own timer.
  std::weak_ptr<AskQuestionPromptYesNoViewModel> weak = weak_from_this();
  timer_ = runloop::Timer::scheduledTimer(kTick, true, [weak](runloop::Timer& timer) {
    auto self = weak.lock();
    if (!self) {
      timer.invalidate();
      return;
    }
    self->tick();
  });
  if (onProgress) onProgress(100);
}

void AskQuestionPromptYesNoViewModel::stop() {
  if (timer_) std::exchange(timer_, nullptr)->invalidate();
}

bool AskQuestionPromptYesNoViewModel::isCounting() const { return timer_ && timer_->isValid(); }

double AskQuestionPromptYesNoViewModel::percentLeft() const {
  if (!isCounting() || seconds_ <= 0) return 0;
  double elapsed = runloop::RunLoop::main().now() - startedAt_;
  // Measured from the start, so late ticks add no drift: 2.5 s into a 10 s question gives 75.
  return std::clamp(100.0 * (1.0 - elapsed / seconds_), 0.0, 100.0);
}

void AskQuestionPromptYesNoViewModel::tick() {
  double left = percentLeft();
  // A tick within a hair of the end counts as the end (sums of ticks are not exact).
  bool expired = seconds_ <= 0 || runloop::RunLoop::main().now() - startedAt_ >= seconds_ - 1e-9;
  if (expired) left = 0;
  if (onProgress) onProgress(left);
  if (!expired) return;
  stop();
  // Held while it runs: the expiry usually takes the question off the table.
  auto self = shared_from_this();
  // Emptied before the call, so it runs once and the callback may itself start a new countdown
  // without losing its new expiry.
  if (auto expiredFn = std::exchange(onExpired_, nullptr)) expiredFn();
}

}  // namespace engine
