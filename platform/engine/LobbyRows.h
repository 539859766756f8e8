#pragma once
// The lobby's rows as the engine hands them out: shared, never changed once handed out (a
// live update replaces a row with a new one), so a list of them is cheap to copy and stays
// valid whatever the engine's list does next.

#include <memory>
#include <vector>

#include "platform/engine/LobbyTable.h"

namespace engine {

using LobbyRow = std::shared_ptr<const LobbyTable>;
using LobbyRows = std::vector<LobbyRow>;

}  // namespace engine
