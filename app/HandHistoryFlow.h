#pragma once
// Where the main menu opens hand history. The quick replay runs as a sheet over the given
// controller; the chosen hand is asked of the room, which plays it at the replayer's table.

#include <memory>

namespace ui {
class ViewController;
}

namespace app {

// Starts the quick replay flow over `presenter` (a fresh coordinator each time).
void openQuickHandReplay(const std::shared_ptr<ui::ViewController>& presenter);

}  // namespace app
