/*
 * Takes two lobby pictures: the legend panel over a window the caller already shows, and the
 * tabbed layout in a window built and torn down here. Both step the main run loop's clock between
 * actions; the second also turns the GLib context, on which the jackpot picture arrives. Neither
 * returns a result, so a failed step shows only in the log.
 */
#include "app/tour/LobbyTabsTour.h"

#include <memory>

#include "app/RootViewController.h"
#include "app/tour/Downloads.h"
#include "app/TabBarViewController.h"
#include "platform/engine/BannerManager.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/RunLoop.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {

namespace {

// The jackpot strip's picture comes from the room's picture server: it is asked for once the
// strip is laid out, and it arrives as the GLib context turns.
void waitForJackpotPicture(ui::Window& window, net::testing::MainContextPump& pump) {
  const auto& banners = engine::BannerManager::shared().jackpotBanners();
  if (banners.empty()) {
    foundation::logError("tour", "the room sent no jackpot banner");
    return;
  }
  // A copy, so the cache is asked for the same key even if the banner list changes while the pump
  // turns.
  const std::string url = banners.front().imageUrl;
  const auto& cache = *cachedasyncimage::FeatureStorage::shared().imageCache;
  if (!pump.until([&] {
        window.layoutPass();
        return cache.get(url) != nullptr;
      }))
    foundation::logError("tour", "the jackpot banner's picture did not arrive from {}", url);
  // The picture being cached does not mean it is on screen: one more turn and layout let the strip
  // pick it up.
  pump.turn();
  window.layoutPass();
}

}  // namespace

void tourLobbyLegend(ui::Window& window, ui::testing::EventGenerator& gen, const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  window.layoutPass();
  if (!gen.tapById("lobby.row.legend")) {
    foundation::logError("tour", "no shown lobby row has marks to explain");
    return;
  }
  loop.advance(0.5);
  tour::waitForDownloads(window);
  shoot(window, "lobby-legend");
  // Closed again because the caller goes on tapping the lobby in this same window.
  gen.tapById("lobby.legend.close");
  loop.advance(0.5);
}

void tourTabbedTabBar(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  net::testing::MainContextPump pump;
  auto& skin = engine::Skin::shared();
  // The skin is shared, so the earlier value is kept and put back once the window is gone.
  const bool wasTabbed = skin.useTabbedLayout;
  skin.useTabbedLayout = true;
  {
    auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
    auto model = std::make_shared<LobbyModel>();
    auto tabs = std::make_shared<TabBarViewController>(model);
    window->setRootViewController(std::make_shared<RootViewController>(model, tabs));
    window->makeKeyAndVisible();
    loop.advance(2.0);  // the casino token, the categories and the jackpots
    waitForJackpotPicture(*window, pump);
    shoot(*window, "lobby-tabbed-tabbar");
    window->setRootViewController(nullptr);
  }
  skin.useTabbedLayout = wasTabbed;
  loop.advance(0.5);
}

}  // namespace app
