#pragma once
// A cashier page holding one payment gateway form: the form is a child of the cashier, its view
// fills the page.

#include <memory>

#include "cashier/gateway/GatewayViewController.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class GatewayContainerViewController : public BaseView {
 public:
  // Build through ui::View::make<GatewayContainerViewController>(parent, type).
  GatewayContainerViewController(Passkey key, ui::ViewController& parent, GatewayViewType type);
  std::string typeName() const override { return "GatewayContainerViewController"; }

  std::shared_ptr<GatewayViewController> controller;

  void setupView() override;
  void handleOrientationChange() override;
};

}  // namespace app
