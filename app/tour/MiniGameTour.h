#pragma once
// The tour's mini-game pictures: the battleships board over a screen, the Spin&Go reel and the
// rob-a-player reel over a table window.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "battleships-board", "spin-reel" and "rob-reel".
bool tourMiniGames(const TourShot& shoot);

}  // namespace app
