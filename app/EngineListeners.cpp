// The application delegate's engine-wide listeners and its life cycle after launch: the loader
// and dialogs around the connection, the no-internet screen, toasts, links, questions from the
// server, the forced update, jumps to tables, logout, resets, the play-again prompt and the
// mini-game presentations; the reconnect after a long time in the background.
#include <cmath>
#include <limits>

#include "app/AppDelegate.h"
#include "app/DialogFactory.h"
#include "app/MiniGamePresenter.h"
#include "app/NoInternetController.h"
#include "app/NotificationDialogFactory.h"
#include "ui/platform/Engine.h"
#include "ui/platform/ViewLayer.h"
#include "platform/engine/AskQuestionDTO.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/ServerMsg.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Log.h"
#include "lobby/LobbyViewController.h"
#include "platform/runloop/MainTask.h"
#include "platform/runloop/RunLoop.h"
#include "tournaments/TournamentUtils.h"
#include "tournaments/TournamentViewController.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SafariViewController.h"

namespace app {

namespace {

template <typename Self, typename F>
auto weakly(Self* self, F f) {
  return [weak = self->weak_from_this(), f](const Notification& n) {
    if (auto strong = weak.lock()) f(*strong, n);
  };
}

}  // namespace

const std::shared_ptr<NoInternetController>& AppDelegate::internetController() {
  if (!internetController_) internetController_ = std::make_shared<NoInternetController>();
  return internetController_;
}

void AppDelegate::registerEngineListeners() {
  using N = NotificationNames;
  addListener(&AppDelegate::handleKeyboardStickChange, N::keyboardStickChanged);
  addListener(&AppDelegate::handleAskQuestion, N::askQuestion);
  addListener(&AppDelegate::handleOrientationChange, N::orientationChanged);
  addListener(N::themeChanged, weakly(this, [](AppDelegate&, const Notification&) {
                // The engine took up the chosen look: the design system copies its colours.
                design::ColorManager::colors() = design::Colors::skinColorSet();
                applyDesignConfig();
                if (auto* app = ui::Application::current())
                  for (const auto& window : app->windows()) window->setNeedsDisplay();
              }));
  addListener(&AppDelegate::showToast, N::showToast);
  addListener(&AppDelegate::hideToast, N::hideToast);
  addListener(&AppDelegate::handleJumpToTableNotification, N::jumpToTable);
  addListener(&AppDelegate::logoutUser, N::logout);
  addListener(&AppDelegate::handleInternetChange, N::internetChanged);
  addListener(&AppDelegate::handleSocketConnecting, N::socketConnecting);
  addListener(&AppDelegate::handleSocketConnected, N::socketConnected);
  addListener(&AppDelegate::handleSocketDisonnected, N::socketDisconnected);
  addListener(&AppDelegate::handleReconectionFailed, N::reconnectionFailed);
  addListener(&AppDelegate::connectResponse, N::connectResponse);
  addListener(&AppDelegate::openUrl, N::openUrl);
  addListener(&AppDelegate::openUrlOutside, N::openUrlOutside);
  addListener(&AppDelegate::recievedResetAppState, N::resetAppState);
  addListener(N::tournamentPopupRequested, weakly(this, [](AppDelegate&, const Notification& n) {
                if (const int64_t* id = n.objectAs<int64_t>()) engine::postNotification(N::loadPopupTournament, *id);
              }));
  addListener(&AppDelegate::showUpdateRequiredIfNeeded, N::updateRequired);
  addListener(N::battleshipBoard,
              weakly(this, [](AppDelegate& self, const Notification& n) { self.showBattleshipBoard(n); }));
  addListener(N::playSameTournamentAgain,
              weakly(this, [](AppDelegate& self, const Notification& n) { self.showPlaySameTournamentAgain(n); }));
  // Holds nothing: it only reads the replayer's state.
  addListener(N::handReplayerUpdated, [](const Notification&) {
    if (const auto& replayer = engine::TableManager::shared().replayer()) (void)replayer->isRunning;
  });
  addListener(&AppDelegate::showSpinNGo, N::showSpinNGo);
  addListener(&AppDelegate::showRobAPlayer, N::showRobAPlayer);
}

// ---- Life cycle ----

void AppDelegate::willResignActive(ui::Application&) {
  engine::TableManager::shared().applicationDidEnterBackground();
  dateEnteredBackground_ = environment_.currentDate();
  engine::debugPrintPretty("applicationWillResignActive");
}

void AppDelegate::willEnterForeground(ui::Application&) { engine::debugPrintPretty("applicationWillEnterForeground"); }

void AppDelegate::didBecomeActive(ui::Application&) {
  engine::debugPrintPretty("applicationDidBecomeActive");
  if (dateEnteredBackground_) {
    const double elapsed = environment_.currentDate().timeIntervalSince(*dateEnteredBackground_);
    const int seconds = static_cast<int>(std::trunc(elapsed));
    if (seconds >= kReconnectAfterSeconds) {
      engine::Socket::shared().reconnect();
      return;
    }
    auto& tables = engine::TableManager::shared();
    tables.applicationWasAway(seconds);
    tables.resume();
  }
  dateEnteredBackground_.reset();
  auto top = viewlayer::topMostController(viewlayer::mainController());
  if (auto lobby = std::dynamic_pointer_cast<LobbyViewController>(top)) lobby->handleOrientationChange();
  if (auto tournament = std::dynamic_pointer_cast<TournamentViewController>(top))
    engine::Socket::shared().subscribeToTournament(tournament->tournament().id, std::nullopt, true);
}

// ---- Listeners ----

void AppDelegate::handleKeyboardStickChange(const Notification& notification) {
  if (const bool* on = notification.objectAs<bool>()) ui::KeyboardManager::shared().enable = *on;
}

void AppDelegate::handleAskQuestion(const Notification& notification) {
  const auto* question = notification.objectAs<engine::AskQuestionDTO>();
  if (!question) return;
  auto alert = viewlayer::QelAlertView::create(question->text, "", std::nullopt, engine::clean("BUTTON.CANCEL"), {});
  alert->addTextfield();
  std::weak_ptr<viewlayer::QelAlertView> weakAlert = alert;
  const int64_t messageID = question->messageID;
  alert->addButton([](viewlayer::BetButton& b) { b.setTitle(engine::clean("TITLE.CONFIRM")); },
                   [weakAlert, messageID] {
                     auto shown = weakAlert.lock();
                     if (!shown || shown->textfields().empty()) return;
                     engine::Socket::shared().answerQuestion(messageID, shown->textfields().front()->text());
                   });
  alert->addCancelButton();
  mainAlertmanager_.showAlertView(alert, viewlayer::mainWindow());
}

void AppDelegate::showToast(const Notification& notification) {
  const auto* payload = notification.objectAs<foundation::Json>();
  if (!payload || !payload->is_object()) return;
  auto message = payload->find("message");
  auto hideAfter = payload->find("hideAfter");
  if (message == payload->end() || !message->is_string() || hideAfter == payload->end() || !hideAfter->is_number())
    return;
  NotificationDialogFactory::shared().show(message->get<std::string>(), hideAfter->get<double>());
}

void AppDelegate::hideToast() { NotificationDialogFactory::shared().hide(); }

void AppDelegate::handleJumpToTableNotification(const Notification& notification) {
  foundation::printLine("J2T: 'handleJumpToTable' recieved");
  const int64_t* id = notification.objectAs<int64_t>();
  if (!id || *id == -11) return;
  j2tNavigation_.handleJumpToTable(*id);
}

void AppDelegate::logoutUser() { logout(true); }

void AppDelegate::handleInternetChange() {
  auto& screen = internetController();
  if (engine::ReachabilityManager::shared().isReachable()) {
    screen->dismissIfPresented();
    return;
  }
  screen->showOver(viewlayer::topMostController(viewlayer::mainController()));
}

void AppDelegate::handleSocketConnecting() { DialogFactory::shared().animateDialog(true); }

void AppDelegate::handleSocketConnected() {
  if (!preferences().credentials()) DialogFactory::shared().hideLoader();
}

void AppDelegate::handleSocketDisonnected() { DialogFactory::shared().hideLoader(); }

void AppDelegate::handleReconectionFailed() {
  if (engine::ReachabilityManager::shared().isReachable()) DialogFactory::shared().showConnectionProblem();
}

void AppDelegate::connectResponse() { DialogFactory::shared().hideLoader(); }

void AppDelegate::openUrl(const Notification& notification) {
  const auto* text = notification.objectAs<std::string>();
  if (!text) return;
  auto url = foundation::URL::parse(*text);
  if (!url) return;
  auto window = viewlayer::mainWindow();
  if (!window || !window->rootViewController()) return;
  auto top = viewlayer::topMostController(window->rootViewController());
  if (!top) return;
  if (engine::Skin::shared().useInAppWebScreen) {
    auto nav = top->navigationController();
    const auto& make = Presenters::shared().makeWebScreen;
    if (!nav || !make) return;
    nav->push(make(*url), true);
    return;
  }
  top->present(std::make_shared<ui::SafariViewController>(*url), true);
}

void AppDelegate::openUrlOutside(const Notification& notification) {
  const auto* url = notification.objectAs<foundation::URL>();
  auto* application = ui::Application::current();
  if (!url || !application) return;
  application->open(*url,
                    [](bool opened) { foundation::printLine(std::string("Result: ") + (opened ? "true" : "false")); });
}

void AppDelegate::recievedResetAppState() { viewlayer::resetAppState(); }

void AppDelegate::showUpdateRequiredIfNeeded() {
  const auto& update = engine::AppVersionCheck::versionToUpdateTo;
  if (!update || !update->updateRequired) return;
  const std::string address = update->url;
  auto alert = viewlayer::QelAlertView::create(
      engine::clean("ALERT.UPDATE_REQUIRED.TITLE"),
      engine::clean("ALERT.UPDATE_REQUIRED.TEXT_BEFORE") + update->versionToUpdateTo +
          engine::clean("ALERT.UPDATE_REQUIRED.TEXT_AFTER"),
      std::nullopt,
      {viewlayer::QelAlertView::Button{engine::clean("ALERT.UPDATE_REQUIRED.BUTTON"), false, [address] {
                                         auto url = foundation::URL::parse(address);
                                         if (auto* application = ui::Application::current(); url && application)
                                           application->open(*url);
                                       }}});
  mainAlertmanager_.showAlertView(alert, viewlayer::mainWindow());
}

void AppDelegate::showPlaySameTournamentAgain(const Notification& notification) {
  const auto* message = notification.objectAs<engine::ServerMsg>();
  if (!message) return;
  const int64_t tournamentID = message->tournamentID.value_or(-1);
  auto table = engine::TableManager::shared().tableForTournament(tournamentID);
  if (!table) return;
  const double fee = message->entryFee;
  if (!std::isfinite(fee) || fee < static_cast<double>(std::numeric_limits<int64_t>::min()) ||
      fee >= static_cast<double>(
                 std::numeric_limits<int64_t>::max()))  // the maximum rounds up to 2^63, itself out of range
    return;
  const auto& currency = table->currency;
  const std::string buyIn = TournamentUtils::getBuyInFee(currency, static_cast<int64_t>(fee), table->summary.entryFee);
  const std::string balance =
      engine::CurrencyDisplayer::display(engine::SessionManager::shared().availableCurrencyFor(currency),
                                         engine::CurrencyDisplayer::configuration(currency));
  const int64_t registerId = message->id;
  std::vector<viewlayer::QelAlertView::Button> buttons;
  buttons.push_back({engine::clean("ALERT.PLAY_AGAIN.NO"), false, {}});
  buttons.push_back({engine::clean("ALERT.PLAY_AGAIN.YES"), false,
                     [registerId] { engine::Socket::shared().registerTournamentViaAsk(registerId); }});
  auto alert = viewlayer::QelAlertView::create(
      engine::clean("ALERT.PLAY_AGAIN.TITLE"),
      engine::clean("ALERT.PLAY_AGAIN.TEXT") + buyIn + "?\n\n" + engine::clean("ALERT.PLAY_AGAIN.BALANCE") + balance,
      std::nullopt, std::move(buttons));
  mainAlertmanager_.showAlertView(alert, viewlayer::mainWindow());
}

}  // namespace app

namespace app {

// ---- Mini-game presentations ----

const std::shared_ptr<MiniGamePresenter>& AppDelegate::miniGames() {
  if (!miniGames_) miniGames_ = MiniGamePresenter::make();
  return miniGames_;
}

void AppDelegate::showBattleshipBoard(const Notification& notification) {
  miniGames()->showBattleshipBoard(notification);
}
void AppDelegate::showSpinNGo(const Notification& notification) { miniGames()->showSpinNGo(notification); }
void AppDelegate::showRobAPlayer(const Notification& notification) { miniGames()->showRobAPlayer(notification); }

}  // namespace app
