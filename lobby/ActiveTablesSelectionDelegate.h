#pragma once
// Told when the player picks one of the open tables in the lobby title bar's strip.

#include "lobby/LobbyModel.h"

namespace app {

class ActiveTablesSelectionDelegate {
 public:
  virtual ~ActiveTablesSelectionDelegate() = default;
  virtual void activeTableSelected(const ActiveTableModel& table) = 0;
};

}  // namespace app
