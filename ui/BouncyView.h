#pragma once
// A view that shrinks to 0.8 while pressed and springs back on release, each move animated
// over 0.25 s; with animateable off it stays as it is. The table's seat and player cells build
// on it and refine pressDown() and release().

#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class BouncyView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "BouncyView"; }

  static constexpr double kPressedScale = 0.8;
  static constexpr double kDuration = 0.25;

  virtual bool animateable() const { return animateable_; }
  virtual void setAnimateable(bool a) { animateable_ = a; }
  virtual bool highlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h) { highlighted_ = h; }
  virtual void pressDown();
  virtual void release();

  bool mouseDown(const ui::Event& e) override;
  bool mouseUp(const ui::Event& e) override;
  void mouseCancelled(const ui::Event& e) override;

 protected:
  std::string describeState() const override { return highlighted_ ? "pressed" : ""; }

 private:
  bool animateable_ = true;
  bool highlighted_ = false;
};

}  // namespace app
