#pragma once
// What the lobby screen needs of its game-section selector, whichever strip it shows.

#include <functional>

namespace app {

class GameTypeView {
 public:
  virtual ~GameTypeView() = default;
  // Marks the tab of that index; reports nothing.
  virtual void select(int index) = 0;
  // The index of a tab the player chose.
  std::function<void(int)> onSelect;
};

}  // namespace app
