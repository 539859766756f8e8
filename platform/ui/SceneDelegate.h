#pragma once
// The delegate of one scene: builds its windows when it connects and hears its life cycle. The
// scene holds its delegate strongly (the only owner), so a delegate lives as long as its scene.
//
// Order for a scene that opens and gets focus: willConnect, sceneWillEnterForeground,
// sceneDidBecomeActive. Losing focus: sceneWillResignActive. Minimised: sceneDidEnterBackground
// (after sceneWillResignActive when it was active). Closed or destroyed: the same way down to
// the background, then sceneDidDisconnect.

namespace ui {

class Scene;
class SceneSession;
struct SceneConnectionOptions;
struct UserActivity;

class SceneDelegate {
 public:
  virtual ~SceneDelegate() = default;

  virtual void willConnect(Scene& scene, SceneSession& session, const SceneConnectionOptions& options) {}
  // The scene is gone from the connected scenes; its session may live on.
  virtual void sceneDidDisconnect(Scene& scene) {}
  virtual void sceneDidBecomeActive(Scene& scene) {}
  virtual void sceneWillResignActive(Scene& scene) {}
  virtual void sceneWillEnterForeground(Scene& scene) {}
  virtual void sceneDidEnterBackground(Scene& scene) {}
  // An activation request for the already connected scene brought this activity.
  virtual void continueUserActivity(Scene& scene, const UserActivity& activity) {}
};

}  // namespace ui
