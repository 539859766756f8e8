#include "ui/ActiveButtonStyle.h"

#include "platform/declarative/Elements.h"
#include "platform/design/AppFont.h"
#include "platform/design/Colors.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"

namespace app {

declarative::Node ActiveButtonStyle::operator()(const declarative::ButtonStyleConfiguration& configuration) const {
  using namespace declarative;
  const bool accented = type == 2;
  Node back = accented ? Image(ui::Image::named(engine::SkinImages::ctaMainThemed())).resizable()
                       : RoundedRectangle(kCornerRadius).fill(design::Colors::greytertiaryBackgroundColor());
  Node label = configuration.label.font(design::AppFont::customFont(kFontSize))
                   .foregroundColor(accented ? ui::Color::white() : design::Colors::secondaryText());
  return ZStack({back, label})
      .frame(width, std::nullopt)
      .clipShape(RoundedRectangle(kCornerRadius))
      .opacity(configuration.isPressed ? 0.8 : 1.0)
      .accessibilityIdentifier(accented ? "activeButton.accented" : "activeButton");
}

declarative::Node popupBackground(const declarative::Node& content, double padding) {
  using namespace declarative;
  return content.padding(padding).background(RoundedRectangle(10).fill(design::Colors::primaryBackgroundColor()));
}

}  // namespace app
