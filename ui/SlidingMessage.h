#pragma once
// A short notice over any view: the view dims slightly, a rounded banner slides in from its
// right edge, stays `duration` seconds, slides out to the left and everything is removed again.
// Presses go through to the view all the while. Each call builds its own overlay, so two calls
// show two banners; give the later one the next row to have it stand below the earlier.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace app {

inline constexpr double kSlidingMessageSlideDuration = 0.3;
inline constexpr double kSlidingMessageDim = 0.2;
inline constexpr double kSlidingMessageBannerAlpha = 0.6;
inline constexpr double kSlidingMessageSideInset = 24;
inline constexpr double kSlidingMessageTextSize = 20;
inline constexpr double kSlidingMessageCornerRadius = 18;
// The banner's middle, as a fraction of the overlay's vertical middle.
inline constexpr double kSlidingMessageHeightFactor = 0.3;
inline constexpr const char* kSlidingMessageId = "slidingMessage";

inline constexpr double kSlidingMessageRowGap = 8;
// The dim comes and goes in this many steps, one every slide / steps seconds from the start of
// each slide: each step repaints all of the view under it, so it does not change at every frame
// as the banner's slide and fade do.
inline constexpr int kSlidingMessageDimSteps = 3;
// Lasts 0.3 + duration + 0.3 seconds on the run loop's clock. Row n stands n banners (and gaps)
// below row 0. Returns the overlay, gone once the message is.
std::weak_ptr<ui::View> showSlidingMessage(ui::View& host, const std::string& message, double duration, int row = 0);

}  // namespace app
