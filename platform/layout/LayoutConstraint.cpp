#include "platform/layout/LayoutConstraint.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/layout/ItemState.h"
#include "platform/layout/LayoutEngine.h"

namespace layout {

const char* attributeName(Attribute a) {
  switch (a) {
    case Attribute::notAnAttribute:
      return "constant";
    case Attribute::left:
      return "left";
    case Attribute::right:
      return "right";
    case Attribute::top:
      return "top";
    case Attribute::bottom:
      return "bottom";
    case Attribute::leading:
      return "leading";
    case Attribute::trailing:
      return "trailing";
    case Attribute::width:
      return "width";
    case Attribute::height:
      return "height";
    case Attribute::centerX:
      return "centerX";
    case Attribute::centerY:
      return "centerY";
    case Attribute::firstBaseline:
      return "firstBaseline";
    case Attribute::lastBaseline:
      return "lastBaseline";
    case Attribute::leftMargin:
      return "leftMargin";
    case Attribute::rightMargin:
      return "rightMargin";
    case Attribute::topMargin:
      return "topMargin";
    case Attribute::bottomMargin:
      return "bottomMargin";
    case Attribute::leadingMargin:
      return "leadingMargin";
    case Attribute::trailingMargin:
      return "trailingMargin";
    case Attribute::centerXWithinMargins:
      return "centerXWithinMargins";
    case Attribute::centerYWithinMargins:
      return "centerYWithinMargins";
  }
  return "?";
}

bool isMarginAttribute(Attribute a) { return withoutMargin(a) != a; }

Attribute withoutMargin(Attribute a) {
  switch (a) {
    case Attribute::leftMargin:
      return Attribute::left;
    case Attribute::rightMargin:
      return Attribute::right;
    case Attribute::topMargin:
      return Attribute::top;
    case Attribute::bottomMargin:
      return Attribute::bottom;
    case Attribute::leadingMargin:
      return Attribute::leading;
    case Attribute::trailingMargin:
      return Attribute::trailing;
    case Attribute::centerXWithinMargins:
      return Attribute::centerX;
    case Attribute::centerYWithinMargins:
      return Attribute::centerY;
    default:
      return a;
  }
}

std::shared_ptr<LayoutConstraint> Anchor::constraintEqualTo(Anchor other, double constant, double multiplier) const {
  return LayoutConstraint::make(*this, Relation::equal, other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> Anchor::constraintGreaterThanOrEqualTo(Anchor other, double constant,
                                                                         double multiplier) const {
  return LayoutConstraint::make(*this, Relation::greaterThanOrEqual, other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> Anchor::constraintLessThanOrEqualTo(Anchor other, double constant,
                                                                      double multiplier) const {
  return LayoutConstraint::make(*this, Relation::lessThanOrEqual, other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> Anchor::constraintEqualToConstant(double c) const {
  return LayoutConstraint::make(*this, Relation::equal, Anchor{}, 1, c);
}
std::shared_ptr<LayoutConstraint> Anchor::constraintGreaterThanOrEqualToConstant(double c) const {
  return LayoutConstraint::make(*this, Relation::greaterThanOrEqual, Anchor{}, 1, c);
}
std::shared_ptr<LayoutConstraint> Anchor::constraintLessThanOrEqualToConstant(double c) const {
  return LayoutConstraint::make(*this, Relation::lessThanOrEqual, Anchor{}, 1, c);
}

double strengthForPriority(float p) {
  if (p >= priority::required) return strength::required;
  // The medium level holds 1...999 in order, all below the edit variables (strong).
  return strength::create(0, std::clamp<double>(p, 0.001, 999.999), 0);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(Anchor first, Relation relation, Anchor second,
                                                         double multiplier, double constant, float priority) {
  Part part;
  part.first = first.attribute;
  part.second = second.item ? second.attribute : Attribute::notAnAttribute;
  part.constant = constant;
  return std::make_shared<LayoutConstraint>(first.item, relation, second.item, multiplier, std::vector<Part>{part},
                                            priority);
}

LayoutConstraint::LayoutConstraint(LayoutItem* first, Relation relation, LayoutItem* second, double multiplier,
                                   std::vector<Part> parts, float priority)
    : first_(first),
      second_(second),
      relation_(relation),
      multiplier_(multiplier),
      parts_(std::move(parts)),
      priority_(priority) {}

LayoutConstraint::~LayoutConstraint() {
  if (engine_) engine_->uninstall(this);
}

namespace {
void eraseFrom(std::vector<LayoutConstraint*>& v, LayoutConstraint* c) {
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

void LayoutConstraint::activate() {
  if (active_ || !first_) return;
  active_ = true;
  auto self = shared_from_this();
  ItemState& fs = first_->ensureLayoutState();
  fs.affecting.push_back(this);
  fs.held.push_back(self);
  if (second_ && second_ != first_) second_->ensureLayoutState().affecting.push_back(this);
  first_->setTranslatesAutoresizingMaskIntoConstraints(false);
  install();
}

void LayoutConstraint::deactivate() {
  if (!active_) return;
  auto self = shared_from_this();  // the held list may own the last reference
  uninstall();
  active_ = false;
  if (second_ && second_ != first_ && second_->layoutState()) eraseFrom(second_->layoutState()->affecting, this);
  if (first_ && first_->layoutState()) {
    ItemState& fs = *first_->layoutState();
    eraseFrom(fs.affecting, this);
    fs.held.erase(std::remove(fs.held.begin(), fs.held.end(), self), fs.held.end());
  }
}

void LayoutConstraint::setActive(bool a) { a ? activate() : deactivate(); }

namespace {
// The item whose subtree a constraint between a and b lives in; null when they share none.
LayoutItem* commonContainer(LayoutItem* a, LayoutItem* b) {
  if (!b || a == b) {
    LayoutItem* p = a->layoutParent();
    return p ? p : a;
  }
  // Depths first, so that the walk is linear.
  auto depth = [](LayoutItem* x) {
    int d = 0;
    for (; x; x = x->layoutParent()) ++d;
    return d;
  };
  int da = depth(a), db = depth(b);
  while (da > db) {
    a = a->layoutParent();
    --da;
  }
  while (db > da) {
    b = b->layoutParent();
    --db;
  }
  while (a != b) {
    a = a->layoutParent();
    b = b->layoutParent();
  }
  return a;
}

// The engine that solves an item's frame.
LayoutEngine* homeEngine(LayoutItem* x) {
  if (x->isLayoutGuide()) return LayoutEngine::engineFor(x->layoutParent());
  LayoutItem* p = x->layoutParent();
  return LayoutEngine::engineFor(p ? p : x);
}
}  // namespace

void LayoutConstraint::install() {
  if (!active_ || engine_ || !first_) return;
  LayoutItem* container = commonContainer(first_, second_);
  if (!container) {
    return;  // waits until the items share an ancestor
  }
  LayoutEngine* e = LayoutEngine::engineFor(container);
  if (!e) return;
  for (LayoutItem* x : {first_, second_}) {
    if (!x || x == e->root()) continue;
    if (homeEngine(x) != e) {
      logWarning(fmt::format("constraint {} crosses the boundary of a layout root; not installed", description()));
      return;
    }
  }
  e->install(this);
}

void LayoutConstraint::uninstall() {
  if (engine_) engine_->uninstall(this);
}

void LayoutConstraint::reinstall() {
  if (!active_) return;
  if (second_ && second_ != first_ && !commonContainer(first_, second_)) {
    // The items were parted: like the platform, the constraint goes.
    deactivate();
    return;
  }
  LayoutItem* container = commonContainer(first_, second_);
  if (engine_ && container && LayoutEngine::engineFor(container) == engine_) return;
  uninstall();
  install();
}

void LayoutConstraint::itemGone(LayoutItem* item) {
  auto self = shared_from_this();
  deactivate();
  if (first_ == item) first_ = nullptr;
  if (second_ == item) second_ = nullptr;
}

void LayoutConstraint::setConstant(double c) {
  bool changed = false;
  for (auto& p : parts_) {
    if (p.constant != c) changed = true;
    p.constant = c;
  }
  if (changed && engine_) engine_->constantChanged(this);
}

double LayoutConstraint::insetConstant(Attribute a, const foundation::EdgeInsets& i) {
  switch (a) {
    case Attribute::left:
    case Attribute::leading:
    case Attribute::leftMargin:
    case Attribute::leadingMargin:
      return i.left;
    case Attribute::right:
    case Attribute::trailing:
    case Attribute::rightMargin:
    case Attribute::trailingMargin:
      return -i.right;
    case Attribute::top:
    case Attribute::topMargin:
    case Attribute::firstBaseline:
      return i.top;
    case Attribute::bottom:
    case Attribute::bottomMargin:
    case Attribute::lastBaseline:
      return -i.bottom;
    case Attribute::width:
      return -(i.left + i.right);
    case Attribute::height:
      return -(i.top + i.bottom);
    case Attribute::centerX:
    case Attribute::centerXWithinMargins:
      return (i.left - i.right) / 2;
    case Attribute::centerY:
    case Attribute::centerYWithinMargins:
      return (i.top - i.bottom) / 2;
    case Attribute::notAnAttribute:
      return 0;
  }
  return 0;
}

void LayoutConstraint::updateInset(double inset) { updateInsets(foundation::EdgeInsets::all(inset)); }

void LayoutConstraint::updateInsets(const foundation::EdgeInsets& insets) {
  std::vector<double> cs;
  for (auto& p : parts_) cs.push_back(insetConstant(p.first, insets));
  setConstants(cs);
}

void LayoutConstraint::setConstants(const std::vector<double>& constants) {
  bool changed = false;
  for (std::size_t i = 0; i < parts_.size() && i < constants.size(); ++i) {
    if (parts_[i].constant != constants[i]) changed = true;
    parts_[i].constant = constants[i];
  }
  if (changed && engine_) engine_->constantChanged(this);
}

bool LayoutConstraint::replace(LayoutConstraint& old) {
  if (&old == this || active_ || !old.active_ || old.first_ != first_ || old.second_ != second_ ||
      old.relation_ != relation_ || old.multiplier_ != multiplier_ || old.priority_ != priority_ ||
      old.parts_.size() != parts_.size())
    return false;
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (old.parts_[i].first != parts_[i].first || old.parts_[i].second != parts_[i].second) return false;
  auto keep = old.shared_from_this();  // the held list owns the old one
  auto self = shared_from_this();
  // The items' lists name this one where they named the old.
  ItemState& fs = first_->ensureLayoutState();
  std::replace(fs.affecting.begin(), fs.affecting.end(), &old, this);
  std::replace(fs.held.begin(), fs.held.end(), keep, self);
  if (second_ && second_ != first_ && second_->layoutState())
    std::replace(second_->layoutState()->affecting.begin(), second_->layoutState()->affecting.end(), &old, this);
  old.active_ = false;
  active_ = true;
  if (LayoutEngine* e = old.engine_)
    e->replace(&old, this);
  else
    install();  // the old one waited for its items to share an ancestor; so does this one
  return true;
}

void LayoutConstraint::updatePriority(float p) {
  if (p == priority_) return;
  LayoutEngine* e = engine_;
  if (e) e->uninstall(this);
  priority_ = p;
  if (e) install();
}

namespace {
std::string relationText(Relation r) {
  switch (r) {
    case Relation::lessThanOrEqual:
      return "<=";
    case Relation::equal:
      return "==";
    case Relation::greaterThanOrEqual:
      return ">=";
  }
  return "?";
}
}  // namespace

std::string LayoutConstraint::description() const {
  std::string out;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part& p = parts_[i];
    if (i) out += "; ";
    out += fmt::format("{}.{} {} ", first_ ? first_->layoutDescription() : std::string("(gone)"),
                       attributeName(p.first), relationText(relation_));
    if (p.second != Attribute::notAnAttribute) {
      out +=
          fmt::format("{}.{}", second_ ? second_->layoutDescription() : std::string("(gone)"), attributeName(p.second));
      if (multiplier_ != 1) out += fmt::format(" * {}", multiplier_);
      if (p.constant != 0) out += fmt::format(" {} {}", p.constant < 0 ? "-" : "+", std::abs(p.constant));
    } else {
      out += fmt::format("{}", p.constant);
    }
  }
  if (priority_ < priority::required) out += fmt::format(" @{}", priority_);
  if (!label_.empty()) out = "[" + label_ + "] " + out;
  return out;
}

void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->activate();
}

void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->deactivate();
}

}  // namespace layout
