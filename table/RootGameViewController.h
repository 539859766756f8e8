#pragma once
// The root of every game window (a table window, or the game pushed on the main window's
// navigation stack): the table navigation bar on top and the active game below it, the
// window's one table controller for a table or the casino session's web screen for the casino.
// Switching tables keeps the table controller and only changes its provider's id; switching to
// the casino detaches it.

#include <memory>
#include <variant>

#include "table/GameModel.h"
#include "table/PokerTableController.h"
#include "table/PokerTableNavigationBarView.h"
#include "ui/BaseController.h"

namespace app {

class RootGameViewController : public BaseController {
 public:
  static constexpr double kNavigationBarHeight = 54;
  static constexpr int64_t replayerTableID = -11;

  struct ActiveGameViewController {
    struct Casino {
      std::shared_ptr<ui::ViewController> controller;
    };
    struct Game {
      std::shared_ptr<PokerTableController> controller;
    };
    std::variant<Casino, Game> value;

    // The table controller when a table is the active game.
    std::shared_ptr<PokerTableController> tableController() const {
      auto* game = std::get_if<Game>(&value);
      return game ? game->controller : nullptr;
    }
    std::shared_ptr<ui::ViewController> controller() const {
      return std::visit([](const auto& v) -> std::shared_ptr<ui::ViewController> { return v.controller; }, value);
    }
  };

  explicit RootGameViewController(std::shared_ptr<GameModel> model);

  const std::shared_ptr<PokerTableNavigationBarView>& gameNavigationBarView() const { return gameNavigationBarView_; }
  const std::shared_ptr<GameModel>& model() const { return model_; }
  const ActiveGameViewController& activeGameViewController() const { return activeGame_; }
  const std::shared_ptr<ui::View>& gameContainerView() const { return gameContainerView_; }
  bool configuredViewController() const { return configuredViewController_; }

  void viewDidLoad() override;
  void handleOrientationChange() override;
  void showNavigationView() override;

  void handleTitleBarAction(PokerTableNavigationBarView::UiEvent event);
  void handleGameChange(const GameModel::Game& game);
  void handleViewEvent(GameModel::ViewEvent event);
  void openTable(const engine::ActiveTableModel& table);

 private:
  void switchActiveGame(const GameModel::Game& game);
  void activateTableController(int64_t tableID);
  void attachActiveGame();
  void detachActiveGame();
  void closeCasinoGame();
  void configureBar(const GameModel::Game& game);
  void popOneScreen();
  std::shared_ptr<PokerTableController> makeTableController(int64_t tableID);

  std::shared_ptr<PokerTableNavigationBarView> gameNavigationBarView_;
  std::shared_ptr<GameModel> model_;
  ActiveGameViewController activeGame_;
  std::shared_ptr<ui::View> gameContainerView_;
  bool configuredViewController_ = false;
};

}  // namespace app
