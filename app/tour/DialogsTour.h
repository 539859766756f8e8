#pragma once
// The tour's pictures of the application-wide dialogs and start screens: the full-window loader,
// the connection-problem dialog, the no-internet screen and the loading-user screen.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "loader", "connection-problem", "no-internet" and "loading-user".
void tourDialogs(const TourShot& shoot);

}  // namespace app
