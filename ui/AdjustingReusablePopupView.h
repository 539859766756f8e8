#pragma once
// A popup over a dark backdrop whose container is placed by three sets of constraints, one for
// an upright tablet, one for an upright phone and one for landscape, of which exactly one is
// active: on the desktop always the landscape set. Subclasses write the sets in
// setupConstraints() (calling the base or not) and build their content in setupView() (calling
// the base first). The container scales from 90 % without moving; a backdrop tap outside it
// closes the popup.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/platform/ViewLayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

class AdjustingReusablePopupView : public BaseView, public ui::GestureRecognizerDelegate {
 public:
  using Constraints = std::vector<std::shared_ptr<layout::LayoutConstraint>>;

  // Build through ui::View::make<T>(glass, host): setupView() runs at once.
  AdjustingReusablePopupView(Passkey key, bool glass, std::shared_ptr<ui::View> superView);
  std::string typeName() const override { return "AdjustingReusablePopupView"; }

  static constexpr double kBackdropAlpha = 0.7;
  static constexpr double kStartScale = 0.9;
  static constexpr double kHideDuration = 0.3;
  static constexpr double kGlassCornerRadius = 10;
  static constexpr double kWidth = 300;
  static constexpr double kPhoneSideInset = 20;
  static constexpr double kVerticalInset = 24;
  static constexpr double kBottomSpacing = 18;

  const bool glass;
  // Where show() puts the popup; held weakly, as the host holds the popup while it shows.
  std::weak_ptr<ui::View> superView;
  std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
  // When the exit animation ends (before isShowing turns false).
  std::function<void()> onHide;
  // When the show animation starts.
  std::function<void()> onShow;
  Constraints iPadPortraitConstraints;
  Constraints iPhonePortraitConstraints;
  Constraints landscapeConstraints;
  // Read by setupTapGesture(); call it again after changing this.
  bool tapBackgroundEnabled = true;

  // The container of the content, made on first use.
  virtual const std::shared_ptr<ui::View>& containerView();
  // True from show() until the exit animation ends.
  bool isShowing() const { return isShowing_; }

  virtual void setupTapGesture();
  // Same as hide(); what a backdrop tap runs.
  virtual void dismissOnBackgroundTap();
  // Fills the three lists with constraints on the container (`make` is the container's
  // builder); what it makes without putting in a list stays active always.
  virtual void setupConstraints(layout::ConstraintMaker& make);
  // Leaves the landscape set active and the upright sets off.
  virtual void updateActiveConstraints();
  // Ignored while showing.
  virtual void show();
  // Ignored while hidden or already on its way out.
  virtual void hide();
  void tappedBackground();

  void setupView() override;
  void layoutSubviews() override;

  // Only presses outside the container reach the backdrop's recogniser.
  bool gestureRecognizerShouldReceive(ui::GestureRecognizer& g, const ui::Touch& touch) override;
  // Every press on the popup ends here: the views behind never hear of it.
  bool mouseDown(const ui::Event&) override { return true; }

 private:
  std::shared_ptr<ui::View> container_;
  bool isShowing_ = false;
  bool isHiding_ = false;
};

}  // namespace app
