#include "platform/viewlayer/PokerImageView.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace viewlayer {

PokerImageView::PokerImageView(Passkey key, ui::ImagePtr image) : ui::ImageView(key, std::move(image)) {
  setContentMode(ui::ContentMode::scaleAspectFit);
}

PokerImageView::~PokerImageView() = default;

PokerImageView& PokerImageView::imageNamed(const std::string& name) {
  setImage(name.empty() ? nullptr : ui::Image::named(name));
  return *this;
}

void PokerImageView::makeTappableForAction() {
  setUserInteractionEnabled(true);
  if (tap_) return;
  auto weak = weakSelf<PokerImageView>();
  tap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock())
      if (self->tapAction) self->tapAction();
  });
  addGestureRecognizer(tap_);
}

void PokerImageView::setAnimationImages(std::vector<ui::ImagePtr> frames, double cycleSeconds) {
  frames_ = std::move(frames);
  cycleSeconds_ = cycleSeconds > 0 ? cycleSeconds : 1;
  startedAt_ = runloop::RunLoop::main().now();
  if (!frames_.empty()) setImage(frames_.front());
  setNeedsDisplay();
}

std::size_t PokerImageView::currentAnimationFrame() const {
  if (frames_.empty()) return 0;
  double elapsed = runloop::RunLoop::main().now() - startedAt_;
  double frameSeconds = cycleSeconds_ / static_cast<double>(frames_.size());
  // A microsecond early, so the repaint timed for a frame's start (below) finds that frame.
  auto index = static_cast<std::size_t>(std::floor((std::max(0.0, elapsed) + 1e-6) / frameSeconds));
  return index % frames_.size();
}

void PokerImageView::draw(ui::PaintContext& ctx, ui::Rect dirty) const {
  if (frames_.empty()) {
    ui::ImageView::draw(ctx, dirty);
    return;
  }
  const std::size_t count = frames_.size(), shown = currentAnimationFrame();
  const auto& frame = frames_[shown];
  if (frame) ctx.drawImage(*frame, bounds(), contentMode());
  if (nextFrameScheduled_) return;
  // The next repaint is due where the picture next changes: a frame that repeats the one
  // before it (the same picture) repaints nothing.
  std::size_t steps = 1;
  while (steps < count && frames_[(shown + steps) % count] == frame) ++steps;
  if (steps == count || nextFrameScheduled_.exchange(true)) return;
  std::weak_ptr<const PokerImageView> weak = weakSelf<PokerImageView>();
  auto next = [weak] {
    auto self = std::const_pointer_cast<PokerImageView>(weak.lock());
    if (!self) return;
    self->nextFrameScheduled_ = false;
    self->setNeedsDisplay();
  };
  auto& loop = runloop::RunLoop::main();
  const double frameSeconds = cycleSeconds_ / static_cast<double>(count);
  const double elapsed = std::max(0.0, loop.now() - startedAt_);
  const double due = (std::floor((elapsed + 1e-6) / frameSeconds) + static_cast<double>(steps)) * frameSeconds;
  const double delay = std::max(0.0, due - elapsed - 0.5e-6);
  // From a paint thread too (windows paint side by side): the main loop takes timed work from
  // any thread.
  (void)loop.asyncAfter(delay, std::move(next));
}

}  // namespace viewlayer
