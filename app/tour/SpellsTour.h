#pragma once
// A table window's settings panel and its spell chooser, for the tour's pictures.

#include "app/tour/LoginTour.h"

namespace app {

// "table-settings" and "table-spell-chooser"; false when the window did not open.
bool tourSpellsAndSettings(const TourShot& shoot);

}  // namespace app
