#pragma once
// The lobby's choice buttons (variants, limits, the tabbed sections): a rounded title on the
// tertiary background, drawn in the accent colour while it is the chosen one.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

std::shared_ptr<ZarvoButton> makeLobbySegmentButton(const std::string& title, const std::string& identifier);
void markLobbySegment(ZarvoButton& button, bool selected);

}  // namespace app
