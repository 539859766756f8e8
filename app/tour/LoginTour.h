#pragma once
// The tour's walk through the main window: the login screen, then the lobby after logging in
// as the demo player through the form.

#include <functional>
#include <string>

namespace ui {
class Window;
}

namespace app {

using TourShot = std::function<bool(ui::Window& window, const std::string& name)>;

// Writes "login" and "lobby", then "lobby-cash" (a row selected with its preview),
// "lobby-sorted-by-stakes", "lobby-sitgo" and "lobby-tournaments"; false when the login did
// not go through.
bool tourLoginAndLobby(const TourShot& shoot);

}  // namespace app
