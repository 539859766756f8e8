#pragma once
// The tour's picture of a live seven-card stud table at the user's bring-in: the betting bar
// offers bringing in or completing.

#include "app/tour/LoginTour.h"

namespace app {

// table-stud-bring-in; false when it is missing.
bool tourStudBringIn(const TourShot& shoot);

}  // namespace app
