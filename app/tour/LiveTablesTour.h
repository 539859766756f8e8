#pragma once
// The tour's pictures of table windows in the middle of a hand: the local room deals at its
// cash tables, the demo player logs in and takes a seat, and each window is shot once the
// board is out and a player is to act.

#include "app/tour/LoginTour.h"

namespace app {

// table-heads-up, table-6-max (then table-screen-portrait, the same table in an upright window,
// and table-showdown at its next showdown), table-9-max and table-join-password (a private
// table's window asking for the password); false when a table did not reach a hand.
bool tourLiveTables(const TourShot& shoot);

}  // namespace app
