#include "app/tour/ComponentsTour.h"

#include "app/gallery/ComponentsGallery.h"
#include "platform/runloop/RunLoop.h"

namespace app {

bool tourComponents(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto rows = makeComponentsWindow(makeRowsComponentsPane());
  rows->makeKeyAndVisible();
  loop.advance(0.1);
  bool ok = shoot(*rows, "components-rows");

  auto carousel = makeComponentsWindow(makeCarouselComponentsPane());
  carousel->makeKeyAndVisible();
  loop.advance(1.0);  // half-way through the count
  return shoot(*carousel, "components-carousel") && ok;
}

}  // namespace app
