#pragma once
// One activity indicator in a small rounded box for the whole program, centred on whichever
// view the next show(on:) names, with a pop-in and a pop-out. A show while the box is on
// screen, or on its way out, is ignored.

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/View.h"

namespace app {

class Loader {
 public:
  static Loader& shared();

  static constexpr double kBoxSize = 80;
  static constexpr double kSpinnerSize = 50;
  static constexpr double kCornerRadius = 18;
  static constexpr double kBoxAlpha = 0.8;
  static constexpr double kStartScale = 0.6;
  static constexpr double kDuration = 0.3;

  std::shared_ptr<ui::ActivityIndicatorView> activity;
  std::shared_ptr<ui::View> bgView;

  // True from an accepted show until the exit animation ends.
  bool isShown() const { return isShown_; }

  void show(ui::View& view);
  // Also runs with nothing shown; the box then animates off screen.
  void hide();
  // Takes the box away at once, wherever it is (a program reset, a test's end).
  void reset();

 private:
  Loader();

  bool isShown_ = false;
};

}  // namespace app
