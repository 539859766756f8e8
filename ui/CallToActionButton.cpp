#include "ui/CallToActionButton.h"

#include "platform/design/AppFont.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"

namespace app {

void setCallToActionBackground(viewlayer::ZarvoButton& button, ui::ImagePtr background) {
  button.setBackgroundImg(background ? std::move(background) : ui::Image::named(engine::SkinImages::ctaMain()));
  button.setBackgroundHighlightImg(ui::Image::named(engine::SkinImages::named("ctaSelected")));
}

void styleAsCallToAction(viewlayer::ZarvoButton& button, ui::ImagePtr background) {
  setCallToActionBackground(button, std::move(background));
  button.setTitleFont(design::AppFont::customBoldFont(14));
  button.setTitleColor(ui::Color::from(engine::Skin::shared().colors[6]));
}

void setCallToActionEnabled(viewlayer::ZarvoButton& button, bool enabled) {
  button.setEnabled(enabled);
  button.setAlpha(enabled ? 1.0 : kDisabledAlpha);
}

}  // namespace app
