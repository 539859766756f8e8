#pragma once
// A table window opened by table id the way the lobby opens one, for the tour's picture: an
// application on a display-less host over a throwaway session store, its main window, then the
// table's window through the "game-activity" path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace ui {
class Application;
class HeadlessHost;
}  // namespace ui

namespace app {

class TableWindowTour {
 public:
  TableWindowTour(const std::string& storeDirectory, int64_t tableId, const std::string& tableName);
  ~TableWindowTour();
  TableWindowTour(const TableWindowTour&) = delete;
  TableWindowTour& operator=(const TableWindowTour&) = delete;

  // Null when the window did not open.
  std::shared_ptr<ui::Window> tableWindow() const;
  // Two more open tables for the title bar's strip: one where the user holds cards, one of a
  // long name where it is the user's turn; the shown table stays first.
  void openMoreTables();

 private:
  std::string storeDirectory_;
  int64_t tableId_;
  std::string tableName_;
  std::vector<int64_t> moreTables_;
  std::unique_ptr<ui::HeadlessHost> host_;
  std::unique_ptr<ui::Application> application_;
};

}  // namespace app
