#include "ui/PrimaryButtonStyle.h"

#include "platform/declarative/Elements.h"
#include "platform/design/AppFont.h"
#include "platform/engine/SkinImages.h"

namespace app {

ui::ImagePtr ctaImage(ButtonImageType type) {
  switch (type) {
    case ButtonImageType::main:
      return ui::Image::named(engine::SkinImages::ctaMain());
    case ButtonImageType::accented:
      return ui::Image::named(engine::SkinImages::ctaAccent());
    case ButtonImageType::side:
      return ui::Image::named(engine::SkinImages::ctaSide());
  }
  return nullptr;
}

declarative::Node PrimaryButtonStyle::PropButton::body() const {
  using namespace declarative;
  FrameSpec fullWidth;
  fullWidth.maxWidth = infinity;
  const bool pressed = configuration.isPressed;
  return ZStack({Image(ctaImage(type)).accessibilityIdentifier("primaryButton.image"),
                 // Environment values on a wrapper: a text inside the label that sets its own keeps it.
                 configuration.label.padding(EdgeInsets{})
                     .font(design::AppFont::customFont(kFontSize))
                     .foregroundColor(ui::Color::white())})
      .frame(fullWidth)
      .frame(std::nullopt, kHeight)
      .scaleEffect(pressed ? kPressedScale : 1.0)
      .animation(Animation::easeOut(), pressed)
      .accessibilityIdentifier("primaryButton");
}

declarative::Node PrimaryButtonStyle::makeBody(const declarative::ButtonStyleConfiguration& configuration) const {
  using namespace declarative;
  return Component([configuration, type = type] {
    return PropButton{environmentIsEnabled(), configuration, type}.body();
  });
}

}  // namespace app
