#include "account/LoginFieldWithIcon.h"

#include <algorithm>

namespace app {

LoginFieldWithIcon::LoginFieldWithIcon(Passkey key, ui::ImagePtr icon)
    : viewlayer::LoginTextField(key), imageView_(ui::View::make<ui::ImageView>(icon)), image_(std::move(icon)) {
  imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
  setTintColor(ui::Color::white());
  setLeftView(imageView_);
  setLeftViewMode(ui::TextFieldViewMode::always);
}

ui::Rect LoginFieldWithIcon::leftViewRect(ui::Rect b) const {
  // The text starts after the icon and a gap; the icon itself is drawn kIconSize square.
  return {b.minX() + kIconInset, b.minY() + (b.height() - kIconSize) / 2, kIconSize + kTextGap, kIconSize};
}

ui::Rect LoginFieldWithIcon::rightViewRect(ui::Rect b) const {
  const double side = std::max(0.0, b.height() - 4);
  return {b.maxX() - 2 - side, b.minY() + 2, side, side};
}

}  // namespace app
