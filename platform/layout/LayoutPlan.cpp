#include "platform/layout/LayoutPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

namespace layout {

namespace {
constexpr double kTolerance = 1.0e-6;
constexpr std::uint32_t kParamSlot = 0x80000000u;

std::uint64_t hashOf(const std::vector<std::uint64_t>& key) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint64_t k : key) h = (h ^ k) * 1099511628211ull;
  return h;
}
enum State : std::uint8_t { unknown = 0, known = 1, hard = 2, soft = 3 };

std::uint64_t bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

struct UnionFind {
  std::vector<std::uint32_t> parent;
  void reset(std::size_t n) {
    parent.resize(n);
    std::iota(parent.begin(), parent.end(), 0u);
  }
  std::uint32_t find(std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  void unite(std::uint32_t a, std::uint32_t b) {
    a = find(a);
    b = find(b);
    if (a != b) parent[b] = a;
  }
};
}  // namespace

// A solver for every system of one form: the same constraints up to which variables they name.
// Systems of that form (the rows of a list) take turns in it, each changing the constants that
// differ from the last one's, so a screen of like rows builds one tableau, not one per row.
struct LayoutPlan::Shape {
  std::vector<std::uint64_t> key;
  Solver solver;
  std::vector<Variable> ownHandles, paramHandles;
  std::vector<Constraint> pins, solverCons;
  std::vector<double> pinValues, constants;  // as the tableau holds them
  bool built = false;

  bool build(const LayoutPlan& plan, const Component& c);
};

// One independent system. Variables from outside (settled ones, or those of the system it hangs
// from) are pinned by required equalities whose constants move in place.
struct LayoutPlan::Component {
  std::vector<std::uint64_t> key;
  std::vector<std::uint32_t> cons;  // model constraints, ascending
  // In the order they first occur in cons; slots: per term of cons, own index or param index
  // with the top bit set.
  std::vector<std::uint32_t> own, params, slots;
  std::shared_ptr<Shape> shape;
  std::vector<double> applied, paramValues, ownValues;
  bool solved = false;  // ownValues hold the solution for applied and paramValues
  bool fresh = true;    // its values have not been copied out since analyse()

  // false: the required constraints do not hold with these values.
  bool solve(LayoutPlan& plan) {
    bool changed = !solved;
    applied.resize(cons.size());
    paramValues.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      double v = plan.values[params[i]];
      if (v == paramValues[i]) continue;
      paramValues[i] = v;
      changed = true;
    }
    for (std::size_t i = 0; i < cons.size(); ++i) {
      double v = plan.constants_[cons[i]];
      if (v == applied[i]) continue;
      applied[i] = v;
      changed = true;
    }
    if (changed) {
      Shape& s = *shape;
      bool ok = s.built;
      for (std::size_t i = 0; ok && i < params.size(); ++i) {
        if (s.pinValues[i] == paramValues[i]) continue;
        s.pinValues[i] = paramValues[i];
        ok = s.solver.setConstant(s.pins[i], -paramValues[i]) == SolverError::none;
      }
      for (std::size_t i = 0; ok && i < cons.size(); ++i) {
        if (s.constants[i] == applied[i]) continue;
        s.constants[i] = applied[i];
        ok = s.solver.setConstant(s.solverCons[i], applied[i]) == SolverError::none;
      }
      // An implied constraint moved, or the tableau gave up: start over.
      if (!ok) ok = s.build(plan, *this);
      if (!ok) {
        s.built = false;
        solved = false;
        return false;
      }
      s.solver.updateVariables();
      ownValues.resize(own.size());
      for (std::size_t i = 0; i < own.size(); ++i) ownValues[i] = s.ownHandles[i].value();
      solved = true;
    } else if (!fresh) {
      return true;
    }
    fresh = false;
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (ownValues[i] == plan.values[own[i]]) continue;
      plan.values[own[i]] = ownValues[i];
      plan.noteChanged(own[i]);
    }
    return true;
  }
};

bool LayoutPlan::Shape::build(const LayoutPlan& plan, const Component& c) {
  solver.reset();
  solverCons.clear();
  pins.clear();
  // Each its own variable (a copy of a Variable is the same variable).
  ownHandles.assign(c.own.size(), Variable());
  for (auto& h : ownHandles) h = Variable();
  paramHandles.assign(c.params.size(), Variable());
  for (auto& h : paramHandles) h = Variable();
  pinValues = c.paramValues;
  constants = c.applied;
  built = false;
  for (std::size_t i = 0; i < c.params.size(); ++i) {
    Constraint pin(Expression({Term(paramHandles[i])}, -pinValues[i]), RelationalOperator::equal);
    if (solver.addConstraint(pin) != SolverError::none) return false;
    pins.push_back(pin);
  }
  std::size_t slot = 0;
  for (std::size_t n = 0; n < c.cons.size(); ++n) {
    const Con& k = plan.cons_[c.cons[n]];
    Expression e;
    e.terms.reserve(k.termCount);
    const PlanTerm* t = plan.termsOf(k);
    for (std::uint32_t m = 0; m < k.termCount; ++m) {
      std::uint32_t sl = c.slots[slot++];
      const Variable& h = sl & kParamSlot ? paramHandles[sl & ~kParamSlot] : ownHandles[sl];
      e.terms.emplace_back(h, t[m].coefficient);
    }
    e.constant = constants[n];
    Constraint sc(e, k.op, k.strength);
    if (solver.addConstraint(sc) != SolverError::none) return false;
    solverCons.push_back(sc);
  }
  built = true;
  return true;
}

LayoutPlan::LayoutPlan() = default;
LayoutPlan::~LayoutPlan() = default;

void LayoutPlan::clear(std::uint32_t varCount) {
  varCount_ = varCount;
  terms_.clear();
  cons_.clear();
  known_.assign(varCount, 0);
  seeds_.clear();
  disabledSeed_.resize(varCount, 0);
  values.resize(varCount, 0.0);
  constants_.clear();
  pendingCons_.clear();
  needAll_ = true;
}

std::uint32_t LayoutPlan::addConstraint(const std::vector<PlanTerm>& terms, RelationalOperator op, double strength,
                                        std::uint32_t linkVar) {
  // Terms merged by variable, zeros dropped: right - left of one item is its width.
  std::size_t first = terms_.size();
  terms_.insert(terms_.end(), terms.begin(), terms.end());
  std::sort(terms_.begin() + static_cast<std::ptrdiff_t>(first), terms_.end(),
            [](const PlanTerm& a, const PlanTerm& b) { return a.var < b.var; });
  std::size_t out = first;
  for (std::size_t i = first; i < terms_.size(); ++i) {
    if (out > first && terms_[out - 1].var == terms_[i].var)
      terms_[out - 1].coefficient += terms_[i].coefficient;
    else
      terms_[out++] = terms_[i];
  }
  terms_.resize(out);
  out = first;
  for (std::size_t i = first; i < terms_.size(); ++i)
    if (std::fabs(terms_[i].coefficient) > 1.0e-12) terms_[out++] = terms_[i];
  terms_.resize(out);
  Con c{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(out - first), op, strength, linkVar};
  if (linkVar != none) {
    bool present = false;
    for (std::size_t i = first; i < out; ++i) present |= terms_[i].var == linkVar;
    if (!present) c.linkVar = none;
  }
  cons_.push_back(c);
  constants_.push_back(0.0);
  return static_cast<std::uint32_t>(cons_.size() - 1);
}

void LayoutPlan::setKnown(std::uint32_t var) { known_[var] = 1; }

void LayoutPlan::forgetVariables(std::uint32_t first, std::uint32_t count) {
  for (std::uint32_t v = first; v < first + count && v < disabledSeed_.size(); ++v) disabledSeed_[v] = 0;
}

void LayoutPlan::addSeed(std::uint32_t var, std::uint32_t grow, std::uint32_t shrink) {
  seeds_.push_back(Seed{var, grow, shrink});
}

std::size_t LayoutPlan::solverConstraintCount() const {
  std::size_t n = 0;
  for (auto& c : components_) n += c->cons.size() + c->params.size();
  return n;
}

double LayoutPlan::residue(std::uint32_t ci) const {
  const Con& c = cons_[ci];
  double r = constants_[ci];
  const PlanTerm* t = termsOf(c);
  for (std::uint32_t k = 0; k < c.termCount; ++k) r += t[k].coefficient * values[t[k].var];
  return r;
}

void LayoutPlan::analyse() { analyseFrom(0, 0); }

void LayoutPlan::addVariables(std::uint32_t varCount) {
  if (varCount <= varCount_) return;
  varCount_ = varCount;
  known_.resize(varCount, 0);
  disabledSeed_.resize(varCount, 0);
  values.resize(varCount, 0.0);
}

bool LayoutPlan::append(std::uint32_t firstCon, std::size_t firstSeed) {
  const auto nc = static_cast<std::uint32_t>(cons_.size());
  const auto analysed = static_cast<std::uint32_t>(state_.size());
  // Analysed up to firstCon, and nothing since retired or added out of turn.
  if (ownerKind_.size() != firstCon || firstCon > nc || byVarStart_.size() != analysed + 1 || firstSeed > seeds_.size())
    return false;
  // An earlier constraint's variable must be settled from known values alone: what the new ones
  // add then pulls on nothing the plan solves for. A variable no earlier constraint reads is new.
  auto earlier = [&](std::uint32_t v) { return v < analysed && byVarStart_[v + 1] > byVarStart_[v]; };
  for (std::uint32_t ci = firstCon; ci < nc; ++ci) {
    const PlanTerm* t = termsOf(cons_[ci]);
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
      if (earlier(t[k].var) && state_[t[k].var] != known && state_[t[k].var] != hard) return false;
  }
  for (std::size_t i = firstSeed; i < seeds_.size(); ++i)
    if (earlier(seeds_[i].var) || known_[seeds_[i].var]) return false;
  if (nc == firstCon && firstSeed == seeds_.size()) return true;
  analyseFrom(firstCon, firstSeed);
  // What was added is settled, checked or solved at the next solve.
  for (std::uint32_t ci = firstCon; ci < nc; ++ci) pendingCons_.push_back(ci);
  return true;
}

// From firstCon (and firstSeed) on: only those constraints and seeds, over variables that
// either only they read or that are settled already (append() holds to that).
void LayoutPlan::analyseFrom(std::uint32_t from, std::size_t fromSeed) {
  const std::uint32_t nv = varCount_;
  const auto nc = static_cast<std::uint32_t>(cons_.size());
  const bool whole = from == 0;
  const auto analysed = static_cast<std::uint32_t>(whole ? 0 : state_.size());
  const auto stepsBefore = static_cast<std::uint32_t>(whole ? 0 : steps_.size());
  const auto checksBefore = static_cast<std::uint32_t>(whole ? 0 : checks_.size());
  const auto componentsBefore = static_cast<std::uint32_t>(whole ? 0 : components_.size());
  std::vector<std::uint8_t> state(known_.begin(), known_.end());
  state.resize(nv, unknown);
  for (std::uint32_t v = 0; v < analysed; ++v)
    if (!known_[v]) state[v] = state_[v];

  // Constraints by variable.
  std::vector<std::uint32_t>& start = byVarStart_;
  std::vector<std::uint32_t>& byVar = byVar_;
  start.assign(nv + 1, 0);
  // From the constraints' terms, not terms_: a retired constraint keeps its terms there.
  for (std::uint32_t ci = 0; ci < nc; ++ci) {
    const PlanTerm* t = termsOf(cons_[ci]);
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) ++start[t[k].var + 1];
  }
  for (std::uint32_t v = 0; v < nv; ++v) start[v + 1] += start[v];
  byVar.resize(start[nv]);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t ci = 0; ci < nc; ++ci) {
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) byVar[fill[t[k].var]++] = ci;
    }
  }
  std::vector<std::uint32_t> unknowns(nc, 0);
  auto recount = [&] {
    for (std::uint32_t ci = from; ci < nc; ++ci) {
      std::uint32_t n = 0;
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) n += state[t[k].var] == unknown;
      unknowns[ci] = n;
    }
  };
  recount();

  std::vector<std::uint8_t> isStep(nc, 0);
  if (whole) steps_.clear();
  std::vector<Step> softSteps;
  std::vector<std::uint32_t> queue;
  auto settle = [&](std::uint32_t ci, std::uint32_t var, State how, std::vector<Step>& out) {
    state[var] = how;
    out.push_back(Step{ci, var});
    isStep[ci] = 1;
    for (std::uint32_t i = start[var]; i < start[var + 1]; ++i) {
      std::uint32_t d = byVar[i];
      if (--unknowns[d] == 1 && cons_[d].required() && cons_[d].op == RelationalOperator::equal) queue.push_back(d);
    }
  };
  auto propagate = [&](State how, std::vector<Step>& out) {
    while (!queue.empty()) {
      std::uint32_t ci = queue.back();
      queue.pop_back();
      if (unknowns[ci] != 1 || isStep[ci]) continue;
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
        if (state[t[k].var] == unknown) {
          settle(ci, t[k].var, how, out);
          break;
        }
    }
  };
  for (std::uint32_t ci = from; ci < nc; ++ci)
    if (unknowns[ci] == 1 && cons_[ci].required() && cons_[ci].op == RelationalOperator::equal) queue.push_back(ci);
  propagate(hard, steps_);
  if (whole) blocks_.clear();
  // Equalities that fix several variables only together (cells sharing a row's width), then
  // what they in turn fix one by one (the cells below, aligned to them).
  while (settleBlocks(from, state, unknowns, isStep, queue)) propagate(hard, steps_);

  // Intrinsic sizes, all at once so that chains of them settle together.
  for (std::size_t i = fromSeed; i < seeds_.size(); ++i) {
    const Seed& s = seeds_[i];
    if (state[s.var] == unknown && !disabledSeed_[s.var]) settle(s.grow, s.var, soft, softSteps);
  }
  propagate(soft, softSteps);

  // A soft group is kept when every constraint touching it is fully settled: then nothing
  // outside can pull on it, and its zero error (checked on each solve) makes it optimal.
  UnionFind groups;
  groups.reset(nv);
  for (std::uint32_t ci = from; ci < nc; ++ci) {
    const PlanTerm* t = termsOf(cons_[ci]);
    std::uint32_t first = none;
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) {
      if (state[t[k].var] != soft) continue;
      if (first == none)
        first = t[k].var;
      else
        groups.unite(first, t[k].var);
    }
  }
  std::vector<std::uint8_t> badGroup(nv, 0);
  for (std::uint32_t ci = from; ci < nc; ++ci) {
    if (unknowns[ci] == 0) continue;
    const PlanTerm* t = termsOf(cons_[ci]);
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
      if (state[t[k].var] == soft) badGroup[groups.find(t[k].var)] = 1;
  }
  if (whole)
    seedGroup_.assign(nv, none);
  else
    seedGroup_.resize(nv, none);
  for (const Step& s : softSteps) {
    if (badGroup[groups.find(s.var)]) {
      state[s.var] = unknown;
      isStep[s.con] = 0;
    }
  }
  for (const Step& s : softSteps)
    if (state[s.var] == soft) {
      steps_.push_back(s);
      seedGroup_[s.var] = groups.find(s.var);
    }
  recount();

  // A label squeezed by its cell: required inequalities on a settled intrinsic size that read
  // nothing else soft bound it from settled values alone, so the size is clamped between them
  // in its step, whatever the window's width, instead of failing a check and taking a solver.
  if (whole) clamps_.clear();
  {
    std::vector<std::uint32_t> shrinkOf(nv, none), growOf(nv, none);
    for (std::size_t i = fromSeed; i < seeds_.size(); ++i) {
      const Seed& s = seeds_[i];
      if (state[s.var] == soft) {
        shrinkOf[s.var] = s.shrink;
        growOf[s.var] = s.grow;
      }
    }
    for (std::uint32_t si = stepsBefore; si < steps_.size(); ++si) {
      Step& st = steps_[si];
      if (st.block != none || state[st.var] != soft) continue;
      const std::uint32_t w = st.var, shrink = shrinkOf[w];
      if (shrink == none || growOf[w] != st.con || cons_[st.con].required() || cons_[shrink].required()) continue;
      Clamp clamp{shrink, {}};
      for (std::uint32_t i = start[w]; i < start[w + 1]; ++i) {
        std::uint32_t ci = byVar[i];
        const Con& c = cons_[ci];
        if (ci == st.con || ci == shrink || isStep[ci] || unknowns[ci] != 0 || !c.required() ||
            c.op == RelationalOperator::equal)
          continue;
        bool settledElse = true;
        const PlanTerm* t = termsOf(c);
        for (std::uint32_t k = 0; k < c.termCount && settledElse; ++k)
          settledElse = t[k].var == w || state[t[k].var] == hard || state[t[k].var] == known;
        if (settledElse) clamp.bounds.push_back(ci);
      }
      if (clamp.bounds.empty()) continue;
      isStep[shrink] = 1;
      for (std::uint32_t ci : clamp.bounds) isStep[ci] = 1;
      st.clamp = static_cast<std::uint32_t>(clamps_.size());
      clamps_.push_back(std::move(clamp));
    }
  }

  if (whole) checks_.clear();
  std::vector<std::uint32_t> rest;
  for (std::uint32_t ci = from; ci < nc; ++ci) {
    if (unknowns[ci] > 0) {
      rest.push_back(ci);
      continue;
    }
    if (isStep[ci]) continue;
    std::uint32_t group = none;
    const PlanTerm* t = termsOf(cons_[ci]);
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
      if (state[t[k].var] == soft) group = groups.find(t[k].var);
    if (cons_[ci].required() || group != none) checks_.push_back(Check{ci, group});
  }
  // Seeds of a group share its root, so a failing check can name them.
  for (std::size_t i = fromSeed; i < seeds_.size(); ++i)
    if (state[seeds_[i].var] == soft) seedGroup_[seeds_[i].var] = groups.find(seeds_[i].var);

  state_ = std::move(state);
  buildComponents(rest, !whole);

  if (whole) {
    ownerKind_.assign(nc, Owner::none);
    ownerIndex_.assign(nc, none);
  } else {
    ownerKind_.resize(nc, Owner::none);
    ownerIndex_.resize(nc, none);
  }
  for (std::uint32_t i = stepsBefore; i < steps_.size(); ++i) {
    if (steps_[i].block != none) {
      for (std::uint32_t ci : blocks_[steps_[i].block].cons) {
        ownerKind_[ci] = Owner::step;
        ownerIndex_[ci] = i;
      }
      continue;
    }
    ownerKind_[steps_[i].con] = Owner::step;
    ownerIndex_[steps_[i].con] = i;
    if (steps_[i].clamp == none) continue;
    const Clamp& clamp = clamps_[steps_[i].clamp];
    ownerKind_[clamp.shrink] = Owner::step;
    ownerIndex_[clamp.shrink] = i;
    for (std::uint32_t ci : clamp.bounds) {
      ownerKind_[ci] = Owner::step;
      ownerIndex_[ci] = i;
    }
  }
  for (std::uint32_t i = checksBefore; i < checks_.size(); ++i) {
    ownerKind_[checks_[i].con] = Owner::check;
    ownerIndex_[checks_[i].con] = i;
  }
  for (std::uint32_t i = componentsBefore; i < components_.size(); ++i)
    for (std::uint32_t ci : components_[i]->cons) {
      ownerKind_[ci] = Owner::component;
      ownerIndex_[ci] = i;
    }
  if (whole) stepTerms_.clear();
  for (std::uint32_t si = stepsBefore; si < steps_.size(); ++si) {
    Step& st = steps_[si];
    if (st.block != none) continue;
    const Con& c = cons_[st.con];
    const PlanTerm* t = termsOf(c);
    st.firstInput = static_cast<std::uint32_t>(stepTerms_.size());
    for (std::uint32_t k = 0; k < c.termCount; ++k) {
      if (t[k].var == st.var)
        st.coefficient = t[k].coefficient;
      else
        stepTerms_.push_back(t[k]);
    }
    st.inputCount = static_cast<std::uint32_t>(stepTerms_.size()) - st.firstInput;
  }
  if (whole) {
    knownVars_.clear();
    for (std::uint32_t v = 0; v < nv; ++v)
      if (known_[v]) knownVars_.push_back(v);
    lastKnown_.assign(knownVars_.size(), 0.0);
    varStamp_.assign(nv, 0);
    stepStamp_.assign(steps_.size(), 0);
    stepRun_.assign(steps_.size(), 0);
    checkStamp_.assign(checks_.size(), 0);
    compStamp_.assign(components_.size(), 0);
    needAll_ = true;
    return;
  }
  // New known variables, with no value seen yet: the next solve passes theirs on.
  std::vector<std::uint32_t> knownVars;
  std::vector<double> lastKnown;
  for (std::uint32_t v = 0, i = 0; v < nv; ++v) {
    if (!known_[v]) continue;
    while (i < knownVars_.size() && knownVars_[i] < v) ++i;
    knownVars.push_back(v);
    lastKnown.push_back(i < knownVars_.size() && knownVars_[i] == v ? lastKnown_[i] : std::nan(""));
  }
  knownVars_ = std::move(knownVars);
  lastKnown_ = std::move(lastKnown);
  // Stamps of zero are never this solve's.
  varStamp_.resize(nv, 0);
  stepStamp_.resize(steps_.size(), 0);
  stepRun_.resize(steps_.size(), 0);
  checkStamp_.resize(checks_.size(), 0);
  compStamp_.resize(components_.size(), 0);
}

bool LayoutPlan::retire(const std::vector<std::uint32_t>& cons, const std::vector<std::uint32_t>& vars) {
  const auto nc = static_cast<std::uint32_t>(cons_.size());
  if (state_.size() != varCount_ || ownerKind_.size() != nc) return false;  // not analysed
  std::vector<std::uint8_t> deadVar(varCount_, 0), deadCon(nc, 0);
  for (std::uint32_t v : vars) {
    if (v >= varCount_) return false;
    deadVar[v] = 1;
  }
  for (std::uint32_t ci : cons) {
    if (ci >= nc) return false;
    deadCon[ci] = 1;
  }
  for (std::uint32_t v : vars)
    for (std::uint32_t i = byVarStart_[v]; i < byVarStart_[v + 1]; ++i)
      if (!deadCon[byVar_[i]]) return false;
  // Systems going out whole (a view leaving with what it holds); they are emptied below.
  std::vector<std::uint32_t> systems;
  for (std::uint32_t ci : cons) {
    switch (ownerKind_[ci]) {
      case Owner::component:
        // What else it reads is the system's own, or what places it (its link, going too).
        systems.push_back(ownerIndex_[ci]);
        continue;
      case Owner::step: {
        const Step& s = steps_[ownerIndex_[ci]];
        if (s.block != none || !deadVar[s.var]) return false;
        break;
      }
      case Owner::check:
      case Owner::none:
        break;
    }
    const PlanTerm* t = termsOf(cons_[ci]);
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
      if (!deadVar[t[k].var] && state_[t[k].var] != known && state_[t[k].var] != hard) return false;
  }
  std::sort(systems.begin(), systems.end());
  systems.erase(std::unique(systems.begin(), systems.end()), systems.end());
  // A system that kept some constraints could be placed otherwise than a new plan would place it
  // (a row losing what placed it); only whole ones go, and only when nothing that stays reads
  // what they solved (a new plan would solve that with what reads it).
  for (std::uint32_t i : systems) {
    for (std::uint32_t ci : components_[i]->cons)
      if (!deadCon[ci]) return false;
    for (std::uint32_t v : components_[i]->own)
      for (std::uint32_t j = byVarStart_[v]; j < byVarStart_[v + 1]; ++j)
        if (!deadCon[byVar_[j]]) return false;
  }
  // What is left of them: constraints without terms that hold (a check of one passes), steps
  // that write their own variable from nothing, no seeds.
  for (std::uint32_t ci : cons) {
    Con& c = cons_[ci];
    c.termCount = 0;
    c.op = RelationalOperator::equal;
    c.strength = 0;
    c.linkVar = none;
    constants_[ci] = 0;
    ownerKind_[ci] = Owner::none;
    ownerIndex_[ci] = none;
  }
  for (Step& s : steps_)
    if (s.block == none && deadVar[s.var]) {
      s.inputCount = 0;
      s.clamp = none;
    }
  seeds_.erase(std::remove_if(seeds_.begin(), seeds_.end(), [&](const Seed& s) { return deadVar[s.var] != 0; }),
               seeds_.end());
  // An emptied system solves nothing and writes nothing; its place in the solving order stays.
  // Variables of items that stay and that only it read keep their values, as in a new plan.
  for (std::uint32_t i : systems) {
    Component& comp = *components_[i];
    comp.cons.clear();
    comp.own.clear();
    comp.params.clear();
    comp.slots.clear();
    comp.key.clear();
    comp.applied.clear();
    comp.paramValues.clear();
    comp.ownValues.clear();
    std::vector<std::uint64_t> form;
    comp.shape = shapeFor(form);
    comp.solved = true;
    comp.fresh = false;
  }
  return true;
}

void LayoutPlan::buildComponents(std::vector<std::uint32_t>& rest, bool appending) {
  const std::uint32_t nv = varCount_;
  const std::vector<std::uint8_t>& state = state_;
  UnionFind uf;
  uf.reset(nv);
  std::vector<std::uint8_t> isLink(cons_.size(), 0);
  auto uniteAll = [&](std::uint32_t ci) {
    const PlanTerm* t = termsOf(cons_[ci]);
    std::uint32_t first = none;
    for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) {
      if (state[t[k].var] != unknown) continue;
      if (first == none)
        first = t[k].var;
      else
        uf.unite(first, t[k].var);
    }
  };
  for (std::uint32_t ci : rest) {
    const Con& c = cons_[ci];
    bool candidate = c.required() && c.op == RelationalOperator::equal && c.linkVar != none &&
                     state[c.linkVar] == unknown && (c.linkVar % 4) < 2;
    if (candidate) {
      std::uint32_t others = 0;
      const PlanTerm* t = termsOf(c);
      for (std::uint32_t k = 0; k < c.termCount; ++k) others += state[t[k].var] == unknown && t[k].var != c.linkVar;
      candidate = others > 0;
    }
    if (candidate)
      isLink[ci] = 1;
    else
      uniteAll(ci);
  }

  // A link hangs system B (holding its link variable) from the others when B moves as a whole
  // along that axis without any change in error, and nothing else places it on that axis.
  std::vector<std::uint8_t> moving(nv * 2);
  std::vector<std::uint32_t> incoming(nv * 2);
  for (;;) {
    bool changed = false;
    std::fill(moving.begin(), moving.end(), 1);
    std::fill(incoming.begin(), incoming.end(), 0);
    for (std::uint32_t ci : rest) {
      if (isLink[ci]) continue;
      const PlanTerm* t = termsOf(cons_[ci]);
      double sum[2] = {0, 0};
      std::uint32_t root = none;
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) {
        if (state[t[k].var] != unknown) continue;
        root = uf.find(t[k].var);
        if (t[k].var % 4 < 2) sum[t[k].var % 4] += t[k].coefficient;
      }
      for (int a = 0; a < 2; ++a)
        if (std::fabs(sum[a]) > 1.0e-9) moving[root * 2 + a] = 0;
    }
    for (std::uint32_t ci : rest)
      if (isLink[ci]) ++incoming[uf.find(cons_[ci].linkVar) * 2 + cons_[ci].linkVar % 4];
    for (std::uint32_t ci : rest) {
      if (!isLink[ci]) continue;
      std::uint32_t p = cons_[ci].linkVar;
      std::uint32_t b = uf.find(p);
      bool ok = moving[b * 2 + p % 4] && incoming[b * 2 + p % 4] == 1;
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; ok && k < cons_[ci].termCount; ++k)
        if (state[t[k].var] == unknown && t[k].var != p && uf.find(t[k].var) == b) ok = false;
      if (!ok) {
        isLink[ci] = 0;
        uniteAll(ci);
        changed = true;
      }
    }
    if (changed) continue;
    // Systems hang in a tree-like order; a cycle of links is solved as one system.
    std::vector<std::uint32_t> indegree(nv, 0);
    // Edges from the system a link hangs from to the one it places, by source.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::uint32_t ci : rest) {
      if (!isLink[ci]) continue;
      std::uint32_t b = uf.find(cons_[ci].linkVar);
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
        if (state[t[k].var] == unknown && t[k].var != cons_[ci].linkVar) {
          edges.emplace_back(uf.find(t[k].var), b);
          ++indegree[b];
        }
    }
    std::vector<std::uint32_t> outStart(nv + 1, 0), out(edges.size());
    for (auto& e : edges) ++outStart[e.first + 1];
    for (std::uint32_t v = 0; v < nv; ++v) outStart[v + 1] += outStart[v];
    {
      std::vector<std::uint32_t> fill(outStart.begin(), outStart.end() - 1);
      for (auto& e : edges) out[fill[e.first]++] = e.second;
    }
    std::vector<std::uint32_t> order, ready;
    std::vector<std::uint8_t> seen(nv, 0);
    for (std::uint32_t ci : rest) {
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k) {
        if (state[t[k].var] != unknown) continue;
        std::uint32_t r = uf.find(t[k].var);
        if (seen[r]) continue;
        seen[r] = 1;
        if (indegree[r] == 0) ready.push_back(r);
      }
    }
    std::size_t total = 0;
    for (std::uint32_t v = 0; v < nv; ++v) total += seen[v];
    while (!ready.empty()) {
      std::uint32_t r = ready.back();
      ready.pop_back();
      order.push_back(r);
      for (std::uint32_t i = outStart[r]; i < outStart[r + 1]; ++i)
        if (--indegree[out[i]] == 0) ready.push_back(out[i]);
    }
    if (order.size() != total) {
      for (std::uint32_t ci : rest)
        if (isLink[ci] && indegree[uf.find(cons_[ci].linkVar)] > 0) {
          isLink[ci] = 0;
          uniteAll(ci);
        }
      continue;
    }

    // Gather each system's constraints and variables, in solving order.
    std::vector<std::uint32_t> rank(nv, none);
    for (std::uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::vector<std::uint32_t>> consOf(order.size());
    for (std::uint32_t ci : rest) {
      std::uint32_t r = none;
      if (isLink[ci])
        r = uf.find(cons_[ci].linkVar);
      else {
        const PlanTerm* t = termsOf(cons_[ci]);
        for (std::uint32_t k = 0; k < cons_[ci].termCount && r == none; ++k)
          if (state[t[k].var] == unknown) r = uf.find(t[k].var);
      }
      consOf[rank[r]].push_back(ci);
    }
    if (!appending) {
      for (auto& c : components_) {
        std::uint64_t h = hashOf(c->key);
        spare_.emplace(h, std::move(c));
      }
      components_.clear();
    }
    std::vector<std::uint32_t> localStamp(nv, none), localIndex(nv, 0);
    for (std::uint32_t i = 0; i < order.size(); ++i) {
      std::vector<std::uint32_t>& cs = consOf[i];
      std::vector<std::uint32_t> own, params, slots;
      std::vector<std::uint64_t> key, form;
      for (std::uint32_t ci : cs) {
        const Con& c = cons_[ci];
        std::uint64_t head = (static_cast<std::uint64_t>(c.op) << 32) | c.termCount;
        key.push_back(head);
        key.push_back(bits(c.strength));
        form.push_back(head);
        form.push_back(bits(c.strength));
        const PlanTerm* t = termsOf(c);
        for (std::uint32_t k = 0; k < c.termCount; ++k) {
          std::uint32_t var = t[k].var;
          key.push_back(var);
          key.push_back(bits(t[k].coefficient));
          if (localStamp[var] != i) {
            localStamp[var] = i;
            bool mine = state[var] == unknown && uf.find(var) == order[i];
            std::vector<std::uint32_t>& list = mine ? own : params;
            localIndex[var] = static_cast<std::uint32_t>(list.size()) | (mine ? 0 : kParamSlot);
            list.push_back(var);
          }
          slots.push_back(localIndex[var]);
          form.push_back(localIndex[var]);
          form.push_back(bits(t[k].coefficient));
        }
      }
      key.push_back(UINT64_MAX);
      key.insert(key.end(), params.begin(), params.end());
      std::unique_ptr<Component> comp = takeOrMake(key);
      if (comp->cons != cs || comp->own != own || comp->params != params) {
        comp->solved = false;  // a new one
        comp->applied.assign(cs.size(), 0.0);
        comp->paramValues.assign(params.size(), 0.0);
      }
      comp->cons = std::move(cs);
      comp->own = std::move(own);
      comp->params = std::move(params);
      comp->slots = std::move(slots);
      comp->shape = shapeFor(form);
      comp->fresh = true;
      components_.push_back(std::move(comp));
    }
    spare_.clear();
    for (auto it = shapes_.begin(); it != shapes_.end();) {
      if (it->second.use_count() == 1)
        it = shapes_.erase(it);
      else
        ++it;
    }
    return;
  }
}

std::shared_ptr<LayoutPlan::Shape> LayoutPlan::shapeFor(std::vector<std::uint64_t>& form) {
  std::uint64_t h = hashOf(form);
  auto [a, b] = shapes_.equal_range(h);
  for (auto it = a; it != b; ++it)
    if (it->second->key == form) return it->second;
  auto s = std::make_shared<Shape>();
  s->key = std::move(form);
  shapes_.emplace(h, s);
  return s;
}

std::unique_ptr<LayoutPlan::Component> LayoutPlan::takeOrMake(std::vector<std::uint64_t>& key) {
  std::uint64_t h = hashOf(key);
  auto [a, b] = spare_.equal_range(h);
  for (auto it = a; it != b; ++it) {
    if (it->second->key != key) continue;
    std::unique_ptr<Component> c = std::move(it->second);
    spare_.erase(it);
    return c;
  }
  auto c = std::make_unique<Component>();
  c->key = std::move(key);
  return c;
}

void LayoutPlan::noteChanged(std::uint32_t var) {
  if (varStamp_[var] != epoch_) {
    varStamp_[var] = epoch_;
    changed_.push_back(var);
  }
  if (!propagating_) return;
  for (std::uint32_t i = byVarStart_[var]; i < byVarStart_[var + 1]; ++i) touch(byVar_[i]);
}

void LayoutPlan::touch(std::uint32_t ci) {
  std::uint32_t i = ownerIndex_[ci];
  switch (ownerKind_[ci]) {
    case Owner::none:
      break;
    case Owner::step:
      if (stepStamp_[i] == epoch_) break;
      stepStamp_[i] = epoch_;
      // Steps run in their order by a sweep over the range touched; a step only feeds later
      // ones, so the range grows ahead of the sweep.
      stepPos_ = std::min(stepPos_, i);
      stepHi_ = std::max(stepHi_, i);
      break;
    case Owner::check:
      if (checkStamp_[i] == epoch_) break;
      checkStamp_[i] = epoch_;
      checkQueue_.push_back(i);
      break;
    case Owner::component:
      if (compStamp_[i] == epoch_) break;
      compStamp_[i] = epoch_;
      compHeap_.push_back(i);
      std::push_heap(compHeap_.begin(), compHeap_.end(), std::greater<>());
      break;
  }
}

bool LayoutPlan::holds(std::uint32_t ci) const {
  double r = residue(ci);
  switch (cons_[ci].op) {
    case RelationalOperator::equal:
      return std::fabs(r) < kTolerance;
    case RelationalOperator::lessThanOrEqual:
      return r < kTolerance;
    case RelationalOperator::greaterThanOrEqual:
      return r > -kTolerance;
  }
  return true;
}

bool LayoutPlan::settleFailures(const std::vector<std::uint32_t>& failedGroups, bool conflict) {
  if (conflict) {
    needAll_ = true;
    return false;
  }
  for (std::uint32_t g : failedGroups)
    for (const Seed& s : seeds_)
      if (seedGroup_[s.var] == g) disabledSeed_[s.var] = 1;
  analyse();
  return true;
}

void LayoutPlan::runStep(const Step& s) {
  if (s.block != none) {
    solveBlock(blocks_[s.block], true);  // its coefficients were found regular in analyse()
    return;
  }
  // Its inputs, copied side by side in the order steps run.
  const PlanTerm* t = &stepTerms_[s.firstInput];
  double sum = constants_[s.con];
  for (std::uint32_t k = 0; k < s.inputCount; ++k) sum += t[k].coefficient * values[t[k].var];
  double v = -sum / s.coefficient;
  if (s.clamp != none) {
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    for (std::uint32_t ci : clamps_[s.clamp].bounds) {
      const Con& b = cons_[ci];
      const PlanTerm* bt = termsOf(b);
      double rest = constants_[ci], a = 0;
      for (std::uint32_t k = 0; k < b.termCount; ++k) {
        if (bt[k].var == s.var)
          a = bt[k].coefficient;
        else
          rest += bt[k].coefficient * values[bt[k].var];
      }
      // a * v + rest <= 0 (or >= 0): a bound on one side, which side by the sign of a.
      double edge = -rest / a;
      if ((b.op == RelationalOperator::lessThanOrEqual) == (a > 0))
        hi = std::min(hi, edge);
      else
        lo = std::max(lo, edge);
    }
    if (lo > hi + kTolerance) clampConflict_ = true;
    v = std::max(lo, std::min(hi, v));
  }
  if (v == values[s.var]) return;
  values[s.var] = v;
  noteChanged(s.var);
}

// Gaussian elimination with partial pivoting over the block's own variables; the others are
// settled before it and enter as constants.
bool LayoutPlan::solveBlock(Block& b, bool writeValues) {
  const std::size_t n = b.vars.size();
  b.matrix.assign(n * n, 0.0);
  b.rhs.assign(n, 0.0);
  std::size_t slot = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const Con& c = cons_[b.cons[r]];
    const PlanTerm* t = termsOf(c);
    double rest = constants_[b.cons[r]];
    for (std::uint32_t k = 0; k < c.termCount; ++k) {
      std::uint32_t col = b.cols[slot++];
      if (col == none)
        rest += t[k].coefficient * values[t[k].var];
      else
        b.matrix[r * n + col] += t[k].coefficient;
    }
    b.rhs[r] = -rest;
  }
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::fabs(b.matrix[r * n + col]) > std::fabs(b.matrix[pivot * n + col])) pivot = r;
    if (std::fabs(b.matrix[pivot * n + col]) < 1.0e-9) return false;
    if (pivot != col) {
      for (std::size_t k = 0; k < n; ++k) std::swap(b.matrix[pivot * n + k], b.matrix[col * n + k]);
      std::swap(b.rhs[pivot], b.rhs[col]);
    }
    for (std::size_t r = col + 1; r < n; ++r) {
      double f = b.matrix[r * n + col] / b.matrix[col * n + col];
      if (f == 0) continue;
      for (std::size_t k = col; k < n; ++k) b.matrix[r * n + k] -= f * b.matrix[col * n + k];
      b.rhs[r] -= f * b.rhs[col];
    }
  }
  for (std::size_t col = n; col-- > 0;) {
    double sum = b.rhs[col];
    for (std::size_t k = col + 1; k < n; ++k) sum -= b.matrix[col * n + k] * b.rhs[k];
    b.rhs[col] = sum / b.matrix[col * n + col];
  }
  if (!writeValues) return true;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t var = b.vars[i];
    if (b.rhs[i] == values[var]) continue;
    values[var] = b.rhs[i];
    noteChanged(var);
  }
  return true;
}

// Required equalities are matched to the unknowns they fix (augmenting paths); equalities that
// need each other's unknowns form blocks (strongly connected, Tarjan), found with what they
// read before them. A block whose unknowns are all matched inside it or in blocks settled
// before it, and whose equations are regular, has one solution whatever else holds: it is
// settled. Anything depending on an unknown no equality fixes stays for the systems.
bool LayoutPlan::settleBlocks(std::uint32_t from, std::vector<std::uint8_t>& state,
                              std::vector<std::uint32_t>& unknowns, std::vector<std::uint8_t>& isStep,
                              std::vector<std::uint32_t>& queue) {
  constexpr std::size_t kMaxBlock = 64;
  const auto nc = static_cast<std::uint32_t>(cons_.size());
  std::vector<std::uint32_t> eqs;
  for (std::uint32_t ci = from; ci < nc; ++ci)
    if (!isStep[ci] && unknowns[ci] >= 2 && cons_[ci].required() && cons_[ci].op == RelationalOperator::equal)
      eqs.push_back(ci);
  if (eqs.empty()) return false;
  const auto ne = static_cast<std::uint32_t>(eqs.size());
  std::vector<std::uint32_t> matchVar(varCount_, none), matchEq(ne, none);
  for (std::uint32_t e = 0; e < ne; ++e) {
    const PlanTerm* t = termsOf(cons_[eqs[e]]);
    for (std::uint32_t k = 0; k < cons_[eqs[e]].termCount && matchEq[e] == none; ++k)
      if (state[t[k].var] == unknown && matchVar[t[k].var] == none) {
        matchVar[t[k].var] = e;
        matchEq[e] = t[k].var;
      }
  }
  // Augmenting paths, within a budget: an equality left unmatched only leaves more to the systems.
  std::vector<std::uint32_t> seen(varCount_, 0);
  std::uint32_t stamp = 0;
  std::size_t budget = 32 * terms_.size() + 1024;
  std::function<bool(std::uint32_t)> augment = [&](std::uint32_t e) -> bool {
    const PlanTerm* t = termsOf(cons_[eqs[e]]);
    for (std::uint32_t k = 0; k < cons_[eqs[e]].termCount; ++k) {
      std::uint32_t v = t[k].var;
      if (state[v] != unknown || seen[v] == stamp || budget == 0) continue;
      seen[v] = stamp;
      --budget;
      if (matchVar[v] == none || augment(matchVar[v])) {
        matchVar[v] = e;
        matchEq[e] = v;
        return true;
      }
    }
    return false;
  };
  for (std::uint32_t e = 0; e < ne && budget > 0; ++e)
    if (matchEq[e] == none) {
      ++stamp;
      augment(e);
    }

  // Tarjan over matched equalities: e reads v, which the equality matched to v fixes.
  std::vector<std::uint32_t> index(ne, none), low(ne, 0), sccOf(ne, none), stack;
  std::vector<std::uint8_t> onStack(ne, 0);
  std::vector<std::vector<std::uint32_t>> sccs;
  std::uint32_t counter = 0;
  std::function<void(std::uint32_t)> connect = [&](std::uint32_t e) {
    index[e] = low[e] = counter++;
    stack.push_back(e);
    onStack[e] = 1;
    const PlanTerm* t = termsOf(cons_[eqs[e]]);
    for (std::uint32_t k = 0; k < cons_[eqs[e]].termCount; ++k) {
      std::uint32_t v = t[k].var;
      if (state[v] != unknown || v == matchEq[e]) continue;
      std::uint32_t f = matchVar[v];
      if (f == none) continue;
      if (index[f] == none) {
        connect(f);
        low[e] = std::min(low[e], low[f]);
      } else if (onStack[f]) {
        low[e] = std::min(low[e], index[f]);
      }
    }
    if (low[e] != index[e]) return;
    std::vector<std::uint32_t> scc;
    std::uint32_t f;
    do {
      f = stack.back();
      stack.pop_back();
      onStack[f] = 0;
      sccOf[f] = static_cast<std::uint32_t>(sccs.size());
      scc.push_back(f);
    } while (f != e);
    sccs.push_back(std::move(scc));
  };
  for (std::uint32_t e = 0; e < ne; ++e)
    if (matchEq[e] != none && index[e] == none) connect(e);

  // Blocks come out with what they read first.
  std::vector<std::uint8_t> settled(sccs.size(), 0);
  std::vector<std::uint32_t> colOf(varCount_, none);
  bool any = false;
  auto fix = [&](std::uint32_t var) {
    state[var] = hard;
    for (std::uint32_t i = byVarStart_[var]; i < byVarStart_[var + 1]; ++i) {
      std::uint32_t d = byVar_[i];
      if (--unknowns[d] == 1 && cons_[d].required() && cons_[d].op == RelationalOperator::equal) queue.push_back(d);
    }
  };
  for (std::uint32_t b = 0; b < sccs.size(); ++b) {
    const auto& scc = sccs[b];
    bool ok = scc.size() <= kMaxBlock;
    for (std::size_t i = 0; ok && i < scc.size(); ++i) {
      const PlanTerm* t = termsOf(cons_[eqs[scc[i]]]);
      for (std::uint32_t k = 0; ok && k < cons_[eqs[scc[i]]].termCount; ++k) {
        std::uint32_t v = t[k].var;
        if (state[v] != unknown) continue;
        std::uint32_t f = matchVar[v];
        ok = f != none && (sccOf[f] == b || settled[sccOf[f]]);
      }
    }
    if (!ok) continue;
    if (scc.size() == 1) {
      std::uint32_t ci = eqs[scc[0]], var = matchEq[scc[0]];
      steps_.push_back(Step{ci, var});
      isStep[ci] = 1;
      fix(var);
      settled[b] = 1;
      any = true;
      continue;
    }
    Block block;
    for (std::uint32_t e : scc) {
      block.cons.push_back(eqs[e]);
      colOf[matchEq[e]] = static_cast<std::uint32_t>(block.vars.size());
      block.vars.push_back(matchEq[e]);
    }
    std::sort(block.cons.begin(), block.cons.end());
    for (std::uint32_t ci : block.cons) {
      const PlanTerm* t = termsOf(cons_[ci]);
      for (std::uint32_t k = 0; k < cons_[ci].termCount; ++k)
        block.cols.push_back(state[t[k].var] == unknown ? colOf[t[k].var] : none);
    }
    for (std::uint32_t v : block.vars) colOf[v] = none;
    if (!solveBlock(block, false)) continue;  // singular: left to a solver
    const auto bi = static_cast<std::uint32_t>(blocks_.size());
    steps_.push_back(Step{block.cons[0], none, bi});
    for (std::uint32_t ci : block.cons) isStep[ci] = 1;
    std::vector<std::uint32_t> vars = block.vars;
    blocks_.push_back(std::move(block));
    for (std::uint32_t v : vars) fix(v);
    settled[b] = 1;
    any = true;
  }
  return any;
}

LayoutPlan::Outcome LayoutPlan::solve() {
  if (++epoch_ == 0) {
    // Stamps of long ago could pass for this solve's.
    for (auto* v : {&varStamp_, &stepStamp_, &stepRun_, &checkStamp_, &compStamp_}) std::fill(v->begin(), v->end(), 0u);
    epoch_ = 1;
  }
  changed_.clear();
  return needAll_ ? solveAll() : solveChanged();
}

LayoutPlan::Outcome LayoutPlan::solveAll() {
  propagating_ = false;
  for (;;) {
    pendingCons_.clear();
    clampConflict_ = false;
    for (const Step& s : steps_) runStep(s);
    std::vector<std::uint32_t> failed;
    bool conflict = clampConflict_;
    for (const Check& ch : checks_) {
      if (holds(ch.con)) continue;
      if (ch.group == none)
        conflict = true;
      else
        failed.push_back(ch.group);
    }
    if (conflict || !failed.empty()) {
      if (!settleFailures(failed, conflict)) return Outcome::conflict;
      continue;
    }
    for (auto& c : components_)
      if (!c->solve(*this)) {
        needAll_ = true;
        return Outcome::conflict;
      }
    for (std::size_t i = 0; i < knownVars_.size(); ++i) lastKnown_[i] = values[knownVars_[i]];
    needAll_ = false;
    return Outcome::solved;
  }
}

LayoutPlan::Outcome LayoutPlan::solveChanged() {
  propagating_ = true;
  stepPos_ = none;
  stepHi_ = 0;
  compHeap_.clear();
  checkQueue_.clear();
  for (std::size_t i = 0; i < knownVars_.size(); ++i) {
    double v = values[knownVars_[i]];
    if (v == lastKnown_[i]) continue;
    lastKnown_[i] = v;
    noteChanged(knownVars_[i]);
  }
  for (std::uint32_t ci : pendingCons_) touch(ci);
  pendingCons_.clear();
  // Steps come in the order they settle, so each reads only values before it.
  clampConflict_ = false;
  // A sweep instead of a queue: a resize runs most steps, and a stamp read in order costs less
  // than a heap's reordering. Should a step be touched behind the sweep, the sweep goes back
  // (touch() moves stepPos_), passing over what already ran.
  while (stepPos_ <= stepHi_) {
    std::uint32_t i = stepPos_++;
    if (stepStamp_[i] != epoch_ || stepRun_[i] == epoch_) continue;
    stepRun_[i] = epoch_;
    runStep(steps_[i]);
  }
  std::vector<std::uint32_t> failed;
  bool conflict = clampConflict_;
  for (std::uint32_t i : checkQueue_) {
    if (holds(checks_[i].con)) continue;
    if (checks_[i].group == none)
      conflict = true;
    else
      failed.push_back(checks_[i].group);
  }
  checkQueue_.clear();
  if (conflict || !failed.empty()) {
    propagating_ = false;
    if (!settleFailures(failed, conflict)) return Outcome::conflict;
    return solveAll();
  }
  // Systems come in solving order: one hanging from another comes after it.
  while (!compHeap_.empty()) {
    std::pop_heap(compHeap_.begin(), compHeap_.end(), std::greater<>());
    std::uint32_t i = compHeap_.back();
    compHeap_.pop_back();
    if (!components_[i]->solve(*this)) {
      propagating_ = false;
      needAll_ = true;
      return Outcome::conflict;
    }
  }
  propagating_ = false;
  return Outcome::solved;
}

}  // namespace layout
