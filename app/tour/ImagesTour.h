#pragma once
// The tour's remote images: loaded, loading and failed with their retry, from a picture server
// of the tour's own and a picture cache in a temporary folder.

#include "app/tour/LoginTour.h"

namespace app {

// Writes "components-images".
bool tourImages(const TourShot& shoot);

}  // namespace app
