#pragma once
// The tour's seat cells over the felt: every state a seat shows.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "table-seat-states".
bool tourSeatStates(const TourShot& shoot);

}  // namespace app
