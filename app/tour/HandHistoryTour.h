#pragma once
// The tour's hand history against the local room: the demo player plays a few hands at two
// tables, then the quick replay lists the sessions and a session's hands, and one hand is
// replayed at the replayer's table.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "hand-history-sessions", "hand-history-hands" and "hand-replay".
bool tourHandHistory(const TourShot& shoot);

}  // namespace app
