#include "platform/viewlayer/CallTimeView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/viewlayer/LayoutHelpers.h"

namespace viewlayer {

void CallTimeView::setupView() {
  setUserInteractionEnabled(false);
  setHidden(true);
  setBackgroundColor(ui::Color::black().withAlpha(0.6));
  setCornerRadius(9.5);
  icon->imageNamed(engine::SkinImages::named("stopwatch"));
  icon->setTintColor(design::Colors::accentText());
  addSubview(icon);
  viewlayer::fillBackground(*icon, 3);
  label->setFont(design::customBoldFont(6));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::center);
  addSubview(label);
  label->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(bottomAnchor()).offset(1);
    make.centerX.equalToSuperview();
  });
}

void CallTimeView::setupCalltimeLabelForPlayer(const engine::Player& player) {
  if (!player.callTime || player.callTime->state() != engine::CallTime::State::waiting) {
    clear();
    return;
  }
  label->setText(player.callTime->timeRemainingString());
  setHidden(false);
}

void CallTimeView::clear() {
  label->setText("");
  setHidden(true);
}

}  // namespace viewlayer
