#pragma once
// A centred-thumb slider stood on its end along the view's height, skinned with the table's
// slider images, or, in the skin's chip-slider mode, made an all but invisible touch area over
// which the owner draws its chips. Owners add their value-changed action to slider() and read
// its value.

#include <memory>
#include <string>

#include "platform/ui/View.h"
#include "ui/CenteredThumbSlider.h"

namespace app {

class VerticalSlider : public ui::View {
 public:
  using ui::View::View;
  std::string typeName() const override { return "VerticalSlider"; }

  static constexpr double kChipThumbSide = 90;
  static constexpr double kChipModeAlpha = 0.1;

  // Turns and skins the slider. Runs once at creation; an owner that changes ascending runs
  // it again.
  virtual void configureSlider();

  virtual const std::shared_ptr<CenteredThumbSlider>& slider() const { return slider_; }
  virtual void setSlider(std::shared_ptr<CenteredThumbSlider> slider);
  // False: the minimum at the bottom, the value growing upwards; true: the minimum at the top.
  virtual bool ascending() const { return ascending_; }
  virtual void setAscending(bool a) { ascending_ = a; }
  // Copied to the slider when set; the slider keeps its own range (0 to 1) until then.
  virtual double minimumValue() const { return minimumValue_; }
  virtual void setMinimumValue(double v);
  virtual double maximumValue() const { return maximumValue_; }
  virtual void setMaximumValue(double v);
  virtual bool isContinuous() const { return isContinuous_; }
  virtual void setIsContinuous(bool c) { isContinuous_ = c; }

  void layoutSubviews() override;
  ui::Size intrinsicContentSize() const override;

 protected:
  void didInit() override;

 private:
  std::shared_ptr<CenteredThumbSlider> slider_;
  bool ascending_ = false;
  double minimumValue_ = -1;
  double maximumValue_ = 1;
  bool isContinuous_ = true;
};

}  // namespace app
