#include "platform/viewlayer/PokerImageView.h"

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
  auto index = static_cast<std::size_t>(std::floor(std::max(0.0, elapsed) / frameSeconds));
  return index % frames_.size();
}

void PokerImageView::draw(ui::PaintContext& ctx, ui::Rect dirty) const {
  if (frames_.empty()) {
    ui::ImageView::draw(ctx, dirty);
    return;
  }
  const auto& frame = frames_[currentAnimationFrame()];
  if (frame) ctx.drawImage(*frame, bounds(), contentMode());
  if (nextFrameScheduled_) return;
  nextFrameScheduled_ = true;
  std::weak_ptr<const PokerImageView> weak = weakSelf<PokerImageView>();
  auto next = [weak] {
    auto self = std::const_pointer_cast<PokerImageView>(weak.lock());
    if (!self) return;
    self->nextFrameScheduled_ = false;
    self->setNeedsDisplay();
  };
  auto& loop = runloop::RunLoop::main();
  const double frameSeconds = cycleSeconds_ / static_cast<double>(frames_.size());
  if (loop.isMainThread()) {
    (void)loop.asyncAfter(frameSeconds, std::move(next));
    return;
  }
  // Drawn on a paint thread (windows paint side by side): the main thread schedules the next
  // frame, due as long after this paint as it would have been.
  const double due = loop.now() + frameSeconds;
  loop.async([due, next = std::move(next)]() mutable { (void)runloop::RunLoop::main().asyncAt(due, std::move(next)); });
}

}  // namespace viewlayer
