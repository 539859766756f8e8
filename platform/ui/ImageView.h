#pragma once
// Shows an image fitted by a content mode; template images take the tint colour. An animated
// image plays its frames on the main run loop's clock while the view is on screen (in a window,
// neither it nor a superview hidden or transparent) and loops; off screen it stops where it is,
// and it goes on from there once it is drawn again.

#include <memory>

#include "platform/runloop/Cancellable.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView : public View {
 public:
  ImageView(Passkey key);
  explicit ImageView(Passkey key, ImagePtr image);
  ~ImageView() override;
  std::string typeName() const override { return "ImageView"; }

  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  const ImagePtr& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(ImagePtr image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode m);
  // The image drawn now: the highlighted one while highlighted, when there is one.
  const ImagePtr& displayedImage() const;
  // The frame of an animated image shown now (0 for a still).
  std::size_t currentFrame() const { return frame_; }
  // Whether the next frame is scheduled.
  bool isAnimating() const { return static_cast<bool>(step_) && !step_.isCancelled(); }

  Size intrinsicContentSize() const override;
  Size sizeThatFits(Size proposed) const override;
  void draw(PaintContext& ctx, Rect dirty) const override;
  void tintColorDidChange() override;
  void didMoveToWindow() override;

 protected:
  std::string describeState() const override;

 private:
  ImagePtr image_, highlightedImage_;
  bool isOnScreen() const;
  // Schedules the next frame when the shown image is animated and the view on screen.
  void startAnimating() const;
  void stopAnimating() const;
  void nextFrame();

  bool highlighted_ = false;
  std::size_t frame_ = 0;
  mutable runloop::Cancellable step_;
  ContentMode contentMode_ = ContentMode::scaleToFill;
};

}  // namespace ui
