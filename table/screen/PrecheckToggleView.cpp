/*
 * A tappable switch with a caption beside it, whose flag and picture change together in setOn,
 * while onToggle is called for taps alone, so code that sets the switch itself gets no callback.
 */
#include "table/screen/PrecheckToggleView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

void PrecheckToggleView::setupView() {
  setAccessibilityIdentifier("table.precheck");
  toggle = ui::View::make<viewlayer::ZarvoButton>();
  toggle->setAccessibilityIdentifier("table.precheck.toggle");
  label = ui::View::make<viewlayer::LabelText>(engine::clean("LABEL.PRECHECKDRAW"));
  label->setFont(design::customFont(11));
  label->setTextColor(design::Colors::primaryText());
  addSubview(toggle);
  addSubview(label);
  // The row is as tall as the switch. Its own height is set too: hidden, the stack lets go of it,
  // and nothing else would settle it.
  toggle->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.centerY.equalToSuperview();
    make.size.equalTo(foundation::Size{36, 22});
  });
  makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(22); });
  label->makeConstraints([this](layout::ConstraintMaker& make) {
    make.left.equalTo(toggle->rightAnchor()).offset(4);
    make.right.centerY.equalToSuperview();
  });
  // The row owns the button and the button keeps this closure, so a strong capture would hold the
  // row alive in a cycle. The flag is flipped before onToggle runs, so a listener that asks isOn()
  // already gets the new value.
  toggle->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<PrecheckToggleView>()](ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    self->setOn(!self->on_);
    if (self->onToggle) self->onToggle(self->on_);
  });
  // Gives the button its first picture, the one for off.
  setOn(false);
}

void PrecheckToggleView::setOn(bool on) {
  on_ = on;
  toggle->setImage(ui::Image::named(on ? engine::SkinImages::switchOn() : engine::SkinImages::switchOff()));
}

}  // namespace app
