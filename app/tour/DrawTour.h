#pragma once
// The tour's picture of a draw game's draw: the user's five cards in the chooser above the seat,
// two of them picked, and the stand-pat and draw buttons under the felt.

#include "app/tour/LoginTour.h"

namespace app {

// table-draw; false when it is missing.
bool tourDraw(const TourShot& shoot);

}  // namespace app
