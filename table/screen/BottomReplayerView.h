#pragma once
// The replayer's controls at the bottom of the replayer's table: start/stop, pause/play and
// skip, then a step back and the replay's speed. They drive the engine's replayer
// (TableManager::replayer()) and take their titles from its state, refreshed on
// resetHistoryViewState and after each command.

#include <functional>
#include <memory>

#include "platform/engine/ObservableClass.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class BottomReplayerView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "BottomReplayerView"; }

  void setupView() override;
  // "Stop" while the replayer runs, else "Start"; "Play" while paused, else "Pause"; pause,
  // skip and the step back only while it runs. Without a replayer nothing changes.
  void resetViewState();

  void startStopTapped();
  void pauseTapped();
  // Runs onCancelAnimations first, replayer or not.
  void skipTapped();
  void stepBackTapped();
  void speedTapped();

  // Cancels running animations (before a skip or a step back).
  std::function<void()> onCancelAnimations;

  std::shared_ptr<viewlayer::ZarvoButton> startStopButton;
  std::shared_ptr<viewlayer::ZarvoButton> pauseButton;
  std::shared_ptr<viewlayer::ZarvoButton> skipButton;
  std::shared_ptr<viewlayer::ZarvoButton> stepBackButton;
  std::shared_ptr<viewlayer::ZarvoButton> speedButton;

 private:
  std::shared_ptr<ui::StackView> stack_;
  engine::ObservableClass listener_;
};

}  // namespace app
