#include "ui/CenteredThumbSlider.h"

#include <algorithm>
#include <memory>

#include "platform/ui/TapGestureRecognizer.h"

namespace app {

void CenteredThumbSlider::didInit() {
  ui::Slider::didInit();
  auto weak = weakSelf<CenteredThumbSlider>();
  addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->handleTapGesture(g);
  }));
}

double CenteredThumbSlider::fraction(double value) const {
  double range = maximumValue() - minimumValue();
  return range > 0 ? (value - minimumValue()) / range : 0;
}

ui::Rect CenteredThumbSlider::thumbRect(ui::Rect bounds, ui::Rect trackRect, double value) const {
  ui::Rect r = ui::Slider::thumbRect(bounds, trackRect, value);
  double w = r.width();
  r.origin.x = r.x() + w * fraction(value) - w / 2;
  return r;
}

double CenteredThumbSlider::valueForLocation(ui::Point p) const {
  // The inverse of thumbRect: the thumb's centre runs from the track's left end to its right.
  ui::Rect track = trackRect(bounds());
  if (track.width() <= 0) return minimumValue();
  double f = std::clamp((p.x - track.minX()) / track.width(), 0.0, 1.0);
  return minimumValue() + f * (maximumValue() - minimumValue());
}

bool CenteredThumbSlider::beginTracking(ui::Point p, const ui::Event& e) {
  ui::Rect b = bounds();
  if (!thumbRect(b, trackRect(b), value()).contains(p)) return false;  // a tap elsewhere jumps
  return ui::Slider::beginTracking(p, e);
}

void CenteredThumbSlider::handleTapGesture(ui::GestureRecognizer& tap) {
  double x = tap.locationIn(this).x;
  double width = bounds().width();
  if (width <= 0) return;
  setValue((maximumValue() - minimumValue()) * x / width + minimumValue(), true);
  sendActions(ui::ControlEvent::valueChanged);
}

}  // namespace app
