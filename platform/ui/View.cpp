#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/WaitToShow.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Shortest text of a number, rounded to thousandths: 20, 0.5, 12.333.
std::string compact(double v) {
  double r = std::round(v * 1000) / 1000;
  if (r == 0) r = 0;  // no "-0"
  return fmt::format("{}", r);
}

// How many layout passes one layoutIfNeeded may run when layoutSubviews keeps changing
// constraints.
constexpr int kMaxLayoutPasses = 4;

}  // namespace

View::View(Passkey) {}

View::View(Passkey, Rect frame) { setGeometry(frame.center(), Rect{0, 0, frame.width(), frame.height()}, true); }

View::~View() {
  if (window_ && window_->firstResponder_.lock().get() == this) window_->firstResponder_.reset();
  for (auto& s : subviews_) {
    s->superview_ = nullptr;
    s->setWindowRecursive(nullptr);
  }
  // Guides and the engine go before the item part of this object does.
  marginsGuide_.reset();
  safeAreaGuide_.reset();
  guides_.clear();
  detachFromLayout();
  engine_.reset();
}

// ---- Geometry ----

Rect View::frame() const {
  Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
  if (transform_.isIdentity()) return local.offsetBy(center_.x, center_.y);
  return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(Rect f) { setGeometry(f.center(), Rect{bounds_.origin, f.size}, true); }

void View::setBounds(Rect b) { setGeometry(center_, b, true); }

Point View::center() const { return center_; }

void View::setCenter(Point c) { setGeometry(c, bounds_, true); }

void View::setTransform(const AffineTransform& t) {
  if (t == transform_) return;
  viewPropertyWillChange(*this, AnimatableProperty::transform);
  dirtyExtent();
  transform_ = t;
  extentChanged(false);
  dirtyExtent();
}

void View::applyLayoutFrame(const Rect& f) { setGeometry(f.center(), Rect{bounds_.origin, f.size}, false); }

void View::setGeometry(Point c, Rect b, bool byHand) {
  if (c == center_ && b == bounds_) return;
  if (c != center_) viewPropertyWillChange(*this, AnimatableProperty::center);
  if (b != bounds_) viewPropertyWillChange(*this, AnimatableProperty::bounds);
  bool sizeChanged = b.size != bounds_.size;
  dirtyExtent();
  bool ownChanged = b != bounds_;
  center_ = c;
  bounds_ = b;
  extentChanged(ownChanged);
  dirtyExtent();
  if (sizeChanged) setNeedsLayout();
  if (byHand) layoutFrameChangedByHand();
  if (sizeChanged) {
    if (marginsGuide_) marginsGuide_->insetsChanged();
    if (safeAreaGuide_) safeAreaGuide_->insetsChanged();
  }
}

namespace {
// Maps between a view's bounds space and its superview's space.
Point toSuperview(const View& v, Point p) {
  Rect b = v.bounds();
  Point q{p.x - b.x() - b.width() / 2, p.y - b.y() - b.height() / 2};
  AffineTransform t = v.transform();
  if (!t.isIdentity()) q = t.apply(q);
  Point c = v.center();
  return {q.x + c.x, q.y + c.y};
}

Point fromSuperview(const View& v, Point p) {
  Point c = v.center();
  Point q{p.x - c.x, p.y - c.y};
  AffineTransform t = v.transform();
  if (!t.isIdentity()) q = t.inverted().apply(q);
  Rect b = v.bounds();
  return {q.x + b.x() + b.width() / 2, q.y + b.y() + b.height() / 2};
}
}  // namespace

Point View::convertPointTo(Point p, const View* other) const {
  if (other == this) return p;
  for (const View* v = this; v->superview_; v = v->superview_) {
    if (v == other) return p;
    p = toSuperview(*v, p);
    if (v->superview_ == other) return p;
  }
  // p is now in the top view's space (the window's, when there is one).
  if (!other) return p;
  return other->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point p, const View* other) const {
  if (other == this) return p;
  if (other) p = other->convertPointTo(p, nullptr);
  std::vector<const View*> chain;
  for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuperview(**it, p);
  return p;
}

namespace {
Rect boundingBox(const Point (&p)[4]) {
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect View::convertRectTo(Rect r, const View* other) const {
  Point p[4] = {convertPointTo(r.origin, other), convertPointTo({r.maxX(), r.minY()}, other),
                convertPointTo({r.minX(), r.maxY()}, other), convertPointTo({r.maxX(), r.maxY()}, other)};
  return boundingBox(p);
}

Rect View::convertRectFrom(Rect r, const View* other) const {
  Point p[4] = {convertPointFrom(r.origin, other), convertPointFrom({r.maxX(), r.minY()}, other),
                convertPointFrom({r.minX(), r.maxY()}, other), convertPointFrom({r.maxX(), r.maxY()}, other)};
  return boundingBox(p);
}

// ---- Appearance ----

void View::markDirty(Rect r) {
  if (!window_ || r.isEmpty()) return;
  // Under a hidden view nothing shows; showing that view repaints all it holds.
  for (const View* v = superview_; v; v = v->superview_)
    if (v->hidden_) return;
  window_->addDirtyRect(convertRectTo(r, nullptr));
}

// Cached per view: a frame change costs its own subviews' count, not its whole subtree.
Rect View::visualExtent() const {
  if (extentValid_) return extent_;
  Rect r = bounds_;
  if (layer_.shadow.opacity > 0) {
    double grow = layer_.shadow.radius;
    Rect s = bounds_.offsetBy(layer_.shadow.offset.width, layer_.shadow.offset.height).insetBy(-grow, -grow);
    r = r.united(s);
  }
  if (!clipsToBounds_) {
    for (auto& s : subviews_) {
      if (s->hidden_) continue;
      Rect e = s->visualExtent();
      Point p[4] = {toSuperview(*s, e.origin), toSuperview(*s, {e.maxX(), e.minY()}),
                    toSuperview(*s, {e.minX(), e.maxY()}), toSuperview(*s, {e.maxX(), e.maxY()})};
      r = r.united(boundingBox(p));
    }
  }
  extent_ = r;
  extentValid_ = true;
  return r;
}

// A view that is invalid has its ancestors invalid too, up to one that clips or one it is
// hidden from; so the walk stops at the first that already is.
void View::extentChanged(bool own) {
  if (own) extentValid_ = false;
  for (View* v = this; v->superview_ && !v->hidden_; v = v->superview_) {
    View* p = v->superview_;
    if (p->clipsToBounds_ || !p->extentValid_) break;
    p->extentValid_ = false;
  }
}

void View::dirtyExtent() {
  if (!window_ || hidden_) return;
  // Nothing was drawn and nothing will be: the backbuffer keeps what lies under it as it is.
  if (fillOverlay_ && showsNothing()) return;
  // Once the whole window is to be repainted, no rectangle adds to it.
  if (window_->damage_.covers(window_->bounds().integral())) {
    window_->requestFrame();
    return;
  }
  markDirty(visualExtent());
}

bool View::showsNothing() const {
  if (!layer_.backgroundColor.isClear() || !presentedBackgroundColor(*this).isClear()) return false;
  if ((layer_.borderWidth > 0 && !layer_.borderColor.isClear()) || layer_.gradient || drawsFocusRing()) return false;
  for (const auto& s : subviews_)
    if (!s->hidden_ && (s->alpha_ > 0.001 || presentedAlpha(*s) > 0.001)) return false;
  return true;
}

void View::setAlpha(double a) {
  a = std::clamp(a, 0.0, 1.0);
  if (a == alpha_) return;
  viewPropertyWillChange(*this, AnimatableProperty::alpha);
  alpha_ = a;
  dirtyExtent();
}

void View::setHidden(bool h) {
  if (h == hidden_) return;
  if (h) dirtyExtent();
  hidden_ = h;
  if (superview_) superview_->extentChanged(true);
  if (!h) dirtyExtent();
  if (superview_) superview_->subviewVisibilityChanged(this);
  if (!h && window_) layoutShownViews(*window_);
}

void View::setClipsToBounds(bool c) {
  if (c == clipsToBounds_) return;
  dirtyExtent();
  clipsToBounds_ = c;
  extentChanged(true);
  dirtyExtent();
}

void View::setBackgroundColor(Color c) {
  if (c == layer_.backgroundColor) return;
  viewPropertyWillChange(*this, AnimatableProperty::backgroundColor);
  const Color before = layer_.backgroundColor;
  layer_.backgroundColor = c;
  if (!fillOverlay_ || !window_ || hidden_) {
    dirtyExtent();
    return;
  }
  // The backbuffer composes the new colour, or repaints the view when it cannot.
  auto& changes = window_->fillChanges_;
  const bool listed =
      std::any_of(changes.begin(), changes.end(), [&](const auto& f) { return f.view.lock().get() == this; });
  if (!listed) changes.push_back({weak_from_this(), before});
  window_->requestFrame();
}

void View::setCornerRadius(double r, CornerMask corners) {
  if (r == layer_.cornerRadius && corners == layer_.maskedCorners) return;
  layer_.cornerRadius = r;
  layer_.maskedCorners = corners;
  dirtyExtent();
}

void View::setBorder(double width, Color color) {
  if (width == layer_.borderWidth && color == layer_.borderColor) return;
  if (fillOverlay_) dirtyExtent();  // the old border may be all it showed
  layer_.borderWidth = width;
  layer_.borderColor = color;
  dirtyExtent();
}

void View::setShadow(const Shadow& s) {
  if (s == layer_.shadow) return;
  dirtyExtent();
  layer_.shadow = s;
  extentChanged(true);
  dirtyExtent();
}

void View::setGradient(std::optional<Gradient> g) {
  if (g == layer_.gradient) return;
  if (fillOverlay_) dirtyExtent();  // the old gradient may be all it showed
  layer_.gradient = std::move(g);
  dirtyExtent();
}

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->tint_) return *v->tint_;
  return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> c) {
  if (c == tint_) return;
  Color before = tintColor();
  tint_ = c;
  if (tintColor() != before) notifyTintChanged();
}

// Tells this view and every descendant that inherits its tint.
void View::notifyTintChanged() {
  tintColorDidChange();
  dirtyExtent();
  for (auto& s : std::vector<std::shared_ptr<View>>(subviews_))
    if (!s->tint_) s->notifyTintChanged();
}

// ---- Tree ----

std::shared_ptr<View> View::superviewShared() const { return superview_ ? superview_->shared_from_this() : nullptr; }

Window* View::window() const { return window_; }

void View::setWindowRecursive(Window* w) {
  window_ = w;
  for (auto& s : subviews_) s->setWindowRecursive(w);
}

namespace {
void willMoveToWindowRecursive(View& v, Window* w) {
  v.willMoveToWindow(w);
  for (auto& s : std::vector<std::shared_ptr<View>>(v.subviews())) willMoveToWindowRecursive(*s, w);
}
void didMoveToWindowRecursive(View& v) {
  v.didMoveToWindow();
  for (auto& s : std::vector<std::shared_ptr<View>>(v.subviews())) didMoveToWindowRecursive(*s);
}
}  // namespace

void View::addSubview(const std::shared_ptr<View>& v) { insertSubview(v, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& v, std::size_t index) {
  if (!v || v.get() == this || isDescendantOf(v.get())) return;  // would make a cycle
  if (v->superview_ == this) {
    // Only the order changes.
    auto it = std::find(subviews_.begin(), subviews_.end(), v);
    std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), v);
    v->dirtyExtent();
    return;
  }
  moveToSuperview(v, index);
}

void View::moveToSuperview(const std::shared_ptr<View>& v, std::size_t index) {
  std::shared_ptr<View> keep = v;  // the old superview may hold the last reference
  View* old = v->superview_;
  Window* oldWindow = v->window_;
  Window* newWindow = window_;
  Color tintBefore = v->tintColor();

  if (old) old->willRemoveSubview(v.get());
  v->willMoveToSuperview(this);
  if (oldWindow != newWindow) {
    willMoveToWindowRecursive(*v, newWindow);
    if (oldWindow) {
      View* fr = oldWindow->firstResponder();
      if (fr && (fr == v.get() || fr->isDescendantOf(v.get()))) oldWindow->makeFirstResponder(nullptr);
    }
  }
  if (old) {
    v->dirtyExtent();
    auto& sv = old->subviews_;
    sv.erase(std::find(sv.begin(), sv.end(), v));
    old->extentChanged(true);
  }
  v->superview_ = this;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), v);
  viewDidMoveInTree(*v);
  if (oldWindow != newWindow) v->setWindowRecursive(newWindow);
  v->treeMoved();
  extentChanged(true);
  v->dirtyExtent();
  v->setNeedsLayout();
  if (oldWindow != newWindow) didMoveToWindowRecursive(*v);
  v->didMoveToSuperview();
  didAddSubview(v.get());
  if (v->tintColor() != tintBefore && !v->tint_) v->notifyTintChanged();
  if (newWindow) layoutShownViews(*newWindow);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& v, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
  insertSubview(v, it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& v, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
  insertSubview(v, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
  View* old = superview_;
  if (!old) return;
  std::shared_ptr<View> keep = shared_from_this();
  Window* oldWindow = window_;
  Color tintBefore = tintColor();
  old->willRemoveSubview(this);
  willMoveToSuperview(nullptr);
  if (oldWindow) {
    willMoveToWindowRecursive(*this, nullptr);
    View* fr = oldWindow->firstResponder();
    if (fr && (fr == this || fr->isDescendantOf(this))) oldWindow->makeFirstResponder(nullptr);
  }
  dirtyExtent();
  auto& sv = old->subviews_;
  sv.erase(std::find_if(sv.begin(), sv.end(), [&](auto& s) { return s.get() == this; }));
  old->extentChanged(true);
  superview_ = nullptr;
  if (oldWindow) setWindowRecursive(nullptr);
  treeMoved();
  old->setNeedsLayout();
  if (oldWindow) didMoveToWindowRecursive(*this);
  didMoveToSuperview();
  if (tintColor() != tintBefore && !tint_) notifyTintChanged();
}

void View::bringSubviewToFront(const View* v) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == v; });
  if (it == subviews_.end() || it + 1 == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
  keep->dirtyExtent();
}

void View::sendSubviewToBack(const View* v) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == v; });
  if (it == subviews_.end() || it == subviews_.begin()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
  keep->dirtyExtent();
}

bool View::isDescendantOf(const View* ancestor) const {
  if (!ancestor) return false;
  for (const View* v = this; v; v = v->superview_)
    if (v == ancestor) return true;
  return false;
}

std::shared_ptr<View> View::findById(const std::string& identifier) {
  if (accessibilityIdentifier_ == identifier) return shared_from_this();
  for (auto& s : subviews_)
    if (auto f = s->findById(identifier)) return f;
  return nullptr;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) return shared_from_this();
  for (auto& s : subviews_)
    if (auto f = s->viewWithTag(tag)) return f;
  return nullptr;
}

// ---- Layout ----

Size View::intrinsicContentSize() const { return {layout::noIntrinsicMetric, layout::noIntrinsicMetric}; }

void View::invalidateIntrinsicContentSize() {
  intrinsicSizeChanged();
  if (superview_) superview_->subviewIntrinsicSizeChanged(this);
}

Size View::sizeThatFits(Size proposed) const {
  Size s = intrinsicContentSize();
  return {s.width >= 0 ? s.width : bounds_.width(), s.height >= 0 ? s.height : bounds_.height()};
}

void View::sizeToFit() {
  Rect f = frame();
  Size s = sizeThatFits(f.size);
  setFrame(Rect{f.origin, s});
}

Size View::systemLayoutSizeFitting(Size target) {
  // Solved as a root of its own, away from the tree it sits in.
  bool wasRoot = layoutRoot_;
  if (!wasRoot) setIsLayoutRoot(true);
  Size s = ownLayoutEngine()->fittingSize(target);
  if (!wasRoot) setIsLayoutRoot(false);
  return s;
}

void View::setLayoutMargins(EdgeInsets m) {
  if (m == layoutMargins_) return;
  layoutMargins_ = m;
  if (marginsGuide_) marginsGuide_->insetsChanged();
  setNeedsLayout();
}

EdgeInsets View::safeAreaInsets() const {
  if (!window_) return {};
  EdgeInsets wi = window_->windowSafeAreaInsets();
  if (wi == EdgeInsets{}) return {};
  Rect win = window_->bounds().inset(wi);
  Rect mine = convertRectTo(bounds_, nullptr);
  return {std::max(0.0, win.minY() - mine.minY()), std::max(0.0, win.minX() - mine.minX()),
          std::max(0.0, mine.maxY() - win.maxY()), std::max(0.0, mine.maxX() - win.maxX())};
}

layout::LayoutGuide& View::layoutMarginsGuide() {
  if (!marginsGuide_)
    marginsGuide_ =
        std::make_unique<layout::LayoutGuide>(this, "layoutMarginsGuide", [this] { return layoutMargins_; });
  return *marginsGuide_;
}

layout::LayoutGuide& View::safeAreaLayoutGuide() {
  if (!safeAreaGuide_)
    safeAreaGuide_ =
        std::make_unique<layout::LayoutGuide>(this, "safeAreaLayoutGuide", [this] { return safeAreaInsets(); });
  return *safeAreaGuide_;
}

layout::LayoutGuide& View::addLayoutGuide(std::string name) {
  guides_.push_back(std::make_unique<layout::LayoutGuide>(this, std::move(name)));
  return *guides_.back();
}

void View::removeLayoutGuide(const layout::LayoutGuide* guide) {
  guides_.erase(std::remove_if(guides_.begin(), guides_.end(), [&](auto& g) { return g.get() == guide; }),
                guides_.end());
}

void View::setIsLayoutRoot(bool root) {
  if (root == layoutRoot_) return;
  layoutRoot_ = root;
  // Constraints inside move between this view's engine and the one above.
  treeMoved();
  setNeedsLayout();
}

layout::LayoutItem* View::layoutMarginsItem() { return &layoutMarginsGuide(); }

layout::LayoutEngine* View::ownLayoutEngine() {
  if (!actsAsLayoutRoot()) return nullptr;
  if (!engine_) engine_ = std::make_unique<layout::LayoutEngine>(this);
  return engine_.get();
}

// Constraints of this subtree follow it to the engines of its new place. A nested root's own
// constraints stay in its engine; only those on the root itself move.
void View::treeMoved() {
  layoutTreeChanged();
  if (marginsGuide_) marginsGuide_->ownerMoved();
  if (safeAreaGuide_) safeAreaGuide_->ownerMoved();
  for (auto& g : guides_) g->ownerMoved();
  if (layoutRoot_) return;
  for (auto& s : subviews_) s->treeMoved();
}

void View::markSubtreeNeedsLayout() {
  for (View* v = superview_; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
}

void View::setNeedsLayout() {
  if (!needsLayout_) needsLayout_ = true;
  markSubtreeNeedsLayout();
  if (window_) window_->requestFrame();
}

void View::layoutIfNeeded() {
  View* top = this;
  while (top->superview_) top = top->superview_;
  if (top->inLayout_) return;  // called from a layoutSubviews: the running pass covers it
  top->inLayout_ = true;
  int pass = 0;
  while (top->needsLayout_ || top->subtreeNeedsLayout_) {
    if (++pass > kMaxLayoutPasses) {
      layout::logWarning(
          fmt::format("layout of {} did not settle after {} passes; layoutSubviews keeps changing constraints",
                      top->layoutDescription(), kMaxLayoutPasses));
      break;
    }
    top->layoutSubtree();
  }
  top->inLayout_ = false;
}

void View::layoutSubtree() {
  if (!needsLayout_ && !subtreeNeedsLayout_) return;
  if (actsAsLayoutRoot() && engine_ && engine_->needsSolve())
    engine_->solve(bounds_.size);
  else if (actsAsLayoutRoot() && engine_ && needsLayout_)
    engine_->solve(bounds_.size);
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // A child that needs layout marks its ancestors (markSubtreeNeedsLayout), so without the mark
  // none does and the children are not visited: a resize that changes a thousand rows' widths
  // but not their cells reads no cell.
  if (!subtreeNeedsLayout_) return;
  subtreeNeedsLayout_ = false;
  // Only those that need it, held while their layout may change the list.
  std::vector<std::shared_ptr<View>> work;
  for (auto& s : subviews_)
    if (s->needsLayout_ || s->subtreeNeedsLayout_) {
      if (work.empty()) work.reserve(subviews_.size());
      work.push_back(s);
    }
  for (auto& s : work)
    if (s->superview_ == this) s->layoutSubtree();
}

void View::setNeedsDisplay() {
  if (!hidden_) markDirty(bounds_);
}

void View::setNeedsDisplayInRect(Rect r) {
  if (!hidden_) markDirty(r.intersection(bounds_));
}

// ---- Hit testing and input ----

std::shared_ptr<View> View::hitTest(Point p) {
  if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_) return nullptr;
  bool inside = pointInside(p);
  if (!inside && clipsToBounds_) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    auto& s = *it;
    if (auto hit = s->hitTest(fromSuperview(*s, p))) return hit;
  }
  return inside ? shared_from_this() : nullptr;
}

bool View::pointInside(Point p) const { return bounds_.contains(p); }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
  if (!g || std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) return;
  gestures_.push_back(g);
  g->attachToView(this);
}

void View::setCursor(std::optional<Cursor> c) {
  if (c == cursor_) return;
  cursor_ = c;
  if (hovered_ && window_) window_->resolveCursor();
}

void View::addInteraction(const std::shared_ptr<Interaction>& interaction) {
  if (!interaction || std::find(interactions_.begin(), interactions_.end(), interaction) != interactions_.end()) return;
  if (auto old = interaction->viewShared()) old->removeInteraction(interaction.get());
  interactions_.push_back(interaction);
  interaction->view_ = weak_from_this();
  interaction->didMoveToView(this);
}

void View::removeInteraction(const Interaction* interaction) {
  auto it = std::find_if(interactions_.begin(), interactions_.end(), [&](auto& x) { return x.get() == interaction; });
  if (it == interactions_.end()) return;
  auto keep = *it;
  interactions_.erase(it);
  keep->didMoveToView(nullptr);
  keep->view_.reset();
}

const std::any* View::associatedValue(const void* key) const {
  if (!associated_) return nullptr;
  for (auto& [k, v] : *associated_)
    if (k == key) return &v;
  return nullptr;
}

void View::setAssociatedValue(const void* key, std::any value) {
  if (!associated_) {
    if (!value.has_value()) return;
    associated_ = std::make_unique<std::vector<std::pair<const void*, std::any>>>();
  }
  auto& list = *associated_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.first == key; });
  if (!value.has_value()) {
    if (it != list.end()) list.erase(it);
    return;
  }
  if (it != list.end())
    it->second = std::move(value);
  else
    list.emplace_back(key, std::move(value));
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
  for (auto& x : gestures_)
    if (x.get() == g) x->attachToView(nullptr);
  gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(), [&](auto& x) { return x.get() == g; }),
                  gestures_.end());
}

bool View::becomeFirstResponder() {
  if (!window_ || !canBecomeFirstResponder()) return false;
  return window_->makeFirstResponder(this);
}

bool View::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  return window_->makeFirstResponder(nullptr);
}

bool View::isFirstResponder() const { return window_ && window_->firstResponder() == this; }

// ---- Description ----

std::string View::describe() const {
  Rect f = frame();
  std::string s = typeName();
  if (!accessibilityIdentifier_.empty()) s += " #" + accessibilityIdentifier_;
  s += fmt::format(" ({},{} {}x{})", compact(f.x()), compact(f.y()), compact(f.width()), compact(f.height()));
  std::string state = describeState();
  if (!state.empty()) s += " " + state;
  if (hidden_) s += " hidden";
  if (alpha_ < 1) s += " alpha=" + compact(alpha_);
  return s;
}

std::string View::layoutDescription() const {
  std::string s = typeName();
  if (!accessibilityIdentifier_.empty())
    s += " #" + accessibilityIdentifier_;
  else if (tag_)
    s += fmt::format(" tag={}", tag_);
  s += fmt::format(" {}", static_cast<const void*>(this));
  return s;
}

layout::LayoutItem* View::layoutParent() const { return superview_; }

namespace {
void dumpInto(const View& v, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += v.describe();
  out += '\n';
  for (auto& s : v.subviews()) dumpInto(*s, depth + 1, out);
}
}  // namespace

std::string dumpTree(const std::shared_ptr<View>& root) {
  std::string out;
  if (root) dumpInto(*root, 0, out);
  return out;
}

}  // namespace ui
