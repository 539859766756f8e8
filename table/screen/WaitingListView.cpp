/*
 * Shows a titled panel with one row per waiting name and a button that reads join or leave. The
 * owner fills listArray and calls reload(), which refreshes the rows and the button title; it sets
 * isShown and calls updateVisibility() to match. Both need setupView() to have made the views.
 */
#include "table/screen/WaitingListView.h"

#include <algorithm>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

void WaitingListView::setupView() {
  setAccessibilityIdentifier("table.waitingList");
  setBackgroundColor(design::Colors::secondaryBackgroundColor().withAlpha(0.9));
  setCornerRadius(6);
  waitingListLabel = ui::View::make<viewlayer::LabelText>(engine::clean("LABEL.WAITINGLIST"));
  waitingListLabel->setFont(design::customBoldFont(12));
  waitingListLabel->setTextColor(design::Colors::primaryText());
  waitingListLabel->setTextAlignment(ui::TextAlignment::center);
  joinLeaveButton = ui::View::make<viewlayer::ZarvoButton>();
  joinLeaveButton->setAccessibilityIdentifier("table.waitingList.joinLeave");
  joinLeaveButton->setTitle(engine::clean("BUTTON.JOIN"));
  joinLeaveButton->setTitleFont(design::customFont(12));
  joinLeaveButton->setBackgroundColor(design::Colors::accentGradientFrom());
  joinLeaveButton->setCornerRadius(4);
  names_ = ui::View::make<ui::StackView>();
  names_->setAxis(layout::Axis::vertical);
  names_->setSpacing(2);
  addSubview(waitingListLabel);
  addSubview(names_);
  addSubview(joinLeaveButton);
  waitingListLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.right.equalToSuperview().inset(6);
    make.height.equalTo(24);
  });
  names_->makeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalTo(waitingListLabel->bottomAnchor()).offset(4);
    make.left.right.equalToSuperview().inset(8);
    // An upper bound only, so a short list keeps its own height. In a panel 200 high the rows run
    // from 6 + 24 + 4 = 34 down to 200 - 8 - 30 - 4 = 158, which leaves them 124 points.
    make.bottom.lessThanOrEqualTo(joinLeaveButton->topAnchor()).offset(-4);
  });
  joinLeaveButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview().inset(8);
    make.height.equalTo(30);
  });
  updateVisibility();
}

bool WaitingListView::listsCurrentUser() const {
  const auto& user = engine::SessionManager::shared().currentUser();
  // Without a current user the answer is false, so the button offers to join. The match is by
  // exact user name.
  return user && std::find(listArray.begin(), listArray.end(), user->userName) != listArray.end();
}

void WaitingListView::reload() {
  // Every HUD refresh reloads the list: the rows are made again only when the names changed.
  if (listArray != shownNames_) {
    shownNames_ = listArray;
    rebuildRows();
  }
  // Set on every reload, outside the name check, because the current user can change while the
  // names stay the same.
  joinLeaveButton->setTitle(listsCurrentUser() ? engine::clean("BUTTON.LEAVE") : engine::clean("BUTTON.JOIN"));
}

void WaitingListView::rebuildRows() {
  // Iterates over a copy, since each removal alters the stack's own list.
  for (auto& old : std::vector<std::shared_ptr<ui::View>>(names_->arrangedSubviews())) old->removeFromSuperview();
  for (const auto& name : listArray) {
    auto row = ui::View::make<viewlayer::LabelText>(name);
    row->setFont(design::customFont(11));
    row->setTextColor(design::Colors::primaryText());
    names_->addArrangedSubview(row);
  }
}

void WaitingListView::updateVisibility() {
  // Fades only the rows and the button; the heading and the panel's background keep their alpha.
  const double alpha = isShown ? 1 : 0;
  names_->setAlpha(alpha);
  joinLeaveButton->setAlpha(alpha);
}

}  // namespace app
