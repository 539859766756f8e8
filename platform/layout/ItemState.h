#pragma once
// The engine's bookkeeping for one layout item.

#include <memory>
#include <vector>

namespace layout {

class LayoutConstraint;
class LayoutEngine;

struct ItemState {
  // What makeConstraints made on this item, kept for remake, update and remove.
  std::vector<std::shared_ptr<LayoutConstraint>> made;
  // Active constraints that refer to this item (as first or second item).
  std::vector<LayoutConstraint*> affecting;
  // Active constraints whose first item this is, kept alive while active.
  std::vector<std::shared_ptr<LayoutConstraint>> held;
  // Engines holding variables for this item.
  std::vector<LayoutEngine*> engines;
};

}  // namespace layout
