#pragma once
// The tournament window against the live room.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "tournament-info", "tournament-players", "tournament-tables", "tournament-blinds" and
// "tournament-register" of a scheduled tournament before its start, then the user registered
// and the room's bots playing it, "tournament-info-running", "tournament-players-running",
// "tournament-tables-running" and "tournament-blinds-running"; false when the window did not
// open or the tournament did not start.
bool tourTournament(const TourShot& shoot);

}  // namespace app
