#pragma once
// The tabbed form of the lobby: the home grid, the poker lobby, the deposit, the casino and the
// account, in that order, under the lobby's title bar. Taps on the home grid and on banners become
// lobby selections and tab switches; the casino token the room hands out reaches the home grid
// and the casino tab.

#include <any>
#include <memory>
#include <optional>

#include "cashier/CasinoModel.h"
#include "lobby/BannerActionHandler.h"
#include "lobby/HomeModel.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TabBarController.h"

namespace app {

class TabBarViewController : public ui::TabBarController {
 public:
  enum Tab { home = 0, poker = 1, deposit = 2, casino = 3, account = 4 };

  explicit TabBarViewController(std::shared_ptr<LobbyModel> model);

  const std::shared_ptr<LobbyModel>& model() const { return model_; }
  // Each made on first use.
  const BannerActionHandler& bannerActionHandler();
  const std::shared_ptr<LobbyViewController>& lobbyViewController();
  const std::shared_ptr<HomeModel>& homeModel();
  const std::shared_ptr<CasinoModel>& casinoModel();

  void viewDidLoad() override;

  // What a tap on the home grid or one of its banners does.
  void handle(const HomeEvent& event);
  // The casino's overview on the casino tab.
  void showCasinoOverview();

 private:
  void setupTabs();
  void casinoTokenArrived(const std::any& object);
  // The lobby shows this game mode, reloaded, on the poker tab.
  void showGameModel(engine::LobbyGameModel mode);

  std::shared_ptr<LobbyModel> model_;
  std::optional<BannerActionHandler> bannerActionHandler_;
  std::shared_ptr<LobbyViewController> lobbyViewController_;
  std::shared_ptr<HomeModel> homeModel_;
  std::shared_ptr<CasinoModel> casinoModel_;
  foundation::NotificationCenter::OwnerScope observations_{this};
};

}  // namespace app
