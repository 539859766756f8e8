#pragma once
// Solves the constraints of one layout root (a window, a cell, any view marked as a root).
// Normally through a plan (LayoutPlan.h): what required equalities fix is settled directly,
// the rest falls into small systems with persistent solvers, and constants, sizes and frames
// change in place. When required constraints conflict, one solver takes everything (the
// root's size and hand-placed frames as edit variables, intrinsic sizes as hugging and
// compression-resistance inequalities) and breaks what cannot hold, as the platform does.
// solve() writes frames to the items.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/layout/LayoutItem.h"
#include "platform/layout/LayoutPlan.h"
#include "platform/layout/Solver.h"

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
  // nu takes old's place (same items, attributes, relation, multiplier and priority): its
  // constants are taken as changed ones, nothing is built again.
  void replace(LayoutConstraint* old, LayoutConstraint* nu);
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
  // Whether the last solve went through the plan, and how much of it was settled directly.
  bool solvedByPlan() const { return !full_; }
  std::size_t settledCount() const { return plan_.settledCount(); }
  std::size_t systemCount() const { return plan_.componentCount(); }
  // How many times the plan was built from scratch (taking out what nothing else reads, or adding
  // what only hangs from settled values, does not build it again).
  std::size_t planBuildCount() const { return planBuilds_; }

  // For tests: every solve through the plan is repeated with one solver over everything and
  // the frames compared; differences are logged and counted.
  static void setCrossCheck(bool on);
  static std::size_t crossCheckMismatches();
  // Required constraints left out because they could not hold with the others.
  std::size_t brokenCount() const { return brokenCount_; }
  std::string dump() const;

 private:
  enum class ItemKind { root, guide, fixed, solved };
  struct Vars;
  struct Source;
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
  std::vector<LayoutConstraint*> installedInOrder() const;
  void structureChanged();
  // Whether the plan is built and solving: then what is taken out may be retired from it.
  bool planCurrent() const { return !full_ && !structureDirty_; }
  bool retireParts(LayoutConstraint* c);
  void retireItem(Vars& v);
  // At the next solve: the plan takes out what was retired, or is built again.
  void applyRetired();

  // The plan
  void buildPlan();
  // Parts of building it: an item's variables (and a guide's link to its owner), a constraint's
  // parts, a solved item's intrinsic size and place, the index of what is placed in what.
  void planItem(Vars& v);
  void planConstraint(LayoutConstraint* c);
  void planSolvedItem(Vars& v);
  void indexChildren();
  void appendToPlan();
  void appendTerms(Vars& v, Attribute a, double k, std::vector<PlanTerm>& out);
  double attributeConstant(Vars& v, Attribute a);
  double sourceConstant(const Source& s);
  bool setKnownValues();
  bool solveByPlan(bool& changed);
  // Copies what the plan changed into the items' variables and writes the frames that moved.
  bool applyPlan();
  foundation::Point planOrigin(std::uint32_t base);
  foundation::Rect planFrameOf(std::uint32_t base);
  void crossCheck();
  // One solver over everything
  void enterFull();
  void leaveFull();
  bool solveFull();

  LayoutItem* root_;
  Solver solver_;
  std::unordered_map<LayoutItem*, std::unique_ptr<Vars>> items_;
  Vars* rootVars_ = nullptr;
  std::unordered_set<Vars*> solved_, fixed_, guides_;
  // Installed constraints, with the order they came in (solvers see them in that order).
  std::unordered_map<LayoutConstraint*, std::uint64_t> installed_;
  std::uint64_t installSeq_ = 0;
  std::vector<std::uint32_t> freeBases_;
  // Retired since the last solve, and bases whose variables the plan still holds (free again
  // once it is built anew).
  std::vector<std::uint32_t> retiredSources_, retiredBases_, heldBases_;
  // Installed while the plan was current, to be added to it at the next solve.
  std::vector<LayoutConstraint*> appended_;
  std::size_t planBuilds_ = 0;
  std::uint32_t nextBase_ = 0;
  // Constraints reach a solver at the next solve, so that a subtree built and moved before
  // layout costs no solver work.
  bool structureDirty_ = true;
  bool constantsDirty_ = true;
  bool full_ = false;
  bool crossChecking_ = false;
  LayoutPlan plan_;
  std::vector<Source> sources_;  // by plan constraint
  std::vector<Vars*> planSolved_, planGuides_, planFixed_;
  std::vector<Vars*> planByBase_;  // items by variable base
  // Never a frame the plan gives (its sizes are not negative).
  static inline const foundation::Rect kNoFrame{-1, -1, -1, -1};
  // What writing frames reads, by variable base and side by side, so that a resize that moves
  // thousands of views does not chase each one's own allocation.
  struct Slot {
    static constexpr std::uint32_t root = UINT32_MAX;            // placed in the root's space
    static constexpr std::uint32_t fromFrames = UINT32_MAX - 1;  // in a hand-placed item's space
    enum Kind : std::uint8_t { other, solved, guide };
    LayoutItem* item = nullptr;
    std::uint32_t origin = root;  // base of the solved item whose space it is placed in
    std::uint32_t writeStamp = 0;
    Kind kind = other;
    foundation::Rect given = kNoFrame;  // the frame last given from the plan
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> childStart_, children_;  // solved items by the base of their origin
  std::vector<std::uint32_t> framesOrigin_;           // bases of solved items inside hand-placed ones
  std::vector<std::uint32_t> guideSources_;           // plan constraints of guides' insets
  std::vector<LayoutItem*> handMoved_;                // solved items whose frame was set by hand
  std::vector<std::uint32_t> pendingSources_;         // plan constraints whose constant may have changed
  std::vector<std::uint32_t> writeList_;
  std::uint32_t writeEpoch_ = 0;
  bool writeAll_ = true;  // items' variables and frames may not match the plan's values
  // Items between a solved item and its parent's place in the root (hand-placed containers
  // without variables): moving one moves what is inside.
  std::unordered_set<LayoutItem*> carriers_;
  bool dirty_ = true;
  bool solving_ = false;
  std::size_t brokenCount_ = 0;
  foundation::Size lastSize_{-1, -1};
};

void logWarning(const std::string& message);

}  // namespace layout
