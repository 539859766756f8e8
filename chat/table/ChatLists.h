#pragma once
// What the chat's two lists share: the colour of a name, the scroll to the newest line and
// lines added without reloading the list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/TableView.h"

namespace chat {

// A table event's colour; else the colour of the player's seat at the table; else dark grey
// (the table is gone, or the player does not sit there).
ui::Color nameColor(int64_t tableID, int64_t playerID, bool isTableEvent);

// Scrolls to the last row of the first section; nothing when it has none.
void scrollListToBottom(ui::TableView& list, bool animated);

// How a list's lines changed when they only moved on: `dropped` lines gone from the front (a
// history at its limit) and `added` new ones at the end, the rest as they were.
struct LinesMoved {
  std::size_t dropped = 0, added = 0;
  friend bool operator==(const LinesMoved&, const LinesMoved&) = default;
};

// Nothing when the lines changed otherwise (removed in the middle, edited, replaced).
template <class Line, class Same>
std::optional<LinesMoved> linesMoved(const std::vector<Line>& before, const std::vector<Line>& after, Same same) {
  // A few lines dropped between two updates at most; past that a reload is as cheap.
  constexpr std::size_t kMaxDropped = 64;
  if (before.empty()) return LinesMoved{0, after.size()};
  // At least one line kept: lines all new are not told from lines replaced.
  for (std::size_t d = 0; d < std::min(before.size(), kMaxDropped + 1); ++d) {
    const std::size_t kept = before.size() - d;
    if (kept > after.size() || !same(before[d], after[0])) continue;
    bool match = true;
    for (std::size_t i = 1; i < kept && match; ++i) match = same(before[d + i], after[i]);
    if (match) return LinesMoved{d, after.size() - kept};
  }
  return std::nullopt;
}

// Shows moved lines in list's first section, which showed `shown` rows: the dropped rows
// deleted, the added inserted, the other cells kept; a reload when the lines changed otherwise.
// True when rows were added (or reloaded).
bool showMovedLines(ui::TableView& list, std::size_t shown, const std::optional<LinesMoved>& moved);

// Nothing but spaces and tabs (line breaks count as text).
bool isBlank(std::string_view text);

}  // namespace chat
