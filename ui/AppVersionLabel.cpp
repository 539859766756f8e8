#include "ui/AppVersionLabel.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "ui/ReleaseVersion.h"

namespace app {

std::shared_ptr<viewlayer::LabelText> makeAppVersionLabel() {
  auto label = ui::View::make<viewlayer::LabelText>(engine::clean("LABEL.VERSION") + ": " + releaseVersionNumber);
  label->setTextAlignment(ui::TextAlignment::center);
  label->font(design::customFont(11.4)).color(design::Colors::inactiveText());
  label->setAccessibilityIdentifier("app.version");
  return label;
}

}  // namespace app
