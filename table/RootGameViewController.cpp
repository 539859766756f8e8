#include "table/RootGameViewController.h"

#include "platform/design/Colors.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {

namespace {

std::shared_ptr<ui::ViewController> casinoController(const GameModel& model) {
  std::shared_ptr<ui::ViewController> web = model.casinoGame->activeWebViewController;
  // A session sets its address and its web screen together; without one there is only an
  // empty screen to show.
  return web ? web : std::make_shared<ui::ViewController>();
}

}  // namespace

RootGameViewController::RootGameViewController(std::shared_ptr<GameModel> model)
    : gameNavigationBarView_(ui::View::make<PokerTableNavigationBarView>()),
      model_(std::move(model)),
      activeGame_{ActiveGameViewController::Casino{}},
      gameContainerView_(ui::View::make<ui::View>()) {
  if (const auto* table = model_->tableGame()) {
    activeGame_ = {ActiveGameViewController::Game{makeTableController(table->id)}};
  } else {
    activeGame_ = {ActiveGameViewController::Casino{casinoController(*model_)}};
  }
}

std::shared_ptr<PokerTableController> RootGameViewController::makeTableController(int64_t tableID) {
  auto provider = std::make_shared<engine::CurrentTableProvider>(tableID);
  // The model is captured weakly: the root owns it, and through the root the controller.
  std::weak_ptr<GameModel> weakModel = model_;
  return std::make_shared<PokerTableController>(provider, [weakModel] {
    auto model = weakModel.lock();
    if (model && model->onViewEvent) model->onViewEvent(GameModel::ViewEvent::requestOpenReplayer);
  });
}

void RootGameViewController::showNavigationView() {
  BaseController::showNavigationView();
  // A game window has no back button.
  navigationView()->setShowLeftButton(false);
  navigationView()->leftButton()->setHidden(true);
}

void RootGameViewController::viewDidLoad() {
  showNavigationView();
  BaseController::viewDidLoad();
  view()->setBackgroundColor(design::Colors::primaryBackgroundColor());

  containerView()->addSubview(gameContainerView_);
  gameContainerView_->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });

  navigationView()->addSubview(gameNavigationBarView_);
  gameNavigationBarView_->makeConstraints([](layout::ConstraintMaker& make) {
    make.bottom.left.right.equalToSuperview();
    make.height.equalTo(kNavigationBarHeight);
  });

  auto weak = weakSelf<RootGameViewController>();
  model_->onGameChange = [weak](const GameModel::Game& game) {
    if (auto self = weak.lock()) self->handleGameChange(game);
  };
  model_->onViewEvent = [weak](GameModel::ViewEvent event) {
    if (auto self = weak.lock()) self->handleViewEvent(event);
  };
  gameNavigationBarView_->onOpenTable = [weak](const engine::ActiveTableModel& table) {
    if (auto self = weak.lock()) self->openTable(table);
  };
  gameNavigationBarView_->onEvent = [weak](PokerTableNavigationBarView::UiEvent event) {
    if (auto self = weak.lock()) self->handleTitleBarAction(event);
  };
  gameNavigationBarView_->setupActiveTables();

  switchActiveGame(model_->game);
  configureBar(model_->game);
}

void RootGameViewController::configureBar(const GameModel::Game& game) {
  gameNavigationBarView_->updateInfoButton(game);
  gameNavigationBarView_->configure(game, model_->casinoGame->url().has_value());
}

void RootGameViewController::handleGameChange(const GameModel::Game& game) {
  switchActiveGame(game);
  configureBar(game);
}

void RootGameViewController::handleViewEvent(GameModel::ViewEvent event) {
  switch (event) {
    case GameModel::ViewEvent::requestedGameMenu:
      break;
    case GameModel::ViewEvent::requestOpenReplayer:
      model_->game = GameModel::table(replayerTableID);
      if (model_->onGameChange) model_->onGameChange(model_->game);
      break;
    case GameModel::ViewEvent::requestGoToLobby:
      popOneScreen();
      break;
  }
}

void RootGameViewController::openTable(const engine::ActiveTableModel& table) {
  model_->game = GameModel::table(table.tableID);
  if (model_->onGameChange) model_->onGameChange(model_->game);
}

void RootGameViewController::detachActiveGame() {
  auto controller = activeGame_.controller();
  if (controller && controller->parent().get() == this) {
    controller->willMove(nullptr);
    if (controller->isViewLoaded()) {
      controller->view()->removeConstraints();
      controller->view()->removeFromSuperview();
    }
    controller->removeFromParent();
  }
  configuredViewController_ = false;
}

void RootGameViewController::switchActiveGame(const GameModel::Game& game) {
  if (const auto* table = std::get_if<GameModel::Table>(&game)) {
    if (std::holds_alternative<ActiveGameViewController::Casino>(activeGame_.value)) detachActiveGame();
    activateTableController(table->id);
  } else {
    if (std::holds_alternative<ActiveGameViewController::Game>(activeGame_.value)) {
      detachActiveGame();
      activeGame_ = {ActiveGameViewController::Casino{casinoController(*model_)}};
    }
    // A casino screen that is already the active one stays.
  }
  if (!configuredViewController_) attachActiveGame();
}

void RootGameViewController::activateTableController(int64_t tableID) {
  auto controller = activeGame_.tableController();
  if (!controller) controller = makeTableController(tableID);
  activeGame_ = {ActiveGameViewController::Game{controller}};
  controller->tableIDProvider()->set(tableID);
}

void RootGameViewController::attachActiveGame() {
  auto controller = activeGame_.controller();
  if (!controller) return;
  addChild(controller);
  gameContainerView_->addSubview(controller->view());
  controller->view()->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  controller->didMove(this);
  configuredViewController_ = true;
}

void RootGameViewController::handleTitleBarAction(PokerTableNavigationBarView::UiEvent event) {
  using UiEvent = PokerTableNavigationBarView::UiEvent;
  if (event != UiEvent::casinoButtonTapped) engine::Analytics::addBreadcrumb("handleTitleBarAction(event:)");
  auto table = activeGame_.tableController();
  switch (event) {
    case UiEvent::casinoButtonTapped:
      if (model_->casinoGame->url()) {
        model_->game = GameModel::casino();
        if (model_->onGameChange) model_->onGameChange(model_->game);
      } else {
        model_->onDelegate(GameModel::DelegateEvent::deeplinkToCasino);
        popOneScreen();
      }
      break;
    case UiEvent::titleViewLeaveTapped:
      if (table) {
        table->leaveFromTitleBar();
      } else {
        auto weak = weakSelf<RootGameViewController>();
        auto alert =
            QelAlertView::create(engine::clean("TITLE.AREYOUSURE"), engine::clean("TEXT.CLOSECASINOGAME"), std::nullopt,
                                 {{engine::clean("TEXT.YES"), false,
                                   [weak] {
                                     if (auto self = weak.lock()) self->closeCasinoGame();
                                   }},
                                  {engine::clean("TEXT.NO"), true, {}}});
        auto window = viewlayer::mainWindow();
        alertManager().showAlertView(alert, window ? window.get() : view()->window());
      }
      break;
    case UiEvent::titleViewInfoTapped:
      if (table) table->showTableInfo();
      break;
    case UiEvent::titleViewMenuTapped:
      if (table) table->toggleGameSettingsMenu();
      break;
    case UiEvent::titleViewHomeTapped:
      popOneScreen();
      break;
  }
}

void RootGameViewController::closeCasinoGame() {
  model_->casinoGame->closeSession();
  popOneScreen();
}

void RootGameViewController::popOneScreen() {
  if (auto nav = navigationController()) nav->pop(true);
}

void RootGameViewController::handleOrientationChange() {
  navigationView()->setHidden(false);
  showNavigationView();
  gameContainerView_->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.bottom.left.right.equalToSuperview();
    make.top.equalTo(navigationView()->bottomAnchor());
  });
}

}  // namespace app
