#pragma once
// The bet-button presets in the preferences store, as one JSON value under
// "GameConfigurations". Each load reads the store afresh; callers keep their own copy.

#include "betting/GameConfigurations.h"

namespace foundation {
class Preferences;
}

namespace settings {

inline constexpr const char* kGameConfigurationsKey = "GameConfigurations";

void saveGameConfigurations(const betting::GameConfigurations& configurations);
void saveGameConfigurations(const betting::GameConfigurations& configurations, foundation::Preferences& store);

// The stored presets, or the defaults when nothing is stored or what is stored does not read
// as a whole (the damaged value is logged and left in place until the next save).
betting::GameConfigurations loadGameConfigurations();
betting::GameConfigurations loadGameConfigurations(const foundation::Preferences& store);

}  // namespace settings
