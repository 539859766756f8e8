#include "app/tour/LoginTour.h"

#include <memory>

#include "account/LoginController.h"
#include "app/PokerNavigationController.h"
#include "app/RootViewController.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {

bool tourLoginAndLobby(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto& settings = foundation::Preferences::standard();
  // The login stores the pair; the tour keeps it out of the desktop's keychain and leaves the
  // player's remember-me as it found it.
  foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
  const bool rememberMe = engine::EnginePreferences::standard().rememberMe();

  auto room = engine::LocalRoom::start(&settings);
  engine::Socket::shared().connect();
  loop.advance(1.0);

  installLobbyRootPresenter();  // as the launch does
  auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
  window->setTitle(PokerNavigationController::mainWindowTitle());
  auto nav = PokerNavigationController::makeMainRoot();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  loop.advance(0.5);
  auto login = std::dynamic_pointer_cast<LoginController>(nav->viewControllers().front());
  // Whatever a previous run remembered goes: the tour types the demo player's pair.
  login->loginTextField()->setText("");
  login->passwordTextField()->setText("");
  window->layoutPass();
  shoot(*window, "login");

  bool ok = true;
  ui::testing::EventGenerator gen(*window);
  gen.tapById(LoginController::kUserFieldId);
  gen.typeText(room->config().demoUser);
  gen.tapById(LoginController::kPasswordFieldId);
  gen.typeText(room->config().demoPassword);
  gen.tapById(LoginController::kLoginButtonId);
  for (int i = 0; i < 100 && engine::Socket::shared().status() != engine::ConnectionStatus::loggedIn; ++i)
    loop.advance(0.1);
  if (engine::Socket::shared().status() != engine::ConnectionStatus::loggedIn || nav->viewControllers().size() < 2) {
    foundation::logError("tour", "the demo login did not reach the lobby: {}", login->errorLabel()->text());
    ok = false;
  } else {
    loop.advance(1.5);  // the push, and the lobby's rows
    shoot(*window, "lobby");
  }

  engine::EnginePreferences::standard().setRememberMe(rememberMe);
  window->setRootViewController(nullptr);
  engine::Socket::shared().disconnect();
  loop.advance(0.5);
  engine::Socket::shared().resetForTesting();
  room.reset();
  foundation::Keychain::setSharedForTesting(nullptr);
  return ok;
}

}  // namespace app
