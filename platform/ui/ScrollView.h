#pragma once
// A view that shows a part of a larger content. Subviews sit in content space; scrolling moves
// the bounds origin, so contentOffset() == bounds().origin. The wheel scrolls (clamped to the
// content), a press and drag scrolls like a touch, and a released drag decelerates or snaps to
// a page on frames of the run loop's clock, so tests drive it with the virtual clock.

#include <memory>
#include <optional>
#include <vector>

#include "platform/runloop/Cancellable.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;

// Every method is optional; the scroll view holds its delegate weakly.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView& scrollView) {}
  virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
  // Velocity in points per millisecond, as the platform reports it. The delegate may change
  // the target; the scroll view then decelerates there.
  virtual void scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point& targetContentOffset) {}
  virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
  virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
};

enum class ScrollIndicatorStyle { defaultStyle, black, white };

class ScrollView : public View {
 public:
  // Per-millisecond velocity factors, as the platform's two named rates.
  static constexpr double decelerationRateNormal = 0.998;
  static constexpr double decelerationRateFast = 0.99;
  // How long an animated setContentOffset takes.
  static constexpr double scrollAnimationDuration = 0.3;
  // An animated setContentOffset during an animated scroll with at least this long to run
  // takes the new offset into that scroll, which still ends when it would have; with less
  // left, a new scroll starts from where the content is.
  static constexpr double joinAnimationMinimumRemaining = 0.1;

  ScrollView(Passkey key);
  explicit ScrollView(Passkey key, Rect frame);
  ~ScrollView() override;
  std::string typeName() const override { return "ScrollView"; }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size s);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point p) { setContentOffset(p, false); }
  // Animated: eases to the offset, then scrollViewDidEndScrollingAnimation. On the way the
  // content moves by whole device pixels from where it started, and a frame where it would move
  // less than one repaints nothing.
  void setContentOffset(Point p, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets i);
  EdgeInsets adjustedContentInset() const { return contentInset_; }

  // The least and greatest offsets a scroll may rest at.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  Point clampedOffset(Point p) const;

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e) { scrollEnabled_ = e; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool e) { pagingEnabled_ = e; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s);
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s);
  // Keeps the indicators this far inside the view's edges (top and bottom for the vertical one,
  // left and right for the horizontal one, and off the edge each runs along).
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets);
  // Where an indicator stands (content space); nothing while it is hidden.
  std::optional<Rect> verticalScrollIndicatorFrame() const;
  std::optional<Rect> horizontalScrollIndicatorFrame() const;
  ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(ScrollIndicatorStyle s);
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double r) { decelerationRate_ = r; }

  std::weak_ptr<ScrollViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return animation_ && animation_->kind == AnimationKind::decelerate; }
  bool isTracking() const { return tracking_; }
  bool isAnimating() const { return animation_.has_value(); }

  // Scrolls the least distance that makes the rectangle (content space) visible.
  void scrollRectToVisible(Rect r, bool animated);
  // Stops any deceleration or animated scroll where it is.
  void stopScrolling();

  // Whether the content can move along an axis (it is larger than the view, or bounces always).
  bool canScrollVertically() const;
  bool canScrollHorizontally() const;

  bool scrollWheel(const Event& e) override;
  bool mouseDown(const Event& e) override;
  bool mouseDragged(const Event& e) override;
  bool mouseUp(const Event& e) override;

  // Advances a running deceleration or animation to this time on the run loop's clock. Frames
  // scheduled on the run loop call it.
  void stepAnimation(double now);

 protected:
  void didInit() override;
  void layoutSubviews() override;
  std::string describeState() const override;

  // Called after every change of the offset (before the delegate hears of it) and of the
  // size; the lists tile their cells here.
  virtual void contentOffsetDidChange() {}
  // A press that ended without scrolling: the lists select on it. Location in content space.
  virtual void didClick(Point location, const Event& e) {}
  // The press went down or was cancelled by a drag; the lists highlight on it.
  virtual void didPress(Point location) {}
  virtual void didCancelPress() {}
  // After the content changed under the view: the offset comes back inside the content. An
  // animated scroll that is inside it and heading there runs on; any other scroll stops.
  void keepOffsetInsideContent();
  // The indicator views, kept above the content; lists add their cells below them.
  bool isIndicator(const View* v) const;
  void insertContentSubview(const std::shared_ptr<View>& v);
  void bringIndicatorsToFront();

 private:
  enum class AnimationKind { decelerate, animatedScroll };
  struct Animation {
    AnimationKind kind;
    Point from, to;
    double startTime = -1;
    double rate = decelerationRateNormal;
    // An animated scroll that took a new offset on its way: how far along its curve it was
    // then (from is where the content was), so the rest of the curve leads to the new offset.
    double joinedAt = 0;
  };
  struct DragSample {
    Point location;
    double time;
  };

  void applyOffset(Point p);
  void startAnimation(AnimationKind kind, Point to, double rate);
  bool joinAnimatedScroll(Point to);
  // p moved from `from` by whole device pixels (the nearer whole number of them).
  Point snappedToPixels(Point from, Point p) const;
  void finishAnimation();
  void updateIndicators();
  Point pageSnap(Point projected, Point velocity) const;
  void scheduleFrame();
  void cancelFrame();

  Size contentSize_;
  EdgeInsets contentInset_;
  bool scrollEnabled_ = true, pagingEnabled_ = false, bounces_ = true;
  bool alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false;
  bool showsVertical_ = true, showsHorizontal_ = true;
  ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::defaultStyle;
  EdgeInsets indicatorInsets_;
  double decelerationRate_ = decelerationRateNormal;
  std::weak_ptr<ScrollViewDelegate> delegate_;

  // Press and drag.
  bool tracking_ = false, dragging_ = false;
  bool pressWasStop_ = false;  // the press stopped a moving scroll, so it is not a click
  Point pressLocation_;        // window points
  Point pressOffset_;
  std::vector<DragSample> samples_;

  std::optional<Animation> animation_;
  runloop::Cancellable frame_;  // the next animation frame on the run loop
  double lastScrollTime_ = -1;
  std::shared_ptr<View> verticalIndicator_, horizontalIndicator_;
};

}  // namespace ui
