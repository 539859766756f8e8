#include "layout/LayoutEngine.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "layout/ItemState.h"
#include "layout/LayoutConstraint.h"
#include "layout/LayoutGuide.h"
#include "foundation/Log.h"

namespace layout {

void logWarning(const std::string& message) { foundation::log(foundation::LogLevel::warning, "layout", message); }

namespace {
// Edits (the root's size, hand-placed frames) hold above every non-required priority.
const double kEditStrength = strength::strong;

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
  Variable left, top, width, height;
  int refs = 0;            // installed constraints and guides that use these variables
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
};

LayoutEngine::LayoutEngine(LayoutItem* root) : root_(root) {}

LayoutEngine::~LayoutEngine() {
  for (LayoutConstraint* c : installedList()) c->setEngine(nullptr);
  for (auto& [item, v] : items_)
    if (item->layoutState()) eraseOne(item->layoutState()->engines, this);
}

std::vector<LayoutConstraint*> LayoutEngine::installedList() const {
  return std::vector<LayoutConstraint*>(installed_.begin(), installed_.end());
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
    case Attribute::left: case Attribute::leading: case Attribute::leftMargin: case Attribute::leadingMargin:
      return v.left;
    case Attribute::right: case Attribute::trailing: case Attribute::rightMargin: case Attribute::trailingMargin:
      return Expression(v.left) + Expression(v.width);
    case Attribute::top: case Attribute::topMargin: return v.top;
    case Attribute::bottom: case Attribute::bottomMargin: return Expression(v.top) + Expression(v.height);
    case Attribute::width: return v.width;
    case Attribute::height: return v.height;
    case Attribute::centerX: case Attribute::centerXWithinMargins:
      return Expression(v.left) + Expression(Term(v.width, 0.5));
    case Attribute::centerY: case Attribute::centerYWithinMargins:
      return Expression(v.top) + Expression(Term(v.height, 0.5));
    case Attribute::firstBaseline: {
      double off = v.item->firstBaselineOffset();
      return Expression(v.top) + Expression(off >= 0 ? off : 0.0);
    }
    case Attribute::lastBaseline: {
      double off = v.item->lastBaselineOffsetFromBottom();
      return Expression(v.top) + Expression(v.height) - Expression(off >= 0 ? off : 0.0);
    }
    case Attribute::notAnAttribute: return 0.0;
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
  installed_.insert(c);
  for (LayoutItem* x : {c->firstItem(), c->secondItem()}) {
    if (!x) continue;
    ensureVars(x)->refs++;
  }
  for (LayoutItem* m : marginItems(c)) ensureVars(m)->refs++;
  pending_.push_back(c);
  pendingSet_.insert(c);
  markDirty();
}

void LayoutEngine::uninstall(LayoutConstraint* c) {
  if (!installed_.erase(c)) return;
  if (!pendingSet_.erase(c)) removeParts(c);
  c->setEngine(nullptr);
  for (LayoutItem* x : {c->firstItem(), c->secondItem()})
    if (x) release(x);
  for (LayoutItem* m : marginItems(c)) release(m);
  markDirty();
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
  RelationalOperator op = c->relation() == Relation::equal               ? RelationalOperator::equal
                          : c->relation() == Relation::lessThanOrEqual   ? RelationalOperator::lessThanOrEqual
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
      logWarning(fmt::format("unable to satisfy {} ({}); it is broken and left out.\n  items: {}{}",
                             c->description(), describe(err), c->firstItem()->layoutDescription(),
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
  if (pendingSet_.count(c)) return;  // added with its new constant anyway
  removeParts(c);
  addParts(c);
  markDirty();
}

void LayoutEngine::flushPending() {
  if (pending_.empty()) return;
  std::vector<LayoutConstraint*> list;
  list.swap(pending_);
  for (LayoutConstraint* c : list) {
    if (!pendingSet_.erase(c)) continue;  // uninstalled meanwhile
    addParts(c);
  }
}

// ---- Intrinsic sizes, hand-placed frames, guides ----

void LayoutEngine::updateIntrinsic(Vars& v) {
  foundation::Size s = v.item->intrinsicContentSize();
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
    Constraint grow = makeConstraint(var, RelationalOperator::greaterThanOrEqual, value, strengthForPriority(res[axis]));
    Constraint shrink = makeConstraint(var, RelationalOperator::lessThanOrEqual, value, strengthForPriority(hug[axis]));
    for (auto& c : {grow, shrink})
      if (solver_.addConstraint(c) == SolverError::none) v.intrinsicConstraints.push_back(c);
  };
  add(v.width, s.width, 0);
  add(v.height, s.height, 1);
}

void LayoutEngine::intrinsicSizeChanged(LayoutItem* item) {
  Vars* v = varsFor(item);
  if (!v || !v->materialized || v->kind != Vars::Kind::solved) return;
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
  if (Vars* pv = varsFor(p); pv && pv->materialized && pv->kind != Vars::Kind::fixed)
    return {pv->left.value(), pv->top.value()};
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
  if (!v || !v->materialized) return;
  if (v->kind == Vars::Kind::fixed) updateFixed(*v);
  else if (v->kind == Vars::Kind::guide) updateGuide(*v, false);
}

void LayoutEngine::guideInsetsChanged(LayoutItem* guide) { frameChangedByHand(guide); }

// ---- Solving ----

bool LayoutEngine::solve(foundation::Size rootSize) {
  if (!dirty_ && rootSize == lastSize_) return false;
  solving_ = true;
  if (rootSize != lastSize_) {
    lastSize_ = rootSize;
    if (rootVars_ && rootVars_->materialized) {
      solver_.suggestValue(rootVars_->width, rootSize.width);
      solver_.suggestValue(rootVars_->height, rootSize.height);
    }
  }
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
  dirty_ = false;
  solving_ = false;
  return changed;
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
  flushPending();
  Vars* r = rootVars_;
  if (!r || !r->materialized) return target;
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
  dirty_ = true;  // variables hold the fitting solution until the next solve
  return s;
}

std::string LayoutEngine::dump() const {
  std::string out = fmt::format("engine of {}: {} items, {} constraints, {} pending\n", root_->layoutDescription(),
                                items_.size(), installed_.size(), pending_.size());
  for (LayoutConstraint* c : installed_) out += "  " + c->description() + "\n";
  return out;
}

}  // namespace layout
