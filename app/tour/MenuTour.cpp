#include "app/tour/MenuTour.h"

#include <cairo.h>

#include <memory>

#include "app/RootViewController.h"
#include "app/tour/Downloads.h"
#include "app/tour/LiveRoom.h"
#include "menu/FeedbackReportView.h"
#include "menu/MainMenuView.h"
#include "menu/SkinSettingsController.h"
#include "platform/engine/CachedImages.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/Presenters.h"

namespace app {

namespace {

// A screenshot the player might attach: a felt-green square with a red mark.
ui::ImagePtr sampleScreenshot() {
  return ui::Image::drawn({200, 200}, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.11, 0.4, 0.22);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.15);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, 100, 100, 50, 0, 6.2832);
    cairo_stroke(cr);
  });
}

// The look the player chose, put back after the tour.
struct SavedLook {
  SavedLook() {
    auto& store = foundation::Preferences::standard();
    for (const char* key : kKeys) values.push_back(store.json(key));
  }
  ~SavedLook() {
    auto& store = foundation::Preferences::standard();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i])
        store.set(kKeys[i], *values[i]);
      else
        store.remove(kKeys[i]);
    }
    engine::CachedImages::loadCachedImages();
  }
  static constexpr const char* kKeys[] = {"engine.is_using_theme", "engine.selected_theme", "engine.skin_pieces"};
  std::vector<std::optional<foundation::Json>> values;
};

}  // namespace

bool tourMenu(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  SavedLook saved;
  // The header's avatar comes over HTTP from the room's picture server, on the GLib context.
  net::testing::MainContextPump pump;
  engine::room::RoomConfig config;
  config.seed = 626262;
  config.cashTables = 6;
  config.sitAndGos = config.tournaments = config.spinAndGos = 0;
  tour::LiveRoom live(config, "the main menu");
  bool ok = live.loggedIn();
  auto savedDisplay = engine::UIMessageDisplayer::shared().display;
  engine::UIMessageDisplayer::shared().display = [](const engine::EngineMessage&) {};

  installLobbyRootPresenter();
  auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
  auto root = Presenters::shared().makeLobbyRoot();
  auto nav = std::make_shared<ui::NavigationController>(root);
  nav->setNavigationBarHidden(true, false);
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  loop.advance(1.5);
  window->layoutPass();

  auto lobby = std::dynamic_pointer_cast<RootViewController>(root);
  ui::testing::EventGenerator gen(*window);
  if (!lobby || !gen.tapById("lobby.menu")) {
    foundation::logError("tour", "the lobby's menu button did not open the menu");
    ok = false;
  } else {
    // Past the slide, and the avatar from the room's picture server.
    for (int i = 0; i < 4; ++i) loop.advance(0.1);
    const auto placeholder = ui::Image::named(engine::CachedImages::defaultAvatar());
    const auto& avatar = lobby->drawerView()->headerView->avatarImageView;
    if (!pump.until([&] { return avatar->image() && avatar->image() != placeholder; }))
      foundation::logWarning("tour", "the menu header's avatar did not arrive");
    window->layoutPass();
    tour::waitForDownloads(*window);
    ok = shoot(*window, "main-menu") && ok;
    lobby->drawerView()->hide(false);
  }

  // The skin settings as the menu's row opens them, the second theme chosen.
  auto skin = std::make_shared<SkinSettingsController>();
  nav->push(skin, false);
  loop.advance(0.5);
  window->layoutPass();
  gen.click(*skin->segmentControl->segment(1));
  loop.advance(0.2);
  window->layoutPass();
  if (auto light = skin->collection->cellForItem(ui::IndexPath{0, 1})) gen.click(*light);
  loop.advance(0.5);
  window->layoutPass();
  ok = shoot(*window, "skin-settings") && ok;
  gen.click(*skin->segmentControl->segment(0));
  nav->popTo(root, false);
  loop.advance(0.3);

  // The issue report with a place, a description and a screenshot.
  auto report = std::make_shared<FeedbackReportView>("", std::nullopt, [](const std::string&, const std::string&) {});
  root->present(report, false);
  loop.advance(0.5);
  report->model()->setReason("Cash Game Table");
  report->model()->setText("The pot went to the wrong player after the river.");
  report->model()->setSelectedImage(sampleScreenshot());
  loop.advance(0.3);
  window->layoutPass();
  ok = shoot(*window, "issue-report") && ok;
  report->dismiss(false);

  engine::UIMessageDisplayer::shared().display = savedDisplay;
  window->setRootViewController(nullptr);
  loop.advance(0.1);
  return ok;
}

}  // namespace app
