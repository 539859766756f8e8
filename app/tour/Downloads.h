#pragma once
// Pictures that the tour's screens ask the room's picture server for arrive in real time, while
// the tour's clock is virtual: a shot taken as soon as the clock has moved would show whichever
// had come back by then. waitForDownloads() lets them all come back first.

namespace ui {
class Window;
}

namespace app::tour {

// Turns the GLib context with the run loop until no picture is loading and the window has laid
// out what came back; logs and goes on when that takes longer than `patience` seconds of real
// time.
void waitForDownloads(ui::Window& window, double patience = 5);

}  // namespace app::tour
