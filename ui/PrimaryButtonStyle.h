#pragma once
// The button style of the declarative screens: the full offered width, 44 points high, one of
// the skin's call-to-action images at its own size behind a white label in the design
// system's font at 13, growing to 105 % about its centre while pressed (eased out both ways).
// A disabled button is drawn like an enabled one; taps and the action stay the button's.
//
//   Button(engine::clean("BUTTON.NEXT"), next).buttonStyle(PrimaryButtonStyle{ButtonImageType::main})

#include "platform/declarative/Node.h"
#include "platform/ui/Image.h"

namespace app {

enum class ButtonImageType { main, accented, side };

// The skin's call-to-action image for the look.
ui::ImagePtr ctaImage(ButtonImageType type);

struct PrimaryButtonStyle {
  static constexpr double kHeight = 44;
  static constexpr double kPressedScale = 1.05;
  static constexpr double kFontSize = 13;

  ButtonImageType type = ButtonImageType::main;

  // The drawn button.
  struct PropButton {
    bool isEnabled = true;  // from the environment; the drawing does not depend on it
    declarative::ButtonStyleConfiguration configuration;
    ButtonImageType type = ButtonImageType::main;
    declarative::Node body() const;
  };

  declarative::Node makeBody(const declarative::ButtonStyleConfiguration& configuration) const;
  // So a style value can be handed to buttonStyle().
  declarative::Node operator()(const declarative::ButtonStyleConfiguration& configuration) const {
    return makeBody(configuration);
  }
};

}  // namespace app
