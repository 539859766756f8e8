#include "ui/CTABackground.h"

#include "platform/design/DesignConfig.h"
#include "platform/engine/SkinImages.h"
#include "platform/viewlayer/LayoutHelpers.h"

namespace app {

std::shared_ptr<ui::ImageView> makeCTABackground(ui::View& view, const foundation::EdgeInsets& inset, bool themed) {
  auto image = themed ? design::DesignConfig::mainImage() : ui::Image::named(engine::SkinImages::ctaMain());
  auto background = ui::View::make<ui::ImageView>(image);
  background->setContentMode(ui::ContentMode::scaleToFill);
  background->setAccessibilityIdentifier("cta.background");
  view.insertSubview(background, 0);
  viewlayer::fillBackground(*background, inset);
  return background;
}

}  // namespace app
