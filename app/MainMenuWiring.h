#pragma once
// The main menu's commands that open other subsystems' screens.

namespace app {

// Fills MainMenuActions with the screens this client has.
void installMainMenuActions();

}  // namespace app
