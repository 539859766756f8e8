#pragma once
// How a layout root's linear constraints are solved cheaply. Variables are numbered four to an
// item (left, top, width, height: var % 4). The plan
//  - settles variables that required equalities fix from known values, in dependency order;
//  - settles intrinsic sizes whose only competitors are the item's own hugging and compression
//    resistance, when everything they reach is settled and holds with no error;
//  - splits the rest into independent systems, each with its own persistent solver. A system
//    that only a required equality places along an axis (a row under the previous row) and
//    that is otherwise the same wherever it sits is solved after the one it hangs from.
// The result equals one solver over everything whenever that solution is unique.
// After the first solve, a solve redoes only what depends on the known values and constants
// that changed: the steps and checks reading them, the systems fed by them, and so on.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/layout/Solver.h"

namespace layout {

struct PlanTerm {
  std::uint32_t var;
  double coefficient;
};

class LayoutPlan {
 public:
  static constexpr std::uint32_t none = UINT32_MAX;
  enum class Outcome {
    solved,
    conflict,  // required constraints do not hold together: let one solver sort it out
  };

  LayoutPlan();
  ~LayoutPlan();

  // ---- Structure: clear(), constraints, known variables and seeds, then analyse() ----
  // An intrinsic size found not to hold stays left to a solver across clear() (a plan built
  // again would only find it out again), until its variable is forgotten.
  void clear(std::uint32_t varCount);
  // The variables are another item's from now on.
  void forgetVariables(std::uint32_t first, std::uint32_t count);
  // "sum(terms) + constant op 0"; linkVar: the single position variable of the constraint's
  // first item, when it has one (a candidate for hanging a system from another).
  std::uint32_t addConstraint(const std::vector<PlanTerm>& terms, RelationalOperator op, double strength,
                              std::uint32_t linkVar);
  void setKnown(std::uint32_t var);
  // An intrinsic size: var with "var >= size" (grow) and "var <= size" (shrink).
  void addSeed(std::uint32_t var, std::uint32_t grow, std::uint32_t shrink);
  void analyse();
  // ---- Growing an analysed plan: addVariables(), constraints, known variables and seeds, append() ----
  // More variables; the new ones are neither known nor read by any constraint yet.
  void addVariables(std::uint32_t varCount);
  // Analyses what was added since the plan was analysed (the constraints from firstCon on, the
  // seeds from firstSeed on) on its own, without the rest, when none of it reads what the plan
  // still solves for: each variable it reads is either read by no earlier constraint, or known,
  // or fixed by required equalities from known values. The plan then gives what analyse() over
  // everything would, and the next solve() settles what was added. False when that does not
  // hold: the plan is to be built again.
  bool append(std::uint32_t firstCon, std::size_t firstSeed);
  std::size_t seedCount() const { return seeds_.size(); }
  std::uint32_t constraintCount() const { return static_cast<std::uint32_t>(cons_.size()); }
  // Takes constraints and variables out of an analysed plan without analysing it again, when
  // nothing that stays reads them: every constraint on the variables is among the constraints,
  // and each of those either only settles the variables or checks them (no block), reading
  // nothing else but what is known or fixed by required equalities, or belongs to a system all of
  // whose constraints go. The values of what stays are then those a new plan would give. False
  // (the plan unchanged) when that does not hold.
  bool retire(const std::vector<std::uint32_t>& cons, const std::vector<std::uint32_t>& vars);

  // ---- Values ----
  std::vector<double> values;  // by variable; known ones are set by the caller
  const std::vector<double>& constants() const { return constants_; }
  void setConstant(std::uint32_t con, double value) {
    if (constants_[con] == value) return;
    constants_[con] = value;
    pendingCons_.push_back(con);
  }
  // A settled intrinsic size that does not hold (a row too narrow for its cells) is left to a
  // solver from then on, until its variable is forgotten.
  Outcome solve();
  // Variables whose values the last solve() changed (known ones included).
  const std::vector<std::uint32_t>& changedVars() const { return changed_; }

  std::size_t settledCount() const { return steps_.size(); }
  std::size_t componentCount() const { return components_.size(); }
  std::size_t solverConstraintCount() const;

 private:
  struct Con {
    std::uint32_t firstTerm, termCount;
    RelationalOperator op;
    double strength;
    std::uint32_t linkVar;
    bool required() const { return strength >= strength::required; }
  };
  struct Seed {
    std::uint32_t var, grow, shrink;
  };
  // One variable from one required equality, or (block != none) a square block of required
  // equalities that fixes its variables together (a row of cells sharing a width).
  // A clamp (clamp != none) is an intrinsic size held between required bounds that read
  // only settled values: it takes its size, or the nearest bound when the size does not fit.
  struct Step {
    std::uint32_t con, var;
    std::uint32_t block = none;
    std::uint32_t clamp = none;
    // Filled at the end of analyse(): con's other terms in stepTerms_, and var's coefficient.
    std::uint32_t firstInput = 0, inputCount = 0;
    double coefficient = 1;
  };
  struct Clamp {
    std::uint32_t shrink;
    std::vector<std::uint32_t> bounds;
  };
  struct Block {
    std::vector<std::uint32_t> cons, vars;
    std::vector<std::uint32_t> cols;  // per term of cons, its variable's column or none
    std::vector<double> matrix, rhs;  // scratch for the elimination
  };
  struct Check {
    std::uint32_t con;
    std::uint32_t group;  // soft group it belongs to, or none
  };
  struct Component;
  struct Shape;
  enum class Owner : std::uint8_t { none, step, check, component };

  const PlanTerm* termsOf(const Con& c) const { return &terms_[c.firstTerm]; }
  // Finds square blocks of required equalities among what is still unknown whose inputs are all
  // settled, and settles them; false when there was none.
  bool settleBlocks(std::uint32_t from, std::vector<std::uint8_t>& state, std::vector<std::uint32_t>& unknowns,
                    std::vector<std::uint8_t>& isStep, std::vector<std::uint32_t>& queue);
  // Evaluates one step; false when a block's equations have no single solution.
  void runStep(const Step& s);
  bool solveBlock(Block& b, bool writeValues);
  double residue(std::uint32_t con) const;
  // appending: the systems found are added after those there are.
  void buildComponents(std::vector<std::uint32_t>& rest, bool appending);
  // analyse() from constraint `from` and seed `fromSeed` on, the rest as analysed before.
  void analyseFrom(std::uint32_t from, std::size_t fromSeed);
  Outcome solveAll();
  Outcome solveChanged();
  // Records a changed value; while solving what changed, queues what reads it.
  void noteChanged(std::uint32_t var);
  void touch(std::uint32_t con);
  bool holds(std::uint32_t con) const;
  // Disables the seeds of failed groups; false when a required constraint failed.
  bool settleFailures(const std::vector<std::uint32_t>& failedGroups, bool conflict);
  std::unique_ptr<Component> takeOrMake(std::vector<std::uint64_t>& key);
  std::shared_ptr<Shape> shapeFor(std::vector<std::uint64_t>& form);

  std::uint32_t varCount_ = 0;
  std::vector<PlanTerm> terms_;
  std::vector<Con> cons_;
  std::vector<std::uint8_t> known_;
  std::vector<Seed> seeds_;
  std::vector<std::uint8_t> disabledSeed_;  // by variable: settling it failed once
  std::vector<std::uint32_t> seedGroup_;    // by variable, the soft group of a settled seed

  std::vector<std::uint8_t> state_;  // by variable, after analyse()
  std::vector<Step> steps_;
  std::vector<PlanTerm> stepTerms_;
  std::vector<Block> blocks_;
  std::vector<Clamp> clamps_;
  bool clampConflict_ = false;  // a clamp's bounds crossed: required constraints do not hold
  std::vector<Check> checks_;
  std::vector<std::unique_ptr<Component>> components_;  // in solving order
  std::unordered_multimap<std::uint64_t, std::unique_ptr<Component>> spare_;
  std::unordered_multimap<std::uint64_t, std::shared_ptr<Shape>> shapes_;  // by form

  // What reads what, for solving only what changed.
  std::vector<double> constants_;                  // by constraint
  std::vector<std::uint32_t> byVarStart_, byVar_;  // constraints by variable
  std::vector<Owner> ownerKind_;                   // by constraint
  std::vector<std::uint32_t> ownerIndex_;          // step, check or component index
  std::vector<std::uint32_t> knownVars_;
  std::vector<double> lastKnown_;
  std::vector<std::uint32_t> pendingCons_;
  bool needAll_ = true;
  bool propagating_ = false;
  std::uint32_t epoch_ = 0;
  std::vector<std::uint32_t> varStamp_, stepStamp_, stepRun_, checkStamp_, compStamp_;
  std::uint32_t stepPos_ = none, stepHi_ = 0;  // the sweep over touched steps
  std::vector<std::uint32_t> compHeap_, checkQueue_;
  std::vector<std::uint32_t> changed_;
};

}  // namespace layout
