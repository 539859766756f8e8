#pragma once
// A slider whose thumb is centred on the point of the track that stands for the value (the
// platform keeps its thumb inside the track), so the thumb's middle marks the value; a tap
// anywhere on it jumps the value there and reports it as a drag would. Drags start on the
// thumb.

#include <string>

#include "platform/ui/Slider.h"

namespace ui {
class GestureRecognizer;
}

namespace app {

class CenteredThumbSlider : public ui::Slider {
 public:
  using ui::Slider::Slider;
  std::string typeName() const override { return "CenteredThumbSlider"; }

  ui::Rect thumbRect(ui::Rect bounds, ui::Rect trackRect, double value) const override;
  double valueForLocation(ui::Point p) const override;
  bool beginTracking(ui::Point p, const ui::Event& e) override;

  // The value for the tap's place across the slider's width, set animated, then valueChanged.
  void handleTapGesture(ui::GestureRecognizer& tap);

 protected:
  void didInit() override;

 private:
  double fraction(double value) const;
};

}  // namespace app
