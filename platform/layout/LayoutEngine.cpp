#include "platform/layout/LayoutEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/layout/ItemState.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/foundation/Log.h"

namespace layout {

void logWarning(const std::string& message) { foundation::log(foundation::LogLevel::warning, "layout", message); }

namespace {
// Edits (the root's size, hand-placed frames) hold above any sum of non-required errors a
// screen can make: a window is as wide as it is, however many cells would like it wider.
const double kEditStrength = strength::create(1000.0, 0.0, 0.0);

double tidy(double v) {
  double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0 : r;
}

void eraseOne(std::vector<LayoutEngine*>& v, LayoutEngine* e) {
  auto it = std::find(v.begin(), v.end(), e);
  if (it != v.end()) v.erase(it);
}
}  // namespace

struct LayoutEngine::Vars {
  using Kind = ItemKind;
  LayoutItem* item = nullptr;
  Kind kind = Kind::solved;
  std::uint32_t base = 0;  // the plan's variables base*4 + (left, top, width, height)
  Variable left, top, width, height;
  int refs = 0;               // installed constraints and guides that use these variables
  bool materialized = false;  // its own constraints and edits are in the solver

  // root and fixed: edits; root has left and top pinned
  std::vector<Constraint> own;  // pins, guide links, intrinsic constraints
  foundation::Rect fixedRect{-1, -1, -1, -1};
  // solved with an intrinsic size
  foundation::Size intrinsic{noIntrinsicMetric, noIntrinsicMetric};
  float hug[2] = {0, 0}, resist[2] = {0, 0};
  std::vector<Constraint> intrinsicConstraints;
  // guide
  Vars* owner = nullptr;
  foundation::EdgeInsets insets;
  // what the plan was built with
  foundation::Size planIntrinsic{noIntrinsicMetric, noIntrinsicMetric};
  float planHug[2] = {0, 0}, planResist[2] = {0, 0};
  std::vector<std::uint32_t> planSources;  // plan constraints whose constant its metrics give
  bool inPlan = false;                     // the plan holds its variables
};

struct LayoutEngine::Source {
  // retired: taken out of the plan with what it belonged to; its pointers are not read again.
  enum Kind : std::uint8_t { part, guide, intrinsic, retired } kind;
  std::uint8_t which;  // part index, guide edge, intrinsic axis
  bool metrics;        // a part whose constant depends on baselines
  LayoutConstraint* constraint;
  Vars* vars;
  Vars* second;
};

namespace {
bool isBaseline(Attribute a) { return a == Attribute::firstBaseline || a == Attribute::lastBaseline; }
}  // namespace

namespace {
bool gCrossCheck = false;
std::size_t gMismatches = 0;
}  // namespace

void LayoutEngine::setCrossCheck(bool on) { gCrossCheck = on; }
std::size_t LayoutEngine::crossCheckMismatches() { return gMismatches; }

LayoutEngine::LayoutEngine(LayoutItem* root) : root_(root) {}

LayoutEngine::~LayoutEngine() {
  for (LayoutConstraint* c : installedList()) c->setEngine(nullptr);
  for (auto& [item, v] : items_)
    if (item->layoutState()) eraseOne(item->layoutState()->engines, this);
}

std::vector<LayoutConstraint*> LayoutEngine::installedList() const {
  std::vector<LayoutConstraint*> out;
  out.reserve(installed_.size());
  for (auto& [c, seq] : installed_) out.push_back(c);
  return out;
}

std::vector<LayoutConstraint*> LayoutEngine::installedInOrder() const {
  std::vector<std::pair<std::uint64_t, LayoutConstraint*>> v;
  v.reserve(installed_.size());
  for (auto& [c, seq] : installed_) v.emplace_back(seq, c);
  std::sort(v.begin(), v.end());
  std::vector<LayoutConstraint*> out;
  out.reserve(v.size());
  for (auto& [seq, c] : v) out.push_back(c);
  return out;
}

void LayoutEngine::structureChanged() {
  structureDirty_ = true;
  markDirty();
}

LayoutEngine* LayoutEngine::engineFor(LayoutItem* container) {
  for (LayoutItem* x = container; x; x = x->layoutParent())
    if (LayoutEngine* e = x->ownLayoutEngine()) return e;
  return nullptr;
}

void LayoutEngine::markDirty() {
  if (dirty_) return;
  dirty_ = true;
  if (!solving_) root_->layoutEngineNeedsSolve();
}

// ---- Items ----

LayoutEngine::Vars* LayoutEngine::varsFor(LayoutItem* item) {
  auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second.get();
}

LayoutEngine::ItemKind LayoutEngine::kindOf(LayoutItem* item) const {
  if (item == root_) return Vars::Kind::root;
  if (item->isLayoutGuide() && static_cast<LayoutGuide*>(item)->followsOwner()) return Vars::Kind::guide;
  if (item->translatesAutoresizingMaskIntoConstraints()) return Vars::Kind::fixed;
  return Vars::Kind::solved;
}

LayoutEngine::Vars* LayoutEngine::ensureVars(LayoutItem* item) {
  if (Vars* v = varsFor(item)) return v;
  auto owned = std::make_unique<Vars>();
  Vars* v = owned.get();
  v->item = item;
  v->kind = kindOf(item);
  if (!freeBases_.empty()) {
    v->base = freeBases_.back();
    freeBases_.pop_back();
  } else {
    v->base = nextBase_++;
  }
  plan_.forgetVariables(v->base * 4, 4);
  items_.emplace(item, std::move(owned));
  item->ensureLayoutState().engines.push_back(this);
  if (v->kind == Vars::Kind::guide) {
    v->owner = ensureVars(item->layoutParent());
    v->owner->refs++;
  }
  return v;
}

void LayoutEngine::dematerialize(Vars& v) {
  if (!v.materialized) return;
  for (auto& c : v.own) solver_.removeConstraint(c);
  v.own.clear();
  for (auto& c : v.intrinsicConstraints) solver_.removeConstraint(c);
  v.intrinsicConstraints.clear();
  for (Variable* e : {&v.left, &v.top, &v.width, &v.height})
    if (solver_.hasEditVariable(*e)) solver_.removeEditVariable(*e);
  v.intrinsic = {noIntrinsicMetric, noIntrinsicMetric};
  v.fixedRect = {-1, -1, -1, -1};
  v.materialized = false;
  if (v.kind == Vars::Kind::fixed) fixed_.erase(&v);
  if (v.kind == Vars::Kind::guide) guides_.erase(&v);
  if (v.kind == Vars::Kind::solved) solved_.erase(&v);
}

void LayoutEngine::materialize(Vars& v) {
  if (v.materialized) return;
  v.materialized = true;
  switch (v.kind) {
    case Vars::Kind::root: {
      Constraint l = makeConstraint(v.left, RelationalOperator::equal, 0.0);
      Constraint t = makeConstraint(v.top, RelationalOperator::equal, 0.0);
      solver_.addConstraint(l);
      solver_.addConstraint(t);
      v.own = {l, t};
      solver_.addEditVariable(v.width, kEditStrength);
      solver_.addEditVariable(v.height, kEditStrength);
      rootVars_ = &v;
      if (lastSize_.width >= 0) {
        solver_.suggestValue(v.width, lastSize_.width);
        solver_.suggestValue(v.height, lastSize_.height);
      }
      break;
    }
    case Vars::Kind::fixed:
      for (Variable* e : {&v.left, &v.top, &v.width, &v.height}) solver_.addEditVariable(*e, kEditStrength);
      fixed_.insert(&v);
      updateFixed(v);
      break;
    case Vars::Kind::guide:
      materialize(*v.owner);
      guides_.insert(&v);
      updateGuide(v, true);
      break;
    case Vars::Kind::solved:
      solved_.insert(&v);
      updateIntrinsic(v);
      break;
  }
}

void LayoutEngine::release(LayoutItem* item) {
  auto it = items_.find(item);
  if (it == items_.end()) return;
  Vars& v = *it->second;
  if (--v.refs > 0) return;
  dematerialize(v);
  if (rootVars_ == &v) rootVars_ = nullptr;
  Vars* owner = v.owner;
  if (item->layoutState()) eraseOne(item->layoutState()->engines, this);
  if (planCurrent() && !v.inPlan) {
    freeBases_.push_back(v.base);  // added since the plan was built, and gone before it was solved
  } else if (planCurrent()) {
    retireItem(v);
    markDirty();
  } else {
    freeBases_.push_back(v.base);
    structureChanged();
  }
  items_.erase(it);
  if (owner) release(owner->item);
}

void LayoutEngine::forget(LayoutItem* item) {
  Vars* v = varsFor(item);
  if (!v) return;
  for (LayoutConstraint* c : installedList())
    if (c->firstItem() == item || c->secondItem() == item) uninstall(c);
  v = varsFor(item);
  if (!v) return;
  v->refs = 1;
  release(item);
}

// A constraint's first item becomes solved when it is made; an item first met as a target
// may have been fixed until then.
void LayoutEngine::refreshKind(Vars& v) {
  Vars::Kind k = kindOf(v.item);
  if (k == v.kind) return;
  bool was = v.materialized;
  dematerialize(v);
  v.kind = k;
  if (was) materialize(v);
}

// ---- Expressions ----

Expression LayoutEngine::expressionFor(Vars& v, Attribute a) {
  if (isMarginAttribute(a)) {
    if (LayoutItem* m = v.item->layoutMarginsItem()) {
      if (Vars* mv = varsFor(m)) {
        materialize(*mv);
        return expressionFor(*mv, withoutMargin(a));
      }
    }
  }
  switch (a) {
    case Attribute::left:
    case Attribute::leading:
    case Attribute::leftMargin:
    case Attribute::leadingMargin:
      return v.left;
    case Attribute::right:
    case Attribute::trailing:
    case Attribute::rightMargin:
    case Attribute::trailingMargin:
      return Expression(v.left) + Expression(v.width);
    case Attribute::top:
    case Attribute::topMargin:
      return v.top;
    case Attribute::bottom:
    case Attribute::bottomMargin:
      return Expression(v.top) + Expression(v.height);
    case Attribute::width:
      return v.width;
    case Attribute::height:
      return v.height;
    case Attribute::centerX:
    case Attribute::centerXWithinMargins:
      return Expression(v.left) + Expression(Term(v.width, 0.5));
    case Attribute::centerY:
    case Attribute::centerYWithinMargins:
      return Expression(v.top) + Expression(Term(v.height, 0.5));
    case Attribute::firstBaseline: {
      double off = v.item->firstBaselineOffset();
      return Expression(v.top) + Expression(off >= 0 ? off : 0.0);
    }
    case Attribute::lastBaseline: {
      double off = v.item->lastBaselineOffsetFromBottom();
      return Expression(v.top) + Expression(v.height) - Expression(off >= 0 ? off : 0.0);
    }
    case Attribute::notAnAttribute:
      return 0.0;
  }
  return 0.0;
}

// ---- Constraints ----

// The margin guides a constraint's margin attributes refer to, one entry per use.
std::vector<LayoutItem*> LayoutEngine::marginItems(LayoutConstraint* c) {
  std::vector<LayoutItem*> out;
  for (auto& p : c->parts()) {
    if (isMarginAttribute(p.first) && c->firstItem())
      if (LayoutItem* m = c->firstItem()->layoutMarginsItem()) out.push_back(m);
    if (isMarginAttribute(p.second) && c->secondItem())
      if (LayoutItem* m = c->secondItem()->layoutMarginsItem()) out.push_back(m);
  }
  return out;
}

void LayoutEngine::install(LayoutConstraint* c) {
  if (installed_.count(c)) return;
  c->setEngine(this);
  installed_.emplace(c, installSeq_++);
  for (LayoutItem* x : {c->firstItem(), c->secondItem()}) {
    if (!x) continue;
    ensureVars(x)->refs++;
  }
  for (LayoutItem* m : marginItems(c)) ensureVars(m)->refs++;
  if (!planCurrent()) {
    structureChanged();
    return;
  }
  // Added to the plan at the next solve, without building it again where the plan allows.
  for (auto& part : c->mutableParts()) part.planSource = UINT32_MAX;
  appended_.push_back(c);
  markDirty();
}

void LayoutEngine::uninstall(LayoutConstraint* c) {
  if (!installed_.erase(c)) return;
  if (full_) removeParts(c);
  for (auto& part : c->mutableParts()) part.solverConstraint = Constraint();
  if (auto pending = std::find(appended_.begin(), appended_.end(), c); pending != appended_.end())
    appended_.erase(pending);  // it never reached the plan
  else if (!retireParts(c))
    structureChanged();
  c->setEngine(nullptr);
  for (LayoutItem* x : {c->firstItem(), c->secondItem()})
    if (x) release(x);
  for (LayoutItem* m : marginItems(c)) release(m);
  markDirty();
}

void LayoutEngine::replace(LayoutConstraint* old, LayoutConstraint* nu) {
  auto it = installed_.find(old);
  if (it == installed_.end()) return;
  installed_.erase(it);
  // Later than every constraint there is, as a constraint made anew would be.
  installed_.emplace(nu, installSeq_++);
  nu->setEngine(this);
  old->setEngine(nullptr);
  bool constants = false;
  auto& from = old->mutableParts();
  auto& to = nu->mutableParts();
  for (std::size_t i = 0; i < to.size(); ++i) {
    to[i].planSource = from[i].planSource;
    to[i].solverConstraint = from[i].solverConstraint;
    from[i].planSource = UINT32_MAX;
    from[i].solverConstraint = Constraint();
    if (to[i].planSource < sources_.size() && sources_[to[i].planSource].constraint == old)
      sources_[to[i].planSource].constraint = nu;
    constants |= to[i].constant != from[i].constant;
  }
  std::replace(appended_.begin(), appended_.end(), old, nu);
  if (constants) constantChanged(nu);
}

// ---- Taking out without building the plan again ----

// A constraint going out of a plan that is solving: its parts are marked, and the plan takes
// them out at the next solve (or is built again when it cannot).
bool LayoutEngine::retireParts(LayoutConstraint* c) {
  if (!planCurrent()) return false;
  auto& parts = c->mutableParts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::uint32_t ps = parts[i].planSource;
    if (ps >= sources_.size() || sources_[ps].kind != Source::part || sources_[ps].constraint != c ||
        sources_[ps].which != i)
      return false;
  }
  for (auto& part : parts) {
    sources_[part.planSource].kind = Source::retired;
    retiredSources_.push_back(part.planSource);
    part.planSource = UINT32_MAX;
  }
  markDirty();
  return true;
}

// An item going out of a plan that is solving: what the plan keeps of it no longer points to
// it. Its base stays taken until the plan is built again.
void LayoutEngine::retireItem(Vars& v) {
  for (std::uint32_t i = 0; i < sources_.size(); ++i) {
    Source& s = sources_[i];
    if (s.kind == Source::retired || (s.vars != &v && s.second != &v)) continue;
    s.kind = Source::retired;
    retiredSources_.push_back(i);
  }
  for (auto* list : {&planSolved_, &planGuides_, &planFixed_}) {
    auto it = std::find(list->begin(), list->end(), &v);
    if (it != list->end()) list->erase(it);
  }
  if (v.base < slots_.size()) {
    planByBase_[v.base] = nullptr;
    slots_[v.base] = Slot{};
  }
  framesOrigin_.erase(std::remove(framesOrigin_.begin(), framesOrigin_.end(), v.base), framesOrigin_.end());
  retiredBases_.push_back(v.base);
}

void LayoutEngine::applyRetired() {
  std::vector<std::uint32_t> vars;
  vars.reserve(retiredBases_.size() * 4);
  for (std::uint32_t b : retiredBases_)
    for (std::uint32_t i = 0; i < 4; ++i) vars.push_back(b * 4 + i);
  // A solved item placed in the space of one going out is placed from frames once the plan is
  // built again: only a new plan gives that.
  bool placedInside = false;
  for (std::uint32_t b : retiredBases_) {
    if (b + 1 >= childStart_.size()) continue;
    for (std::uint32_t i = childStart_[b]; i < childStart_[b + 1]; ++i)
      placedInside |= slots_[children_[i]].item != nullptr;
  }
  // Sources are numbered as the plan's constraints.
  bool retired = !placedInside && plan_.retire(retiredSources_, vars);
  heldBases_.insert(heldBases_.end(), retiredBases_.begin(), retiredBases_.end());
  retiredSources_.clear();
  retiredBases_.clear();
  if (!retired) buildPlan();
}

void LayoutEngine::addParts(LayoutConstraint* c) {
  Vars* a = varsFor(c->firstItem());
  Vars* b = c->secondItem() ? varsFor(c->secondItem()) : nullptr;
  if (!a) return;
  refreshKind(*a);
  materialize(*a);
  if (b) {
    refreshKind(*b);
    materialize(*b);
  }
  RelationalOperator op = c->relation() == Relation::equal             ? RelationalOperator::equal
                          : c->relation() == Relation::lessThanOrEqual ? RelationalOperator::lessThanOrEqual
                                                                       : RelationalOperator::greaterThanOrEqual;
  double s = strengthForPriority(c->priority());
  for (auto& part : c->mutableParts()) {
    Expression lhs = expressionFor(*a, part.first);
    Expression rhs = part.constant;
    if (b && part.second != Attribute::notAnAttribute)
      rhs = expressionFor(*b, part.second) * c->multiplier() + Expression(part.constant);
    Constraint sc = makeConstraint(lhs, op, rhs, s);
    SolverError err = solver_.addConstraint(sc);
    if (err == SolverError::none) {
      part.solverConstraint = sc;
    } else {
      part.solverConstraint = Constraint();
      logWarning(fmt::format("unable to satisfy {} ({}); it is broken and left out.\n  items: {}{}", c->description(),
                             describe(err), c->firstItem()->layoutDescription(),
                             c->secondItem() ? "; " + c->secondItem()->layoutDescription() : std::string()));
      ++brokenCount_;
    }
  }
}

void LayoutEngine::removeParts(LayoutConstraint* c) {
  for (auto& part : c->mutableParts()) {
    if (!part.solverConstraint.isNull()) solver_.removeConstraint(part.solverConstraint);
    part.solverConstraint = Constraint();
  }
}

void LayoutEngine::constantChanged(LayoutConstraint* c) {
  markDirty();
  // Still to be added to the plan, which then reads its constants.
  if (planCurrent() && std::find(appended_.begin(), appended_.end(), c) != appended_.end()) return;
  if (!full_ && !structureDirty_) {
    for (auto& part : c->parts()) {
      if (part.planSource == UINT32_MAX)
        constantsDirty_ = true;
      else
        pendingSources_.push_back(part.planSource);
    }
  } else {
    constantsDirty_ = true;
  }
  if (!full_ || structureDirty_) return;
  Vars* a = varsFor(c->firstItem());
  Vars* b = c->secondItem() ? varsFor(c->secondItem()) : nullptr;
  if (!a) return;
  for (std::size_t i = 0; i < c->parts().size(); ++i) {
    auto& part = c->mutableParts()[i];
    if (part.solverConstraint.isNull()) continue;
    double k = attributeConstant(*a, part.first) - part.constant;
    if (b && part.second != Attribute::notAnAttribute) k -= attributeConstant(*b, part.second) * c->multiplier();
    if (solver_.setConstant(part.solverConstraint, k) != SolverError::none) {
      structureDirty_ = true;  // rebuilt from scratch at the next solve
      return;
    }
  }
}

void LayoutEngine::flushPending() {
  if (!full_) enterFull();
}

// ---- Intrinsic sizes, hand-placed frames, guides ----

void LayoutEngine::updateIntrinsic(Vars& v) {
  // A cross-check solves what the plan solved; asking the item again may change it (a wrapping
  // label remembers the width it measured at).
  foundation::Size s = crossChecking_ ? v.planIntrinsic : v.item->intrinsicContentSize();
  float hug[2] = {v.item->contentHuggingPriority(Axis::horizontal), v.item->contentHuggingPriority(Axis::vertical)};
  float res[2] = {v.item->contentCompressionResistancePriority(Axis::horizontal),
                  v.item->contentCompressionResistancePriority(Axis::vertical)};
  if (s == v.intrinsic && std::equal(hug, hug + 2, v.hug) && std::equal(res, res + 2, v.resist)) return;
  for (auto& c : v.intrinsicConstraints) solver_.removeConstraint(c);
  v.intrinsicConstraints.clear();
  v.intrinsic = s;
  std::copy(hug, hug + 2, v.hug);
  std::copy(res, res + 2, v.resist);
  auto add = [&](const Variable& var, double value, int axis) {
    if (value < 0) return;
    Constraint grow =
        makeConstraint(var, RelationalOperator::greaterThanOrEqual, value, strengthForPriority(res[axis]));
    Constraint shrink = makeConstraint(var, RelationalOperator::lessThanOrEqual, value, strengthForPriority(hug[axis]));
    for (auto& c : {grow, shrink})
      if (solver_.addConstraint(c) == SolverError::none) v.intrinsicConstraints.push_back(c);
  };
  add(v.width, s.width, 0);
  add(v.height, s.height, 1);
}

void LayoutEngine::intrinsicSizeChanged(LayoutItem* item) {
  Vars* v = varsFor(item);
  if (!v || v->kind != Vars::Kind::solved) return;
  if (!full_ && !v->inPlan) return;  // the plan reads its size when it takes the item in
  if (!full_) {
    foundation::Size s = item->intrinsicContentSize();
    bool same = (s.width >= 0) == (v->planIntrinsic.width >= 0) && (s.height >= 0) == (v->planIntrinsic.height >= 0);
    for (int a = 0; a < 2; ++a) {
      Axis axis = a ? Axis::vertical : Axis::horizontal;
      same = same && item->contentHuggingPriority(axis) == v->planHug[a] &&
             item->contentCompressionResistancePriority(axis) == v->planResist[a];
    }
    v->planIntrinsic = s;
    // Its intrinsic sizes and the baselines constrained to it.
    pendingSources_.insert(pendingSources_.end(), v->planSources.begin(), v->planSources.end());
    if (same)
      markDirty();
    else
      structureChanged();
    return;
  }
  if (!v->materialized) return;
  updateIntrinsic(*v);
  // Baselines are offsets of the item's own metrics.
  for (LayoutConstraint* c : installedList()) {
    if (c->firstItem() != item && c->secondItem() != item) continue;
    for (auto& p : c->parts()) {
      bool baseline = p.first == Attribute::firstBaseline || p.first == Attribute::lastBaseline ||
                      p.second == Attribute::firstBaseline || p.second == Attribute::lastBaseline;
      if (baseline) {
        constantChanged(c);
        break;
      }
    }
  }
  markDirty();
}

// The item's rectangle in the root's space, from the frames as they are now.
foundation::Rect LayoutEngine::rootRectFromFrames(LayoutItem* item) {
  if (item == root_) {
    foundation::Rect f = item->layoutFrame();
    return {0, 0, f.width(), f.height()};
  }
  foundation::Rect f = item->layoutFrame();
  foundation::Point o = parentOrigin(item);
  return f.offsetBy(o.x, o.y);
}

// Where the item's parent space starts in the root's space.
foundation::Point LayoutEngine::parentOrigin(LayoutItem* item) {
  LayoutItem* p = item->layoutParent();
  if (!p || p == root_ || item == root_) return {0, 0};
  if (Vars* pv = varsFor(p); pv && (pv->materialized || !full_) && pv->kind != Vars::Kind::fixed) {
    // The plan's values are the solution while it solves; the variables are the solver's.
    if (!full_ && pv->base * 4 + 1 < plan_.values.size())
      return {plan_.values[pv->base * 4], plan_.values[pv->base * 4 + 1]};
    return {pv->left.value(), pv->top.value()};
  }
  foundation::Rect r = rootRectFromFrames(p);
  return r.origin;
}

void LayoutEngine::updateFixed(Vars& v) {
  foundation::Rect r = rootRectFromFrames(v.item);
  if (r == v.fixedRect) return;
  v.fixedRect = r;
  solver_.suggestValue(v.left, r.x());
  solver_.suggestValue(v.top, r.y());
  solver_.suggestValue(v.width, r.width());
  solver_.suggestValue(v.height, r.height());
  markDirty();
}

void LayoutEngine::updateGuide(Vars& v, bool force) {
  foundation::EdgeInsets in = static_cast<LayoutGuide*>(v.item)->insets();
  if (!force && in == v.insets) return;
  v.insets = in;
  for (auto& c : v.own) solver_.removeConstraint(c);
  Vars& o = *v.owner;
  v.own = {
      makeConstraint(v.left, RelationalOperator::equal, Expression(o.left) + Expression(in.left)),
      makeConstraint(v.top, RelationalOperator::equal, Expression(o.top) + Expression(in.top)),
      makeConstraint(v.width, RelationalOperator::equal, Expression(o.width) - Expression(in.left + in.right)),
      makeConstraint(v.height, RelationalOperator::equal, Expression(o.height) - Expression(in.top + in.bottom)),
  };
  for (auto& c : v.own) solver_.addConstraint(c);
  markDirty();
}

void LayoutEngine::frameChangedByHand(LayoutItem* item) {
  Vars* v = varsFor(item);
  if (!v) {
    if (carriers_.count(item)) markDirty();
    return;
  }
  if (!full_) {
    if (v->kind == Vars::Kind::fixed || v->kind == Vars::Kind::guide) markDirty();
    // Put back where the plan has it at the next solve.
    if (v->kind == Vars::Kind::solved) handMoved_.push_back(item);
    return;
  }
  if (!v->materialized) return;
  if (v->kind == Vars::Kind::fixed)
    updateFixed(*v);
  else if (v->kind == Vars::Kind::guide)
    updateGuide(*v, false);
}

void LayoutEngine::guideInsetsChanged(LayoutItem* guide) {
  if (!full_) {
    if (varsFor(guide)) markDirty();
    return;
  }
  frameChangedByHand(guide);
}

// ---- Solving ----

bool LayoutEngine::solve(foundation::Size rootSize) {
  if (!dirty_ && rootSize == lastSize_) return false;
  solving_ = true;
  lastSize_ = rootSize;
  bool changed = false;
  // Frames written can change what they depend on (a wrapping label's height follows its
  // width): what is told during the solve is solved again, a few times at most.
  for (int attempt = 0; attempt < 3; ++attempt) {
    dirty_ = false;
    if (structureDirty_) {
      if (full_) leaveFull();
      structureDirty_ = false;
      buildPlan();
    } else if (!full_) {
      if (!retiredSources_.empty() || !retiredBases_.empty()) applyRetired();
      if (!appended_.empty()) appendToPlan();
    }
    if (full_ || !solveByPlan(changed)) changed |= solveFull();
    if (!dirty_) break;
  }
  dirty_ = false;
  solving_ = false;
  return changed;
}

bool LayoutEngine::solveFull() {
  flushPending();
  if (rootVars_ && rootVars_->materialized) {
    solver_.suggestValue(rootVars_->width, lastSize_.width);
    solver_.suggestValue(rootVars_->height, lastSize_.height);
  }
  bool changed = false;
  // Hand-placed items inside solved ones move with them; a few rounds settle that.
  for (int round = 0; round < 3; ++round) {
    for (Vars* g : guides_) updateGuide(*g, false);
    solver_.updateVariables();
    changed |= writeFrames();
    dirty_ = false;
    for (Vars* f : fixed_) updateFixed(*f);
    if (!dirty_) break;
  }
  return changed;
}

// ---- The plan ----

void LayoutEngine::appendTerms(Vars& v, Attribute a, double k, std::vector<PlanTerm>& out) {
  if (isMarginAttribute(a)) {
    if (LayoutItem* m = v.item->layoutMarginsItem())
      if (Vars* mv = varsFor(m)) return appendTerms(*mv, withoutMargin(a), k, out);
  }
  std::uint32_t l = v.base * 4, t = l + 1, w = l + 2, h = l + 3;
  switch (a) {
    case Attribute::left:
    case Attribute::leading:
    case Attribute::leftMargin:
    case Attribute::leadingMargin:
      out.push_back({l, k});
      break;
    case Attribute::right:
    case Attribute::trailing:
    case Attribute::rightMargin:
    case Attribute::trailingMargin:
      out.push_back({l, k});
      out.push_back({w, k});
      break;
    case Attribute::top:
    case Attribute::topMargin:
    case Attribute::firstBaseline:
      out.push_back({t, k});
      break;
    case Attribute::bottom:
    case Attribute::bottomMargin:
    case Attribute::lastBaseline:
      out.push_back({t, k});
      out.push_back({h, k});
      break;
    case Attribute::width:
      out.push_back({w, k});
      break;
    case Attribute::height:
      out.push_back({h, k});
      break;
    case Attribute::centerX:
    case Attribute::centerXWithinMargins:
      out.push_back({l, k});
      out.push_back({w, 0.5 * k});
      break;
    case Attribute::centerY:
    case Attribute::centerYWithinMargins:
      out.push_back({t, k});
      out.push_back({h, 0.5 * k});
      break;
    case Attribute::notAnAttribute:
      break;
  }
}

// The constant part of expressionFor().
double LayoutEngine::attributeConstant(Vars& v, Attribute a) {
  if (isMarginAttribute(a)) {
    if (LayoutItem* m = v.item->layoutMarginsItem())
      if (Vars* mv = varsFor(m)) return attributeConstant(*mv, withoutMargin(a));
  }
  if (a == Attribute::firstBaseline) {
    double off = v.item->firstBaselineOffset();
    return off >= 0 ? off : 0.0;
  }
  if (a == Attribute::lastBaseline) {
    double off = v.item->lastBaselineOffsetFromBottom();
    return off >= 0 ? -off : 0.0;
  }
  return 0.0;
}

double LayoutEngine::sourceConstant(const Source& s) {
  switch (s.kind) {
    case Source::part: {
      LayoutConstraint* c = s.constraint;
      const LayoutConstraint::Part& part = c->parts()[s.which];
      if (!s.metrics) return -part.constant;
      double k = attributeConstant(*s.vars, part.first) - part.constant;
      if (s.second && part.second != Attribute::notAnAttribute)
        k -= attributeConstant(*s.second, part.second) * c->multiplier();
      return k;
    }
    case Source::guide: {
      const foundation::EdgeInsets& in = s.vars->insets;
      switch (s.which) {
        case 0:
          return -in.left;
        case 1:
          return -in.top;
        case 2:
          return in.left + in.right;
        default:
          return in.top + in.bottom;
      }
    }
    case Source::intrinsic:
      return -(s.which == 0 ? s.vars->planIntrinsic.width : s.vars->planIntrinsic.height);
    case Source::retired:
      return 0.0;
  }
  return 0.0;
}

void LayoutEngine::buildPlan() {
  ++planBuilds_;
  freeBases_.insert(freeBases_.end(), heldBases_.begin(), heldBases_.end());
  freeBases_.insert(freeBases_.end(), retiredBases_.begin(), retiredBases_.end());
  heldBases_.clear();
  retiredBases_.clear();
  retiredSources_.clear();
  appended_.clear();
  constantsDirty_ = true;
  plan_.clear(nextBase_ * 4);
  sources_.clear();
  planSolved_.clear();
  planGuides_.clear();
  planFixed_.clear();
  carriers_.clear();
  guideSources_.clear();
  framesOrigin_.clear();
  handMoved_.clear();
  planByBase_.assign(nextBase_, nullptr);
  slots_.assign(nextBase_, Slot{});
  writeEpoch_ = 0;
  writeAll_ = true;
  rootVars_ = nullptr;
  std::vector<Vars*> all;
  all.reserve(items_.size());
  pendingSources_.clear();
  for (auto& [item, v] : items_) all.push_back(v.get());
  // Items in the order of their variables, so that plans do not depend on hashing.
  std::sort(all.begin(), all.end(), [](Vars* a, Vars* b) { return a->base < b->base; });
  sources_.reserve(installed_.size() * 2 + items_.size() * 4);
  planSolved_.reserve(items_.size());
  for (Vars* v : all) planItem(*v);
  for (LayoutConstraint* c : installedInOrder()) planConstraint(c);
  for (Vars* v : planSolved_) planSolvedItem(*v);
  indexChildren();
  plan_.analyse();
}

void LayoutEngine::planItem(Vars& v) {
  v.kind = kindOf(v.item);
  v.planSources.clear();
  v.inPlan = true;
  planByBase_[v.base] = &v;
  slots_[v.base] = Slot{};
  slots_[v.base].item = v.item;
  std::uint32_t b = v.base * 4;
  switch (v.kind) {
    case Vars::Kind::root:
      rootVars_ = &v;
      [[fallthrough]];
    case Vars::Kind::fixed:
      for (std::uint32_t i = 0; i < 4; ++i) plan_.setKnown(b + i);
      if (v.kind == Vars::Kind::fixed) planFixed_.push_back(&v);
      break;
    case Vars::Kind::guide: {
      planGuides_.push_back(&v);
      slots_[v.base].kind = Slot::guide;
      std::uint32_t o = v.owner->base * 4;
      for (std::uint32_t i = 0; i < 4; ++i) {
        std::vector<PlanTerm> terms = {{b + i, 1.0}, {o + i, -1.0}};
        guideSources_.push_back(
            plan_.addConstraint(terms, RelationalOperator::equal, strength::required, LayoutPlan::none));
        sources_.push_back(Source{Source::guide, static_cast<std::uint8_t>(i), false, nullptr, &v, nullptr});
      }
      break;
    }
    case Vars::Kind::solved:
      planSolved_.push_back(&v);
      slots_[v.base].kind = Slot::solved;
      break;
  }
}

void LayoutEngine::planConstraint(LayoutConstraint* c) {
  Vars* a = varsFor(c->firstItem());
  Vars* b = c->secondItem() ? varsFor(c->secondItem()) : nullptr;
  if (!a) return;
  RelationalOperator op = c->relation() == Relation::equal             ? RelationalOperator::equal
                          : c->relation() == Relation::lessThanOrEqual ? RelationalOperator::lessThanOrEqual
                                                                       : RelationalOperator::greaterThanOrEqual;
  double s = strengthForPriority(c->priority());
  std::vector<PlanTerm> terms;
  for (std::size_t i = 0; i < c->parts().size(); ++i) {
    const auto& part = c->parts()[i];
    terms.clear();
    appendTerms(*a, part.first, 1.0, terms);
    std::uint32_t link = terms.size() == 1 && terms[0].var % 4 < 2 ? terms[0].var : LayoutPlan::none;
    if (b && part.second != Attribute::notAnAttribute) appendTerms(*b, part.second, -c->multiplier(), terms);
    std::uint32_t ci = plan_.addConstraint(terms, op, s, link);
    c->mutableParts()[i].planSource = ci;
    bool metrics = isBaseline(part.first) || (b && isBaseline(part.second));
    sources_.push_back(Source{Source::part, static_cast<std::uint8_t>(i), metrics, c, a, b});
    if (metrics) {
      a->planSources.push_back(ci);
      if (b) b->planSources.push_back(ci);
    }
  }
}

// A solved item's intrinsic size, the hand-placed containers that carry it, and the space it is
// placed in.
void LayoutEngine::planSolvedItem(Vars& v) {
  LayoutItem* item = v.item;
  foundation::Size size = item->intrinsicContentSize();
  v.planIntrinsic = size;
  for (int axis = 0; axis < 2; ++axis) {
    Axis ax = axis ? Axis::vertical : Axis::horizontal;
    v.planHug[axis] = item->contentHuggingPriority(ax);
    v.planResist[axis] = item->contentCompressionResistancePriority(ax);
    if ((axis ? size.height : size.width) < 0) continue;
    std::uint32_t var = v.base * 4 + 2 + static_cast<std::uint32_t>(axis);
    std::vector<PlanTerm> terms = {{var, 1.0}};
    std::uint32_t grow = plan_.addConstraint(terms, RelationalOperator::greaterThanOrEqual,
                                             strengthForPriority(v.planResist[axis]), LayoutPlan::none);
    sources_.push_back(Source{Source::intrinsic, static_cast<std::uint8_t>(axis), false, nullptr, &v, nullptr});
    v.planSources.push_back(grow);
    std::uint32_t shrink = plan_.addConstraint(terms, RelationalOperator::lessThanOrEqual,
                                               strengthForPriority(v.planHug[axis]), LayoutPlan::none);
    sources_.push_back(Source{Source::intrinsic, static_cast<std::uint8_t>(axis), false, nullptr, &v, nullptr});
    v.planSources.push_back(shrink);
    plan_.addSeed(var, grow, shrink);
  }
  for (LayoutItem* p = item->layoutParent(); p && p != root_; p = p->layoutParent()) {
    Vars* pv = varsFor(p);
    if (pv && pv->kind != Vars::Kind::fixed) break;
    carriers_.insert(p);
  }
  Slot& slot = slots_[v.base];
  LayoutItem* p = item->layoutParent();
  if (!p || p == root_) return;
  Vars* pv = varsFor(p);
  if (pv && pv->kind != Vars::Kind::fixed) {
    slot.origin = pv->base;
  } else {
    slot.origin = Slot::fromFrames;
    framesOrigin_.push_back(v.base);
  }
}

// The solved items placed in each one's space, by base, for moving them with it.
void LayoutEngine::indexChildren() {
  childStart_.assign(nextBase_ + 1, 0);
  for (Vars* v : planSolved_)
    if (std::uint32_t o = slots_[v->base].origin; o < Slot::fromFrames) ++childStart_[o + 1];
  for (std::uint32_t b = 0; b < nextBase_; ++b) childStart_[b + 1] += childStart_[b];
  children_.resize(childStart_[nextBase_]);
  std::vector<std::uint32_t> fill(childStart_.begin(), childStart_.end() - 1);
  for (Vars* v : planSolved_)
    if (std::uint32_t o = slots_[v->base].origin; o < Slot::fromFrames) children_[fill[o]++] = v->base;
}

// Constraints installed since the plan was built, and the items they brought, go into it as they
// are: analysed on their own when they only hang from what is settled (a label over a view, an
// overlay), else the plan is built again.
void LayoutEngine::appendToPlan() {
  std::vector<LayoutConstraint*> added = std::move(appended_);
  appended_.clear();
  // In the order they came in, as a plan built anew takes them.
  std::sort(added.begin(), added.end(),
            [&](LayoutConstraint* a, LayoutConstraint* b) { return installed_.at(a) < installed_.at(b); });
  std::vector<Vars*> fresh;
  for (auto& [item, v] : items_)
    if (!v->inPlan) fresh.push_back(v.get());
  std::sort(fresh.begin(), fresh.end(), [](Vars* a, Vars* b) { return a->base < b->base; });
  // What the plan holds must stay as it is: the items it has keep their kind, and no solved item
  // it places comes to be placed in a new one's space.
  bool keeps = true;
  for (LayoutConstraint* c : added) {
    for (LayoutItem* x : {c->firstItem(), c->secondItem()})
      if (Vars* v = x ? varsFor(x) : nullptr; v && v->inPlan && kindOf(x) != v->kind) keeps = false;
    for (LayoutItem* m : marginItems(c))
      if (Vars* v = varsFor(m); v && v->inPlan && kindOf(m) != v->kind) keeps = false;
  }
  std::unordered_set<LayoutItem*> freshSolved;
  for (Vars* v : fresh) {
    ItemKind k = kindOf(v->item);
    if (k == ItemKind::root) keeps = false;
    if (k == ItemKind::solved) freshSolved.insert(v->item);
  }
  if (keeps && !freshSolved.empty())
    for (Vars* v : planSolved_)
      if (freshSolved.count(v->item->layoutParent())) keeps = false;
  if (!keeps) {
    buildPlan();
    return;
  }
  const std::uint32_t firstCon = plan_.constraintCount();
  const std::size_t firstSeed = plan_.seedCount();
  const std::size_t solvedBefore = planSolved_.size();
  plan_.addVariables(nextBase_ * 4);
  slots_.resize(nextBase_);
  planByBase_.resize(nextBase_, nullptr);
  for (Vars* v : fresh) planItem(*v);
  for (LayoutConstraint* c : added) planConstraint(c);
  for (std::size_t i = solvedBefore; i < planSolved_.size(); ++i) {
    planSolvedItem(*planSolved_[i]);
    handMoved_.push_back(planSolved_[i]->item);  // its frame is written at this solve
  }
  indexChildren();
  if (!plan_.append(firstCon, firstSeed)) {
    buildPlan();
    return;
  }
  for (std::uint32_t i = firstCon; i < sources_.size(); ++i) pendingSources_.push_back(i);
}

// Known values: the root's size, hand-placed frames. Returns whether a hand-placed one moved.
bool LayoutEngine::setKnownValues() {
  std::vector<double>& x = plan_.values;
  bool moved = false;
  if (rootVars_) {
    std::uint32_t b = rootVars_->base * 4;
    x[b] = 0;
    x[b + 1] = 0;
    x[b + 2] = lastSize_.width;
    x[b + 3] = lastSize_.height;
  }
  for (Vars* v : planFixed_) {
    foundation::Rect r = rootRectFromFrames(v->item);
    std::uint32_t b = v->base * 4;
    double n[4] = {r.x(), r.y(), r.width(), r.height()};
    for (std::uint32_t i = 0; i < 4; ++i) {
      moved |= x[b + i] != n[i];
      x[b + i] = n[i];
    }
  }
  return moved;
}

bool LayoutEngine::solveByPlan(bool& changed) {
  for (Vars* g : planGuides_) g->insets = static_cast<LayoutGuide*>(g->item)->insets();
  // Guides' insets follow positions (the safe area), so they are read every time; the other
  // constants only after something told of a change.
  // A retired source's constant stays as the plan set it when it was taken out.
  if (constantsDirty_) {
    for (std::size_t i = 0; i < sources_.size(); ++i)
      if (sources_[i].kind != Source::retired)
        plan_.setConstant(static_cast<std::uint32_t>(i), sourceConstant(sources_[i]));
  } else {
    // Re-reading any constant is right, so an index left from an older plan does no harm.
    for (std::uint32_t i : pendingSources_)
      if (i < sources_.size() && sources_[i].kind != Source::retired) plan_.setConstant(i, sourceConstant(sources_[i]));
    for (std::uint32_t i : guideSources_)
      if (sources_[i].kind != Source::retired) plan_.setConstant(i, sourceConstant(sources_[i]));
  }
  pendingSources_.clear();
  constantsDirty_ = false;
  setKnownValues();
  for (int round = 0; round < 3; ++round) {
    if (plan_.solve() == LayoutPlan::Outcome::conflict) {
      writeAll_ = true;
      return false;
    }
    changed |= applyPlan();
    // Hand-placed items inside solved ones move with them; a few rounds settle that.
    if (!setKnownValues()) break;
  }
  if (gCrossCheck) crossCheck();
  return true;
}

// From the plan's values, which the items' variables copy: read in place, a resize of thousands
// of views does not chase every variable's own allocation.
foundation::Point LayoutEngine::planOrigin(std::uint32_t base) {
  const std::vector<double>& x = plan_.values;
  std::uint32_t o = slots_[base].origin;
  if (o < Slot::fromFrames) return {x[o * 4], x[o * 4 + 1]};
  if (o == Slot::fromFrames) return parentOrigin(slots_[base].item);
  return {0, 0};
}

foundation::Rect LayoutEngine::planFrameOf(std::uint32_t base) {
  foundation::Point o = planOrigin(base);
  const double* x = &plan_.values[base * 4];
  foundation::Rect f{tidy(x[0] - o.x), tidy(x[1] - o.y), tidy(x[2]), tidy(x[3])};
  if (f.size.width < 0) f.size.width = 0;
  if (f.size.height < 0) f.size.height = 0;
  return f;
}

bool LayoutEngine::applyPlan() {
  // The items' variables are the full solver's: the plan's values stay in the plan (read in
  // place by base), so a resize of thousands of views touches only what each view needs.
  if (++writeEpoch_ == 0) {
    for (Slot& slot : slots_) slot.writeStamp = 0;
    writeEpoch_ = 1;
  }
  writeList_.clear();
  auto mark = [&](std::uint32_t base) {
    Slot& slot = slots_[base];
    if (slot.writeStamp == writeEpoch_) return;
    slot.writeStamp = writeEpoch_;
    writeList_.push_back(base);
  };
  if (writeAll_) {
    writeAll_ = false;
    for (Vars* v : planSolved_) {
      slots_[v->base].given = kNoFrame;
      mark(v->base);
    }
  } else {
    // Only what moved, and what sits inside what moved.
    for (std::uint32_t var : plan_.changedVars()) {
      std::uint32_t base = var / 4;
      if (base >= slots_.size() || slots_[base].kind != Slot::solved) continue;
      mark(base);
      if (var % 4 < 2)
        for (std::uint32_t i = childStart_[base]; i < childStart_[base + 1]; ++i) mark(children_[i]);
    }
    for (std::uint32_t base : framesOrigin_) mark(base);
    for (LayoutItem* item : handMoved_)
      if (Vars* v = varsFor(item); v && v->kind == Vars::Kind::solved && v->base < slots_.size()) {
        slots_[v->base].given = kNoFrame;  // compared with the frame it has now
        mark(v->base);
      }
  }
  handMoved_.clear();
  bool changed = false;
  for (std::uint32_t base : writeList_) {
    Slot& slot = slots_[base];
    if (!slot.item) continue;  // taken out since the plan was built
    foundation::Rect f = planFrameOf(base);
    // Given last time and not set by hand since: the item still has it.
    if (f == slot.given) continue;
    slot.given = f;
    if (f == slot.item->layoutFrame()) continue;
    slot.item->applyLayoutFrame(f);
    changed = true;
  }
  return changed;
}

void LayoutEngine::crossCheck() {
  // Frames are written only where something moved; each must still be what the values say.
  for (Vars* v : planSolved_) {
    foundation::Rect f = planFrameOf(v->base);
    foundation::Rect given = slots_[v->base].given;
    if (f == given) continue;
    ++gMismatches;
    foundation::logError("layout", "frame of {} not brought up to date: {},{} {}x{} given, {},{} {}x{} solved",
                         v->item->layoutDescription(), given.x(), given.y(), given.width(), given.height(), f.x(),
                         f.y(), f.width(), f.height());
  }
  std::vector<std::array<double, 4>> mine, guides;
  auto planValues = [&](const Vars* v) {
    const double* x = &plan_.values[v->base * 4];
    return std::array<double, 4>{x[0], x[1], x[2], x[3]};
  };
  for (Vars* v : planSolved_) mine.push_back(planValues(v));
  for (Vars* v : planGuides_) guides.push_back(planValues(v));
  crossChecking_ = true;
  enterFull();
  if (rootVars_ && rootVars_->materialized) {
    solver_.suggestValue(rootVars_->width, lastSize_.width);
    solver_.suggestValue(rootVars_->height, lastSize_.height);
  }
  for (Vars* g : guides_) updateGuide(*g, false);
  solver_.updateVariables();
  for (std::size_t i = 0; i < planSolved_.size(); ++i) {
    Vars* v = planSolved_[i];
    double full[4] = {v->left.value(), v->top.value(), v->width.value(), v->height.value()};
    for (int k = 0; k < 4; ++k) {
      if (std::fabs(full[k] - mine[i][k]) <= 1e-6) continue;
      ++gMismatches;
      foundation::logError("layout", "plan and solver differ for {}: plan {},{} {}x{}, solver {},{} {}x{}",
                           v->item->layoutDescription(), mine[i][0], mine[i][1], mine[i][2], mine[i][3], full[0],
                           full[1], full[2], full[3]);
      break;
    }
    v->left.setValue(mine[i][0]);
    v->top.setValue(mine[i][1]);
    v->width.setValue(mine[i][2]);
    v->height.setValue(mine[i][3]);
  }
  for (std::size_t i = 0; i < planGuides_.size(); ++i) {
    Vars* v = planGuides_[i];
    v->left.setValue(guides[i][0]);
    v->top.setValue(guides[i][1]);
    v->width.setValue(guides[i][2]);
    v->height.setValue(guides[i][3]);
  }
  leaveFull();
  crossChecking_ = false;
}

// ---- One solver over everything ----

void LayoutEngine::enterFull() {
  if (full_) return;
  full_ = true;
  brokenCount_ = 0;
  for (auto& [item, v] : items_)
    if (v->kind == Vars::Kind::root) rootVars_ = v.get();
  for (LayoutConstraint* c : installedInOrder()) addParts(c);
}

void LayoutEngine::leaveFull() {
  if (!full_) return;
  full_ = false;
  solver_.reset();
  for (auto& [item, v] : items_) {
    v->materialized = false;
    v->own.clear();
    v->intrinsicConstraints.clear();
    v->intrinsic = {noIntrinsicMetric, noIntrinsicMetric};
    v->fixedRect = {-1, -1, -1, -1};
  }
  solved_.clear();
  fixed_.clear();
  guides_.clear();
  for (auto& [c, seq] : installed_)
    for (auto& part : c->mutableParts()) part.solverConstraint = Constraint();
}

bool LayoutEngine::writeFrames() {
  // A parent's place comes from its variables when it is solved here, so order does not matter.
  bool changed = false;
  for (Vars* v : solved_) {
    foundation::Point o = parentOrigin(v->item);
    foundation::Rect f{tidy(v->left.value() - o.x), tidy(v->top.value() - o.y), tidy(v->width.value()),
                       tidy(v->height.value())};
    if (f.size.width < 0) f.size.width = 0;
    if (f.size.height < 0) f.size.height = 0;
    if (f == v->item->layoutFrame()) continue;
    v->item->applyLayoutFrame(f);
    changed = true;
  }
  return changed;
}

foundation::Size LayoutEngine::fittingSize(foundation::Size target) {
  if (structureDirty_ && full_) leaveFull();
  bool wasFull = full_;
  flushPending();
  Vars* r = rootVars_;
  if (!r || !r->materialized) {
    if (!wasFull) leaveFull();
    return target;
  }
  double weakEdit = strengthForPriority(priority::fittingSize);
  solver_.removeEditVariable(r->width);
  solver_.removeEditVariable(r->height);
  solver_.addEditVariable(r->width, weakEdit);
  solver_.addEditVariable(r->height, weakEdit);
  solver_.suggestValue(r->width, target.width);
  solver_.suggestValue(r->height, target.height);
  solver_.updateVariables();
  foundation::Size s{tidy(r->width.value()), tidy(r->height.value())};
  solver_.removeEditVariable(r->width);
  solver_.removeEditVariable(r->height);
  solver_.addEditVariable(r->width, kEditStrength);
  solver_.addEditVariable(r->height, kEditStrength);
  if (lastSize_.width >= 0) {
    solver_.suggestValue(r->width, lastSize_.width);
    solver_.suggestValue(r->height, lastSize_.height);
  }
  if (!wasFull) leaveFull();
  dirty_ = true;  // variables hold the fitting solution until the next solve
  writeAll_ = true;
  return s;
}

std::string LayoutEngine::dump() const {
  std::string out = fmt::format("engine of {}: {} items, {} constraints, {} settled, {} systems{}\n",
                                root_->layoutDescription(), items_.size(), installed_.size(), plan_.settledCount(),
                                plan_.componentCount(), full_ ? ", one solver" : "");
  for (LayoutConstraint* c : installedInOrder()) out += "  " + c->description() + "\n";
  return out;
}

}  // namespace layout
