#pragma once
// The headless tour: walks the screens and writes one picture per screen to a folder.

#include <string>

#include "app/tour/LoginTour.h"

namespace app {

// Walks the tour's screens on the run loop's virtual clock, handing each to `shoot` under its
// name; false when a step did not reach its screen (logged).
bool walkTour(const TourShot& shoot);

// Returns the process exit code; writes what it made to standard output. Runs on stores of its
// own (PrivateStores), never on the user's preferences or image cache.
int runTour(const std::string& directory);

}  // namespace app
