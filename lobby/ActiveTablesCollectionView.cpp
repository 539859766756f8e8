#include "lobby/ActiveTablesCollectionView.h"

#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Button.h"

namespace app {

void ActiveTablesCollectionView::setupView() {
  stack_ = ui::View::make<ui::StackView>();
  stack_->setAxis(layout::Axis::horizontal);
  stack_->setSpacing(6);
  stack_->setAlignment(ui::StackAlignment::center);
  addSubview(stack_);
  stack_->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.bottom.equalToSuperview();
    make.right.lessThanOrEqualToSuperview();
  });
}

void ActiveTablesCollectionView::reloadData() {
  for (auto& view : std::vector<std::shared_ptr<ui::View>>(stack_->arrangedSubviews())) {
    stack_->removeArrangedSubview(view.get());
    view->removeFromSuperview();
  }
  tables_.clear();
  tables_ = engine::TableManager::shared().activeTables();
  auto weak = weakSelf<ActiveTablesCollectionView>();
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    auto button = ui::View::make<ui::Button>();
    button->setAccessibilityIdentifier("lobby.activeTable." + std::to_string(tables_[i]->tableID));
    button->setTitle(tables_[i]->summary.name);  // the table's own name, from the server
    button->setTitleFont(customFont(12));
    button->setTitleColor(design::Colors::primaryText());
    button->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
    button->setContentEdgeInsets({4, 10, 4, 10});
    cornerRadiusIfApplicable(*button, 6);
    button->addAction(ui::ControlEvent::touchUpInside, [weak, i](ui::Control&) {
      if (auto self = weak.lock()) self->tapped(i);
    });
    stack_->addArrangedSubview(button);
  }
  setNeedsLayout();
}

void ActiveTablesCollectionView::tapped(std::size_t index) {
  if (index >= tables_.size()) return;
  if (auto delegate = activeDelegate.lock()) delegate->didSelect(*tables_[index]);
}

}  // namespace app
