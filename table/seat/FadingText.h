#pragma once
// A short text laid over a view for about 1.6 seconds: it fades in over 0.3 s, stays a second
// and fades out over 0.3 s, then leaves the view. Each call adds a label of its own.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

inline constexpr double kFadingTextFade = 0.3;
inline constexpr double kFadingTextHold = 1.0;

// The label added (it removes itself when it faded out).
std::shared_ptr<LabelText> showFadingText(ui::View& host, const std::string& text);

}  // namespace app
