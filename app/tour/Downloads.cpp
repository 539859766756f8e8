#include "app/tour/Downloads.h"

#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"

namespace app::tour {

void waitForDownloads(ui::Window& window, double patience) {
  net::testing::MainContextPump pump;
  auto& images = webimage::ImageManager::shared();
  if (!pump.until(
          [&] {
            window.layoutPass();  // a view laid out now may start its load
            return images.runningLoads() == 0;
          },
          patience))
    foundation::logError("tour", "{} pictures still loading after {} s", images.runningLoads(), patience);
  pump.turn();  // what the last load handed back
  window.layoutPass();
}

}  // namespace app::tour
