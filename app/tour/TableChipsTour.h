#pragma once
// The tour's pictures of the table's money and leaving: the cards a rabbit hunt shows after a
// hand won before the river, and the leave confirmation of a seated player.

#include "app/tour/LoginTour.h"

namespace app {

// table-rabbit-hunt and table-leave-dialog; false when the table offered no rabbit hunt.
bool tourTableChips(const TourShot& shoot);

}  // namespace app
