#pragma once
// A horizontal slider: a thumb on a track between a minimum and a maximum. A press anywhere on
// the track moves the thumb there and dragging follows; valueChanged goes out while dragging
// (or once at the end when not continuous). Setting the value in code sends nothing.

#include <memory>
#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

// Where the user's interaction is while valueChanged runs.
enum class SliderTrackingPhase { none, began, moved, ended };

class Slider : public Control {
 public:
  Slider(Passkey key);
  ~Slider() override;
  std::string typeName() const override { return "Slider"; }

  double value() const { return value_; }
  // Clamped to the range; sends no event. Animated moves the thumb over a short animation.
  void setValue(double v, bool animated = false);
  double minimumValue() const { return min_; }
  void setMinimumValue(double v);
  double maximumValue() const { return max_; }
  void setMaximumValue(double v);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  SliderTrackingPhase trackingPhase() const { return phase_; }

  std::optional<Color> minimumTrackTintColor() const { return minTrackTint_; }
  void setMinimumTrackTintColor(std::optional<Color> c);
  std::optional<Color> maximumTrackTintColor() const { return maxTrackTint_; }
  void setMaximumTrackTintColor(std::optional<Color> c);
  std::optional<Color> thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(std::optional<Color> c);
  ImagePtr minimumTrackImage() const { return minTrackImage_; }
  void setMinimumTrackImage(ImagePtr i, ControlState state = ControlState::normal);
  ImagePtr maximumTrackImage() const { return maxTrackImage_; }
  void setMaximumTrackImage(ImagePtr i, ControlState state = ControlState::normal);
  ImagePtr thumbImage() const { return thumbImage_; }
  void setThumbImage(ImagePtr i, ControlState state = ControlState::normal);

  // Geometry, overridable: the track in the bounds, and the thumb for a value on that track.
  virtual Rect trackRect(Rect bounds) const;
  virtual Rect thumbRect(Rect bounds, Rect trackRect, double value) const;
  // The value a point along the track stands for, by the default thumb geometry (subclasses
  // that move the thumb override it to match, so drags follow the pointer).
  virtual double valueForLocation(Point p) const;

  bool beginTracking(Point p, const Event& e) override;
  bool continueTracking(Point p, const Event& e) override;
  void endTracking(Point p, const Event& e) override;
  void cancelTracking() override;

  Size intrinsicContentSize() const override;
  void draw(PaintContext& ctx, Rect dirty) const override;

 protected:
  std::string describeState() const override;

 private:
  Size thumbSize() const;
  void moveTo(double v);

  double value_ = 0, min_ = 0, max_ = 1;
  bool continuous_ = true;
  SliderTrackingPhase phase_ = SliderTrackingPhase::none;
  double valueAtBegin_ = 0;
  double grabOffset_ = 0;  // where on the thumb it was grabbed, so it does not jump
  std::optional<Color> minTrackTint_, maxTrackTint_, thumbTint_;
  ImagePtr minTrackImage_, maxTrackImage_, thumbImage_;
};

}  // namespace ui
