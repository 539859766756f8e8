#include "app/RootViewController.h"

#include "app/DialogFactory.h"
#include "app/LobbyTournamentRegistration.h"
#include "app/MainMenuWiring.h"
#include "menu/MainMenuView.h"
#include "app/NotificationDialogFactory.h"
#include "app/PokerNavigationController.h"
#include "app/TabBarViewController.h"
#include "lobby/LobbyViewController.h"
#include "ui/Presenters.h"
#include "ui/platform/Engine.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "table/RootGameViewController.h"
#include "table/TournamentOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace app {

namespace {
// The jump-to-table path prints its steps with this prefix.
void j2t(const char* line) { foundation::printLine(std::string("J2T: ") + line); }
}  // namespace

void installLobbyRootPresenter() {
  LobbyViewController::tournamentOpener() = [](const engine::LobbyTable& row) { TournamentOpener::shared().open(row); };
  LobbyViewController::toastPresenter() = [](const std::string& message, double hideAfter) {
    NotificationDialogFactory::shared().show(message, hideAfter);
  };
  LobbyViewController::logoutPresenter() = [] { DialogFactory::shared().confirmLogout(); };
  installLobbyTournamentRegistration();
  installMainMenuActions();
  Presenters::shared().makeLobbyRoot = []() -> std::shared_ptr<ui::ViewController> {
    auto model = std::make_shared<LobbyModel>();
    std::shared_ptr<ui::ViewController> main;
    if (engine::Skin::shared().useTabbedLayout)
      main = std::make_shared<TabBarViewController>(model);
    else
      main = std::make_shared<LobbyViewController>(model);
    return std::make_shared<RootViewController>(model, main);
  };
}

RootViewController::RootViewController(std::shared_ptr<LobbyModel> lobbyModel,
                                       std::shared_ptr<ui::ViewController> mainViewController)
    : titleView_(ui::View::make<LobbyNavigationBarView>()),
      lobbyModel_(std::move(lobbyModel)),
      mainViewController_(std::move(mainViewController)) {
  titleView_->setAccessibilityIdentifier("lobby.titleBar");
}

RootViewController::~RootViewController() { featureBannerTimer_.cancel(); }

std::shared_ptr<RootViewController> RootViewController::self() { return sharedSelf<RootViewController>(); }

const std::shared_ptr<FilterView>& RootViewController::filtersView() {
  if (!filtersView_) filtersView_ = ui::View::make<FilterView>(view(), kFiltersWidth);
  return filtersView_;
}

void RootViewController::viewDidLoad() {
  BaseController::viewDidLoad();
  auto me = self();
  titleView_->delegate = std::static_pointer_cast<ActiveTablesSelectionDelegate>(me);
  titleView_->collection->activeDelegate = std::static_pointer_cast<ActiveTablesSelectionDelegate>(me);
  titleView_->lobbyTitleDelegate = std::static_pointer_cast<GameNavigationBarViewDelegate>(me);

  notificationsNeededWhenNotFocused().push_back(NotificationNames::resetToLobby);

  auto& root = *view();
  root.addSubview(titleView_);
  titleView_->makeConstraints([](layout::ConstraintMaker& make) { make.top.left.right.equalToSuperview(); });

  if (mainViewController_) {
    addChild(mainViewController_);
    auto& child = mainViewController_->view();
    root.insertSubviewBelow(child, titleView_.get());
    child->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(titleView_->bottomAnchor());
      make.left.right.bottom.equalToSuperview();
    });
    mainViewController_->didMove(this);
  }

  std::weak_ptr<RootViewController> weak = me;
  lobbyModel_->onViewActions = [weak](LobbyModel::UIViewAction action) {
    auto self = weak.lock();
    if (!self) return;
    switch (action) {
      case LobbyModel::UIViewAction::openFilters:
        self->filtersView()->show();
        break;
    }
  };
  lobbyModel_->onOpenGame = [weak](int64_t tableId) {
    if (auto self = weak.lock()) self->openGame(tableId, false);
  };
  lobbyModel_->onActiveCasinoUrlChanged = [weak](bool active) {
    auto self = weak.lock();
    if (!self) return;
    auto& bar = *self->titleView_;
    bar.casinoButton->setHidden(!active);
    bar.resizeWindowsButton->setHidden(false);
    bar.filterButton->setHidden(true);
    bar.variantButton->setHidden(true);
    bar.reloadActiveTables();
    if (active) self->openGame(0, true);
  };
  lobbyModel_->onOpenCasino = [weak] {
    if (auto self = weak.lock()) self->openGame(0, true);
  };

  if (engine::EnginePreferences::standard().showRingInfoFeature()) {
    // The scheduled work keeps the controller alive until it has run.
    featureBannerTimer_ = runloop::RunLoop::main().asyncAfter(kFeatureBannerDelay, [me] { me->showFeatureBanner(); });
  }

  addListener(&RootViewController::resetToLobby, NotificationNames::resetToLobby);
}

void RootViewController::openGame(int64_t tableId, bool casino) {
  std::weak_ptr<RootViewController> weak = self();
  auto model = std::make_shared<GameModel>(
      nullptr, casino ? GameModel::casino() : GameModel::table(tableId), lobbyModel_->casinoSessionModel,
      [weak](GameModel::DelegateEvent event) {
        auto self = weak.lock();
        if (!self) return;
        switch (event) {
          case GameModel::DelegateEvent::deeplinkToCasino:
            if (self->lobbyModel_->onOpenCasinoView) self->lobbyModel_->onOpenCasinoView();
            break;
        }
      },
      nullptr);
  auto nav = navigationController();
  if (!nav) {
    engine::Loggers::warning("lobby root: no navigation controller to push the game on");
    return;
  }
  nav->push(std::make_shared<RootGameViewController>(model), true);
}

void RootViewController::resetToLobby() {
  j2t("resetToLobby");
  if (presentedViewController()) {
    j2t("Dismissing presented controller");
    std::weak_ptr<RootViewController> weak = self();
    dismiss(false, [weak] {
      if (auto self = weak.lock()) self->popToLobby();
    });
    return;
  }
  popToLobby();
}

void RootViewController::popToLobby() {
  j2t("Popping to lobby");
  if (auto tabBar = std::dynamic_pointer_cast<ui::TabBarController>(mainViewController_)) {
    auto nav = tabBar->navigationController();
    if (!nav) return;
    popToRootViewController(*nav);
    tabBar->setSelectedIndex(1);
    return;
  }
  if (auto nav = navigationController()) popToRootViewController(*nav);
}

std::vector<std::string> RootViewController::featureBannerAddresses() {
  std::vector<std::string> out;
  const auto& setting = engine::SessionManager::shared().setting();
  if (!setting || !setting->ringLobbyInfo) return out;
  for (const auto& name : setting->ringLobbyInfo->imageNames) out.push_back(engine::Skin::shared().imageBaseUrl + name);
  return out;
}

void RootViewController::showFeatureBanner() {
  const auto& setting = engine::SessionManager::shared().setting();
  if (!setting || !setting->ringLobbyInfo) return;
  // The announcement popup itself comes with the promotional popups; until then the
  // announcement is only logged.
  engine::Loggers::log("lobby root: feature announcement with " + std::to_string(featureBannerAddresses().size()) +
                       " images: " + setting->ringLobbyInfo->description);
}

void RootViewController::variantSelected(engine::Variant2 variant) { lobbyModel_->selectVariant(variant); }

const std::shared_ptr<MainMenuView>& RootViewController::drawerView() {
  if (!drawerView_) {
    drawerView_ = ui::View::make<MainMenuView>(view(), kDrawerWidth);
    drawerView_->datasource->delegate = drawerView_;
  }
  return drawerView_;
}

void RootViewController::menuTapped() { drawerView()->show(); }

void RootViewController::filterTapped() { filtersView()->show(); }

void RootViewController::currencyTapped() {
  const auto& skin = engine::Skin::shared();
  // The skin names its current currency by identifier or by code.
  std::string current = skin.currentCurrency;
  for (const auto& c : skin.currencies)
    if (c.code == skin.currentCurrency) current = c.identifier;
  for (const auto& c : skin.currencies) {
    if (c.identifier != current) {
      engine::PokerFilters::shared().setFilter("Currency", c.code);
      return;
    }
  }
}

void RootViewController::openActiveCasinoTapped() {
  if (lobbyModel_->casinoSessionModel->url() && lobbyModel_->onOpenCasino) lobbyModel_->onOpenCasino();
}

void RootViewController::featureInfoTapped() { showFeatureBanner(); }

void RootViewController::didSelect(const ActiveTableModel& activeTable) {
  if (lobbyModel_->onOpenActiveTable) lobbyModel_->onOpenActiveTable(activeTable);
}

}  // namespace app
