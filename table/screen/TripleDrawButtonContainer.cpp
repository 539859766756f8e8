/*
 * Lays two buttons side by side and forwards their taps to a weakly held delegate; a tap does
 * nothing once the delegate is gone. The delegate is not given the card count, which serves only
 * the draw button's look and state here.
 */
#include "table/screen/TripleDrawButtonContainer.h"

#include <algorithm>
#include <string>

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
  addSubview(standPatButton);
  addSubview(drawButton);
  standPatButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.bottom.equalToSuperview();
    // Half the width less 2 points on each side leaves a gap of 4 in the middle: a container 160
    // wide gives two buttons of 78.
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
  // Gives the draw button its first title and its off state; it has to follow the creation of
  // drawButton.
  selectionDidChange(0);
}

void TripleDrawButtonContainer::selectionDidChange(int cardCount) {
  // A negative count is treated as 0. With 3 the title ends in " 3"; with 0 it is the bare word
  // and the button is switched off.
  cardCount_ = std::max(cardCount, 0);
  std::string title = engine::clean("BUTTON.DRAW");
  if (cardCount_ > 0) title += " " + std::to_string(cardCount_);
  drawButton->setTitle(title, design::Colors::primaryText());
  drawButton->setOn(cardCount_ > 0);
}

}  // namespace app
