#pragma once
// Told when the player picks one of the open tables in a strip of open tables: the table
// window's title bar and the main window's root controller both hear their strip through it.

#include "platform/engine/table/ActiveTableModel.h"

namespace app {

class ActiveTablesSelectionDelegate {
 public:
  virtual ~ActiveTablesSelectionDelegate() = default;
  virtual void didSelect(const engine::ActiveTableModel& activeTable) = 0;
};

}  // namespace app
