#pragma once
// The client's shared components on two panes, for the gallery and the tour: label rows,
// coloured labels and the section strip on one; the carousel, progress rings and primary
// buttons on the other.

#include <memory>

#include "platform/ui/Window.h"

namespace app {

inline constexpr const char* kComponentsRowsPane = "components.rows";
inline constexpr const char* kComponentsCarouselPane = "components.carousel";
inline constexpr const char* kComponentsCounter = "components.counter";

std::shared_ptr<ui::View> makeRowsComponentsPane();
// Counts the figure under the rings up from 0 each time it is made (on the display link).
std::shared_ptr<ui::View> makeCarouselComponentsPane();

// Both panes side by side over the whole window, with a button that takes them away again.
void showComponentsOverlay(ui::Window& window);
inline constexpr const char* kComponentsOverlay = "components.overlay";

// A window holding one pane, at the pane's size.
std::shared_ptr<ui::Window> makeComponentsWindow(std::shared_ptr<ui::View> pane);

}  // namespace app
