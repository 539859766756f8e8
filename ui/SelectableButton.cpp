#include "ui/SelectableButton.h"

#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "ui/platform/Design.h"

namespace app {

void SelectableButton::setupView() {
  bgImageView_ = ui::View::make<PokerImageView>();
  bgImageView_->setContentMode(ui::ContentMode::scaleToFill);
  addSubview(bgImageView_);
  makeEdgesEqualToSuperview(*bgImageView_);

  titleLabel_ = ui::View::make<LabelText>();
  titleLabel_->setTextAlignment(ui::TextAlignment::center);
  titleLabel_->setTextColor(design::Colors::inactiveText());
  titleLabel_->setFont(AppFont::customFont(kTitleFontSize));
  addSubview(titleLabel_);
  makeEdgesEqualToSuperview(*titleLabel_);
}

void SelectableButton::setSelected(bool selected) {
  selected_ = selected;
  const auto& skin = engine::Skin::shared();
  if (selected) {
    bgImageView_->imageNamed(engine::SkinImages::ctaMain());
    setBackgroundColor(ui::Color::clear());
    setCornerRadius(0);
    titleLabel_->setTextColor(ui::Color::from(skin.colors[6]));
  } else {
    bgImageView_->setImage(nullptr);
    setBackgroundColor(design::Colors::secondaryBackgroundColor());
    setCornerRadius(kUnselectedCornerRadius);
    titleLabel_->setTextColor(design::Colors::inactiveText());
  }
  // The skin's design flag recolours the titles of both looks.
  if (skin.designFlag) titleLabel_->setTextColor(selected ? ui::Color::white() : ui::Color::from(skin.colors[2]));
}

}  // namespace app
