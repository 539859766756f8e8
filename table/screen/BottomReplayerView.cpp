#include "table/screen/BottomReplayerView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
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

}  // namespace

void BottomReplayerView::setupView() {
  setAccessibilityIdentifier("table.replayer");
  startStopButton = replayerButton("table.replayer.startStop");
  pauseButton = replayerButton("table.replayer.pause");
  skipButton = replayerButton("table.replayer.skip");
  skipButton->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<BottomReplayerView>()](ui::Control&) {
    if (auto self = weak.lock(); self && self->onCancelAnimations) self->onCancelAnimations();
  });
  stack_ =
      ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{startStopButton, pauseButton, skipButton});
  stack_->setSpacing(8);
  stack_->setDistribution(ui::StackDistribution::fillEqually);
  addSubview(stack_);
  stack_->makeConstraints([](layout::ConstraintMaker& make) {
    make.edges.equalToSuperview().inset(4);
    make.width.equalTo(300);
  });
  resetViewState();
}

void BottomReplayerView::resetViewState() {
  auto replayer = engine::TableManager::shared().replayer();
  const bool running = replayer && replayer->isRunning;
  const bool paused = replayer && replayer->isPaused;
  startStopButton->setTitle(engine::clean(running ? "BUTTON.STOP" : "BUTTON.START"));
  pauseButton->setTitle(engine::clean(paused ? "BUTTON.PLAY" : "BUTTON.PAUSE"));
  skipButton->setTitle(engine::clean("BUTTON.SKIP"));
  pauseButton->setEnabled(running);
  skipButton->setEnabled(running);
}

}  // namespace app
