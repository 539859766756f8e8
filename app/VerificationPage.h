#pragma once
// The cashier's verification page comes from the account subsystem: the cashier cannot reach
// it itself, so the application fills its hook.

namespace app {

void installVerificationPage();

}  // namespace app
