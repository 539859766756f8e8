#pragma once
// The skin's call-to-action look for a view-layer button: the main call-to-action background
// (or the one given), the selected image while pressed, and — for the plain form — the design
// system's bold title at 14 in the skin's seventh colour.

#include "platform/ui/Image.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

// Background images only; the caller sets its own title.
void setCallToActionBackground(viewlayer::ZarvoButton& button, ui::ImagePtr background = nullptr);
// Background images and the call-to-action title font and colour.
void styleAsCallToAction(viewlayer::ZarvoButton& button, ui::ImagePtr background = nullptr);
// Turns the button on or off; off, it is drawn at kDisabledAlpha so that it does not look
// pressable (its images have no disabled form).
void setCallToActionEnabled(viewlayer::ZarvoButton& button, bool enabled);
inline constexpr double kDisabledAlpha = 0.5;

}  // namespace app
