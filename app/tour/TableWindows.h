#pragma once
// What the tours that open live tables share: running the virtual clock until a condition holds,
// and finding the table window a shot opened.

#include <functional>
#include <memory>
#include <optional>

#include "app/PokerTableSceneDelegate.h"
#include "platform/engine/SessionManager.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowScene.h"
#include "table/RootGameViewController.h"

namespace app::tour {

// Advances the main loop's clock a tenth of a second at a time until done() or the seconds run out.
inline bool advanceUntil(const std::function<bool()>& done, double seconds) {
  auto& loop = runloop::RunLoop::main();
  for (double t = 0; t < seconds; t += 0.1) {
    if (done()) return true;
    loop.advance(0.1);
  }
  return done();
}

// The newest table window: each shot opens its own.
inline std::shared_ptr<ui::Window> newestTableWindow(ui::Application& application) {
  std::shared_ptr<ui::Window> newest;
  for (const auto& scene : application.connectedScenes()) {
    if (!dynamic_cast<PokerTableSceneDelegate*>(scene->delegate())) continue;
    if (auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene)) newest = windowScene->window();
  }
  return newest;
}

// The first view of type T in the tree under root, depth first.
template <typename T>
std::shared_ptr<T> findView(const std::shared_ptr<ui::View>& root) {
  if (!root) return nullptr;
  if (auto hit = std::dynamic_pointer_cast<T>(root)) return hit;
  for (const auto& sub : root->subviews())
    if (auto hit = findView<T>(sub)) return hit;
  return nullptr;
}

// The window's table controller, wherever the root game controller sits among its controllers.
inline std::shared_ptr<RootGameViewController> rootGameOf(const std::shared_ptr<ui::ViewController>& controller) {
  if (!controller) return nullptr;
  if (auto root = std::dynamic_pointer_cast<RootGameViewController>(controller)) return root;
  for (const auto& child : controller->children())
    if (auto root = rootGameOf(child)) return root;
  return nullptr;
}
inline std::shared_ptr<PokerTableController> tableControllerOf(ui::Window& window) {
  auto root = rootGameOf(window.rootViewController());
  return root ? root->activeGameViewController().tableController() : nullptr;
}

// The signed-in user a tour's table is seen by: the session's own, or "demo" when nobody is
// signed in. The session's user as it was comes back when this goes.
class TourUser {
 public:
  TourUser() : saved_(engine::SessionManager::shared().currentUser()) {
    if (saved_) {
      me = *saved_;
    } else {
      me.id = 9001;
      me.userName = "demo";
    }
    engine::SessionManager::shared().setUser(me);
  }
  ~TourUser() { engine::SessionManager::shared().setUser(saved_); }
  TourUser(const TourUser&) = delete;
  TourUser& operator=(const TourUser&) = delete;

  engine::UserModel me;

 private:
  std::optional<engine::UserModel> saved_;
};

}  // namespace app::tour
