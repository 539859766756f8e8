#pragma once
// The tour's shared components: label rows, coloured labels and the section strip; then the
// carousel, the progress rings with a number counting up, and the primary buttons.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "components-rows" and "components-carousel".
bool tourComponents(const TourShot& shoot);

}  // namespace app
