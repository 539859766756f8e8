#include "cashier/ProfileCheck.h"

namespace app {

bool isProfileComplete(const std::optional<engine::UserModel>& user) {
  return user && user->isProfileComplete && !user->email.empty();
}

bool isProfileComplete() { return isProfileComplete(engine::SessionManager::shared().currentUser()); }

}  // namespace app
