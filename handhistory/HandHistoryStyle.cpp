/*
 * Gives the hand-history screens their fonts, colours and call-to-action button by forwarding to
 * the design system, apart from the two fixed colours for a won and a lost result.
 */
#include "handhistory/HandHistoryStyle.h"

#include "platform/declarative/Elements.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/design/DesignConfig.h"
#include "platform/design/Fonts.h"

namespace handhistory::style {

using namespace declarative;

ui::Font title() { return design::customBoldFont(24); }
ui::Font body() { return design::appBody(); }
ui::Font caption() { return design::appCaption(); }
ui::Color secondaryText() { return design::Colors::secondaryText(); }
ui::Color cardBackground() { return design::Colors::tertiaryBackgroundColor(); }
ui::Color accent() {
  // The first colour is read only when the set holds one, because front() on an empty set is
  // undefined.
  const auto& colors = design::ColorManager::colors();
  return colors.empty() ? design::Colors::accentText() : colors.front();
}
ui::Color win() { return ui::Color::rgb(52, 199, 89); }
ui::Color loss() { return ui::Color::rgb(255, 69, 58); }

Node ctaButton(std::string title, std::function<void()> action) {
  Node label = Text(std::move(title))
                   .font(design::customBoldFont(17))
                   .foregroundColor(ui::Color::white())
                   .padding(EdgeInsets{10, 28, 10, 28});
  // With a main image the button takes the image's own shape; without one it falls back to
  // accent() with rounded corners.
  if (const auto& image = design::DesignConfig::mainImage())
    label = label.background(Image(image).resizable());
  else
    label = label.background(accent()).cornerRadius(8);
  return Button(std::move(action), label);
}

}  // namespace handhistory::style
