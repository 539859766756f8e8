/*
 * Puts a question's two buttons side by side and turns the model's countdown into a border cut off
 * by width. didInit builds the views and wires the taps, which look up the model when they happen,
 * so configure can swap it without rewiring. Progress travels as a percentage stored on the mask
 * view, then a layout request, then a resized clip.
 */
#include "table/questions/AskQuestionPromptYesNoView.h"

#include "platform/design/Colors.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

void PercentageMaskView::didInit() {
  View::didInit();
  // The border is drawn whole inside a clip as wide as the shown part.
  clip_ = ui::View::make<ui::View>();
  // Without clipping, the full-width border would show beyond the narrowed clip.
  clip_->setClipsToBounds(true);
  clip_->setUserInteractionEnabled(false);
  innerBorderView = ui::View::make<ui::View>();
  innerBorderView->setAccessibilityIdentifier("question.border");
  innerBorderView->setBorder(2, ui::Color::white());
  innerBorderView->setCornerRadius(12);
  innerBorderView->setUserInteractionEnabled(false);
  clip_->addSubview(innerBorderView);
  addSubview(clip_);  // first: behind the button the wrapper will hold
}

// At 25 per cent, a view 160 wide gives a rectangle 40 wide from the left edge. The percentage is
// used as it comes, without clamping.
ui::Rect PercentageMaskView::maskRect() const {
  ui::Rect b = bounds();
  return ui::Rect{b.origin.x, b.origin.y, b.size.width * visibilityPercentage / 100, b.size.height};
}

// Has to follow a change of visibilityPercentage: the clip takes its new width only in the next
// layout pass.
void PercentageMaskView::updateMask() { setNeedsLayout(); }

void PercentageMaskView::layoutSubviews() {
  View::layoutSubviews();
  ui::Rect b = bounds();
  clip_->setFrame(maskRect());
  // The border keeps the full size whatever the percentage, so its rounded corners are cut off and
  // not squeezed together.
  innerBorderView->setFrame(ui::Rect{0, 0, b.size.width, b.size.height});
}

void AskQuestionPromptYesNoView::didInit() {
  View::didInit();
  setAccessibilityIdentifier("table.question");
  stackView = ui::View::make<ui::StackView>();
  percentageWrapperView = ui::View::make<PercentageMaskView>();
  cancelButton = ui::View::make<viewlayer::ZarvoButton>();
  confirmButton = ui::View::make<viewlayer::ZarvoButton>();
  cancelButton->setAccessibilityIdentifier("table.question.cancel");
  confirmButton->setAccessibilityIdentifier("table.question.confirm");
  addSubview(stackView);
  stackView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  auto weak = weakSelf<AskQuestionPromptYesNoView>();
  confirmButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (self && self->model && self->model->onConfirm) self->model->onConfirm();
  });
  cancelButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (self && self->model && self->model->onCancel) self->model->onCancel();
  });
  cancelButton->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaMain()));
  confirmButton->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaAccent()));
  stackView->setAxis(layout::Axis::horizontal);
  stackView->setDistribution(ui::StackDistribution::fillEqually);
  stackView->setSpacing(12);
  percentageWrapperView->addSubview(confirmButton);
  // The border is 2 thick and lies behind the button, so an inset of 1 leaves its outer part
  // uncovered.
  confirmButton->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(1); });
  stackView->addArrangedSubview(percentageWrapperView);
  stackView->addArrangedSubview(cancelButton);
}

void AskQuestionPromptYesNoView::configure(std::shared_ptr<engine::AskQuestionPromptYesNoViewModel> newModel) {
  model = std::move(newModel);
  // After a null model the old titles stay, but taps do nothing.
  if (!model) return;
  const auto white = ui::Color::white();
  confirmButton->setTitle(model->confirmTitle, white);
  cancelButton->setTitle(model->cancelTitle, white);
  auto weak = weakSelf<AskQuestionPromptYesNoView>();
  // The view holds the model, so a strong capture in the model's callback would keep both alive.
  model->onProgress = [weak](double percentage) {
    auto self = weak.lock();
    if (!self) return;
    self->percentageWrapperView->visibilityPercentage = percentage;
    self->percentageWrapperView->updateMask();
  };
  // Joining while the time already runs: the border shows what is left.
  if (model->isCounting()) model->onProgress(model->percentLeft());
}

}  // namespace app
