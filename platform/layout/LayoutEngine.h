#pragma once
// Solves the constraints of one layout root (a window, a cell, any view marked as a root):
// a persistent solver to which constraints are added once and removed when deactivated; the
// root's size and hand-placed items' frames enter as edit variables; intrinsic sizes as
// hugging and compression-resistance inequalities. solve() writes frames to the items.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Geometry.h"
#include "layout/LayoutItem.h"
#include "layout/Solver.h"

namespace layout {

class LayoutConstraint;

class LayoutEngine {
 public:
  explicit LayoutEngine(LayoutItem* root);
  ~LayoutEngine();
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

  LayoutItem* root() const { return root_; }

  // The engine of the nearest root at or above a container item.
  static LayoutEngine* engineFor(LayoutItem* container);

  void install(LayoutConstraint* c);
  void uninstall(LayoutConstraint* c);
  void constantChanged(LayoutConstraint* c);
  void intrinsicSizeChanged(LayoutItem* item);
  void frameChangedByHand(LayoutItem* item);
  void guideInsetsChanged(LayoutItem* guide);
  // The item is going away: forget its variables.
  void forget(LayoutItem* item);

  bool needsSolve() const { return dirty_; }
  // Solves for the root's size and writes the frames of the items it places. Returns whether
  // any frame changed.
  bool solve(foundation::Size rootSize);
  // Fitting size of the root: its size edits are made weak and pulled towards target.
  foundation::Size fittingSize(foundation::Size target);

  std::size_t itemCount() const { return items_.size(); }
  std::size_t constraintCount() const { return installed_.size(); }
  std::string dump() const;

 private:
  struct Vars;
  Vars* varsFor(LayoutItem* item);
  Vars* ensureVars(LayoutItem* item);
  void release(LayoutItem* item);
  void addPart(LayoutConstraint* c, std::size_t part);
  void removeParts(LayoutConstraint* c);
  void updateIntrinsic(Vars& v);
  void updateFixed(Vars& v);
  void markDirty();

  LayoutItem* root_;
  Solver solver_;
  std::unordered_map<LayoutItem*, std::unique_ptr<Vars>> items_;
  std::vector<LayoutConstraint*> installed_;
  bool dirty_ = true;
  foundation::Size lastSize_{-1, -1};
};

void logWarning(const std::string& message);

}  // namespace layout
