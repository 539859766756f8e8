#pragma once
// The colours of the table chat's names: one per seat index (a player keeps its colour in the
// dealer's history and the text chat), one for the dealer's lines about the table, and the grey
// of a name that belongs to nobody at the table.

#include "platform/ui/Color.h"

namespace design {

class ChatColors {
 public:
  static constexpr int kPlayerColors = 10;
  // Seat index i gets colour i modulo kPlayerColors; a negative index gets the grey.
  static ui::Color colorForPlayerIndex(int index);
  static ui::Color tableEventColor();
  static ui::Color unknownPlayerColor();  // dark grey
};

}  // namespace design
