#pragma once
// The design system's small declarative looks the spell views use: the compact button of a row
// (look 2 the accented call to action, look 1 the quiet one; an optional fixed width) and the
// rounded panel behind a popup's content.

#include <optional>

#include "platform/declarative/Node.h"

namespace app {

struct ActiveButtonStyle {
  static constexpr double kCornerRadius = 8;
  static constexpr double kFontSize = 12;

  int type = 1;
  std::optional<double> width;

  declarative::Node operator()(const declarative::ButtonStyleConfiguration& configuration) const;
};

// The content padded by `padding` on a rounded panel of the skin's primary background.
declarative::Node popupBackground(const declarative::Node& content, double padding);

}  // namespace app
