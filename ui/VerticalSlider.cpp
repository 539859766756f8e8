#include "ui/VerticalSlider.h"

#include <numbers>

#include "platform/engine/SkinControllerDataSource.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"

namespace app {

void VerticalSlider::didInit() {
  ui::View::didInit();
  slider_ = ui::View::make<CenteredThumbSlider>();
  configureSlider();
  addSubview(slider_);
}

void VerticalSlider::configureSlider() {
  using T = ui::AffineTransform;
  // Mirrored first, then turned clockwise: the minimum ends at the top.
  slider_->setTransform(ascending_ ? T::scale(1, -1).concatenating(T::rotation(std::numbers::pi / 2))
                                   : T::rotation(-std::numbers::pi / 2));
  if (!engine::SkinControllerDataSource::shared().chipSliderMode) {
    slider_->setMinimumTrackImage(ui::Image::named(engine::SkinImages::botomBarSliderBarFull()));
    slider_->setMaximumTrackImage(ui::Image::named(engine::SkinImages::bottomBarSliderEmpty()));
    slider_->setThumbImage(ui::Image::named(engine::SkinImages::bottomBarSliderPointer()));
  } else {
    slider_->setThumbImage(ui::Image::solid({kChipThumbSide, kChipThumbSide}, ui::Color::clear()));
    slider_->setMinimumTrackTintColor(ui::Color::clear());
    slider_->setMaximumTrackTintColor(ui::Color::clear());
    slider_->setAlpha(kChipModeAlpha);
  }
}

void VerticalSlider::setSlider(std::shared_ptr<CenteredThumbSlider> slider) {
  if (!slider || slider == slider_) return;
  slider_->removeFromSuperview();
  slider_ = std::move(slider);
  addSubview(slider_);
  setNeedsLayout();
}

void VerticalSlider::setMinimumValue(double v) {
  minimumValue_ = v;
  slider_->setMinimumValue(v);
}

void VerticalSlider::setMaximumValue(double v) {
  maximumValue_ = v;
  slider_->setMaximumValue(v);
}

void VerticalSlider::layoutSubviews() {
  ui::View::layoutSubviews();
  ui::Rect b = slider_->bounds();
  b.size.width = bounds().height();
  // A slider made without a frame has no height yet: it takes the one it asks for.
  if (b.height() <= 0) b.size.height = slider_->intrinsicContentSize().height;
  slider_->setBounds(b);
  // Turned, the slider's length runs along the view's height.
  slider_->setCenter({bounds().midX(), slider_->center().y});
  slider_->setCenter({bounds().midX(), bounds().midY()});
}

ui::Size VerticalSlider::intrinsicContentSize() const {
  ui::Size s = slider_->intrinsicContentSize();
  return {s.height, s.width};
}

}  // namespace app
