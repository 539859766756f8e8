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

// Writes "login", "login-failed" (a wrong password), "login-language" (the language panel,
// German picked), "signup-page" (the room's sign-up page in the web screen) and "lobby", then "lobby-cash" (a row
// selected with its preview), "lobby-sorted-by-stakes", "lobby-sitgo" and "lobby-tournaments"; false when the login did
// not go through.
bool tourLoginAndLobby(const TourShot& shoot);

}  // namespace app
