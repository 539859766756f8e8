#pragma once
// A short notice over any view: the view dims slightly, a rounded banner slides in from its
// right edge, stays `duration` seconds, slides out to the left and everything is removed again.
// Presses go through to the view all the while. Each call builds its own overlay, so two calls
// show two banners.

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

// Lasts 0.3 + duration + 0.3 seconds on the run loop's clock.
void showSlidingMessage(ui::View& host, const std::string& message, double duration);

}  // namespace app
