#pragma once
// The draw games' pre-check toggle in the bottom-left stack: the cards chosen ahead of the
// draw are sent when the draw comes.

#include <functional>
#include <memory>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class PrecheckToggleView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "PrecheckToggleView"; }

  void setupView() override;

  bool isOn() const { return on_; }
  void setOn(bool on);
  // The user flipped it.
  std::function<void(bool)> onToggle;

  std::shared_ptr<viewlayer::ZarvoButton> toggle;
  std::shared_ptr<viewlayer::LabelText> label;

 private:
  bool on_ = false;
};

}  // namespace app
