/*
 * Runs a table's screen from loading to teardown. viewDidLoad builds the views, fills them from
 * the current table and then starts listening for server messages, replay updates and changes of
 * the table id; removeObserving ends that listening. The table is not stored but looked up through
 * the id provider when needed, so it can be absent at any step. An orientation flip repeats the
 * two loading steps, resetTableViews and then loadInitialTableState. The settings panel and the
 * pre-bet manager are made on first request and kept.
 */
#include "table/PokerTableController.h"

#include "cashier/BuyChipsPopup.h"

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
#include "table/RootGameViewController.h"
#include "ui/Loader.h"

namespace app {

// A null provider is replaced by one holding id 0, so the other methods use tableIDProvider_
// without a check. Members are initialised in the order of their declaration: tableIDProvider_ and
// gameContainer_ must be declared before screen_, which is built from both.
PokerTableController::PokerTableController(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                                           std::function<void()> requestOpenReplayer)
    : tableIDProvider_(tableIDProvider ? std::move(tableIDProvider)
                                       : std::make_shared<engine::CurrentTableProvider>(0)),
      requestOpenReplayer_(std::move(requestOpenReplayer)),
      configurations_(settings::loadGameConfigurations()),
      gameContainer_(ui::View::make<GameContainerView>()),
      screen_(std::make_shared<TableScreen>(tableIDProvider_, gameContainer_)) {
  gameContainer_->setAccessibilityIdentifier("table.felt");
}

// Repeats the teardown in case removeObserving was not called earlier. The loader is shared, so
// one still showing would outlast this screen.
PokerTableController::~PokerTableController() {
  engine::debugPrintPretty("Deinit.");
  cleanUpMemory();
  Loader::shared().hide();
}

std::shared_ptr<engine::ActiveTableModel> PokerTableController::currentTable() const {
  return engine::TableManager::shared().table(tableIDProvider_->currentValue());
}

// ---- Life cycle ----

void PokerTableController::viewDidLoad() {
  hideNavigationView();
  BaseController::viewDidLoad();
  // From here on there is something to take down; removeObserving tests this flag and clears it.
  observing_ = true;
  engine::Analytics::addBreadcrumb("[EVENT] - PokerTableController viewDidLoad()");
  view()->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  containerView()->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  // The views come first, because the state loaded next is written into them.
  resetTableViews();
  loadInitialTableState();
  installSeatTaps();
  installDrawControls();
  installChat();
  installChipActions();
  setupBattleshipPopover();
  // Registered after the views are built and filled, so that a server message does not meet a
  // half-made screen.
  engine::ServerMessageHandler::shared().addDelegate(sharedSelf<engine::PokerGameHandleDelegate>());
  addListener(&PokerTableController::reloadReplayTable, NotificationNames::replayTableUpdated);
  // The provider gives its current id at once; that table was loaded just above.
  tableChange_ =
      tableIDProvider_->onChange().dropFirst().sink([weak = weakSelf<PokerTableController>()](const int64_t& id) {
        if (auto self = weak.lock()) self->tableIDChanged(id);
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
  // Leaves initialViewDidAppear_ untouched, so the first appearance that has a table still counts
  // as the initial one.
  if (!table) return;
  if (!table->isReplay) engine::SoundManager::playSound(static_cast<engine::PokerSound>(kJoinSound));
  joinIfNeeded();
  initialViewDidAppear_ = false;
}

void PokerTableController::resetTableViews() {
  // Outside a RootGameViewController the screen gets a null navigation view. The menu is read from
  // the field, since its getter would create a panel nobody has opened yet.
  auto* root = dynamic_cast<RootGameViewController*>(parent().get());
  screen_->resetTableViews(
      {*view(), *containerView(), root ? root->navigationView().get() : nullptr, gameSettingMenu_.get()});
  placeBattleshipToggle();
  placeTopButtons();
}

void PokerTableController::handleOrientationChange() {
  screen_->scheduleRebuild([weak = weakSelf<PokerTableController>()] {
    auto self = weak.lock();
    // The controller may be gone, or its view not loaded, by the time this callback runs.
    if (!self || !self->isViewLoaded()) return;
    self->resetTableViews();
    self->loadInitialTableState();
  });
}

const std::shared_ptr<engine::BetManager>& PokerTableController::betManager() const { return screen_->manager; }

const std::shared_ptr<betting::BottomBettingBar>& PokerTableController::bettingBar() const {
  return screen_->macBettingButtons->bar();
}

const std::shared_ptr<betting::PreBetting>& PokerTableController::preBetting() const {
  return screen_->preBettingButtonsView->row();
}

const std::shared_ptr<betting::PreBetManager>& PokerTableController::preBetManager() {
  // Without a registered maker the result is null and nothing is remembered, so the next call
  // tries again.
  if (!preBetManager_)
    if (const auto& maker = betting::TableBettingControls::maker())
      preBetManager_ = maker->makePreBetManager(tableIDProvider_);
  return preBetManager_;
}

void PokerTableController::loadInitialTableState() {
  if (auto table = currentTable()) {
    // A table that has no game yet still gets its HUD; with no table at all, just the backgrounds
    // are set.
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
  screen_->backgroundImageView->setImage(ui::Image::named(engine::SkinControllerDataSource::backgroundImageViewName()));
}

void PokerTableController::viewDidLayoutSubviews() {
  BaseController::viewDidLayoutSubviews();
  // Repeated at each layout pass, because the scale depends on the view's current size.
  screen_->scaleGameContainer(view()->bounds().size);
  // The window is known from the first layout on; a flip between portrait and landscape
  // rebuilds the screen.
  if (auto* window = view()->window(); window && !screen_->followsOrientationOf(*window)) {
    // The check above keeps repeated layout passes from registering again for the same window,
    // while a move to another window is picked up.
    screen_->followOrientation(*window, [weak = weakSelf<PokerTableController>()] {
      if (auto self = weak.lock()) self->handleOrientationChange();
    });
  }
}

// ---- Title bar and menu ----

void PokerTableController::showTableInfo() {
  auto table = currentTable();
  if (!table) return;
  // Tournaments are the one kind of table with an info view; for the others a log line is the
  // whole effect.
  if (table->isTournament) {
    showTournamentInfo();
    return;
  }
  engine::Loggers::log("table info: nothing to show for table " + std::to_string(table->tableID));
}

// Creating the panel once also attaches each action once; attaching again would make a single tap
// act twice. The panel receives the provider rather than an id, so it follows a change of table.
const std::shared_ptr<GameSettingsMenu>& PokerTableController::gameSettingMenu() {
  if (!gameSettingMenu_) {
    gameSettingMenu_ = ui::View::make<GameSettingsMenu>(tableIDProvider_, view());
    auto weak = weakSelf<PokerTableController>();
    // The controller owns the panel and the panel owns this action, so a strong capture would
    // close a cycle.
    gameSettingMenu_->leaveTable->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->leaveTableTappedInMenu();
    });
    gameSettingMenu_->buyChips->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->buyChipsTapped();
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
  // The panel sets this state itself only on a table refresh, and none may have come since it was
  // made, so it is brought up to date before opening.
  menu->buyChips->setEnabled(table && table->canAddChips());
  menu->show();
}

void PokerTableController::leaveFromTitleBar() { leaveTableTapped(); }

// Chooses between two ways to close. A window whose session carries kTableIdKey in its user info
// is destroyed as a whole; in other cases the game is popped off its navigation stack.
void PokerTableController::closeWindow() {
  // isViewLoaded is asked first, so that closing does not load a view just to look for its window.
  auto* window = isViewLoaded() ? view()->window() : nullptr;
  auto* scene = window ? ui::WindowScene::of(window) : nullptr;
  const auto& info = scene ? scene->session().userInfo() : std::nullopt;
  const bool isTableWindow = info && info->is_object() && info->contains(viewlayer::kTableIdKey);
  if (!isTableWindow) {
    // A game pushed on the main window: back to the screen below it, never the window itself.
    auto parentController = parent();
    // The parent's navigation controller is preferred; the controller's own is used when there is
    // no parent.
    auto nav = parentController ? parentController->navigationController() : navigationController();
    if (nav) nav->pop(true);
    return;
  }
  auto* app = ui::Application::current();
  if (!app) return;
  // scene cannot be null here, since isTableWindow is true only when the user info came from one.
  auto session = scene->sessionPointer();
  // Already gone when the window's own closing brought us here.
  for (const auto& open : app->openSessions()) {
    if (open == session) {
      app->requestSceneSessionDestruction(session);
      return;
    }
  }
}

// The timer and both turn subscriptions are stopped at each call, and the rest runs once per
// viewDidLoad. The flag is cleared before the teardown, so a call arriving from within it returns
// early. Assigning an empty value ends a subscription.
void PokerTableController::removeObserving() {
  engine::Analytics::addBreadcrumb("[EVENT] - PokerTableController removeObserving()");
  stopStrengthTimer();
  turnsSubscription_ = {};
  returnCardTurnSubscription_ = {};
  if (!observing_) return;
  observing_ = false;
  removeAddedListeners();
  engine::ServerMessageHandler::shared().removeDelegate(this);
  tableChange_ = {};
  dismissTableQuestions();
}

void PokerTableController::cleanUpMemory() {
  engine::debugPrintPretty("Cleaning up memory.");
  removeObserving();
  // The replayer belongs to the table manager, not to this screen, so one that is not paused is
  // left running.
  if (auto replayer = engine::TableManager::shared().replayer(); replayer && replayer->isPaused) replayer->reset();
}

}  // namespace app
