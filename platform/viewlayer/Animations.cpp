#include "platform/viewlayer/Animations.h"

#include <memory>

#include "platform/ui/View.h"

namespace viewlayer {

void animateChanges(std::function<void()> properties, ui::AnimationCompletion completion) {
  ui::animate(kStandardAnimationDuration, std::move(properties), std::move(completion));
}

void animateAlphaTo(ui::View& view, double alpha, ui::AnimationCompletion completion) {
  // Held weakly: a view its owner drops mid-fade is let go.
  std::weak_ptr<ui::View> weak = view.weak_from_this();
  animateChanges(
      [weak, alpha] {
        if (auto v = weak.lock()) v->setAlpha(alpha);
      },
      std::move(completion));
}

void bounceAnimateTo(ui::View& view, double scale) {
  std::weak_ptr<ui::View> weak = view.weak_from_this();
  foundation::AffineTransform original = view.transform();
  ui::animate(
      kBounceStepDuration,
      [weak, scale, original] {
        if (auto v = weak.lock()) v->setTransform(original.scaledBy(scale, scale));
      },
      [weak, original](bool) {
        ui::animateSpring(kBounceStepDuration, 0, 0.5, 0, {}, [weak, original] {
          if (auto v = weak.lock()) v->setTransform(original);
        });
      });
}

}  // namespace viewlayer

namespace viewlayer {

void transitionFlipFromLeft(ui::View& view, double duration, std::function<void()> changes,
                            ui::AnimationCompletion completion) {
  std::weak_ptr<ui::View> weak = view.weak_from_this();
  ui::AffineTransform restingTransform = view.transform();
  // Not quite 0: a zero scale cannot be inverted, and hit testing inverts the transform.
  ui::AffineTransform folded = restingTransform.scaledBy(0.001, 1);
  ui::AnimationOptions foldIn;
  foldIn.curve = ui::AnimationCurve::easeIn;
  ui::animate(
      duration / 2, 0, foldIn, [&view, folded] { view.setTransform(folded); },
      [weak, restingTransform, duration, changes = std::move(changes),
       completion = std::move(completion)](bool finished) {
        auto v = weak.lock();
        if (!v || !finished) {
          if (v) ui::performWithoutAnimation([&] { v->setTransform(restingTransform); });
          if (completion) completion(false);
          return;
        }
        if (changes) ui::performWithoutAnimation(changes);
        ui::AnimationOptions unfold;
        unfold.curve = ui::AnimationCurve::easeOut;
        ui::animate(
            duration / 2, 0, unfold, [&v, restingTransform] { v->setTransform(restingTransform); }, completion);
      });
}

}  // namespace viewlayer

namespace viewlayer {

void startPulsing(ui::View& view) {
  if (ui::hasAnimations(view)) return;
  ui::AnimationOptions options;
  options.repeat = true;
  options.autoreverse = true;
  options.allowUserInteraction = true;
  auto* target = &view;
  ui::animate(kPulseDuration, 0, options,
              [target] { target->setTransform(foundation::AffineTransform::scale(kPulseScale, kPulseScale)); });
}

void stopPulsing(ui::View& view) {
  ui::removeAllAnimations(view);
  view.setTransform(foundation::AffineTransform::identity());
}

}  // namespace viewlayer
