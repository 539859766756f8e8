#pragma once
// Which delegate a connecting scene gets, chosen by the application delegate for each session.

#include <functional>
#include <memory>
#include <string>

namespace ui {

class SceneDelegate;

enum class SceneSessionRole { windowApplication };

struct SceneConfiguration {
  using DelegateFactory = std::function<std::shared_ptr<SceneDelegate>()>;

  SceneConfiguration() = default;
  SceneConfiguration(std::string name, SceneSessionRole role, DelegateFactory factory = {})
      : name(std::move(name)), sessionRole(role), delegateFactory(std::move(factory)) {}

  // A configuration whose scenes get a new T each.
  template <class T>
  static SceneConfiguration withDelegateClass(std::string name,
                                              SceneSessionRole role = SceneSessionRole::windowApplication) {
    return SceneConfiguration(std::move(name), role, [] { return std::make_shared<T>(); });
  }

  std::string name;
  SceneSessionRole sessionRole = SceneSessionRole::windowApplication;
  // Without one the scene connects with no delegate.
  DelegateFactory delegateFactory;
};

}  // namespace ui
