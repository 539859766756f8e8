/*
 * Layers two pictures and keeps the image last set for each, so that the owner can read it back.
 */
#include "table/seat/PlayerCircle.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/design/Colors.h"

namespace app {

void PlayerCircle::setupView() {
  imageView->setContentMode(ui::ContentMode::scaleAspectFill);
  imageView->setClipsToBounds(true);
  addSubview(imageView);
  addSubview(bgImageView);
  viewlayer::fillBackground(*imageView, kInset);
  viewlayer::fillBackground(*bgImageView, kInset);
}

// The radius is fixed: 22 gives a full circle when the picture is 44 points across, as in a view
// of 48 less the inset on both sides.
void PlayerCircle::layoutSubviews() { imageView->setCornerRadius(kAvatarCornerRadius); }

void PlayerCircle::setImage(ui::ImagePtr image) {
  image_ = std::move(image);
  imageView->setImage(image_);
  imageView->setBackgroundColor(image_ ? design::Colors::accentText() : ui::Color::clear());
}

void PlayerCircle::setBgImage(ui::ImagePtr image) {
  bgImage_ = std::move(image);
  bgImageView->setImage(bgImage_);
}

}  // namespace app
