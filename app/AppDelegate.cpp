#include "app/AppDelegate.h"

#include <algorithm>
#include <cstdlib>

#include "account/AccountPresenters.h"
#include "bounty/BountyTableSpellMenu.h"
#include "bounty/BountyTournamentSpellViews.h"
#include "platform/engine/TableSettings.h"
#include "chat/table/TableChatMaker.h"
#include "app/AppAppearance.h"
#include "platform/engine/CachedImages.h"
#include "app/DialogFactory.h"
#include "app/GallerySceneDelegate.h"
#include "app/NotificationDialogFactory.h"
#include "app/PokerNavigationController.h"
#include "app/PokerTableSceneDelegate.h"
#include "ui/FullWindowLoader.h"
#include "ui/ReleaseVersion.h"
#include "app/SceneConfigurationChooser.h"
#include "app/RootViewController.h"
#include "app/BuyChipsCoordinator.h"
#include "app/VerificationPage.h"
#include "cashier/CashierPresenters.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/design/DesignConfig.h"
#include "platform/design/FontLoader.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/ReachabilityManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinControllerDataSource.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/StackTrace.h"
#include "platform/design/ColorManager.h"
#include "platform/design/DesignConfig.h"
#include "platform/design/FontLoader.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/ApiManager.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/ReachabilityManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinControllerDataSource.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/StackTrace.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "settings/Countries.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/webimage/ImageManager.h"

namespace app {
namespace {

bool gAppIsReady = false;

// The two sizes the table draws cards at.
constexpr foundation::Size kSmallCardSize{40, 56};
constexpr foundation::Size kBigCardSize{80, 112};
// Windows already connected when launch finishes; later ones size themselves.
constexpr foundation::Size kLaunchMinimumWindowSize{1100, 800};

}  // namespace

bool AppIsReady() { return gAppIsReady; }

void setAppIsReady(bool ready) {
  gAppIsReady = ready;
  foundation::printLine(std::string("AppIsReady: ") + (ready ? "true" : "false"));
}

AppDelegate::Environment AppDelegate::Environment::standard() {
  Environment env;
  env.variable = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
  env.preferences = &foundation::Preferences::standard();
  env.keychain = &foundation::Keychain::shared();
  env.bundle = &foundation::Bundle::main();
  env.runInBackground = [](std::function<void()> work) { runloop::RunLoop::main().async(std::move(work)); };
  env.showToast = [](const std::string& message, double hideAfter) {
    NotificationDialogFactory::shared().show(message, hideAfter);
  };
  env.currentDate = [] { return foundation::Date::now(); };
  return env;
}

AppDelegate::AppDelegate() : AppDelegate(Environment::standard()) {}

AppDelegate::AppDelegate(Environment environment)
    : environment_(std::move(environment)), messageDisplayer_(&engine::UIMessageDisplayer::shared()) {
  Environment defaults;
  auto fill = [&](auto& field, auto make) {
    if (!field) {
      if (!defaults.variable) defaults = Environment::standard();
      field = make(defaults);
    }
  };
  fill(environment_.variable, [](Environment& d) { return d.variable; });
  fill(environment_.preferences, [](Environment& d) { return d.preferences; });
  fill(environment_.keychain, [](Environment& d) { return d.keychain; });
  fill(environment_.bundle, [](Environment& d) { return d.bundle; });
  fill(environment_.runInBackground, [](Environment& d) { return d.runInBackground; });
  fill(environment_.showToast, [](Environment& d) { return d.showToast; });
  fill(environment_.currentDate, [](Environment& d) { return d.currentDate; });
  // The skin must be readable here: the orientation lock comes from it.
  orientationLock_ = orientationMask(static_cast<int>(engine::Skin::shared().orientation));
}

AppDelegate::~AppDelegate() = default;

engine::EnginePreferences AppDelegate::preferences() const {
  return engine::EnginePreferences(*environment_.preferences, *environment_.keychain);
}

void AppDelegate::record(std::string_view step) const {
  if (environment_.record) environment_.record(step);
}

ui::InterfaceOrientationMask AppDelegate::orientationMask(int skinOrientation) {
  switch (skinOrientation) {
    case 1:
      return ui::InterfaceOrientationMask::landscape;
    case 2:
      return ui::InterfaceOrientationMask::portrait;
    default:
      return ui::InterfaceOrientationMask::all;
  }
}

bool AppDelegate::isTestOrPreviewHost() const {
  if (environment_.variable("XCTestConfigurationFilePath")) return true;
  auto previews = environment_.variable("XCODE_RUNNING_FOR_PREVIEWS");
  return previews && *previews == "1";
}

bool AppDelegate::didFinishLaunching(ui::Application& app, const ui::LaunchOptions&) {
  configureDesignSystem();
  record("configureDesignSystem");

  if (isTestOrPreviewHost()) {
    record("testHostStop");
    return true;
  }

  environment_.runInBackground([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->preloadCardImages();
  });
  record("preloadCardImages");

  settings::loadCountries(*environment_.bundle);
  record("loadCountries");

  reloadGameSettings();
  record("updateGameSetting");

  // Prints the exception and its stack, then lets the process end.
  foundation::installCrashHandler();
  record("uncaughtExceptionHandler");

  messageDisplayer_->display = [weak = weak_from_this()](const engine::EngineMessage& message) {
    if (auto self = weak.lock()) self->showEngineMessage(message);
  };
  record("messageDisplayer");

  migrateUserDefaults();
  // The language chosen in an earlier run, before any screen takes its texts.
  engine::Localisation::shared().setLanguage(preferences().currentLanguage());
  record("migrateUserDefaults");

  preferences().appLaunched();
  record("appLaunched");

  engine::Analytics::shared().start();
  record("analytics");
  // The crash reporter is the handler installed above: nothing else collects reports here.
  record("crashReporter");

  {
    auto prefs = preferences();
    if (prefs.credentials() && !prefs.rememberMe()) prefs.removeCredentials();
  }
  record("credentials");

  engine::Socket::shared().setConnectionStatusDelegate(weak_from_this());
  record("connectionStatusDelegate");
  // The screens the shell's presenters open, and the shell's operations behind the global
  // dialogs and the reset of the windows.
  installCashierPresenters();
  installVerificationPage();
  buyChips_ = BuyChipsCoordinator::install();
  chat::installTableChat();
  installAccountPresenters();
  FullWindowLoader::shared() = {[] { DialogFactory::shared().animateDialog(true); },
                                [] { DialogFactory::shared().hideLoader(); }};
  BountyTableSpellMenu::install();
  BountyTournamentSpellViews::install();
  engine::SoundManager::shared().muted = engine::TablePreferences::standard().isMuted();
  installLobbyRootPresenter();
  DialogFactory::shared().setLogoutConfirmed([] { logoutConfirmed(); });
  viewlayer::setResetAppStateHandler(&PokerNavigationController::resetMainWindowToLoginScreen);

  (void)engine::SkinControllerDataSource::shared();
  record("skinControllerDataSource");

  viewlayer::killAllScenesForDelegate<PokerTableSceneDelegate>();
  record("killAllScenesForDelegate");
  viewlayer::clearAllButScene(engine::Skin::shared().name);
  record("clearAllButScene");

  performDeferredSetUp();

  registerEngineListeners();
  record("registerEngineListeners");

  versionCheck_ = runloop::runTask([weak = weak_from_this()](runloop::TaskContext&) {
    if (auto self = weak.lock()) self->checkAppVersion();
  });
  versionCheckBinding_ = versionCheck_.cancelOnDrop();
  record("versionCheckTask");

  engine::debugPrintPretty("App launched.");
  record("appLaunchedPrinted");

  applyMinimumWindowSize(app);
  record("applyMinimumWindowSize");
  return true;
}

void AppDelegate::reloadGameSettings() {
  setAppIsReady(false);
  engine::ApiManager::shared().updateGameSetting([](bool success) {
    // The engine posts gameSettingsReceived after this completion: its listeners see the flag.
    setAppIsReady(success);
  });
}

void AppDelegate::configureDesignSystem() {
  const auto& skin = engine::Skin::shared();
  auto regularType = design::FontLoader::fileType(skin.regularFont.fileType);
  auto boldType = design::FontLoader::fileType(skin.boldFont.fileType);
  if (!regularType || !boldType) {
    // The skin is broken; the client goes on with the design system's own fonts.
    foundation::logError("launch", "skin font file types \"{}\"/\"{}\" are neither ttf nor otf; fonts not loaded",
                         skin.regularFont.fileType, skin.boldFont.fileType);
  } else {
    design::FontLoader::loadFonts({skin.regularFont.name, *regularType, skin.boldFont.name, *boldType});
  }
  if (skin.usesDisplayFont) design::FontLoader::loadFont("Anton-Regular", "ttf");
  // The look the player chose last time (a theme, or pieces of the skin).
  engine::CachedImages::loadCachedImages();
  design::ColorManager::colors() = design::Colors::skinColorSet();
  applyDesignConfig();
}

void AppDelegate::applyDesignConfig() {
  design::DesignConfig::setFontFactories([](double size) { return design::customFont(size); },
                                         [](double size) { return design::customBoldFont(size); });
  design::DesignConfig::configureWith(
      ui::Image::named(engine::SkinImages::verticalSliderOpen()), ui::Image::named(engine::SkinImages::ctaMainThemed()),
      ui::Image::named(engine::SkinImages::ctaSideThemed()), ui::Image::named(engine::SkinImages::ctaAccentThemed()),
      ui::Image::named(engine::SkinImages::ctaFold()), ui::Image::named(engine::SkinImages::ctaCall()),
      ui::Image::named(engine::SkinImages::ctaRaise()));
}

void AppDelegate::preloadCardImages() {
  // Suits and ranks in the engine's order; each card is asked for small and then big.
  static constexpr const char* kSuits[] = {"C", "D", "H", "S"};
  static constexpr const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"};
  for (const char* suit : kSuits) {
    for (const char* rank : kRanks) {
      auto image = ui::Image::named(std::string("cards/") + rank + suit);
      if (!image) continue;
      (void)image->surface(kSmallCardSize);
      (void)image->surface(kBigCardSize);
    }
  }
  record("cardImagesPreloaded");
}

void AppDelegate::migrateUserDefaults() {
  auto prefs = preferences();
  if (!prefs.appDefaultsUpdated()) {
    foundation::printLine("Reseting user defaults.");
    prefs.appDefaults();
    prefs.appLaunched();
    prefs.synchronize();
    prefs.setAppDefaultsUpdated(true);
  }
  if (auto theme = prefs.selectedTheme()) {
    const auto& themes = engine::Skin::shared().themes;
    if (std::find(themes.begin(), themes.end(), *theme) == themes.end()) {
      prefs.setSelectedTheme("");
      prefs.setIsUsingTheme(false);
    }
  }
}

void AppDelegate::performDeferredSetUp() {
  runloop::RunLoop::main().asyncAfter(0.5, [weak = weak_from_this()] {
    engine::ReachabilityManager::shared().startMonitoring();
    if (auto self = weak.lock()) self->record("reachability");
  });
  record("reachabilityScheduled");

  applyAppWideAppearance();
  record("appearance");
  ui::KeyboardManager::shared().enable = true;
  record("keyboardManager");
  engine::SoundManager::shared().preloadSounds();
  record("preloadSounds");
  // The picture cache on disk: old entries, then the least recently used beyond its bound.
  webimage::ImageManager::shared().pruneDiskCache();
  record("pruneExpiredEntries");
}

void AppDelegate::applyAppWideAppearance() { setupAppearance(); }

void AppDelegate::checkAppVersion() {
  engine::AppVersionCheck::isLoading = true;
  record("checkAppVersion");
  engine::ApiManager::shared().checkVersion(
      releaseVersionNumber, "mac", engine::Skin::shared().name,
      [weak = weak_from_this()](std::optional<engine::VersionCheckResult> result) {
        engine::AppVersionCheck::isLoading = false;
        auto self = weak.lock();
        if (!result) {
          if (!self) return;
          auto alert = viewlayer::QelAlertView::create(
              engine::clean("TEXT.ERROR"), engine::clean("TEXT.VERSION_CHECK_FAILED"), std::nullopt,
              {viewlayer::QelAlertView::Button{engine::clean("TITLE.OK"), false, {}}});
          self->mainAlertmanager_.showAlertView(alert, viewlayer::mainWindow());
          self->record("versionCheckFailed");
          return;
        }
        engine::AppVersionCheck::versionToUpdateTo = result;
        if (result->updateRequired) {
          engine::postNotification(engine::NotificationNames::updateRequired);
        } else {
          engine::debugPrintPretty("Version is up to date.");
        }
        if (self) self->record(result->updateRequired ? "updateRequired" : "versionUpToDate");
      });
}

void AppDelegate::applyMinimumWindowSize(ui::Application& app) {
  for (const auto& scene : app.connectedScenes()) {
    auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
    if (!windowScene || !windowScene->sizeRestrictions()) continue;
    windowScene->sizeRestrictions()->setMinimumSize(kLaunchMinimumWindowSize);
  }
}

ui::SceneConfiguration AppDelegate::configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                               const ui::SceneConnectionOptions& options) {
  bool firstScene = app.connectedScenes().empty();
  auto configuration = SceneConfigurationChooser::configurationForConnecting(app, session, options);
  if (galleryAsMainWindow && firstScene && configuration.name == SceneConfigurationChooser::kDefaultConfiguration)
    return ui::SceneConfiguration::withDelegateClass<GallerySceneDelegate>(configuration.name);
  return configuration;
}

void AppDelegate::didDiscardSceneSessions(ui::Application& app,
                                          const std::vector<std::shared_ptr<ui::SceneSession>>& sessions) {
  SceneConfigurationChooser::didDiscardSceneSessions(app, sessions);
}

void AppDelegate::willTerminate(ui::Application&) {
  viewlayer::killAllScenesForDelegate<PokerTableSceneDelegate>();
  viewlayer::clearAllButScene(engine::Skin::shared().name);
}

void AppDelegate::didReceiveMemoryWarning(ui::Application&) {
  engine::debugPrintPretty("applicationDidReceiveMemoryWarning");
}

ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientations(ui::Application&, ui::Window*) {
  return orientationLock_;
}

void AppDelegate::buildMenu(ui::MenuBuilder& builder) {
  if (builder.system() != ui::MenuSystem::main) return;
  for (auto menu : {ui::MenuIdentifier::format, ui::MenuIdentifier::view, ui::MenuIdentifier::edit,
                    ui::MenuIdentifier::help, ui::MenuIdentifier::file})
    builder.remove(menu);
}

void AppDelegate::connectionStatusChanged(engine::ConnectionStatus status) {
  auto prefs = preferences();
  engine::ConnectionStatus final = engine::ConnectionStatus::readyForLogin;
  if (prefs.appStateLoggedIn()) {
    final = engine::ConnectionStatus::loggedIn;
  } else if (prefs.loginMethod() == engine::LoginMethod::useRest) {
    final = engine::ConnectionStatus::connected;
  }
  bool isFinal = status == final;
  runloop::RunLoop::main().async([weak = weak_from_this(), status, isFinal] {
    auto self = weak.lock();
    if (!self) return;
    self->environment_.showToast(engine::stringToShow(status), isFinal ? 1.0 : -1.0);
  });
}

void AppDelegate::showEngineMessage(const engine::EngineMessage& message) {
  auto top = viewlayer::topMostController(viewlayer::mainController());
  auto focusWindowOf = [](const std::shared_ptr<ui::ViewController>& controller) {
    const auto& view = controller->view();
    if (auto* scene = ui::WindowScene::of(view ? view->window() : nullptr))
      viewlayer::focusScene(scene->sessionPointer());
  };
  if (auto* alertable = dynamic_cast<engine::Alertable*>(top.get())) {
    if (const auto* single = std::get_if<engine::EngineMessage::Single>(&message.actions)) {
      alertable->showAlert(message.title, message.text, single->action, message.hideAfter);
    } else {
      alertable->showAlert(message.title, message.text, std::get<std::vector<engine::MessageAction>>(message.actions),
                           message.hideAfter);
    }
    focusWindowOf(top);
    return;
  }
  if (!top) {
    foundation::printLine("cannot play message");
    return;
  }
  presentSystemAlert(top, message);
  focusWindowOf(top);
}

void AppDelegate::presentSystemAlert(const std::shared_ptr<ui::ViewController>& top,
                                     const engine::EngineMessage& message) {
  auto alert = ui::AlertController::make(message.title, message.text, ui::AlertControllerStyle::alert);
  auto addAction = [&](const engine::MessageAction& action) {
    alert->addAction(ui::AlertAction::make(action.title, ui::AlertActionStyle::defaultStyle,
                                           [handler = action.handler](ui::AlertAction&) {
                                             if (handler) handler();
                                           }));
  };
  if (const auto* single = std::get_if<engine::EngineMessage::Single>(&message.actions)) {
    addAction(single->action);
    if (single->hasCancel)
      alert->addAction(ui::AlertAction::make(engine::clean("BUTTON.CANCEL"), ui::AlertActionStyle::cancel));
  } else {
    // A list of actions over a screen that cannot show it: the same buttons in a system alert,
    // rather than dropping the message.
    for (const auto& action : std::get<std::vector<engine::MessageAction>>(message.actions)) addAction(action);
  }
  alert->view()->setTintColor(design::Colors::accentText());
  top->present(alert, true);
  if (message.hideAfter && *message.hideAfter >= 1) {
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    runloop::RunLoop::main().asyncAfter(*message.hideAfter, [weakAlert] {
      auto shown = weakAlert.lock();
      if (shown && shown->presentingViewController()) shown->dismiss(true);
    });
  }
}

}  // namespace app
