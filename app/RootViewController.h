#pragma once
// The lobby's frame in the main window: the lobby title bar across the top, the hosted main
// controller (the lobby screen or the tab bar) below it, the filter panel that slides in over
// it, the lobby model's callbacks turned into navigation, the feature announcement shortly after
// loading, and the return to the lobby that the engine asks for.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/BaseController.h"
#include "lobby/ActiveTablesSelectionDelegate.h"
#include "lobby/FilterView.h"
#include "lobby/GameNavigationBarViewDelegate.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyNavigationBarView.h"
#include "platform/runloop/Cancellable.h"

namespace app {

class MainMenuView;

// Installs the main window's lobby root (a new lobby model, its screen and this root) as the
// screen a login hands over to.
void installLobbyRootPresenter();

class RootViewController : public BaseController,
                           public ActiveTablesSelectionDelegate,
                           public GameNavigationBarViewDelegate {
 public:
  static constexpr double kDrawerWidth = 290;
  static constexpr double kFiltersWidth = 250;
  static constexpr double kFeatureBannerDelay = 2.0;

  RootViewController(std::shared_ptr<LobbyModel> lobbyModel, std::shared_ptr<ui::ViewController> mainViewController);
  ~RootViewController() override;

  const std::shared_ptr<LobbyNavigationBarView>& titleView() const { return titleView_; }
  // Made on first use, kept for the controller's life.
  const std::shared_ptr<FilterView>& filtersView();
  bool hasFiltersView() const { return filtersView_ != nullptr; }
  // The main menu, made on first use with this screen's view, kept for the controller's life.
  const std::shared_ptr<MainMenuView>& drawerView();
  const std::shared_ptr<LobbyModel>& lobbyModel() const { return lobbyModel_; }
  const std::shared_ptr<ui::ViewController>& mainViewController() const { return mainViewController_; }

  // Pushes the game (the table with that id, or the casino) on the main window's stack.
  void openGame(int64_t tableId, bool casino);
  // The engine asks for the lobby: dismiss what is presented, then pop back to this screen.
  void resetToLobby();
  // The feature announcement from the server settings; nothing without one.
  virtual void showFeatureBanner();
  // The addresses of the announcement's images: the skin's image base followed by each name.
  static std::vector<std::string> featureBannerAddresses();

  // ---- BaseController ----
  void viewDidLoad() override;

  // ---- GameNavigationBarViewDelegate ----
  void variantSelected(engine::Variant2 variant) override;
  void menuTapped() override;
  void filterTapped() override;
  void currencyTapped() override;
  void openActiveCasinoTapped() override;
  void featureInfoTapped() override;

  // ---- ActiveTablesSelectionDelegate ----
  void didSelect(const ActiveTableModel& activeTable) override;

 private:
  void popToLobby();
  std::shared_ptr<RootViewController> self();

  std::shared_ptr<LobbyNavigationBarView> titleView_;
  std::shared_ptr<FilterView> filtersView_;
  std::shared_ptr<MainMenuView> drawerView_;
  std::shared_ptr<LobbyModel> lobbyModel_;
  std::shared_ptr<ui::ViewController> mainViewController_;
  runloop::Cancellable featureBannerTimer_;
};

}  // namespace app
