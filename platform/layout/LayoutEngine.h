#pragma once
// Solves the constraints of one layout root (a window, a cell, any view marked as a root):
// a persistent solver to which constraints are added once and removed when deactivated; the
// root's size and hand-placed items' frames enter as edit variables; intrinsic sizes as
// hugging and compression-resistance inequalities. solve() writes frames to the items.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Required constraints left out because they could not hold with the others.
  std::size_t brokenCount() const { return brokenCount_; }
  std::string dump() const;

 private:
  enum class ItemKind { root, guide, fixed, solved };
  struct Vars;
  Vars* varsFor(LayoutItem* item);
  Vars* ensureVars(LayoutItem* item);
  ItemKind kindOf(LayoutItem* item) const;
  void release(LayoutItem* item);
  void materialize(Vars& v);
  void dematerialize(Vars& v);
  void refreshKind(Vars& v);
  Expression expressionFor(Vars& v, Attribute a);
  std::vector<LayoutItem*> marginItems(LayoutConstraint* c);
  void addParts(LayoutConstraint* c);
  void removeParts(LayoutConstraint* c);
  void flushPending();
  void updateIntrinsic(Vars& v);
  void updateFixed(Vars& v);
  void updateGuide(Vars& v, bool force);
  foundation::Rect rootRectFromFrames(LayoutItem* item);
  foundation::Point parentOrigin(LayoutItem* item);
  bool writeFrames();
  void markDirty();
  std::vector<LayoutConstraint*> installedList() const;

  LayoutItem* root_;
  Solver solver_;
  std::unordered_map<LayoutItem*, std::unique_ptr<Vars>> items_;
  Vars* rootVars_ = nullptr;
  std::unordered_set<Vars*> solved_, fixed_, guides_;
  std::unordered_set<LayoutConstraint*> installed_;
  // Constraints reach the solver at the next solve, so that a subtree built and moved
  // before layout costs no solver work.
  std::vector<LayoutConstraint*> pending_;
  std::unordered_set<LayoutConstraint*> pendingSet_;
  bool dirty_ = true;
  bool solving_ = false;
  std::size_t brokenCount_ = 0;
  foundation::Size lastSize_{-1, -1};
};

void logWarning(const std::string& message);

}  // namespace layout
