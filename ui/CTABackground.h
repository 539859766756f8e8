#pragma once
// The skin's call-to-action image as a view's background: stretched over the view, inset on
// each side, behind everything the view holds.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"

namespace app {

// Themed takes the theme's main image the design system was given, else the skin's ctaMain.
// Returns the image view (the background's own, so a second call adds a second one).
std::shared_ptr<ui::ImageView> makeCTABackground(ui::View& view, const foundation::EdgeInsets& inset = {},
                                                 bool themed = false);

}  // namespace app
