#include "platform/design/ChatColors.h"

#include <array>

#include "platform/design/Colors.h"

namespace design {

ui::Color ChatColors::colorForPlayerIndex(int index) {
  // Hues far enough apart to tell ten seats apart on the dark panel.
  static const std::array<ui::Color, kPlayerColors> palette = {
      ui::Color::rgb(0x4f, 0xc3, 0xf7), ui::Color::rgb(0xff, 0xb7, 0x4d), ui::Color::rgb(0x81, 0xc7, 0x84),
      ui::Color::rgb(0xf0, 0x62, 0x92), ui::Color::rgb(0xba, 0x68, 0xc8), ui::Color::rgb(0xff, 0xf1, 0x76),
      ui::Color::rgb(0x4d, 0xb6, 0xac), ui::Color::rgb(0xff, 0x8a, 0x65), ui::Color::rgb(0x9f, 0xa8, 0xda),
      ui::Color::rgb(0xae, 0xd5, 0x81)};
  if (index < 0) return unknownPlayerColor();
  return palette[static_cast<std::size_t>(index % kPlayerColors)];
}

ui::Color ChatColors::tableEventColor() { return Colors::accentText(); }

ui::Color ChatColors::unknownPlayerColor() { return ui::Color::darkGray(); }

}  // namespace design
