#pragma once
// The tour's picture of a battleships tournament's table window: the toggle above the
// bottom-left stack and the "info" top button of the wide arrangement.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "table-battleships-toggle" and "table-battleships-open".
bool tourBattleshipToggle(const TourShot& shoot);

}  // namespace app
