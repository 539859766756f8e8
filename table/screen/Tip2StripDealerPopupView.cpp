/*
 * Builds a panel that offers up to two priced tips, or a single label when neither is on offer.
 * setupView() makes the buttons, the label and the stack once; setDealerStatus() stores a status
 * and has rebuild() choose which of them stand in the stack. setupView() has to run first, since
 * rebuild() uses the views it makes.
 */
#include "table/screen/Tip2StripDealerPopupView.h"

#include <cstdio>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

std::shared_ptr<viewlayer::ZarvoButton> optionButton(const char* id) {
  auto button = ui::View::make<viewlayer::ZarvoButton>();
  button->setAccessibilityIdentifier(id);
  button->setTitleFont(design::customFont(13));
  button->setTitleColor(design::Colors::primaryText());
  button->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaMainThemed()));
  return button;
}

std::string priced(const char* key, double price) {
  // Two decimals in every case: 2.5 is appended to the localised text as " (2.50)". snprintf never
  // writes beyond the buffer and would cut a longer number at 31 characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", price);
  return engine::clean(key) + " (" + buf + ")";
}

}  // namespace

void Tip2StripDealerPopupView::setupView() {
  setAccessibilityIdentifier("table.dealerPopup");
  setBackgroundColor(design::Colors::secondaryBackgroundColor());
  setCornerRadius(10);
  closeButton = ui::View::make<viewlayer::ZarvoButton>();
  closeButton->setAccessibilityIdentifier("table.dealerPopup.close");
  closeButton->setImage(ui::Image::named(engine::SkinImages::popupClose()));
  tipUpgradeButton = optionButton("table.dealerPopup.upgrade");
  tipChangeButton = optionButton("table.dealerPopup.change");
  noMoreLabel = ui::View::make<viewlayer::LabelText>(engine::clean("TEXT.DEALERNOMORE"));
  noMoreLabel->setFont(design::customFont(14));
  noMoreLabel->setTextColor(design::Colors::primaryText());
  noMoreLabel->setTextAlignment(ui::TextAlignment::center);
  auto weak = weakSelf<Tip2StripDealerPopupView>();
  // Takes a pointer to the callback member rather than its value, so each tap runs whatever the
  // owner has set by then, and nothing while it is unset.
  auto wire = [weak](viewlayer::ZarvoButton& button, std::function<void()> Tip2StripDealerPopupView::*callback) {
    button.addAction(ui::ControlEvent::touchUpInside, [weak, callback](ui::Control&) {
      if (auto self = weak.lock(); self && (*self).*callback) ((*self).*callback)();
    });
  };
  wire(*closeButton, &Tip2StripDealerPopupView::onCloseTapped);
  wire(*tipUpgradeButton, &Tip2StripDealerPopupView::onTipUpgradeTapped);
  wire(*tipChangeButton, &Tip2StripDealerPopupView::onTipChangeTapped);
  options_ = ui::View::make<ui::StackView>();
  options_->setAxis(layout::Axis::vertical);
  options_->setSpacing(10);
  options_->setDistribution(ui::StackDistribution::fillEqually);
  addSubview(options_);
  addSubview(closeButton);
  closeButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.right.equalToSuperview().inset(6);
    make.size.equalTo(foundation::Size{28, 28});
  });
  // The top offset of 44 clears the close button, which ends at 6 + 28 = 34. In a panel 200 points
  // high the stack gets 200 - 44 - 20 = 136: two options of 63 with the gap of 10, or one of 136.
  options_->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview().inset(24);
    make.top.equalToSuperview().offset(44);
    make.bottom.equalToSuperview().inset(20);
  });
  rebuild();
}

void Tip2StripDealerPopupView::setDealerStatus(std::optional<engine::DealerStatus> status) {
  dealerStatus_ = std::move(status);
  rebuild();
}

void Tip2StripDealerPopupView::rebuild() {
  // Walks a copy of the list, because removing a view changes the stack's own list. The members
  // still hold the buttons and the label, so they can be added again.
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(options_->arrangedSubviews())) v->removeFromSuperview();
  // A price of zero or less means that step is not offered, and no status at all offers neither.
  // With a level price of 5 and a dealer price of 0, only the upgrade button appears.
  const bool upgrade = dealerStatus_ && dealerStatus_->nextLevelPrice > 0;
  const bool change = dealerStatus_ && dealerStatus_->nextDealerPrice > 0;
  if (upgrade) {
    tipUpgradeButton->setTitle(priced("BUTTON.TIPUPGRADE", dealerStatus_->nextLevelPrice));
    options_->addArrangedSubview(tipUpgradeButton);
  }
  if (change) {
    tipChangeButton->setTitle(priced("BUTTON.TIPCHANGE", dealerStatus_->nextDealerPrice));
    options_->addArrangedSubview(tipChangeButton);
  }
  if (!upgrade && !change) options_->addArrangedSubview(noMoreLabel);
}

void Tip2StripDealerPopupView::showBlock() {
  setAlpha(1);
  setTransform(foundation::AffineTransform::identity());
}

void Tip2StripDealerPopupView::hideBlock() {
  // Both values set here must be undone by showBlock(). The scale of 0.4 draws a panel of 300 by
  // 200 at 120 by 80.
  setAlpha(0);
  setTransform(foundation::AffineTransform::scale(kHiddenScale, kHiddenScale));
}

}  // namespace app
