#pragma once
// Installs the account's screens into the shell: the profile screen of the profile-required
// alert and the profile-settings window's root.

namespace app {

void installAccountPresenters();

}  // namespace app
