#include "chat/table/ChatLists.h"

#include <algorithm>

#include "platform/design/ChatColors.h"
#include "platform/engine/TableManager.h"

namespace chat {

ui::Color nameColor(int64_t tableID, int64_t playerID, bool isTableEvent) {
  if (isTableEvent) return design::ChatColors::tableEventColor();
  auto table = engine::TableManager::shared().table(tableID);
  if (!table) return design::ChatColors::unknownPlayerColor();
  auto index = table->playerIndex(playerID);
  return index ? design::ChatColors::colorForPlayerIndex(*index) : design::ChatColors::unknownPlayerColor();
}

void scrollListToBottom(ui::TableView& list, bool animated) {
  const int rows = list.numberOfRows(0);
  if (rows <= 0) return;
  list.scrollToRow(ui::IndexPath::forRow(rows - 1, 0), ui::TableViewScrollPosition::bottom, animated);
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace chat
