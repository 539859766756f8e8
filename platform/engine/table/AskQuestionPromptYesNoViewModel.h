#pragma once
// A yes/no question put to the user at a table: the two answers' titles and actions, and the
// time left to answer, which the model counts down on the main run loop's clock and reports
// through onProgress (100 when asked, 0 when the time is up). The view shows it and forwards
// the taps (AskQuestionPromptYesNoView); the table keeps it as its pending question.
// Main thread only; always held by a shared pointer.

#include <functional>
#include <memory>
#include <string>

namespace runloop {
class Timer;
}

namespace engine {

class AskQuestionPromptYesNoViewModel : public std::enable_shared_from_this<AskQuestionPromptYesNoViewModel> {
 public:
  // Progress is reported this often while the time runs.
  static constexpr double kTick = 0.1;

  AskQuestionPromptYesNoViewModel(std::string confirmTitle, std::function<void()> onConfirm, std::string cancelTitle,
                                  std::function<void()> onCancel);
  virtual ~AskQuestionPromptYesNoViewModel();
  AskQuestionPromptYesNoViewModel(const AskQuestionPromptYesNoViewModel&) = delete;
  AskQuestionPromptYesNoViewModel& operator=(const AskQuestionPromptYesNoViewModel&) = delete;

  std::string confirmTitle;
  std::function<void()> onConfirm;
  std::string cancelTitle;
  std::function<void()> onCancel;
  std::function<void(double percentage)> onProgress;

  // Starts the countdown (a second call starts it afresh): one timer, reporting every kTick;
  // onExpired runs once when the time is up. Seconds of 0 or less expire at the first tick.
  void startCountdown(double seconds, std::function<void()> onExpired);
  // Ends the countdown without expiring; safe to call again.
  void stop();
  bool isCounting() const;
  // What is left of the time, 100 down to 0 (0 once stopped or expired).
  double percentLeft() const;

 private:
  void tick();

  std::shared_ptr<runloop::Timer> timer_;
  double startedAt_ = 0, seconds_ = 0;
  std::function<void()> onExpired_;
};

}  // namespace engine
