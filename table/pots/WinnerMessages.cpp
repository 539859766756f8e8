/*
 * Finds a row for each banner by testing weak references to earlier overlays, so a banner that has
 * gone frees its row without reporting back.
 */
#include "table/pots/WinnerMessages.h"

#include "ui/SlidingMessage.h"

namespace app {

namespace {
bool showing(const std::weak_ptr<ui::View>& row) {
  auto overlay = row.lock();
  return overlay && overlay->superview();
}
}  // namespace

void WinnerMessages::show(ui::View& host, const std::string& message, double duration) {
  // With rows 0 and 2 showing and row 1 gone, the banner goes to row 1.
  std::size_t row = 0;
  while (row < rows_.size() && showing(rows_[row])) ++row;
  auto overlay = showSlidingMessage(host, message, duration, static_cast<int>(row));
  if (row == rows_.size())
    rows_.push_back(overlay);
  else
    rows_[row] = overlay;
}

}  // namespace app
