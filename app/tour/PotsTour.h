#pragma once
// The tour's pictures of the pots: a showdown with a main pot and two side pots and a board run
// twice at the local room's tables (short-stacked bots that all agree to run it twice), and a
// rebuy tournament's offer at its table.

#include "app/tour/LoginTour.h"

namespace app {

// table-side-pots, table-run-it-twice and table-rebuy-offer; false when a table did not get there.
bool tourPots(const TourShot& shoot);

}  // namespace app
