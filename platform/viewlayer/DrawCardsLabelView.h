#pragma once
// The label a seat shows a draw game's text in (how many cards the player drew each round).

#include <memory>

#include "platform/viewlayer/LabelText.h"

namespace viewlayer {

class DrawCardsLabelView {
 public:
  // A small bold white label on a dark rounded plate, centred, one line.
  static std::shared_ptr<LabelText> makeView();
};

}  // namespace viewlayer
