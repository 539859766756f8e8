#pragma once
// The commands of the main menu's rows, performed by the menu panel.

namespace ui {
class TableView;
}

namespace app {

class MainMenuDelegate {
 public:
  virtual ~MainMenuDelegate() = default;
  virtual void openCashier() = 0;
  virtual void openRakeback() = 0;
  virtual void openTransactionHistory() = 0;
  virtual void openHandHistory() = 0;
  virtual void openShop() = 0;
  virtual void openSliderShortcuts() = 0;
  virtual void openSelfExclusion() = 0;
  virtual void showResetPassword() = 0;
  virtual void openIssueReport() = 0;
  virtual void logout() = 0;
  // The rows' table, reloaded after each rebuild.
  virtual ui::TableView* tableView() = 0;
};

}  // namespace app
