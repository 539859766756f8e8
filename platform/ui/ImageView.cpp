#include "platform/ui/ImageView.h"

#include "platform/ui/SharedSurfaces.h"

#include <fmt/format.h>

#include "platform/ui/Control.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/Window.h"

namespace ui {

ImageView::ImageView(Passkey key) : View(key) { setUserInteractionEnabled(false); }
ImageView::ImageView(Passkey key, ImagePtr image) : ImageView(key) { image_ = std::move(image); }
ImageView::~ImageView() { stopAnimating(); }

void ImageView::setImage(ImagePtr image) {
  if (image_ == image) return;
  bool sizeChanged = !image_ || !image || image_->size() != image->size();
  image_ = std::move(image);
  if (sizeChanged) invalidateIntrinsicContentSize();
  stopAnimating();
  frame_ = 0;
  startAnimating();
  setNeedsDisplay();
}

void ImageView::setHighlightedImage(ImagePtr image) {
  if (highlightedImage_ == image) return;
  highlightedImage_ = std::move(image);
  if (highlighted_) setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
  if (highlighted_ == h) return;
  highlighted_ = h;
  if (highlightedImage_) setNeedsDisplay();
  stopAnimating();
  frame_ = 0;
  startAnimating();
}

void ImageView::setContentMode(ContentMode m) {
  if (contentMode_ == m) return;
  contentMode_ = m;
  setNeedsDisplay();
}

const ImagePtr& ImageView::displayedImage() const {
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::intrinsicContentSize() const {
  if (!image_) return {layout::noIntrinsicMetric, layout::noIntrinsicMetric};
  return image_->size();
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::draw(PaintContext& ctx, Rect) const {
  const ImagePtr& shown = displayedImage();
  if (!shown) return;
  const ImagePtr& img = shown->isAnimated() ? shown->frames()[frame_ % shown->frames().size()] : shown;
  // Drawn means on screen again: an animation stopped off screen goes on.
  startAnimating();
  std::optional<Color> tint;
  if (img->renderingMode() == ImageRenderingMode::alwaysTemplate) tint = tintColor();
  ctx.drawImage(*img, bounds(), contentMode_, tint);
}

void ImageView::tintColorDidChange() {
  const auto& img = displayedImage();
  if (img && img->renderingMode() == ImageRenderingMode::alwaysTemplate) setNeedsDisplay();
}

void ImageView::didMoveToWindow() {
  View::didMoveToWindow();
  if (window())
    startAnimating();
  else
    stopAnimating();
}

bool ImageView::isOnScreen() const {
  if (!window()) return false;
  for (const View* v = this; v; v = v->superview())
    if (v->isHidden() || v->alpha() <= 0) return false;
  return true;
}

void ImageView::startAnimating() const {
  const auto& img = displayedImage();
  if (!img || !img->isAnimated() || isAnimating() || !isOnScreen()) return;
  auto& loop = runloop::RunLoop::main();
  if (!loop.isMainThread() || detail::paintingInParallel()) {
    // Drawn on a paint thread (windows paint side by side), or on the main thread while paint
    // threads may draw this view too (a window painted in bands): the step is scheduled from
    // the main thread once the paint is over. Asked twice, the second finds it scheduled.
    loop.async([w = weak_from_this()] {
      if (auto self = w.lock()) static_cast<const ImageView*>(self.get())->startAnimating();
    });
    return;
  }
  const double perFrame = img->duration() / static_cast<double>(img->frames().size());
  step_ = runloop::RunLoop::main().asyncAfter(perFrame, [w = weak_from_this()] {
    if (auto self = w.lock()) const_cast<ImageView*>(static_cast<const ImageView*>(self.get()))->nextFrame();
  });
}

void ImageView::stopAnimating() const {
  step_.cancel();
  step_ = {};
}

void ImageView::nextFrame() {
  step_ = {};
  const auto& img = displayedImage();
  if (!img || !img->isAnimated() || !isOnScreen()) return;  // stays on its frame until drawn again
  const auto& frames = img->frames();
  const std::size_t next = (frame_ + 1) % frames.size();
  // A picture held for several steps is drawn once.
  if (frames[next] != frames[frame_ % frames.size()]) setNeedsDisplay();
  frame_ = next;
  startAnimating();
}

std::string ImageView::describeState() const {
  const auto& img = displayedImage();
  if (!img) return "image=none";
  auto s = img->size();
  return fmt::format("image={:g}x{:g}{}", s.width, s.height, highlighted_ ? " highlighted" : "");
}

}  // namespace ui
