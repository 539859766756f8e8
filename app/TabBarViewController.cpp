#include "app/TabBarViewController.h"

#include "account/ChangeAvatarController.h"
#include "cashier/CasinoView.h"
#include "cashier/gateway/GatewayViewController.h"
#include "lobby/HomeView.h"
#include "platform/declarative/HostingController.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/engine/CasinoAuthToken.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/URL.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "ui/Presenters.h"

namespace app {

namespace {

std::shared_ptr<ui::TabBarItem> tabItem(const char* titleKey, const std::string& image) {
  auto inactive = ui::Image::named(image + "_inactive");
  auto active = ui::Image::named(image + "_active");
  return std::make_shared<ui::TabBarItem>(
      engine::clean(titleKey), inactive ? inactive->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr,
      active ? active->withRenderingMode(ui::ImageRenderingMode::alwaysOriginal) : nullptr);
}

}  // namespace

TabBarViewController::TabBarViewController(std::shared_ptr<LobbyModel> model) : model_(std::move(model)) {}

const std::shared_ptr<LobbyViewController>& TabBarViewController::lobbyViewController() {
  if (!lobbyViewController_) lobbyViewController_ = std::make_shared<LobbyViewController>(model_);
  return lobbyViewController_;
}

const std::shared_ptr<HomeModel>& TabBarViewController::homeModel() {
  if (homeModel_) return homeModel_;
  std::weak_ptr<TabBarViewController> weak = weakSelf<TabBarViewController>();
  // The casino's categories, answered on the next turn of the run loop as a fetch would be.
  HomeModel::CategorySource categories = [weak](const std::string&, auto completion) {
    auto self = weak.lock();
    if (!self) return;
    std::vector<HomeCategory> list;
    for (const auto& category : self->casinoModel()->repository()->categories())
      list.push_back(HomeCategory{category.id, category.name, true, {}});
    runloop::RunLoop::main().async([completion, list] { completion(list); });
  };
  homeModel_ = std::make_shared<HomeModel>(
      engine::BannerManager::shared().banners(),
      [weak](const HomeEvent& event) {
        if (auto self = weak.lock()) self->handle(event);
      },
      std::move(categories));
  return homeModel_;
}

const std::shared_ptr<CasinoModel>& TabBarViewController::casinoModel() {
  if (casinoModel_) return casinoModel_;
  casinoModel_ = std::make_shared<CasinoModel>(defaultCasinoRepository());
  std::weak_ptr<TabBarViewController> weak = weakSelf<TabBarViewController>();
  casinoModel_->onCasinoChange = [weak](std::optional<std::string> text) {
    auto self = weak.lock();
    if (!self || !text) return;
    if (auto url = foundation::URL::parse(*text)) self->model_->openCasinoSession(*url);
  };
  casinoModel_->onShowCompleteProfile = [](std::function<void()> completion) {
    presentProfileUpdateRequiredAlert(true, std::move(completion));
  };
  return casinoModel_;
}

const BannerActionHandler& TabBarViewController::bannerActionHandler() {
  if (bannerActionHandler_) return *bannerActionHandler_;
  std::weak_ptr<TabBarViewController> weak = weakSelf<TabBarViewController>();
  BannerActionHandler::Delegate delegate;
  delegate.selectGameModel = [weak](engine::LobbyGameModel mode) {
    if (auto self = weak.lock()) self->showGameModel(mode);
  };
  delegate.openURL = [](const std::string& url) { engine::postNotification(engine::NotificationNames::openUrl, url); };
  delegate.openTournamentId = [](int64_t id) {
    engine::postNotification(engine::NotificationNames::loadPopupTournament, id);
  };
  return bannerActionHandler_.emplace(std::move(delegate));
}

void TabBarViewController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  setupTabs();
  auto& bar = *tabBar();
  bar.setTranslucent(false);
  const auto& colors = design::ColorManager::colors();
  bar.setBackgroundColor(colors[2]);
  bar.setBarTintColor(colors[2]);
  // The selected tab's title in the skin's accent, as the lobby marks its choices.
  bar.setTintColor(design::Colors::accentText());
}

void TabBarViewController::setupTabs() {
  engine::Socket::shared().getCasinoAuthToken(std::nullopt);
  std::weak_ptr<TabBarViewController> weak = weakSelf<TabBarViewController>();
  foundation::NotificationCenter::defaultCenter().addObserver(this, engine::kAuthTokenNotification,
                                                              [weak](const foundation::Notification& note) {
                                                                if (auto self = weak.lock())
                                                                  self->casinoTokenArrived(note.object);
                                                              });

  auto homeTab = declarative::HostingController::make([view = HomeView(homeModel())] { return view.body(); });
  homeTab->setTabBarItem(tabItem("TAB.HOME", "tab_home"));
  auto pokerTab = lobbyViewController();
  pokerTab->setTabBarItem(tabItem("TAB.POKER", "tab_poker"));
  auto depositTab = std::make_shared<GatewayViewController>(
      GatewayViewType::deposit, [] { return engine::SessionManager::shared().depositGateways(); });
  depositTab->setTitle(engine::clean("TAB.DEPOSIT"));
  depositTab->setTabBarItem(tabItem("TAB.DEPOSIT", "tab_deposit"));
  auto casinoTab = declarative::HostingController::make([view = CasinoView(casinoModel())] { return view.body(); });
  casinoTab->setTabBarItem(tabItem("TAB.CASINO", "tab_casino"));
  auto accountTab = std::make_shared<ChangeAvatarController>();
  accountTab->setTabBarItem(tabItem("TAB.ACCOUNT", "tab_account"));

  std::vector<std::shared_ptr<ui::ViewController>> tabs{homeTab, pokerTab, depositTab, casinoTab, accountTab};
  // The lobby's title bar sits above the tabs and takes the window's top area.
  for (const auto& tab : tabs)
    if (auto screen = std::dynamic_pointer_cast<BaseController>(tab))
      screen->setUseTopAreaInsetAreaInNavigationBar(false);
  // The lobby starts loading before its tab is shown.
  pokerTab->loadViewIfNeeded();
  setViewControllers(std::move(tabs), false);
  casinoModel()->loadGames();

  model_->onOpenCasinoView = [weak] {
    if (auto self = weak.lock()) self->showCasinoOverview();
  };
}

void TabBarViewController::casinoTokenArrived(const std::any& object) {
  const auto* answer = std::any_cast<engine::AuthTokenResponse>(&object);
  if (!answer) return;
  homeModel()->setCasinoToken(answer->token);
  casinoModel()->casinoToken = answer->token;
  casinoModel()->loadGames();
}

void TabBarViewController::showGameModel(engine::LobbyGameModel mode) {
  setSelectedIndex(poker);
  lobbyViewController()->selectGameModel(mode);
}

void TabBarViewController::showCasinoOverview() {
  auto& casino = *casinoModel();
  if (casino.selectedCategoryId.get() != CasinoModel::kOverview) casino.selectCategory(CasinoModel::kOverview);
  setSelectedIndex(Tab::casino);
}

void TabBarViewController::handle(const HomeEvent& event) {
  using Tap = HomeEvent::HomeTap;
  if (const auto* banner = std::get_if<HomeEvent::TappedBanner>(&event.value)) {
    bannerActionHandler().handle(banner->banner);
    return;
  }
  if (const auto* casinoId = std::get_if<HomeEvent::TappedCasinoId>(&event.value)) {
    setSelectedIndex(Tab::casino);
    casinoModel()->selectCategory(static_cast<int>(casinoId->id));
    return;
  }
  switch (std::get<HomeEvent::TappedItem>(event.value).tap) {
    case Tap::holdemTapped:
    case Tap::omahaTapped:
      lobbyViewController()->selectGameModel(engine::LobbyGameModel::ring);
      model_->selectVariant(std::get<HomeEvent::TappedItem>(event.value).tap == Tap::holdemTapped
                                ? engine::Variant2::holdem
                                : engine::Variant2::omahaGames);
      setSelectedIndex(poker);
      break;
    case Tap::sitNGoTapped:
    case Tap::tournamentsTapped:
      lobbyViewController()->selectGameModel(std::get<HomeEvent::TappedItem>(event.value).tap == Tap::sitNGoTapped
                                                 ? engine::LobbyGameModel::sitAndGo
                                                 : engine::LobbyGameModel::tournament);
      model_->selectVariant(engine::Variant2::allGames);
      setSelectedIndex(poker);
      break;
    case Tap::casinoTapped:
      showCasinoOverview();
      break;
  }
}

}  // namespace app
