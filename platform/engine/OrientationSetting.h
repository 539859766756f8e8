#pragma once
// The skin's orientation setting kept in the preferences (0 all, 1 landscape, 2 portrait), for
// the windows' lock; the login screen stores it as it is made.

#include "platform/foundation/Preferences.h"

namespace engine {

inline constexpr const char* kOrientationKey = "engine.orientation";

void setOrientation(foundation::Preferences& store = foundation::Preferences::standard());
// 0 until stored.
int storedOrientation(const foundation::Preferences& store = foundation::Preferences::standard());

}  // namespace engine
