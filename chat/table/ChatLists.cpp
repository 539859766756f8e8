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

bool showMovedLines(ui::TableView& list, std::size_t shown, const std::optional<LinesMoved>& moved) {
  if (moved && moved->dropped == 0 && moved->added == 0) return false;
  if (!moved || shown == 0) {  // nothing to keep
    list.reloadData();
    return true;
  }
  const int rows = static_cast<int>(shown);
  const int dropped = static_cast<int>(moved->dropped), added = static_cast<int>(moved->added);
  list.performBatchUpdates([&] {
    std::vector<ui::IndexPath> gone, fresh;
    for (int r = 0; r < dropped; ++r) gone.push_back(ui::IndexPath::forRow(r, 0));
    for (int r = 0; r < added; ++r) fresh.push_back(ui::IndexPath::forRow(rows - dropped + r, 0));
    if (!gone.empty()) list.deleteRows(gone, ui::TableViewRowAnimation::none);
    if (!fresh.empty()) list.insertRows(fresh, ui::TableViewRowAnimation::none);
  });
  return added > 0;
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace chat
