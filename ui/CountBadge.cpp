#include "ui/CountBadge.h"

#include <string>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

std::shared_ptr<viewlayer::LabelText> makeCountBadge() {
  auto badge = ui::View::make<viewlayer::LabelText>();
  badge->setFont(design::customBoldFont(10));
  badge->setTextColor(design::Colors::primaryText());
  badge->setTextAlignment(ui::TextAlignment::center);
  badge->setBackgroundColor(design::Colors::accentText());
  badge->setCornerRadius(kCountBadgeSide / 2);
  badge->setClipsToBounds(true);
  badge->setUserInteractionEnabled(false);
  badge->setHidden(true);
  return badge;
}

void pinCountBadge(ui::View& host, const std::shared_ptr<viewlayer::LabelText>& badge) {
  host.addSubview(badge);
  badge->remakeConstraints([](layout::ConstraintMaker& make) {
    make.top.right.equalToSuperview();
    make.width.greaterThanOrEqualTo(kCountBadgeSide);
    make.height.equalTo(kCountBadgeSide);
  });
}

void setBadgeCount(viewlayer::LabelText& badge, int count) {
  badge.setHidden(count <= 0);
  badge.setText(count > 0 ? std::to_string(count) : std::string());
}

}  // namespace app
