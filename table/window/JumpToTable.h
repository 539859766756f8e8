#pragma once
// The jump-to-table switch: when the user's turn comes at a table, that table's window comes to
// the front (nothing when it is the key window already, or the switch is off).

#include "platform/engine/table/PlayerTurn.h"

namespace app {

// True when it asked for the table's window to come to the front.
bool jumpToTableForTurn(const engine::PlayerTurnChange& turn);

}  // namespace app
