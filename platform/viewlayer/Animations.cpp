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
