#include "table/PokerTableController.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SkinControllerDataSource.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Image.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneSession.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/SceneOperations.h"
#include "settings/GameConfigurationsStore.h"
#include "ui/Loader.h"

namespace app {

namespace {

constexpr double kBettingInset = 8;

}  // namespace

PokerTableController::PokerTableController(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                                           std::function<void()> requestOpenReplayer)
    : tableIDProvider_(tableIDProvider ? std::move(tableIDProvider)
                                       : std::make_shared<engine::CurrentTableProvider>(0)),
      requestOpenReplayer_(std::move(requestOpenReplayer)),
      configurations_(settings::loadGameConfigurations()),
      betManager_(std::make_shared<engine::BetManager>(tableIDProvider_)),
      gameContainer_(ui::View::make<GameContainerView>()) {}

PokerTableController::~PokerTableController() {
  engine::debugPrintPretty("Deinit.");
  cleanUpMemory();
  Loader::shared().hide();
}

std::shared_ptr<engine::ActiveTableModel> PokerTableController::currentTable() const {
  return engine::TableManager::shared().table(tableIDProvider_->currentValue());
}

bool PokerTableController::isEventForThisTable(int64_t tableID) const {
  const int64_t current = tableIDProvider_->currentValue();
  if (current == engine::kReplayerTableID) return tableID == engine::kReplayerTableID;
  return tableID == current;
}

// ---- Life cycle ----

void PokerTableController::addListeners() {
  addListener(&PokerTableController::tableChanged, NotificationNames::reloadTable);
}

void PokerTableController::viewDidLoad() {
  hideNavigationView();
  BaseController::viewDidLoad();
  observing_ = true;
  engine::Analytics::addBreadcrumb("[EVENT] - PokerTableController viewDidLoad()");
  view()->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  containerView()->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  resetTableViews();
  loadInitialTableState();
  engine::ServerMessageHandler::shared().addDelegate(sharedSelf<engine::PokerGameHandleDelegate>());
  // The provider gives its current id at once; that table was loaded just above.
  tableChange_ =
      tableIDProvider_->onChange().dropFirst().sink([weak = weakSelf<PokerTableController>()](const int64_t& id) {
        if (auto self = weak.lock()) self->reloadForProvider(id);
      });
}

void PokerTableController::viewWillAppear(bool animated) {
  BaseController::viewWillAppear(animated);
  engine::Analytics::addBreadcrumb("[EVENT] - PokerTableController viewWillAppear()");
  updateBackgroundImages();
}

void PokerTableController::viewDidAppear(bool animated) {
  BaseController::viewDidAppear(animated);
  auto table = currentTable();
  if (!table) return;
  if (!table->isReplay) engine::SoundManager::playSound(static_cast<engine::PokerSound>(kJoinSound));
  joinIfNeeded();
  initialViewDidAppear_ = false;
}

void PokerTableController::resetTableViews() {
  auto& root = *containerView();
  for (auto& subview : std::vector<std::shared_ptr<ui::View>>(root.subviews())) {
    subview->removeConstraints();
    subview->removeFromSuperview();
  }
  if (!backgroundImageView_) {
    backgroundImageView_ = ui::View::make<ui::ImageView>();
    backgroundImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
  }
  if (!blindAndNameLabel_) {
    blindAndNameLabel_ = ui::View::make<viewlayer::LabelText>();
    blindAndNameLabel_->setAccessibilityIdentifier("table.blindAndName");
    blindAndNameLabel_->setFont(design::customBoldFont(14));
    blindAndNameLabel_->setTextColor(design::Colors::primaryText());
    blindAndNameLabel_->setTextAlignment(ui::TextAlignment::center);
  }
  root.addSubview(backgroundImageView_);
  backgroundImageView_->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  makeBettingControls();
  root.addSubview(gameContainer_);
  // With the betting bar the felt keeps to the space above it, so the bar hides no seat.
  const double reserve = feltReserve();
  gameContainer_->makeConstraints([reserve](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-reserve / 2);
    make.width.equalTo(GameContainerView::kFeltSize.width);
    make.height.equalTo(GameContainerView::kFeltSize.height);
  });
  gameContainer_->applyTableScale(feltArea());
  gameContainer_->makeAllConstraints();
  root.addSubview(blindAndNameLabel_);
  blindAndNameLabel_->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(8);
    make.centerX.equalToSuperview();
  });
  placeBettingControls();
}

void PokerTableController::makeBettingControls() {
  const auto& maker = betting::TableBettingControls::maker();
  if (!bettingBar_ && maker) bettingBar_ = maker->makeBettingBar(tableIDProvider_, betManager_);
  if (!preBetting_ && maker) preBetting_ = maker->makePreBetting(tableIDProvider_);
}

double PokerTableController::feltReserve() const {
  return bettingBar_ && preBetting_ ? kBettingBarHeight + kBettingInset : 0;
}

ui::Size PokerTableController::feltArea() const {
  ui::Size size = containerView()->bounds().size;
  return {size.width, std::max(0.0, size.height - feltReserve())};
}

void PokerTableController::placeBettingControls() {
  if (!bettingBar_ || !preBetting_) return;
  auto& root = *containerView();
  // The bar over the felt's lower right corner; the toggles in the same place while the user
  // waits for the turn.
  for (const auto& [view, height] :
       {std::pair{preBetting_->view(), kPreBettingHeight}, std::pair{bettingBar_->view(), kBettingBarHeight}}) {
    root.addSubview(view);
    view->makeConstraints([height = height](layout::ConstraintMaker& make) {
      make.right.equalToSuperview().offset(-kBettingInset);
      make.bottom.equalToSuperview().offset(-kBettingInset);
      make.width.equalTo(kBettingBarWidth);
      make.height.equalTo(height);
    });
  }
  preBetting_->view()->setHidden(true);
  refreshBettingControls();
}

void PokerTableController::refreshBettingControls() {
  if (!bettingBar_ || !preBetting_) return;
  bettingBar_->refresh();
  auto table = currentTable();
  const engine::Player* me = table && !table->isDrawRound ? table->preBetOfferPlayer() : nullptr;
  if (!me) {
    preBetting_->view()->setHidden(true);
    return;
  }
  preBetting_->update(*table->turn(), *me);
  preBetting_->view()->setHidden(false);
}

void PokerTableController::loadInitialTableState() {
  if (auto table = currentTable()) {
    if (table->game) {
      tableDataReceived(*table->game);
    } else {
      updateHUD();
    }
  }
  updateBackgroundImages();
}

void PokerTableController::updateBackgroundImages() {
  gameContainer_->backgroundImageView->setImage(
      ui::Image::named(engine::SkinControllerDataSource::tableImageViewName()));
  backgroundImageView_->setImage(ui::Image::named(engine::SkinControllerDataSource::backgroundImageViewName()));
}

void PokerTableController::viewDidLayoutSubviews() {
  BaseController::viewDidLayoutSubviews();
  gameContainer_->applyTableScale(feltArea());
}

void PokerTableController::reloadForProvider(int64_t) {
  // Whatever the old table showed goes; the new one loads when the engine holds it.
  blindAndNameLabel_->setText("");
  if (auto table = currentTable()) {
    loadTable(*table);
    joinIfNeeded();
  }
}

void PokerTableController::loadTable(const engine::ActiveTableModel&) {
  auto table = currentTable();
  if (!table) return;
  gameContainer_->tableData = table;
  gameContainer_->tableTextDetailLabel->setText(engine::stringValue(table->status));
  gameContainer_->potAmountlabel->setAlpha(table->status == engine::GameStatusType::handOver ? 0 : 1);
  gameContainer_->populateCommunityCards();
  gameContainer_->totalBetAmounts.clear();
  layoutPots();
  engine::Loggers::log("reconstructPlayersAndChips");
  gameContainer_->performReloadAll();
  restoreTurn(*table);
  updateHUD();
}

void PokerTableController::restoreTurn(const engine::ActiveTableModel& table) {
  if (!table.game) return;
  if (const auto& turn = table.currentTurn()) {
    if (auto seat = table.game->seatIndex(turn->playerID())) {
      gameContainer_->setActive(*seat, turn->remainingTime());
      return;
    }
  }
  if (const auto& turn = table.currentCardsReturnTurn()) {
    if (auto seat = table.game->seatIndex(turn->playerID())) gameContainer_->setActive(*seat, turn->remainingTime());
  }
}

void PokerTableController::layoutPots() {
  auto table = currentTable();
  if (!table) return;
  std::vector<engine::PotDetail> main, secondBoard;
  if (table->game)
    for (const auto& pot : table->game->pots) (pot.isR2T ? secondBoard : main).push_back(pot);
  gameContainer_->firstPotChipView->setData(main, table->currency, table->chipDisplayType());
  gameContainer_->r2tPotChipView->setData(secondBoard, table->currency, table->chipDisplayType());
  gameContainer_->potAmountlabel->setText(table->potText());
  gameContainer_->potAmountlabel->setHidden(!table->showsPotAmount());
}

void PokerTableController::reloadFelt(bool remap) {
  auto table = currentTable();
  if (!table || !table->game) return;
  gameContainer_->tableData = table;
  if (remap) {
    gameContainer_->performReloadAll();
  } else {
    gameContainer_->reloadAllPlayersAndChips();
  }
  gameContainer_->populateCommunityCards();
  layoutPots();
  updateHUD();
}

bool PokerTableController::isOwn(const foundation::Json& data) const {
  return data.is_object() && isEventForThisTable(foundation::jsonInt(data, "tableId"));
}

void PokerTableController::communityCardsChanged() { reloadFelt(false); }
void PokerTableController::potsLayoutChanged() { reloadFelt(false); }
void PokerTableController::potsLayoutChangedForTable(int64_t tableID) {
  if (isEventForThisTable(tableID)) reloadFelt(false);
}
void PokerTableController::playerChanged(const engine::ServerMsg& msg) {
  if (isOwn(msg)) reloadFelt(false);
}
void PokerTableController::playerBid(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  // The user's own bet: the bar goes at once, whatever the refresh finds.
  const auto& user = engine::SessionManager::shared().currentUser();
  if (bettingBar_ && user && msg.playerID && *msg.playerID == user->id) {
    bettingBar_->setActive(false);
    bettingBar_->updateActiveState();
  }
  reloadFelt(false);
}
void PokerTableController::playerUpdated(const engine::ServerMsg& msg) {
  if (isOwn(msg)) reloadFelt(false);
}
void PokerTableController::handReset(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  gameContainer_->totalBetAmounts.clear();
  reloadFelt(true);
}
void PokerTableController::betsCollected(const foundation::Json&, int64_t tableID) {
  if (isEventForThisTable(tableID)) reloadFelt(false);
}
void PokerTableController::playerStatusChanged(const foundation::Json& data) {
  if (isOwn(data)) reloadFelt(false);
}
void PokerTableController::reconstructPlayersAndChips(const foundation::Json& data) {
  if (isOwn(data)) reloadFelt(true);
}
void PokerTableController::playerCardsChanged(const foundation::Json& data) {
  if (isOwn(data)) reloadFelt(false);
}
void PokerTableController::playerSeatUpdated(const engine::ServerMsg& msg) {
  if (isOwn(msg)) reloadFelt(true);
}
void PokerTableController::potResults(const engine::PotResult& result) {
  if (!isEventForThisTable(result.tableID)) return;
  gameContainer_->setActiveIndex(std::nullopt);
  reloadFelt(false);
}
void PokerTableController::tableCleared(int64_t tableID) {
  if (isEventForThisTable(tableID)) reloadFelt(true);
}
void PokerTableController::gameStatusChanged(const engine::GameStatusChange& change) {
  if (!isEventForThisTable(change.tableID)) return;
  auto table = currentTable();
  if (!table) return;
  gameContainer_->tableTextDetailLabel->setText(engine::stringValue(change.status));
  gameContainer_->potAmountlabel->setAlpha(change.status == engine::GameStatusType::handOver ? 0 : 1);
  if (change.status == engine::GameStatusType::handOver) gameContainer_->setActiveIndex(std::nullopt);
  reloadFelt(false);
}
void PokerTableController::turnStarted(const engine::PlayerTurnChange& turn) {
  if (!isEventForThisTable(turn.tableID())) return;
  auto table = currentTable();
  if (!table || !table->game) return;
  if (auto seat = table->game->seatIndex(turn.playerID())) gameContainer_->setActive(*seat, turn.totalTime());
  updateHUD();
}
void PokerTableController::turnTimerStarted(const engine::ServerMsg& msg) {
  if (!isOwn(msg) || !msg.playerID) return;
  auto table = currentTable();
  if (!table || !table->game) return;
  if (auto seat = table->game->seatIndex(*msg.playerID))
    gameContainer_->setActive(*seat, static_cast<double>(msg.value));
}
void PokerTableController::cardsReturnTurnStarted(const engine::PlayerTurnCardsReturnChange& turn) {
  if (!isEventForThisTable(turn.tableID())) return;
  auto table = currentTable();
  if (!table || !table->game) return;
  if (auto seat = table->game->seatIndex(turn.playerID())) gameContainer_->setActive(*seat, turn.remainingTime());
  updateHUD();
}

void PokerTableController::tableDataReceived(const engine::TableGame& game) {
  if (!isEventForThisTable(game.tableID)) return;
  Loader::shared().hide();
  if (auto table = currentTable()) loadTable(*table);
}

void PokerTableController::joinIfNeeded() {
  auto table = currentTable();
  if (!table) return;
  if (table->game) {
    tableDataReceived(*table->game);
    return;
  }
  if (table->isTournament) {
    joinTournamentTable();
  } else {
    joinRingTable();
  }
}

void PokerTableController::joinRingTable() {
  const int64_t id = tableIDProvider_->currentValue();
  engine::Socket::shared().joinTable(id);
  engine::Socket::shared().getTableDetails(id);
  if (auto window = viewlayer::mainWindow()) Loader::shared().show(*window);
}

void PokerTableController::joinTournamentTable() {
  engine::Socket::shared().joinTable(tableIDProvider_->currentValue());
}

// ---- Game events ----

void PokerTableController::updateHUD() {
  if (!blindAndNameLabel_) return;
  auto table = currentTable();
  blindAndNameLabel_->setText(table ? table->blindAndNameText() : std::string());
  refreshBettingControls();
}

void PokerTableController::tableDataLoaded() {
  auto table = currentTable();
  if (table && table->game) tableDataReceived(*table->game);
}

void PokerTableController::tableChanged() {
  if (auto table = currentTable()) loadTable(*table);
}

// ---- Title bar and menu ----

void PokerTableController::showTableInfo() {
  engine::Loggers::log("table info: nothing to show for table " + std::to_string(tableIDProvider_->currentValue()));
}

const std::shared_ptr<GameSettingsMenu>& PokerTableController::gameSettingMenu() {
  if (!gameSettingMenu_) {
    gameSettingMenu_ = ui::View::make<GameSettingsMenu>(tableIDProvider_, view());
    auto weak = weakSelf<PokerTableController>();
    gameSettingMenu_->leaveTable->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->gameSettingMenu_->hide(false);
      self->closeTableAndLeave();
    });
  }
  return gameSettingMenu_;
}

void PokerTableController::toggleGameSettingsMenu() {
  auto& menu = gameSettingMenu();
  if (menu->isShowing()) {
    menu->hide(true);
    return;
  }
  auto table = currentTable();
  menu->buyChips->setEnabled(table && table->canAddChips());
  menu->show();
}

void PokerTableController::leaveFromTitleBar() { closeTableAndLeave(); }

// ---- Leaving ----

void PokerTableController::closeTableAndLeave() {
  if (left_) return;
  foundation::printLine("Closing table and leave.");
  leave(true);
}

void PokerTableController::closeFlaggedTableAndLeave() {
  if (left_) return;
  leave(false);
}

void PokerTableController::leave(bool stopSpectating) {
  left_ = true;
  const int64_t tableId = tableIDProvider_->currentValue();
  auto& socket = engine::Socket::shared();
  if (stopSpectating) {
    auto table = engine::TableManager::shared().table(tableId);
    if (table && table->isSpectatedTournament && table->summary.tournamentID)
      socket.stopSpectating(*table->summary.tournamentID);
  }
  socket.leaveTable(tableId);
  socket.subscribeToLiveLobbySelected(tableId, 0);
  engine::TableManager::shared().removeTable(tableId);
  cleanUpMemory();
  closeWindow();
}

void PokerTableController::closeWindow() {
  auto* window = isViewLoaded() ? view()->window() : nullptr;
  auto* scene = window ? ui::WindowScene::of(window) : nullptr;
  const auto& info = scene ? scene->session().userInfo() : std::nullopt;
  const bool isTableWindow = info && info->is_object() && info->contains(viewlayer::kTableIdKey);
  if (!isTableWindow) {
    // A game pushed on the main window: back to the screen below it, never the window itself.
    auto parentController = parent();
    auto nav = parentController ? parentController->navigationController() : navigationController();
    if (nav) nav->pop(true);
    return;
  }
  auto* app = ui::Application::current();
  if (!app) return;
  auto session = scene->sessionPointer();
  // Already gone when the window's own closing brought us here.
  for (const auto& open : app->openSessions()) {
    if (open == session) {
      app->requestSceneSessionDestruction(session);
      return;
    }
  }
}

void PokerTableController::removeObserving() {
  if (!observing_) return;
  observing_ = false;
  removeAddedListeners();
  engine::ServerMessageHandler::shared().removeDelegate(this);
  tableChange_ = {};
}

void PokerTableController::cleanUpMemory() {
  engine::debugPrintPretty("Cleaning up memory.");
  removeObserving();
  if (auto replayer = engine::TableManager::shared().replayer(); replayer && replayer->isPaused) replayer->reset();
}

}  // namespace app
