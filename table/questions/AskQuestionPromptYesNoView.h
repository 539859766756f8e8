#pragma once
// A yes/no question at the table: the confirm button on the left, the cancel button on the
// right, and the time left to answer as a white rounded border around the confirm button that
// shrinks from right to left. The texts, answers and countdown come from the engine's model;
// the view shows them and forwards the taps.

#include <memory>

#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

// Shows the left visibilityPercentage per cent of its white border (a clip over the border).
class PercentageMaskView : public ui::View {
 public:
  using View::View;
  std::string typeName() const override { return "PercentageMaskView"; }

  std::shared_ptr<ui::View> innerBorderView;
  double visibilityPercentage = 100;

  void updateMask();
  // The shown part of the border, in the view's own space.
  ui::Rect maskRect() const;
  void layoutSubviews() override;

 protected:
  void didInit() override;

 private:
  std::shared_ptr<ui::View> clip_;  // holds innerBorderView, as wide as the shown part
};

class AskQuestionPromptYesNoView : public ui::View {
 public:
  using View::View;
  std::string typeName() const override { return "AskQuestionPromptYesNoView"; }

  std::shared_ptr<ui::StackView> stackView;
  std::shared_ptr<PercentageMaskView> percentageWrapperView;
  std::shared_ptr<viewlayer::ZarvoButton> cancelButton;
  std::shared_ptr<viewlayer::ZarvoButton> confirmButton;
  std::shared_ptr<engine::AskQuestionPromptYesNoViewModel> model;

  // Binds the model (the one before is let go) and follows its countdown.
  void configure(std::shared_ptr<engine::AskQuestionPromptYesNoViewModel> model);

 protected:
  void didInit() override;
};

}  // namespace app
