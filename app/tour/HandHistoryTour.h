#pragma once
// The tour's hand history against the local room: the demo player plays a few hands at two
// tables, then the quick replay lists the sessions and a session's hands, and one hand is
// replayed at the replayer's table, then driven with the replayer's controls and drawn with the
// four-colour deck.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "hand-history-sessions", "hand-history-hands", "hand-replay", "hand-replay-controls"
// and "table-four-colour-deck".
bool tourHandHistory(const TourShot& shoot);

}  // namespace app
