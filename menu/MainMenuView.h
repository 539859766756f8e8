#pragma once
// The main menu: a panel sliding in from the left of the main window with the player's header,
// the rows of MainMenuDataSource, a "Contact us" button where the skin has help links, and the
// version label. It performs the rows' commands (MainMenuActions.cpp): each opens its screen
// over the lobby after the panel has gone.

#include <map>
#include <memory>
#include <string>

#include "menu/MainMenuDataSource.h"
#include "menu/MainMenuDelegate.h"
#include "menu/MainMenuHeader.h"
#include "platform/engine/SoundManager.h"
#include "platform/ui/TableView.h"
#include "ui/PopInView.h"
#include "ui/platform/Notifications.h"

namespace app {

class MainMenuView : public PopInView,
                     public MainMenuDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate {
 public:
  static constexpr double kWidth = 290;
  static constexpr double kRowHeight = 50;
  static constexpr double kOptionHeight = 44;
  static constexpr engine::PokerSound kMenuSound{18};

  MainMenuView(Passkey key, std::shared_ptr<ui::View> mainWindow, double viewWidth);
  std::string typeName() const override { return "MainMenuView"; }

  std::shared_ptr<MainMenuDataSource> datasource = MainMenuDataSource::make();
  std::shared_ptr<ZarvoButton> contactUsButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<MainMenuHeader> headerView = ui::View::make<MainMenuHeader>();
  std::shared_ptr<LabelText> footerLabel;
  std::shared_ptr<ui::TableView> table;
  AlertManager alertManager;
  // The help entries' icons by title, as they arrive.
  std::map<std::string, ui::ImagePtr> helpIcons;

  void setupContent() override;
  void show() override;
  void hide(bool animated, std::function<void()> completion = {}) override;
  void updateForOrientation() override;

  // The help sheet of the skin's help links.
  void showHelpOptions(ui::Button& sender);
  void showReportMessage(const std::string& title, const std::string& message,
                         std::weak_ptr<ui::ViewController> report);
  void applyResetPassword(const std::shared_ptr<QelAlertView>& alert);

  // ---- MainMenuDelegate (MainMenuActions.cpp) ----
  void openCashier() override;
  void openRakeback() override;
  void openTransactionHistory() override;
  void openHandHistory() override;
  void openShop() override;
  void openSliderShortcuts() override;
  void openSelfExclusion() override;
  void showResetPassword() override;
  void openIssueReport() override;
  void logout() override;
  ui::TableView* tableView() override { return table.get(); }

  // ---- Rows ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void setupTableView();
  void setupContactUsButton();
  void deliverUpdate();
  void refreshHeader();
  // Says that the screen is not part of the client.
  void notAvailable(const char* what);
  std::shared_ptr<ui::View> footer_ = ui::View::make<ui::View>();
  ObservableClass listener_;
};

}  // namespace app
