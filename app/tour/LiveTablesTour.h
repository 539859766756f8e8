#pragma once
// The tour's pictures of table windows in the middle of a hand: the local room deals at its
// cash tables, the demo player logs in and takes a seat, and each window is shot once the
// board is out and a player is to act.

#include "app/tour/LoginTour.h"

namespace app {

// table-heads-up, table-6-max, table-9-max and table-screen-portrait (the six-seat table in an
// upright window); false when a table did not reach a hand.
bool tourLiveTables(const TourShot& shoot);

}  // namespace app
