// The table's yes/no question: shown at the foot of the window while the engine holds one.
#include "platform/layout/ConstraintMaker.h"
#include "table/PokerTableController.h"

namespace app {

void PokerTableController::showYesNoQuestion(const std::shared_ptr<engine::AskQuestionPromptYesNoViewModel>& question) {
  if (currentYesNoQuestionView_) {
    currentYesNoQuestionView_->removeConstraints();
    currentYesNoQuestionView_->removeFromSuperview();
  }
  if (!question) return;  // the field keeps the view taken away
  auto prompt = ui::View::make<AskQuestionPromptYesNoView>();
  prompt->configure(question);
  view()->addSubview(prompt);
  prompt->makeConstraints([](layout::ConstraintMaker& make) {
    make.bottom.equalToSuperview().inset(12).priority(750);
    make.centerX.equalToSuperview();
    make.width.lessThanOrEqualTo(320);
    make.leading.trailing.equalToSuperview().inset(20).priority(500);
    make.height.equalTo(50);
  });
  currentYesNoQuestionView_ = std::move(prompt);
}

}  // namespace app
