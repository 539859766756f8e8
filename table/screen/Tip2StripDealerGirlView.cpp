/*
 * Fills the view with one aspect-fit image and passes the image's taps on to the view's own
 * tapAction, read at the tap, so the owner may set or replace it after setup.
 */
#include "table/screen/Tip2StripDealerGirlView.h"

#include "platform/layout/ConstraintMaker.h"

namespace app {

void Tip2StripDealerGirlView::setupView() {
  setAccessibilityIdentifier("table.dealer");
  dealerGirl = ui::View::make<viewlayer::PokerImageView>();
  dealerGirl->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(dealerGirl);
  dealerGirl->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  dealerGirl->tapAction = [weak = weakSelf<Tip2StripDealerGirlView>()] {
    if (auto self = weak.lock(); self && self->tapAction) self->tapAction();
  };
  dealerGirl->makeTappableForAction();
}

}  // namespace app
