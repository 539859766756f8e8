/*
 * Colours the pane and pins a strip of fixed height to its top; topHeaderView is null until
 * setupView() has run, so subclasses call this one before using it.
 */
#include "lobby/LobbySubView.h"

#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void LobbySubView::setupView() {
  setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  topHeaderView = ui::View::make<ui::View>();
  topHeaderView->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  addSubview(topHeaderView);
  topHeaderView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.top.right.equalToSuperview();
    make.height.equalTo(kHeaderHeight);
  });
}

}  // namespace app
