#pragma once
// Installs the cashier's screens into the shell's presenters: the cashier and the casino list.

namespace app {

void installCashierPresenters();

}  // namespace app
