#pragma once
// The tour's main menu against the local room, the demo player signed in: the menu slid in over
// the lobby, the skin settings with the second theme chosen, and the issue report filled in.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "main-menu", "skin-settings" and "issue-report".
bool tourMenu(const TourShot& shoot);

}  // namespace app
