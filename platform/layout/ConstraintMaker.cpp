#include "platform/layout/ConstraintMaker.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/layout/ItemState.h"
#include "platform/layout/LayoutEngine.h"

namespace layout {

namespace {
// Makers alive on this thread; chains find theirs by address (nested makers are allowed).
thread_local std::vector<ConstraintMaker*> liveMakers;

bool isSizeAttribute(Attribute a) { return a == Attribute::width || a == Attribute::height; }
}  // namespace

std::vector<Attribute> expand(ChainAttribute a) {
  using A = Attribute;
  switch (a) {
    case ChainAttribute::left:
      return {A::left};
    case ChainAttribute::right:
      return {A::right};
    case ChainAttribute::top:
      return {A::top};
    case ChainAttribute::bottom:
      return {A::bottom};
    case ChainAttribute::leading:
      return {A::leading};
    case ChainAttribute::trailing:
      return {A::trailing};
    case ChainAttribute::width:
      return {A::width};
    case ChainAttribute::height:
      return {A::height};
    case ChainAttribute::centerX:
      return {A::centerX};
    case ChainAttribute::centerY:
      return {A::centerY};
    case ChainAttribute::edges:
      return {A::top, A::left, A::bottom, A::right};
    case ChainAttribute::size:
      return {A::width, A::height};
    case ChainAttribute::center:
      return {A::centerX, A::centerY};
    case ChainAttribute::horizontalEdges:
      return {A::left, A::right};
    case ChainAttribute::verticalEdges:
      return {A::top, A::bottom};
    case ChainAttribute::firstBaseline:
      return {A::firstBaseline};
    case ChainAttribute::lastBaseline:
      return {A::lastBaseline};
    case ChainAttribute::leftMargin:
      return {A::leftMargin};
    case ChainAttribute::rightMargin:
      return {A::rightMargin};
    case ChainAttribute::topMargin:
      return {A::topMargin};
    case ChainAttribute::bottomMargin:
      return {A::bottomMargin};
    case ChainAttribute::leadingMargin:
      return {A::leadingMargin};
    case ChainAttribute::trailingMargin:
      return {A::trailingMargin};
    case ChainAttribute::centerXWithinMargins:
      return {A::centerXWithinMargins};
    case ChainAttribute::centerYWithinMargins:
      return {A::centerYWithinMargins};
    case ChainAttribute::margins:
      return {A::topMargin, A::leftMargin, A::bottomMargin, A::rightMargin};
  }
  return {};
}

// ---- Chains ----

namespace detail {

std::vector<Attribute> chainAttributes(const void* member, int depth, ConstraintMaker** makerOut) {
  ConstraintMaker* maker = ConstraintMaker::owning(member);
  if (makerOut) *makerOut = maker;
  if (!maker) return {};
  const auto* base = reinterpret_cast<const char*>(static_cast<const ChainRoot*>(maker));
  auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(member) - base);
  constexpr std::size_t n = kChainAttributeCount;
  std::size_t steps[3] = {offset / (n * n), (offset % (n * n)) / n, offset % n};
  std::vector<Attribute> out;
  for (int i = 0; i < depth; ++i)
    for (Attribute a : expand(static_cast<ChainAttribute>(steps[i])))
      if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  return out;
}

ConstraintDescription& describe(const void* member, int depth, Relation r, ConstraintTarget target) {
  ConstraintMaker* maker = nullptr;
  auto attrs = chainAttributes(member, depth, &maker);
  return maker->add(std::move(attrs), r, std::move(target));
}

ConstraintDescription& describeSuperview(const void* member, int depth, Relation r) {
  return describe(member, depth, r, ConstraintTarget(ConstraintTarget::Kind::superview, {}));
}

}  // namespace detail

// ---- Maker ----

ConstraintMaker::ConstraintMaker(LayoutItem* item) : item_(item) { liveMakers.push_back(this); }

ConstraintMaker::~ConstraintMaker() { std::erase(liveMakers, this); }

ConstraintMaker* ConstraintMaker::owning(const void* member) {
  auto* p = static_cast<const char*>(member);
  for (auto it = liveMakers.rbegin(); it != liveMakers.rend(); ++it) {
    auto* base = reinterpret_cast<const char*>(static_cast<const detail::ChainRoot*>(*it));
    if (p >= base && p < base + sizeof(detail::ChainRoot)) return *it;
  }
  return nullptr;
}

ConstraintDescription& ConstraintMaker::add(std::vector<Attribute> attributes, Relation r, ConstraintTarget target) {
  descriptions_.push_back(std::unique_ptr<ConstraintDescription>(
      new ConstraintDescription(this, std::move(attributes), r, std::move(target))));
  return *descriptions_.back();
}

std::vector<std::shared_ptr<LayoutConstraint>> ConstraintMaker::finish() {
  std::vector<std::shared_ptr<LayoutConstraint>> out;
  for (auto& d : descriptions_)
    if (auto c = d->constraint()) out.push_back(c);
  return out;
}

// ---- Descriptions ----

ConstraintDescription::ConstraintDescription(ConstraintMaker* maker, std::vector<Attribute> attributes,
                                             Relation relation, ConstraintTarget target)
    : maker_(maker), attributes_(std::move(attributes)), relation_(relation), target_(std::move(target)) {}

ConstraintDescription& ConstraintDescription::offset(double amount) {
  offset_ += amount;
  return *this;
}

ConstraintDescription& ConstraintDescription::inset(double amount) {
  return inset(foundation::EdgeInsets::all(amount));
}

ConstraintDescription& ConstraintDescription::inset(const foundation::EdgeInsets& i) {
  insets_ = {insets_.top + i.top, insets_.left + i.left, insets_.bottom + i.bottom, insets_.right + i.right};
  return *this;
}

ConstraintDescription& ConstraintDescription::multipliedBy(double m) {
  multiplier_ = m;
  return *this;
}

ConstraintDescription& ConstraintDescription::dividedBy(double d) {
  multiplier_ = d != 0 ? 1 / d : 1;
  return *this;
}

ConstraintDescription& ConstraintDescription::priority(float p) {
  priority_ = std::clamp(p, 1.0f, priority::required);
  return *this;
}

ConstraintDescription& ConstraintDescription::labeled(std::string label) {
  label_ = std::move(label);
  return *this;
}

std::shared_ptr<LayoutConstraint> ConstraintDescription::constraint() {
  if (!constraint_) build();
  return constraint_;
}

void ConstraintDescription::build() {
  LayoutItem* item = maker_->item();
  if (!item || attributes_.empty()) return;
  LayoutItem* second = nullptr;
  std::vector<LayoutConstraint::Part> parts;
  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    Attribute a = attributes_[i];
    LayoutConstraint::Part p;
    p.first = a;
    switch (target_.kind) {
      case ConstraintTarget::Kind::item:
        second = target_.item;
        p.second = a;
        break;
      case ConstraintTarget::Kind::anchor:
        second = target_.item;
        p.second = target_.attribute;
        break;
      case ConstraintTarget::Kind::ownAttributes:
        second = item;
        p.second = target_.own.empty() ? a : target_.own[std::min(i, target_.own.size() - 1)];
        break;
      case ConstraintTarget::Kind::superview:
        second = item->layoutParent();
        p.second = a;
        break;
      case ConstraintTarget::Kind::constant:
      case ConstraintTarget::Kind::size:
      case ConstraintTarget::Kind::point: {
        double v = target_.value;
        if (target_.kind == ConstraintTarget::Kind::size)
          v = a == Attribute::height ? target_.size.height : target_.size.width;
        if (target_.kind == ConstraintTarget::Kind::point)
          v = (a == Attribute::centerY || a == Attribute::top || a == Attribute::bottom) ? target_.point.y
                                                                                         : target_.point.x;
        p.constant = v;
        if (isSizeAttribute(a)) {
          p.second = Attribute::notAnAttribute;
        } else {
          // A position against a number is taken from the superview's same edge.
          second = item->layoutParent();
          p.second = a;
        }
        break;
      }
    }
    p.constant += offset_ + LayoutConstraint::insetConstant(a, insets_);
    parts.push_back(p);
  }
  if (!second) {
    bool needsSecond =
        std::any_of(parts.begin(), parts.end(), [](auto& p) { return p.second != Attribute::notAnAttribute; });
    if (needsSecond) {
      logWarning(
          fmt::format("{}: constraint to a superview made on an item without one; ignored", item->layoutDescription()));
      return;
    }
  }
  constraint_ = std::make_shared<LayoutConstraint>(item, relation_, second, multiplier_, std::move(parts), priority_);
  if (!label_.empty()) constraint_->setLabel(label_);
}

// ---- LayoutItem's side of the language ----

namespace {
// What build describes on item, made but not activated.
std::vector<std::shared_ptr<LayoutConstraint>> described(LayoutItem* item,
                                                         const std::function<void(ConstraintMaker&)>& build) {
  ConstraintMaker maker(item);
  build(maker);
  return maker.finish();
}
}  // namespace

void LayoutItem::makeConstraints(const std::function<void(ConstraintMaker&)>& build) {
  std::vector<std::shared_ptr<LayoutConstraint>> made = described(this, build);
  ItemState& s = ensureLayoutState();
  setTranslatesAutoresizingMaskIntoConstraints(false);
  for (auto& c : made) {
    s.made.push_back(c);
    c->activate();
  }
}

namespace {
bool sameShape(const LayoutConstraint& a, const LayoutConstraint& b) {
  if (a.firstItem() != b.firstItem() || a.secondItem() != b.secondItem() || a.relation() != b.relation() ||
      a.multiplier() != b.multiplier() || a.parts().size() != b.parts().size())
    return false;
  for (std::size_t i = 0; i < a.parts().size(); ++i)
    if (a.parts()[i].first != b.parts()[i].first || a.parts()[i].second != b.parts()[i].second) return false;
  return true;
}
}  // namespace

// A screen remakes its constraints often with the same ones at other constants (a seat placing
// its cards when they turn): each new one of the same shape as an old one takes its place in the
// engine, so the layout plan only reads new constants instead of being built again.
void LayoutItem::remakeConstraints(const std::function<void(ConstraintMaker&)>& build) {
  std::vector<std::shared_ptr<LayoutConstraint>> made = described(this, build);
  ItemState& s = ensureLayoutState();
  std::vector<std::shared_ptr<LayoutConstraint>> old = std::move(s.made);
  s.made.clear();
  std::vector<LayoutConstraint*> takes(made.size(), nullptr);
  std::vector<bool> taken(old.size(), false);
  for (std::size_t i = 0; i < made.size(); ++i)
    for (std::size_t j = 0; j < old.size(); ++j)
      if (!taken[j] && old[j]->isActive() && old[j]->priority() == made[i]->priority() &&
          sameShape(*old[j], *made[i])) {
        taken[j] = true;
        takes[i] = old[j].get();
        break;
      }
  for (std::size_t j = 0; j < old.size(); ++j)
    if (!taken[j]) old[j]->deactivate();
  setTranslatesAutoresizingMaskIntoConstraints(false);
  for (std::size_t i = 0; i < made.size(); ++i) {
    s.made.push_back(made[i]);
    if (!takes[i] || !made[i]->replace(*takes[i])) made[i]->activate();
  }
}

void LayoutItem::updateConstraints(const std::function<void(ConstraintMaker&)>& build) {
  std::vector<std::shared_ptr<LayoutConstraint>> asked = described(this, build);
  ItemState& s = ensureLayoutState();
  setTranslatesAutoresizingMaskIntoConstraints(false);
  for (auto& d : asked) {
    auto match =
        std::find_if(s.made.begin(), s.made.end(), [&](auto& m) { return m->isActive() && sameShape(*m, *d); });
    if (match != s.made.end()) {
      std::vector<double> cs;
      for (auto& p : d->parts()) cs.push_back(p.constant);
      (*match)->setConstants(cs);
    } else {
      s.made.push_back(d);
      d->activate();
    }
  }
}

void LayoutItem::removeConstraints() {
  if (!state_) return;
  auto made = std::move(state_->made);
  state_->made.clear();
  for (auto& c : made) c->deactivate();
}

}  // namespace layout
