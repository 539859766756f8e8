#pragma once
// Where the main menu opens hand history. The quick replay runs as a sheet over the given
// controller; the side list of recent hands slides in over the main window. Either way the
// chosen hand is asked of the room, and the engine plays it at the replayer's table.

#include <memory>

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace handhistory {
class HandHistoryView;
}

namespace app {

// Starts the quick replay flow over `presenter` (a fresh coordinator each time).
void openQuickHandReplay(const std::shared_ptr<ui::ViewController>& presenter);

// The side list of the recent hands over `host`: made on first use and kept for that host (a
// new host gets a new one). Each opening shows it 336 wide and asks the room for the hands;
// the answer replaces the list, which until then shows the previous opening's.
void openLegacyHandHistory(const std::shared_ptr<ui::View>& host);
// The side list made so far (nullptr before the first opening).
std::shared_ptr<handhistory::HandHistoryView> legacyHandHistoryView();

}  // namespace app
