#include "cashier/gateway/GatewayContainerViewController.h"

#include "platform/engine/SessionManager.h"

namespace app {

GatewayContainerViewController::GatewayContainerViewController(Passkey key, ui::ViewController& parent,
                                                               GatewayViewType type)
    : BaseView(key, ui::Rect{}) {
  GatewayViewController::GatewaysProvider source;
  if (type == GatewayViewType::deposit)
    source = [] { return engine::SessionManager::shared().depositGateways(); };
  else
    source = [] { return engine::SessionManager::shared().withdrawResponse(); };
  controller = std::make_shared<GatewayViewController>(type, std::move(source));
  parent.addChild(controller);
}

void GatewayContainerViewController::setupView() {
  BaseView::setupView();
  addSubview(controller->view());
  viewlayer::fillBackground(*controller->view(), 0);
}

void GatewayContainerViewController::handleOrientationChange() { controller->handleOrientationChange(); }

}  // namespace app
