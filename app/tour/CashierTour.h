#pragma once
// The tour's cashier: its paged tabs with the deposit page shown.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "cashier".
bool tourCashier(const TourShot& shoot);

}  // namespace app
