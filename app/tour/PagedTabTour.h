#pragma once
// The tour's paged tab screen: three sample pages under their tabs, the second one shown.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "paged-tab-screen".
bool tourPagedTabScreen(const TourShot& shoot);

}  // namespace app
