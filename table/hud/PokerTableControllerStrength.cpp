// The hand-strength timer and the draw pre-check of the table window.

#include <memory>
#include <vector>

#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "table/PokerTableController.h"

namespace app {

// Runs a repeating timer that redraws the hand-strength label from the current table, and builds
// on first use the manager that lets a draw be chosen ahead of the turn. The timer's start and
// stop both check timerRunning_, so a repeated call to either does nothing. Timer and manager
// callbacks hold the controller weakly, so neither keeps the window alive.
void PokerTableController::startStrengthTimer() {
  if (timerRunning_) return;
  engine::Loggers::log("Strength UI Timer started.");
  if (strengthTimer_) strengthTimer_->invalidate();
  timerRunning_ = true;
  strengthTimer_ = runloop::Timer::scheduledTimer(kStrengthInterval, true,
                                                  [weak = weakSelf<PokerTableController>()](runloop::Timer&) {
                                                    if (auto self = weak.lock()) self->strengthTimerTick();
                                                  });
}

void PokerTableController::strengthTimerTick() {
  engine::Loggers::log("Strength UI Timer tick.");
  auto table = currentTable();
  if (!table) {
    engine::Loggers::log("Tried strength timer when active table was nil inside existing PokerTableController");
    engine::Loggers::log("Stopping manually.");
    // Without a table, the repeating timer would go on firing for nothing, so the tick ends it
    // from inside its own callback.
    stopStrengthTimer();
    return;
  }
  // Chosen anew at each tick, so a change in what the table shows reaches the label by the next
  // tick at the latest.
  currentStrengthShowing_ =
      table->showsStrengthDetail() ? engine::StrenghShowType::textAndDetail : engine::StrenghShowType::hidden;
  screen_->hsLabelView->display(currentStrengthShowing_, *table);
}

void PokerTableController::stopStrengthTimer() {
  if (!timerRunning_) return;
  engine::debugPrintPretty("Strength UI Timer stopped.");
  if (strengthTimer_) strengthTimer_->invalidate();
  strengthTimer_.reset();
  timerRunning_ = false;
}

engine::PreCheckDrawManager& PokerTableController::preCheckDrawManager() {
  if (!preCheckDrawManager_) {
    preCheckDrawManager_ = std::make_unique<engine::PreCheckDrawManager>(tableIDProvider_);
    auto weak = weakSelf<PokerTableController>();
    // drawSelectionChanged calls this directly once it has stored the new indexes in the table.
    preCheckDrawManager_->onSelectionChanged = [weak] {
      if (auto self = weak.lock()) self->updateDrawState();
    };
    // The toggle settles the draw ahead of the turn: the chooser has done its job.
    preCheckDrawManager_->onToggleChanged = [weak](bool) {
      auto self = weak.lock();
      if (!self) return;
      self->updateDrawState();
      self->gameContainer_->openedTripleDraw = false;
      self->gameContainer_->updateTripleDrawSelection();
    };
  }
  return *preCheckDrawManager_;
}

bool PokerTableController::autoDiscardIfDue() {
  auto table = currentTable();
  if (!table || table->isReplay || !preCheckDrawManager().shouldAutoDiscard()) return false;
  // The cards chosen ahead (none: stand pat) go as the user's draw; the toggle is spent with it.
  std::vector<int> cards = table->drawUIState.preCheck == engine::DrawUIState::PreCheck::indexes
                               ? table->drawUIState.preCheckIndexes
                               : std::vector<int>{};
  // The cards are already copied, so what the toggle's callback does to the draw state cannot
  // alter the answer.
  preCheckDrawManager().setToggle(false);
  answerDraw(std::move(cards));
  return true;
}

}  // namespace app
