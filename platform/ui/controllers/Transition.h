#pragma once
// One controller transition (push, pop, present, dismiss) that finishes exactly once: when its
// animation ends on the run loop's clock, on the next main-queue turn when it is not animated,
// or at once when a newer transition has to start and must not see it half done.

#include <functional>
#include <memory>

namespace ui {

class Transition : public std::enable_shared_from_this<Transition> {
 public:
  // animations runs inside the animation block (or without animation); finish runs once.
  static std::shared_ptr<Transition> run(bool animated, double duration, const std::function<void()>& animations,
                                         std::function<void()> finish);
  void finishNow();
  bool isFinished() const { return finished_; }

 private:
  std::function<void()> finish_;
  bool finished_ = false;
};

}  // namespace ui
