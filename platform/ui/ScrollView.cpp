#include "platform/ui/ScrollView.h"

#include <cmath>

#include <fmt/core.h>

#include "platform/ui/Event.h"
#include "platform/ui/Window.h"
#include "platform/runloop/RunLoop.h"

namespace ui {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double dragSlop = 4;
// Only the last part of a drag tells its speed at release.
constexpr double velocityWindow = 0.1;  // seconds
// Below this speed (points per ms) a paged release settles on the nearest page.
constexpr double pagingVelocityThreshold = 0.2;
constexpr double frameInterval = 1.0 / 60;
constexpr double indicatorThickness = 3;
constexpr double indicatorInset = 2;
constexpr double indicatorMinLength = 20;

double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }

Color indicatorColor(ScrollIndicatorStyle s) {
  switch (s) {
    case ScrollIndicatorStyle::white:
      return Color::white().withAlpha(0.6);
    case ScrollIndicatorStyle::black:
      return Color::black().withAlpha(0.5);
    case ScrollIndicatorStyle::defaultStyle:
      break;
  }
  return Color::gray().withAlpha(0.6);
}

}  // namespace

ScrollView::ScrollView(Passkey key) : View(key) {}
ScrollView::ScrollView(Passkey key, Rect frame) : View(key, frame) {}
ScrollView::~ScrollView() = default;

void ScrollView::didInit() {
  setClipsToBounds(true);
  for (auto* indicator : {&verticalIndicator_, &horizontalIndicator_}) {
    *indicator = View::make<View>();
    (*indicator)->setUserInteractionEnabled(false);
    (*indicator)->setHidden(true);
    (*indicator)->setBackgroundColor(indicatorColor(indicatorStyle_));
    (*indicator)->setCornerRadius(indicatorThickness / 2);
    (*indicator)->setAccessibilityIdentifier("scrollIndicator");
    addSubview(*indicator);
  }
}

// ---- Offsets ----

void ScrollView::setContentSize(Size s) {
  if (s == contentSize_) return;
  contentSize_ = s;
  updateIndicators();
}

void ScrollView::setContentInset(EdgeInsets i) {
  if (i == contentInset_) return;
  contentInset_ = i;
  updateIndicators();
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
  Point lo = minimumContentOffset();
  Size b = bounds().size;
  return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
          std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampedOffset(Point p) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ ||
         contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() + 0.5;
}

bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ ||
         contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() + 0.5;
}

void ScrollView::setContentOffset(Point p, bool animated) {
  if (!animated) {
    stopScrolling();
    applyOffset(p);
    return;
  }
  if (p == contentOffset()) {
    // Nothing to animate; the platform still reports the end of the (empty) animation.
    if (auto d = delegate_.lock()) d->scrollViewDidEndScrollingAnimation(*this);
    return;
  }
  if (joinAnimatedScroll(p)) return;
  startAnimation(AnimationKind::animatedScroll, p, decelerationRate_);
}

bool ScrollView::joinAnimatedScroll(Point to) {
  if (!animation_ || animation_->kind != AnimationKind::animatedScroll) return false;
  const double elapsed = std::max(0.0, runloop::RunLoop::main().now() - animation_->startTime);
  if (scrollAnimationDuration - elapsed < joinAnimationMinimumRemaining) return false;
  animation_->from = contentOffset();
  animation_->to = to;
  animation_->joinedAt = easeInOut(elapsed / scrollAnimationDuration);
  return true;
}

void ScrollView::keepOffsetInsideContent() {
  const Point here = contentOffset();
  if (animation_ && animation_->kind == AnimationKind::animatedScroll && clampedOffset(here) == here &&
      clampedOffset(animation_->to) == animation_->to)
    return;
  setContentOffset(clampedOffset(here));
}

Point ScrollView::snappedToPixels(Point from, Point p) const {
  const double scale = window() ? window()->scaleFactor() : 1;
  if (scale <= 0) return p;
  return {from.x + std::round((p.x - from.x) * scale) / scale, from.y + std::round((p.y - from.y) * scale) / scale};
}

void ScrollView::applyOffset(Point p) {
  if (p == contentOffset()) return;
  setBounds(Rect{p, bounds().size});
  updateIndicators();
  contentOffsetDidChange();
  if (auto d = delegate_.lock()) d->scrollViewDidScroll(*this);
}

void ScrollView::scrollRectToVisible(Rect r, bool animated) {
  Rect visible = bounds();
  Point target = contentOffset();
  auto axis = [](double lo, double hi, double vlo, double vhi, double cur) {
    if (hi - lo > vhi - vlo) return lo - (vlo - cur);  // larger than the view: show its start
    if (lo < vlo) return cur - (vlo - lo);
    if (hi > vhi) return cur + (hi - vhi);
    return cur;
  };
  target.x = axis(r.minX(), r.maxX(), visible.minX(), visible.maxX(), target.x);
  target.y = axis(r.minY(), r.maxY(), visible.minY(), visible.maxY(), target.y);
  setContentOffset(clampedOffset(target), animated);
}

// ---- Wheel ----

bool ScrollView::scrollWheel(const Event& e) {
  if (!scrollEnabled_) return false;
  Point delta = e.scrollDelta;
  bool vertical = canScrollVertically(), horizontal = canScrollHorizontally();
  // A plain wheel over a strip that only scrolls sideways moves it sideways.
  if (!vertical && horizontal && delta.x == 0) std::swap(delta.x, delta.y);
  if (!vertical) delta.y = 0;
  if (!horizontal) delta.x = 0;
  if (delta.x == 0 && delta.y == 0) return false;

  if (pagingEnabled_ && !e.preciseScroll) {
    // One notch, one page; notches during the animation add pages to its target.
    Point base = animation_ ? animation_->to : contentOffset();
    Size page = bounds().size;
    Point target = base;
    if (delta.x != 0 && page.width > 0)
      target.x = (std::round(base.x / page.width) + (delta.x > 0 ? 1 : -1)) * page.width;
    if (delta.y != 0 && page.height > 0)
      target.y = (std::round(base.y / page.height) + (delta.y > 0 ? 1 : -1)) * page.height;
    target = clampedOffset(target);
    if (target == base) return animation_.has_value() || delta == Point{};
    startAnimation(AnimationKind::animatedScroll, target, decelerationRate_);
    return true;
  }

  Point target = clampedOffset(contentOffset() + delta);
  if (target == contentOffset()) return false;  // at the edge: an enclosing scroll view may move
  stopScrolling();
  applyOffset(target);
  return true;
}

// ---- Press and drag ----

bool ScrollView::mouseDown(const Event& e) {
  if (e.button != MouseButton::left) return false;
  bool wasMoving = animation_.has_value();
  stopScrolling();
  tracking_ = true;
  dragging_ = false;
  pressWasStop_ = wasMoving;
  pressLocation_ = e.location;
  pressOffset_ = contentOffset();
  samples_.clear();
  samples_.push_back({e.location, e.timestamp});
  if (!wasMoving) didPress(e.locationIn(this));
  return true;
}

bool ScrollView::mouseDragged(const Event& e) {
  if (!tracking_) return false;
  if (!dragging_) {
    Point d = e.location - pressLocation_;
    if (std::hypot(d.x, d.y) < dragSlop) return true;
    if (!pressWasStop_) didCancelPress();
    if (!scrollEnabled_) return true;
    dragging_ = true;
    // Start from where the slop was crossed, so the content does not jump.
    pressLocation_ = e.location;
    pressOffset_ = contentOffset();
    if (auto dl = delegate_.lock()) dl->scrollViewWillBeginDragging(*this);
  }
  Point moved = e.location - pressLocation_;
  Point target = pressOffset_;
  if (canScrollHorizontally()) target.x -= moved.x;
  if (canScrollVertically()) target.y -= moved.y;
  samples_.push_back({e.location, e.timestamp});
  while (samples_.size() > 2 && samples_.front().time < e.timestamp - velocityWindow) samples_.erase(samples_.begin());
  applyOffset(clampedOffset(target));
  return true;
}

bool ScrollView::mouseUp(const Event& e) {
  if (!tracking_) return false;
  tracking_ = false;
  if (!dragging_) {
    if (!pressWasStop_) didClick(e.locationIn(this), e);
    return true;
  }
  dragging_ = false;

  // Velocity of the content in points per millisecond; a pause before the release stops it.
  Point velocity;
  samples_.push_back({e.location, e.timestamp});
  const DragSample* first = nullptr;
  for (const auto& s : samples_)
    if (s.time >= e.timestamp - velocityWindow) {
      first = &s;
      break;
    }
  if (first) {
    double dt = (e.timestamp - first->time) * 1000;
    if (dt > 0) {
      velocity = {-(e.location.x - first->location.x) / dt, -(e.location.y - first->location.y) / dt};
      if (!canScrollHorizontally()) velocity.x = 0;
      if (!canScrollVertically()) velocity.y = 0;
    }
  }
  samples_.clear();

  double rate = pagingEnabled_ ? decelerationRateFast : decelerationRate_;
  double distanceFactor = rate / (1 - rate);  // sum of rate^k over the milliseconds
  Point projected = contentOffset() + Point{velocity.x * distanceFactor, velocity.y * distanceFactor};
  Point target = pagingEnabled_ ? pageSnap(projected, velocity) : clampedOffset(projected);
  if (auto d = delegate_.lock()) d->scrollViewWillEndDragging(*this, velocity, target);
  target = clampedOffset(target);
  bool decelerate = std::abs(target.x - contentOffset().x) >= 0.5 || std::abs(target.y - contentOffset().y) >= 0.5;
  if (!decelerate) applyOffset(target);
  if (auto d = delegate_.lock()) d->scrollViewDidEndDragging(*this, decelerate);
  if (decelerate) {
    if (auto d = delegate_.lock()) d->scrollViewWillBeginDecelerating(*this);
    startAnimation(AnimationKind::decelerate, target, rate);
  }
  return true;
}

Point ScrollView::pageSnap(Point projected, Point velocity) const {
  Size page = bounds().size;
  Point current = contentOffset();
  auto axis = [](double cur, double start, double v, double size) {
    if (size <= 0) return cur;
    double startPage = std::round(start / size);
    double p = cur / size;
    double index = v > pagingVelocityThreshold    ? std::ceil(p)
                   : v < -pagingVelocityThreshold ? std::floor(p)
                                                  : std::round(p);
    return std::clamp(index, startPage - 1, startPage + 1) * size;
  };
  Point target{axis(current.x, pressOffset_.x, velocity.x, page.width),
               axis(current.y, pressOffset_.y, velocity.y, page.height)};
  (void)projected;
  return clampedOffset(target);
}

// ---- Animation ----

void ScrollView::startAnimation(AnimationKind kind, Point to, double rate) {
  animation_ = Animation{kind, contentOffset(), to, runloop::RunLoop::main().now(), rate};
  scheduleFrame();
}

void ScrollView::scheduleFrame() {
  if (frame_ && !frame_.isCancelled()) return;
  auto weak = weakSelf<ScrollView>();
  frame_ = runloop::RunLoop::main().asyncAfter(frameInterval, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->frame_ = {};
    self->stepAnimation(runloop::RunLoop::main().now());
    if (self->animation_) self->scheduleFrame();
  });
}

void ScrollView::cancelFrame() {
  frame_.cancel();
  frame_ = {};
}

void ScrollView::stopScrolling() {
  animation_.reset();
  cancelFrame();
}

void ScrollView::stepAnimation(double t) {
  if (!animation_) return;
  Animation a = *animation_;
  double elapsed = std::max(0.0, t - a.startTime);
  Point p;
  bool done = false;
  if (a.kind == AnimationKind::animatedScroll) {
    double f = std::min(1.0, elapsed / scrollAnimationDuration);
    double k = (easeInOut(f) - a.joinedAt) / (1 - a.joinedAt);
    p = {a.from.x + (a.to.x - a.from.x) * k, a.from.y + (a.to.y - a.from.y) * k};
    done = f >= 1;
  } else {
    double remaining = std::pow(a.rate, elapsed * 1000);
    p = {a.to.x - (a.to.x - a.from.x) * remaining, a.to.y - (a.to.y - a.from.y) * remaining};
    done = std::abs(a.to.x - p.x) < 0.5 && std::abs(a.to.y - p.y) < 0.5;
  }
  // Whole device pixels keep the content on the pixel grid it started on (and its pictures and
  // text on their direct paths); a step short of a pixel then changes nothing to repaint.
  p = done ? a.to : snappedToPixels(a.from, p);
  applyOffset(p);
  // A delegate may have started another scroll from didScroll.
  if (done && animation_ && animation_->to == a.to && animation_->startTime == a.startTime) finishAnimation();
}

void ScrollView::finishAnimation() {
  AnimationKind kind = animation_->kind;
  animation_.reset();
  cancelFrame();
  if (auto d = delegate_.lock()) {
    if (kind == AnimationKind::decelerate)
      d->scrollViewDidEndDecelerating(*this);
    else
      d->scrollViewDidEndScrollingAnimation(*this);
  }
}

// ---- Indicators ----

void ScrollView::setShowsVerticalScrollIndicator(bool s) {
  showsVertical_ = s;
  updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool s) {
  showsHorizontal_ = s;
  updateIndicators();
}

void ScrollView::setIndicatorStyle(ScrollIndicatorStyle s) {
  indicatorStyle_ = s;
  for (auto& i : {verticalIndicator_, horizontalIndicator_})
    if (i) i->setBackgroundColor(indicatorColor(s));
}

bool ScrollView::isIndicator(const View* v) const {
  return v && (v == verticalIndicator_.get() || v == horizontalIndicator_.get());
}

void ScrollView::insertContentSubview(const std::shared_ptr<View>& v) {
  // Below the indicators, which are the last subviews.
  const auto& subs = subviews();
  std::size_t index = subs.size();
  while (index > 0 && isIndicator(subs[index - 1].get())) --index;
  insertSubview(v, index);
}

void ScrollView::setScrollIndicatorInsets(EdgeInsets insets) {
  if (insets == indicatorInsets_) return;
  indicatorInsets_ = insets;
  updateIndicators();
}

std::optional<Rect> ScrollView::verticalScrollIndicatorFrame() const {
  if (!verticalIndicator_ || verticalIndicator_->isHidden()) return std::nullopt;
  return verticalIndicator_->frame();
}

std::optional<Rect> ScrollView::horizontalScrollIndicatorFrame() const {
  if (!horizontalIndicator_ || horizontalIndicator_->isHidden()) return std::nullopt;
  return horizontalIndicator_->frame();
}

void ScrollView::updateIndicators() {
  if (!verticalIndicator_) return;
  Rect b = bounds();
  Size content = contentSize_;
  const EdgeInsets& in = indicatorInsets_;
  bool showV = showsVertical_ && content.height > b.height() + 0.5 && b.height() > 0;
  bool showH = showsHorizontal_ && content.width > b.width() + 0.5 && b.width() > 0;
  verticalIndicator_->setHidden(!showV);
  horizontalIndicator_->setHidden(!showH);
  double corner = (showV && showH) ? indicatorThickness + indicatorInset : 0;
  // How far along its track an indicator is: from the least offset to the greatest, content
  // insets included.
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  auto along = [](double at, double from, double to) {
    return to > from ? std::clamp((at - from) / (to - from), 0.0, 1.0) : 0.0;
  };
  if (showV) {
    double track = std::max(0.0, b.height() - in.top - in.bottom - 2 * indicatorInset - corner);
    double length = std::min(track, std::max(indicatorMinLength, track * b.height() / content.height));
    double f = along(b.y(), lo.y, hi.y);
    verticalIndicator_->setFrame({b.maxX() - in.right - indicatorInset - indicatorThickness,
                                  b.y() + in.top + indicatorInset + (track - length) * f, indicatorThickness, length});
  }
  if (showH) {
    double track = std::max(0.0, b.width() - in.left - in.right - 2 * indicatorInset - corner);
    double length = std::min(track, std::max(indicatorMinLength, track * b.width() / content.width));
    double f = along(b.x(), lo.x, hi.x);
    horizontalIndicator_->setFrame({b.x() + in.left + indicatorInset + (track - length) * f,
                                    b.maxY() - in.bottom - indicatorInset - indicatorThickness, length,
                                    indicatorThickness});
  }
  bringIndicatorsToFront();
}

void ScrollView::bringIndicatorsToFront() {
  const auto& subs = subviews();
  if (subs.size() >= 2 && !(isIndicator(subs[subs.size() - 1].get()) && isIndicator(subs[subs.size() - 2].get()))) {
    bringSubviewToFront(verticalIndicator_.get());
    bringSubviewToFront(horizontalIndicator_.get());
  }
}

void ScrollView::layoutSubviews() {
  updateIndicators();
  contentOffsetDidChange();
}

std::string ScrollView::describeState() const {
  Point o = contentOffset();
  return fmt::format("offset=({:g},{:g}) content={:g}x{:g}", o.x, o.y, contentSize_.width, contentSize_.height);
}

}  // namespace ui
