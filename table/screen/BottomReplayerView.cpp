/*
 * Sends the user's commands to the engine's replayer and redraws the buttons from its state. The
 * view keeps no replay state of its own: a tap looks the replayer up anew, gives the command and
 * calls resetViewState to read the result back. The same refresh runs on a notification, so
 * changes made elsewhere show too. Commands need the HandReplayControls interface; a replayer
 * without it still sets the titles but receives no command from the taps.
 */
#include "table/screen/BottomReplayerView.h"

#include <cmath>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

namespace {

std::shared_ptr<viewlayer::ZarvoButton> replayerButton(const char* id) {
  auto button = ui::View::make<viewlayer::ZarvoButton>();
  button->setAccessibilityIdentifier(id);
  button->setTitleFont(design::customBoldFont(13));
  button->setTitleColor(design::Colors::primaryText());
  button->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  button->setCornerRadius(6);
  return button;
}

// Rounds to a whole number first, so a speed of 2.0 fills in as "2" and not as the "2.000000" that
// std::to_string gives for a double.
std::string speedTitle(double speed) {
  return engine::filled(engine::clean("TEXT.REPLAY_SPEED"), "%lld", std::to_string(std::llround(speed)));
}

// The replayer's commands, when the current one takes them.
std::shared_ptr<engine::HandReplayControls> controls() {
  // The cast gives null both for no replayer and for one without the interface, so callers need a
  // single test.
  return std::dynamic_pointer_cast<engine::HandReplayControls>(engine::TableManager::shared().replayer());
}

}  // namespace

void BottomReplayerView::setupView() {
  setAccessibilityIdentifier("table.replayer");
  startStopButton = replayerButton("table.replayer.startStop");
  pauseButton = replayerButton("table.replayer.pause");
  skipButton = replayerButton("table.replayer.skip");
  stepBackButton = replayerButton("table.replayer.stepBack");
  speedButton = replayerButton("table.replayer.speed");
  // Ties a button to a member function. The stored action holds the view weakly, because the view
  // owns the button and a strong capture would close a cycle.
  auto on = [this](const std::shared_ptr<viewlayer::ZarvoButton>& button, void (BottomReplayerView::*action)()) {
    button->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<BottomReplayerView>(), action](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*action)();
    });
  };
  on(startStopButton, &BottomReplayerView::startStopTapped);
  on(pauseButton, &BottomReplayerView::pauseTapped);
  on(skipButton, &BottomReplayerView::skipTapped);
  on(stepBackButton, &BottomReplayerView::stepBackTapped);
  on(speedButton, &BottomReplayerView::speedTapped);
  stack_ = ui::View::make<ui::StackView>(
      std::vector<std::shared_ptr<ui::View>>{startStopButton, pauseButton, skipButton, stepBackButton, speedButton});
  stack_->setSpacing(8);
  stack_->setDistribution(ui::StackDistribution::fillEqually);
  addSubview(stack_);
  stack_->makeConstraints([](layout::ConstraintMaker& make) {
    make.edges.equalToSuperview().inset(4);
    // Together with the insets this fixes the whole view at 440 + 2 * 4 = 448 wide. The five equal
    // buttons share 440 less four gaps of 8, which is 81.6 each.
    make.width.equalTo(440);
  });
  listener_.addListener(engine::NotificationNames::resetHistoryViewState,
                        [weak = weakSelf<BottomReplayerView>()](const engine::Notification&) {
                          if (auto self = weak.lock()) self->resetViewState();
                        });
  // Gives the buttons their first titles; if there is no replayer yet, they wait for the
  // notification.
  resetViewState();
}

void BottomReplayerView::resetViewState() {
  auto replayer = engine::TableManager::shared().replayer();
  if (!replayer) return;
  const bool running = replayer->isRunning;
  startStopButton->setTitle(engine::clean(running ? "BUTTON.STOP" : "BUTTON.START"));
  pauseButton->setTitle(engine::clean(replayer->isPaused ? "BUTTON.PLAY" : "BUTTON.PAUSE"));
  skipButton->setTitle(engine::clean("BUTTON.SKIP"));
  stepBackButton->setTitle(engine::clean("BUTTON.STEP_BACK"));
  auto commands = std::dynamic_pointer_cast<engine::HandReplayControls>(replayer);
  // A replayer that takes no commands is shown at speed 1.
  speedButton->setTitle(speedTitle(commands ? commands->speed() : 1));
  // Start/stop and speed are left enabled, so the speed can be changed before the replay starts.
  pauseButton->setEnabled(running);
  skipButton->setEnabled(running);
  stepBackButton->setEnabled(running);
}

void BottomReplayerView::startStopTapped() {
  if (auto replayer = controls()) replayer->startOrStop();
  resetViewState();
}

void BottomReplayerView::pauseTapped() {
  if (auto replayer = controls()) replayer->pauseOrResume();
  resetViewState();
}

void BottomReplayerView::skipTapped() {
  // Comes before the command, so that animations of the step being left do not run on over the
  // state the skip brings.
  if (onCancelAnimations) onCancelAnimations();
  if (auto replayer = controls()) replayer->skip();
  resetViewState();
}

void BottomReplayerView::stepBackTapped() {
  if (onCancelAnimations) onCancelAnimations();
  if (auto replayer = controls()) replayer->stepBack();
  resetViewState();
}

void BottomReplayerView::speedTapped() {
  if (auto replayer = controls()) replayer->nextSpeed();
  resetViewState();
}

}  // namespace app
