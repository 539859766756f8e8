#include "ui/OpenCashier.h"

#include "platform/engine/SessionManager.h"
#include "ui/Presenters.h"

namespace app {

void openCashierIfProfileComplete() {
  const auto& user = engine::SessionManager::shared().currentUser();
  if (user && user->isProfileComplete) {
    presentCashier();
    return;
  }
  presentProfileUpdateRequiredAlert(false, [] { openCashierIfProfileComplete(); });
}

}  // namespace app
