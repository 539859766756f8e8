#pragma once
// The cashier for a player whose profile is complete; otherwise the profile-required alert,
// whose update runs this check again. The main menu and the banners share it.

namespace app {

void openCashierIfProfileComplete();

}  // namespace app
