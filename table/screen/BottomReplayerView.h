#pragma once
// The replayer's controls at the bottom of the replayer's table: start/stop, pause/play and
// skip, titled from the engine's replayer.

#include <functional>
#include <memory>

#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class BottomReplayerView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "BottomReplayerView"; }

  void setupView() override;
  // "Stop" while the replayer runs, else "Start"; "Play" while paused, else "Pause"; pause
  // and skip only while it runs.
  void resetViewState();

  // Cancels running animations (before a skip).
  std::function<void()> onCancelAnimations;

  std::shared_ptr<viewlayer::ZarvoButton> startStopButton;
  std::shared_ptr<viewlayer::ZarvoButton> pauseButton;
  std::shared_ptr<viewlayer::ZarvoButton> skipButton;

 private:
  std::shared_ptr<ui::StackView> stack_;
};

}  // namespace app
