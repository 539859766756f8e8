#include "account/AccountPresenters.h"

#include "account/ChangeAvatarController.h"
#include "account/IFrameViewController.h"
#include "app/AppOperations.h"
#include "app/SceneDelegate.h"

namespace app {

void installAccountPresenters() {
  Presenters::shared().makeProfile = [](std::function<void()> onProfileUpdateChange) {
    auto screen = std::make_shared<ChangeAvatarController>();
    screen->onProfileUpdateChange = std::move(onProfileUpdateChange);
    return screen;
  };
  Presenters::shared().makeWebScreen = [](const foundation::URL& url) {
    return std::make_shared<IFrameViewController>(url.string(), true);
  };
  SceneDelegate::profileSettingsControllerFactory() = [] { return std::make_shared<ChangeAvatarController>(); };
}

}  // namespace app
