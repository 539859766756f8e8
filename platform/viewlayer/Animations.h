#pragma once
// The view layer's standard animation.

#include <functional>

#include "platform/ui/Animation.h"

namespace viewlayer {

inline constexpr double kStandardAnimationDuration = 0.3;

// Animates what `properties` changes over the standard duration, ease in and out; completion
// (when given) hears whether it ran to its end.
void animateChanges(std::function<void()> properties, ui::AnimationCompletion completion = {});

// Fades the view to `alpha` over the standard duration.
void animateAlphaTo(ui::View& view, double alpha, ui::AnimationCompletion completion = {});

// A press bounce: the view shrinks to `scale` and springs back to its own size (0.1 s each way).
void bounceAnimateTo(ui::View& view, double scale);
inline constexpr double kBounceStepDuration = 0.1;

}  // namespace viewlayer

namespace viewlayer {

// Turns the view over from its left edge, as a card turns: its width folds to nothing over
// the first half of the duration, `changes` runs unanimated at the fold (a new picture, say)
// and the width unfolds over the second half. Cut short (the view's animations removed), the
// view is restored, `changes` does not run and completion hears false.
void transitionFlipFromLeft(ui::View& view, double duration, std::function<void()> changes,
                            ui::AnimationCompletion completion = {});

}  // namespace viewlayer

namespace viewlayer {

// The call-to-action pulse: the view grows to kPulseScale and back, over and over, until
// stopPulsing(). Nothing happens while the view already animates.
inline constexpr double kPulseScale = 1.08;
inline constexpr double kPulseDuration = 0.6;
void startPulsing(ui::View& view);
// Ends the pulse and leaves the view at its own size.
void stopPulsing(ui::View& view);

}  // namespace viewlayer
