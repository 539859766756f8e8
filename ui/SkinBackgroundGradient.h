#pragma once
// Paints the design system's background gradient behind a view when the skin asks for it.

namespace ui {
class View;
}

namespace app {

// Without the skin's flag nothing changes, not even the background colour.
void applySkinBackgroundGradient(ui::View& view);

}  // namespace app
