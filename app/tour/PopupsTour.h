#pragma once
// The tour's shared popups in one picture: the adjusting popup, the question popup counting
// down and the drop-down list under its field, side by side.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "components-popups".
bool tourPopups(const TourShot& shoot);

}  // namespace app
