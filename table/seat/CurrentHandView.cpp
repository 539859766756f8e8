/*
 * Pairs a star picture with a text label that can swap sides. setupView() gives both a provisional
 * place, the star filling the view and the label across its middle; updatePosition() then replaces
 * that with the side-by-side layout.
 */
#include "table/seat/CurrentHandView.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "ui/platform/Engine.h"

namespace app {

void CurrentHandView::setupView() {
  bgView->imageNamed(engine::SkinImages::named("handIdStarActive"));
  addSubview(bgView);
  viewlayer::fillBackground(*bgView);
  label->setText("");
  label->setTextColor(design::Colors::skinColorSet()[6]);
  label->setFont(design::customFont(10.6));
  label->setAdjustsFontSizeToFitWidth(true);
  label->setNumberOfLines(0);
  addSubview(label);
  label->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview().inset(4);
    make.centerY.equalToSuperview();
  });
  // The listener holds the view weakly, so a theme change that comes after the view is gone does
  // nothing.
  auto weak = weakSelf<CurrentHandView>();
  addListener(NotificationNames::themeChanged, [weak](const Notification&) {
    if (auto self = weak.lock()) self->themeChange();
  });
}

void CurrentHandView::themeChange() { bgView->imageNamed(engine::SkinImages::named("handIdStarActive")); }

void CurrentHandView::updatePosition() {
  bool left = positionLeft;
  // Remaking drops the constraints set before, so this can run again whenever positionLeft
  // changes.
  bgView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview().inset(8);
    if (left)
      make.left.equalToSuperview().offset(4);
    else
      make.right.equalToSuperview().offset(-4);
    // Keeps the star square: in a view 30 points high, 8 off top and bottom leave a star of 14 by
    // 14.
    make.width.equalTo(make.height);
  });
  label->remakeConstraints([&](layout::ConstraintMaker& make) {
    if (left) {
      make.right.equalToSuperview().offset(-4);
      make.left.equalTo(bgView->rightAnchor()).offset(2);
    } else {
      make.left.equalToSuperview().offset(4);
      make.right.equalTo(bgView->leftAnchor()).offset(-2);
    }
    make.top.bottom.equalToSuperview();
  });
}

}  // namespace app
