#pragma once
// View animations. Model values change at once, as the platform does: inside animate(), a
// setter moves the view's model value to its end state, and the animator remembers where it
// came from. Until the animation ends, the painter draws the presented value, which
// interpolates between the two on the run loop's clock (virtual time in tests).
//
// Animatable: bounds, center (so frame), transform, alpha and background colour; frames that a
// layout pass writes inside animate() (changes() calling layoutIfNeeded) are animated too.
//
// Hooks for View: its setters call viewPropertyWillChange() before they change an animatable
// property. The painter calls presented(view) (or the presentedX helpers) instead of reading
// the model values; outside animations they return the model values.

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"

namespace ui {

class View;

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct AnimationOptions {
  AnimationCurve curve = AnimationCurve::easeInOut;
  bool allowUserInteraction = false;
  // Start from what is on screen instead of the last model value.
  bool beginFromCurrentState = false;
  bool repeat = false;
  bool autoreverse = false;
  // With repeat: cycles to run; 0 runs until removed.
  double repeatCount = 0;
};

using AnimationCompletion = std::function<void(bool finished)>;

void animate(double duration, std::function<void()> changes, AnimationCompletion completion = {});
void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
             AnimationCompletion completion = {});
// A damped spring that settles at the end of the duration. initialVelocity is in units of the
// whole distance per second.
void animateSpring(double duration, double delay, double dampingRatio, double initialVelocity, AnimationOptions options,
                   std::function<void()> changes, AnimationCompletion completion = {});

// addKeyframe(relativeStart, relativeDuration, changes), both fractions of the whole duration.
using AddKeyframe = std::function<void(double relativeStart, double relativeDuration, std::function<void()> changes)>;
void animateKeyframes(double duration, double delay, std::function<void(const AddKeyframe&)> keyframes,
                      AnimationCompletion completion = {});

// Runs changes with no animation, even inside an animate() block.
void performWithoutAnimation(const std::function<void()>& changes);

// Ends every running animation of the view at its model value; their completions get false.
void removeAllAnimations(View& view);
bool hasAnimations(const View& view);
// True while some view anywhere is animating (hosts keep drawing frames while it is).
bool anyAnimationsRunning();

// ---- What the painter reads ----
struct PresentedValues {
  foundation::Rect bounds;
  foundation::Point center;
  foundation::AffineTransform transform;
  double alpha = 1;
  Color backgroundColor;
  // The frame in the superview, as View::frame() computes it from the same values.
  foundation::Rect frame() const;
};
PresentedValues presented(const View& view);
foundation::Rect presentedFrame(const View& view);
foundation::Rect presentedBounds(const View& view);
foundation::Point presentedCenter(const View& view);
foundation::AffineTransform presentedTransform(const View& view);
double presentedAlpha(const View& view);
Color presentedBackgroundColor(const View& view);
// False while an animation runs that does not allow user interaction on this view.
bool acceptsInteractionWhileAnimating(const View& view);
// True while the view or one below it may be drawn away from its model geometry: some view of
// the subtree has had its bounds, center or transform animated since the last time no such
// animation ran anywhere. Outside that, its visualExtent() is what it covers on screen.
bool mayPresentOffModel(const View& view);

// ---- Hook for View's setters ----
enum class AnimatableProperty { bounds, center, transform, alpha, backgroundColor };
// Call before the model value changes; records the start value when an animation is open.
void viewPropertyWillChange(View& view, AnimatableProperty property);
// Call after a view joined a superview: a subtree moving under an animation makes its new
// ancestors move too.
void viewDidMoveInTree(View& view);

// A small interruptible animator: the changes run when it starts; fractionComplete reads
// progress; stopAnimation ends it where the model is.
class PropertyAnimator : public std::enable_shared_from_this<PropertyAnimator> {
 public:
  enum class Position { end, start, current };
  PropertyAnimator(double duration, AnimationCurve curve, std::function<void()> animations = {});
  ~PropertyAnimator();

  void addAnimations(std::function<void()> animations);
  void addCompletion(std::function<void(Position)> completion);
  void startAnimation(double afterDelay = 0);
  // withoutFinishing: completions are not called.
  void stopAnimation(bool withoutFinishing);
  bool isRunning() const { return running_; }
  double duration() const { return duration_; }
  double fractionComplete() const;

 private:
  double duration_;
  AnimationCurve curve_;
  std::vector<std::function<void()>> animations_;
  std::vector<std::function<void(Position)>> completions_;
  bool running_ = false;
  double startTime_ = 0;
  std::shared_ptr<int> generation_;  // invalidates the running group's completion on stop
  std::weak_ptr<void> group_;
};

}  // namespace ui
