#pragma once
// What the chat's two lists share: the colour of a name and the scroll to the newest line.

#include <cstdint>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/TableView.h"

namespace chat {

// A table event's colour; else the colour of the player's seat at the table; else dark grey
// (the table is gone, or the player does not sit there).
ui::Color nameColor(int64_t tableID, int64_t playerID, bool isTableEvent);

// Scrolls to the last row of the first section; nothing when it has none.
void scrollListToBottom(ui::TableView& list, bool animated);

// Nothing but spaces and tabs (line breaks count as text).
bool isBlank(std::string_view text);

}  // namespace chat
