#include "ui/RadioView.h"

#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Event.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "ui/platform/Design.h"

namespace app {

void RadioView::setupView() {
  checkMarkView_ = ui::View::make<PokerImageView>();
  textView_ = ui::View::make<LabelText>();
  textView_->setTextColor(ui::Color::white().withAlpha(0.8));
  textView_->setFont(customFont(12));

  hStack_ = ui::View::make<ui::StackView>();
  hStack_->setAxis(layout::Axis::horizontal);
  hStack_->setSpacing(kSpacing);
  addSubview(hStack_);
  hStack_->makeConstraints([](layout::ConstraintMaker& make) {
    make.leading.equalToSuperview().offset(kLeadingInset);
    make.trailing.lessThanOrEqualToSuperview().offset(-kTrailingInset);
    make.top.bottom.equalToSuperview();
  });

  auto container = ui::View::make<ui::View>();
  container->setUserInteractionEnabled(false);
  hStack_->addArrangedSubview(container);
  hStack_->addArrangedSubview(textView_);

  checkMarkView_->setBackgroundColor(design::Colors::linesDividers());
  checkMarkView_->setCornerRadius(kBoxCornerRadius);
  container->addSubview(checkMarkView_);
  auto* stack = hStack_.get();
  checkMarkView_->makeConstraints([stack](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(kLeadingInset);
    make.right.equalToSuperview();
    make.width.equalTo(stack->heightAnchor()).offset(-kBoxInset);
    make.height.equalTo(stack->heightAnchor()).offset(-kBoxInset);
    make.centerY.equalToSuperview();  // the box sits in the middle of the row
  });

  ui::removeAllAnimations(*this);
  setUserInteractionEnabled(true);
  auto weak = weakSelf<RadioView>();
  addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tapped();
  }));
}

void RadioView::setViewModel(std::optional<RadioViewViewModel> model) {
  viewModel_ = std::move(model);
  if (!viewModel_) return;
  textView_->setText(viewModel_->text);
  checkMarkView_->imageNamed(viewModel_->isOn ? engine::SkinImages::loginCheckboxOn() : std::string{});
  checkMarkView_->setHidden(viewModel_->hideBox);
}

void RadioView::tapped() {
  if (!viewModel_) return;
  // A copy: the action may set a new model and so replace this one.
  if (auto action = viewModel_->onAction) action();
}

bool RadioView::canBecomeFirstResponder() const { return viewModel_.has_value() && !isHidden(); }

bool RadioView::keyDown(const ui::Event& e) {
  if (e.key != ui::Key::space && e.key != ui::Key::enter) return false;
  tapped();
  return true;
}

bool RadioView::drawsFocusRing() const {
  ui::Window* w = window();
  return isFirstResponder() && w && w->isKeyWindow();
}

std::string RadioView::describeState() const {
  if (!viewModel_) return "no-model";
  return ui::joinDescription({viewModel_->isOn ? "on" : "off", viewModel_->hideBox ? "box-hidden" : ""});
}

}  // namespace app
