#pragma once
// The tour's picture of the client's controls: switches, segments, radio rows, the form
// fields with their error lines and the sliders, some of them in use.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "components-controls".
bool tourControlsComponents(const TourShot& shoot);

}  // namespace app
