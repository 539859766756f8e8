#pragma once
// The one application delegate: sets the client up when launching finishes, answers the
// platform's questions about orientations and the menu bar, shows the engine's messages and
// the connection state.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOperations.h"
#include "ui/platform/Notifications.h"
#include "platform/engine/ConnectionStatus.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Date.h"
#include "platform/engine/ConnectionStatus.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/runloop/MainTask.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/viewlayer/AlertManager.h"
#include "platform/runloop/MainTask.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ViewController.h"
#include "ui/platform/Notifications.h"
#include "platform/viewlayer/AlertManager.h"

namespace foundation {
class Bundle;
class Keychain;
class Preferences;
}  // namespace foundation

namespace app {

// False at launch and whenever the game settings are asked for again, true once they arrive.
// Each change prints "AppIsReady: true" or "AppIsReady: false".
bool AppIsReady();
void setAppIsReady(bool ready);

class AppDelegate : public ui::ApplicationDelegate,
                    public engine::ObservableClass,
                    public engine::ConnectionStatusDelegate,
                    public ShellServices,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // What the launch reaches outside the engine's shared objects; tests replace parts of it.
  struct Environment {
    // A process environment variable, nothing when unset.
    std::function<std::optional<std::string>(const char* name)> variable;
    foundation::Preferences* preferences = nullptr;
    foundation::Keychain* keychain = nullptr;
    const foundation::Bundle* bundle = nullptr;
    // Where the card-image warm-up runs. The image caches belong to the main thread, so the
    // default posts it to the main queue instead of a worker thread.
    std::function<void(std::function<void()>)> runInBackground;
    // The toast of the main window: a message and a hide-after (negative: it stays).
    std::function<void(const std::string& message, double hideAfter)> showToast;
    // Today's date on the wall clock, which goes on while the machine sleeps (the run loop's
    // clock does not): time spent away is measured on it.
    std::function<foundation::Date()> currentDate;
    // Each launch step leaves its name here when set (tests, diagnostics).
    std::function<void(std::string_view step)> record;

    // The process's environment, standard preferences and keychain, the main bundle.
    static Environment standard();
  };

  AppDelegate();
  explicit AppDelegate(Environment environment);
  ~AppDelegate() override;

  // ---- ui::ApplicationDelegate ----
  // Runs the launch sequence; true in every case.
  bool didFinishLaunching(ui::Application& app, const ui::LaunchOptions& options) override;
  ui::SceneConfiguration configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                    const ui::SceneConnectionOptions& options) override;
  void didDiscardSceneSessions(ui::Application& app,
                               const std::vector<std::shared_ptr<ui::SceneSession>>& sessions) override;
  void willTerminate(ui::Application& app) override;
  void willResignActive(ui::Application& app) override;
  void willEnterForeground(ui::Application& app) override;
  void didBecomeActive(ui::Application& app) override;
  void didReceiveMemoryWarning(ui::Application& app) override;
  ui::InterfaceOrientationMask supportedInterfaceOrientations(ui::Application& app, ui::Window* window) override;
  void buildMenu(ui::MenuBuilder& builder) override;

  // ---- engine::ConnectionStatusDelegate ----
  void connectionStatusChanged(engine::ConnectionStatus status) override;

  // The display callback of the engine's message displayer.
  void showEngineMessage(const engine::EngineMessage& message);
  // Asks for the game settings again (the global logout does).
  void reloadGameSettings();

  // While the main window's navigation is not built, the desktop shows the controls gallery as
  // the main window (the first scene of a process); the entry sets this.
  static inline bool galleryAsMainWindow = false;

  // Whole seconds in the background from which the engine is asked to reconnect.
  static constexpr int kReconnectAfterSeconds = 301;

  // The skin's orientation setting (by position) as a mask.
  static ui::InterfaceOrientationMask orientationMask(int skinOrientation);

  viewlayer::AlertManager& mainAlertmanager() override { return mainAlertmanager_; }
  ui::InterfaceOrientationMask orientationLock() const { return orientationLock_; }
  void setOrientationLock(ui::InterfaceOrientationMask mask) override { orientationLock_ = mask; }
  std::optional<foundation::Date>& dateEnteredBackground() { return dateEnteredBackground_; }
  JumpToTableNavigation& J2TNavigation() { return j2tNavigation_; }
  // The battleships board and the reels, made on first use.
  const std::shared_ptr<class MiniGamePresenter>& miniGames();
  // The no-internet screen, made on first use.
  const std::shared_ptr<class NoInternetController>& internetController();
  engine::UIMessageDisplayer& messageDisplayer() const { return *messageDisplayer_; }
  engine::EnginePreferences preferences() const;
  const Environment& environment() const { return environment_; }
  // The version check started by the launch (finished once it has answered).
  const runloop::TaskHandle& versionCheck() const { return versionCheck_; }

  // The design system from the skin: fonts, colours, images and font factories.
  static void configureDesignSystem();
  // Also run on every theme change.
  static void applyDesignConfig();

 private:
  // Buying chips at the tables, for the application's life.
  std::shared_ptr<class BuyChipsCoordinator> buyChips_;
  void record(std::string_view step) const;
  bool isTestOrPreviewHost() const;
  void preloadCardImages();
  void migrateUserDefaults();
  void performDeferredSetUp();
  void applyAppWideAppearance();
  void registerEngineListeners();

  // ---- Engine-wide listeners (EngineListeners.cpp) ----
  void handleKeyboardStickChange(const Notification& notification);
  void handleAskQuestion(const Notification& notification);
  void handleOrientationChange() {}
  void showToast(const Notification& notification);
  void hideToast();
  void handleJumpToTableNotification(const Notification& notification);
  void logoutUser();
  void handleInternetChange();
  void handleSocketConnecting();
  void handleSocketConnected();
  void handleSocketDisonnected();
  void handleReconectionFailed();
  void connectResponse();
  void openUrl(const Notification& notification);
  void openUrlOutside(const Notification& notification);
  void recievedResetAppState();
  void showUpdateRequiredIfNeeded();
  void showPlaySameTournamentAgain(const Notification& notification);
  void showSpinNGo(const Notification& notification);
  void showRobAPlayer(const Notification& notification);
  void showBattleshipBoard(const Notification& notification);
  void checkAppVersion();
  void applyMinimumWindowSize(ui::Application& app);
  void presentSystemAlert(const std::shared_ptr<ui::ViewController>& top, const engine::EngineMessage& message);

  Environment environment_;
  viewlayer::AlertManager mainAlertmanager_;
  ui::InterfaceOrientationMask orientationLock_ = ui::InterfaceOrientationMask::all;
  std::optional<foundation::Date> dateEnteredBackground_;
  std::shared_ptr<class NoInternetController> internetController_;
  std::shared_ptr<class MiniGamePresenter> miniGames_;
  JumpToTableNavigation j2tNavigation_;
  engine::UIMessageDisplayer* messageDisplayer_;
  runloop::TaskHandle versionCheck_;
  runloop::AnyCancellable versionCheckBinding_;
};

}  // namespace app
