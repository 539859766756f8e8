#include "table/screen/TripleDrawButtonContainer.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

void TripleDrawButtonContainer::setupView() {
  setAccessibilityIdentifier("table.tripleDraw");
  standPatButton = ui::View::make<viewlayer::BetButton>(true, false, 2);
  standPatButton->setAccessibilityIdentifier("table.tripleDraw.standPat");
  standPatButton->setTitle(engine::clean("BUTTON.STANDPAT"), design::Colors::primaryText());
  drawButton = ui::View::make<viewlayer::BetButton>(true, true, 3);
  drawButton->setAccessibilityIdentifier("table.tripleDraw.draw");
  drawButton->setTitle(engine::clean("BUTTON.DRAW"), design::Colors::primaryText());
  addSubview(standPatButton);
  addSubview(drawButton);
  standPatButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.bottom.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.5).offset(-2);
  });
  drawButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.top.bottom.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.5).offset(-2);
  });
  auto weak = weakSelf<TripleDrawButtonContainer>();
  standPatButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock())
      if (auto d = self->delegate.lock()) d->standPat();
  });
  drawButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock())
      if (auto d = self->delegate.lock()) d->drawSelectedCards();
  });
}

}  // namespace app
