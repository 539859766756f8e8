#pragma once
// The base of the panels that slide in from a window's left or right edge, or grow out of its
// middle, over a dimmed backdrop that closes them when tapped. The object itself never goes on
// screen: show() inserts the backdrop and the panel into the host view, hide removes them, so
// one panel can be shown any number of times. Subclasses put their content into greyView and
// choose the side (and, for the middle, the height); the creator chooses the width.

#include <functional>
#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

enum class PopInViewDirection { left, right, middle };

class PopInView : public BaseView {
 public:
  // Build through ui::View::make<T>(host, width): setupView() runs first, then setupContent().
  PopInView(Passkey key, std::shared_ptr<ui::View> mainWindow, double viewWidth);
  std::string typeName() const override { return "PopInView"; }

  static constexpr double kBackdropAlpha = 0.7;
  static constexpr double kShowDuration = 0.3;
  static constexpr double kHideDuration = 0.2;
  static constexpr double kMiddleStartScale = 0.4;

  PopInViewDirection side = PopInViewDirection::left;
  // Used by the middle side only.
  double middleHeight = 250;
  // Also the distance the edge sides slide.
  double viewWidth;
  // The host, held weakly: the host's tree holds the panel (and a reel holds itself there), so a
  // strong hold here would keep both alive for ever.
  std::weak_ptr<ui::View> mainWindow;
  // The panel; content goes here.
  std::shared_ptr<PopupBackgroundView> greyView;
  // The dimming backdrop.
  std::shared_ptr<UIViewWithColor> blackView;

  // True from show() until a hide begins.
  bool isShowing() const { return isShowing_; }

  // The window's size changed (the base does nothing).
  virtual void updateForOrientation() {}
  // Called once, at the end of construction.
  virtual void setupContent() {}
  // A second call while showing does nothing.
  virtual void show();
  // Places the panel at its start state and animates it in.
  virtual void animateIn();
  // Nothing happens, and the completion is not called, while hidden. Not animated: both views
  // are gone and the completion has run when this returns.
  virtual void hide(bool animated, std::function<void()> completion = {});
  // Corner radius and shadow of the chosen side; subclasses call it after choosing the side.
  void applySideStyle();
  // Subclasses may do more on a tap of the backdrop; the base hides the panel.
  virtual void backgroundTapped();

  void handleOrientationChange() override;

 protected:
  void didInit() override;

 private:
  static void removeFromHost(ui::View& black, ui::View& grey);

  bool isShowing_ = false;
  // Counts shows, so the end of a hide that a new show overtook leaves the new show alone.
  unsigned showGeneration_ = 0;
  std::shared_ptr<ui::TapGestureRecognizer> backdropTap_;
  runloop::Subscription orientationObservation_;
};

}  // namespace app
