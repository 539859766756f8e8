#pragma once
// "Version: 1.0.0", centred, small and in the inactive text colour: under the main menu and
// wherever the client names its release.

#include <memory>

#include "platform/viewlayer/LabelText.h"

namespace app {

std::shared_ptr<viewlayer::LabelText> makeAppVersionLabel();

}  // namespace app
