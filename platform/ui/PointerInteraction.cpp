#include "platform/ui/PointerInteraction.h"

#include "platform/ui/Animation.h"

namespace ui {

void PointerInteractionAnimating::addAnimations(std::function<void()> animations) {
  if (animations) animations_.push_back(std::move(animations));
}

void PointerInteractionAnimating::addCompletion(std::function<void()> completion) {
  if (completion) completions_.push_back(std::move(completion));
}

void PointerInteractionAnimating::run() {
  if (animations_.empty() && completions_.empty()) return;
  auto animations = std::move(animations_);
  auto completions = std::move(completions_);
  animate(
      kDuration,
      [animations] {
        for (auto& a : animations) a();
      },
      [completions](bool) {
        for (auto& c : completions) c();
      });
}

PointerInteraction::PointerInteraction(std::weak_ptr<PointerInteractionDelegate> d) : delegate(std::move(d)) {}

PointerRegion PointerInteraction::region() const {
  View* v = view();
  return {v ? v->bounds() : foundation::Rect{}};
}

std::optional<PointerStyle> PointerInteraction::style() {
  if (!isEnabled || !view()) return std::nullopt;
  auto d = delegate.lock();
  if (!d) return std::nullopt;
  return d->pointerInteractionStyleFor(*this, region());
}

void PointerInteraction::pointerEntered() {
  if (inside_ || !isEnabled) return;
  inside_ = true;
  auto d = delegate.lock();
  if (!d) return;
  PointerInteractionAnimating animator;
  d->pointerInteractionWillEnter(*this, region(), animator);
  animator.run();
}

void PointerInteraction::pointerExited() {
  if (!inside_) return;
  inside_ = false;
  auto d = delegate.lock();
  if (!d) return;
  PointerInteractionAnimating animator;
  d->pointerInteractionWillExit(*this, region(), animator);
  animator.run();
}

void PointerInteraction::didMoveToView(View* view) {
  if (!view) pointerExited();
}

}  // namespace ui
