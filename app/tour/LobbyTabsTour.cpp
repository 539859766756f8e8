#include "app/tour/LobbyTabsTour.h"

#include <memory>

#include "app/RootViewController.h"
#include "app/TabBarViewController.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {

void tourLobbyLegend(ui::Window& window, ui::testing::EventGenerator& gen, const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  window.layoutPass();
  if (!gen.tapById("lobby.row.legend")) {
    foundation::logError("tour", "no shown lobby row has marks to explain");
    return;
  }
  loop.advance(0.5);
  shoot(window, "lobby-legend");
  gen.tapById("lobby.legend.close");
  loop.advance(0.5);
}

void tourTabbedTabBar(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto& skin = engine::Skin::shared();
  const bool wasTabbed = skin.useTabbedLayout;
  skin.useTabbedLayout = true;
  {
    auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
    auto model = std::make_shared<LobbyModel>();
    auto tabs = std::make_shared<TabBarViewController>(model);
    window->setRootViewController(std::make_shared<RootViewController>(model, tabs));
    window->makeKeyAndVisible();
    loop.advance(2.0);  // the casino token, the categories and the banners' pictures
    shoot(*window, "lobby-tabbed-tabbar");
    window->setRootViewController(nullptr);
  }
  skin.useTabbedLayout = wasTabbed;
  loop.advance(0.5);
}

}  // namespace app
