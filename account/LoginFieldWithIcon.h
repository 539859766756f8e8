#pragma once
// The login form's text field with the skin's icon before the text.

#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/viewlayer/LoginTextField.h"

namespace app {

class LoginFieldWithIcon : public viewlayer::LoginTextField {
 public:
  // Build through ui::View::make<LoginFieldWithIcon>(icon).
  LoginFieldWithIcon(Passkey key, ui::ImagePtr icon);
  std::string typeName() const override { return "LoginFieldWithIcon"; }

  static constexpr double kIconInset = 14;
  static constexpr double kIconSize = 20;
  static constexpr double kTextGap = 10;

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const ui::ImagePtr& image() const { return image_; }

  ui::Rect leftViewRect(ui::Rect bounds) const override;
  // A square 2 points inside the field's top, bottom and right edges (the eye button).
  ui::Rect rightViewRect(ui::Rect bounds) const override;

 private:
  std::shared_ptr<ui::ImageView> imageView_;
  ui::ImagePtr image_;
};

}  // namespace app
