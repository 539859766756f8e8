#pragma once
// The lobby's legend panel and the tabbed lobby's tab bar.

#include "app/tour/LoginTour.h"

namespace ui {
class Window;
namespace testing {
class EventGenerator;
}
}  // namespace ui

namespace app {

// "lobby-legend": the legend panel over the lobby, for the first shown row that has marks.
void tourLobbyLegend(ui::Window& window, ui::testing::EventGenerator& gen, const TourShot& shoot);
// "lobby-tabbed-tabbar": the tabbed lobby under its title bar on the home tab, its tiles made
// once the room's casino token came, and the room's jackpots in the strip under the carousel.
void tourTabbedTabBar(const TourShot& shoot);

}  // namespace app
