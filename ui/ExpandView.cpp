#include "ui/ExpandView.h"

#include "platform/declarative/SystemSymbol.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/platform/Design.h"

namespace app {

void ExpandView::setupView() {
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  label_ = ui::View::make<LabelText>();
  label_->setTextColor(ColorManager::colors()[6]);
  expandButton_ = ui::View::make<ui::Button>();
  expandButton_->setAccessibilityIdentifier("expand.chevron");
  addSubview(label_);
  addSubview(expandButton_);
  label_->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(kLabelInset);
    make.bottom.equalToSuperview().offset(-kLabelInset);
    make.height.equalTo(kLabelHeight);
    make.left.equalToSuperview().offset(kSideInset);
  });
  expandButton_->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kButtonSize);
    make.centerY.equalToSuperview();
    make.right.equalToSuperview().offset(-kSideInset);
  });
  expandButton_->setTintColor(ui::Color::white());
  auto weak = weakSelf<ExpandView>();
  expandButton_->addTarget(weak, &ExpandView::tapped, ui::ControlEvent::touchUpInside);
  label_->setUserInteractionEnabled(true);
  label_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tapped();
  }));
}

void ExpandView::configure(const std::string& title, bool expanded, std::function<void()> action) {
  label_->setText(title);
  chevronName_ = expanded ? "chevron.up" : "chevron.down";
  auto symbol = declarative::SystemSymbol::image(chevronName_);
  expandButton_->setImage(symbol ? symbol->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr,
                          ui::ControlState::normal);
  activeClosure = std::move(action);
}

void ExpandView::tapped() {
  if (auto action = activeClosure) action();
}

}  // namespace app
