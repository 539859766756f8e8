#pragma once
// A discrete tap: numberOfTapsRequired presses and releases without moving far, each within
// maximumTapInterval of the last (timed on the event timestamps, failing on the run loop clock
// once no input is waiting to be delivered).

#include "platform/runloop/Cancellable.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~TapGestureRecognizer() override;
  std::string typeName() const override { return "TapGestureRecognizer"; }

  int numberOfTapsRequired = 1;
  double allowableMovement = 10;
  double maximumTapInterval = 0.35;

 protected:
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  void reset() override;

 private:
  // How long a press queued while the main thread was busy is waited for, and how often asked.
  static constexpr double kMaximumInputWait = 1.0;
  static constexpr double kInputPoll = 0.01;
  void waitForNextPress(double seconds, double giveUpAt);

  int taps_ = 0;
  foundation::Point firstDown_;
  double lastUpTime_ = 0;
  runloop::Cancellable timeout_;
};

}  // namespace ui
