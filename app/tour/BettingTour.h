#pragma once
// The tour's pictures of the betting controls in a table window: the user's turn at a live
// table with a raise being sized on the bar, the pre-action toggles while another player acts,
// and a seven-card stud turn offering the double bet.

#include "app/tour/LoginTour.h"

namespace app {

// betting-bar-raise, betting-bar-preactions, betting-bar-stud-double; false when one is missing.
bool tourBetting(const TourShot& shoot);

}  // namespace app
