#include "app/tour/LoginTour.h"

#include <memory>

#include "account/LoginController.h"
#include "app/PokerNavigationController.h"
#include "app/RootViewController.h"
#include "lobby/LobbyViewController.h"
#include "account/IFrameViewController.h"
#include "app/tour/Downloads.h"
#include "app/tour/LobbyTabsTour.h"
#include "app/tour/WebPagePictures.h"
#include "platform/engine/ApiManager.h"
#include "platform/engine/FilterType.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {

namespace {

// The login screen's welcome text links to the room's help page, port and all: the room listens
// at this port, so the login pictures come out the same on every run (a taken port gives another,
// logged).
constexpr int kTourPicturePort = 47311;

// The tabbed layout of the same lobby, in a window of its own: its filter panel open on the cash
// games, then on the tournaments with a few choices made.
void tourTabbedLobby(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto& skin = engine::Skin::shared();
  const bool wasTabbed = skin.useTabbedLayout;
  skin.useTabbedLayout = true;
  {
    auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
    auto lobby = std::make_shared<LobbyViewController>(std::make_shared<LobbyModel>());
    window->setRootViewController(lobby);
    window->makeKeyAndVisible();
    ui::testing::EventGenerator gen(*window);
    loop.advance(1.5);
    gen.tapById("lobby.tabbedFilters.filter");
    gen.tapById("lobby.filterDetail.stakes.1");
    loop.advance(0.5);
    tour::waitForDownloads(*window);
    shoot(*window, "lobby-tabbed-filters");
    lobby->selectGameModel(engine::LobbyGameModel::tournament);
    loop.advance(1.5);
    gen.tapById("lobby.filterDetail.status.2");
    gen.tapById("lobby.filterDetail.hideSatellites");
    loop.advance(0.5);
    tour::waitForDownloads(*window);
    shoot(*window, "lobby-tabbed-tournament-filters");
    gen.tapById("lobby.filterDetail.reset");
    lobby->selectGameModel(engine::LobbyGameModel::ring);
    loop.advance(1.0);
    window->setRootViewController(nullptr);  // the screen disappears and lets go of its listeners
  }
  skin.useTabbedLayout = wasTabbed;
  loop.advance(0.5);
}

// The lobby's list, tabs and preview: a cash table selected with its players, the list sorted by
// stakes, then the sit-and-go and tournament sections.
void tourLobbySections(ui::Window& window, ui::testing::EventGenerator& gen, const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto list = std::dynamic_pointer_cast<ui::TableView>(gen.findById("lobby.tables"));
  if (!list || list->numberOfRows(0) < 3) {
    foundation::logError("tour", "the lobby list has no rows to select");
    return;
  }
  window.layoutIfNeeded();
  ui::Rect inWindow = list->convertRectTo(list->rectForRow({0, 2}), nullptr);
  gen.click({inWindow.midX(), inWindow.midY()});
  loop.advance(1.0);  // the table's live seats
  // A line in the lobby chat, which the room hands back to everyone.
  if (gen.tapById("lobby.chat.input")) {
    gen.typeText("Good evening, everyone!");
    gen.pressKey(ui::Key::enter);
    loop.advance(1.0);
  }
  tour::waitForDownloads(window);
  shoot(window, "lobby-cash");
  gen.tapById("lobby.header." + std::to_string(static_cast<int>(engine::FilterType::stakesAscending)));
  loop.advance(0.5);
  tour::waitForDownloads(window);
  shoot(window, "lobby-sorted-by-stakes");
  tourLobbyLegend(window, gen, shoot);
  // The tournament sections with their first row selected: the tournament pane beside the list.
  auto selectFirst = [&] {
    if (list->numberOfRows(0) < 1) return;
    window.layoutIfNeeded();
    ui::Rect first = list->convertRectTo(list->rectForRow({0, 0}), nullptr);
    gen.click({first.midX(), first.midY()});
    loop.advance(0.5);
  };
  gen.tapById("lobby.section.1");
  loop.advance(1.5);
  selectFirst();
  tour::waitForDownloads(window);
  shoot(window, "lobby-sitgo");
  gen.tapById("lobby.section.2");
  loop.advance(1.5);
  selectFirst();
  tour::waitForDownloads(window);
  shoot(window, "lobby-tournaments");
  gen.tapById("lobby.section.0");
  loop.advance(1.0);
  tourTabbedLobby(shoot);
  tourTabbedTabBar(shoot);
}

}  // namespace

bool tourLoginAndLobby(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto& settings = foundation::Preferences::standard();
  // The login stores the pair; the tour keeps it out of the desktop's keychain and leaves the
  // player's remember-me as it found it.
  foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
  const bool rememberMe = engine::EnginePreferences::standard().rememberMe();

  const std::string language = engine::EnginePreferences::standard().currentLanguage();

  settings.set("room.picture_port", kTourPicturePort);  // the tour's own store, not the user's
  auto room = engine::LocalRoom::start(&settings);
  engine::Socket::shared().connect();
  loop.advance(1.0);

  installLobbyRootPresenter();  // as the launch does
  auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
  window->setTitle(PokerNavigationController::mainWindowTitle());
  auto nav = PokerNavigationController::makeMainRoot();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  // The room's settings, as the launch asks for them while the login screen shows: the welcome
  // text and the pages' addresses.
  engine::ApiManager::shared().updateGameSetting({});
  loop.advance(1.0);
  auto login = std::dynamic_pointer_cast<LoginController>(nav->viewControllers().front());
  // Whatever a previous run remembered goes: the tour types the demo player's pair.
  login->loginTextField()->setText("");
  login->passwordTextField()->setText("");
  window->layoutPass();
  shoot(*window, "login");

  bool ok = true;
  ui::testing::EventGenerator gen(*window);

  // A wrong password: the room's refusal under the form, the name kept.
  gen.tapById(LoginController::kUserFieldId);
  gen.typeText(room->config().demoUser);
  gen.tapById(LoginController::kPasswordFieldId);
  gen.typeText("not-the-password");
  gen.tapById(LoginController::kLoginButtonId);
  for (int i = 0; i < 50 && (login->isLoggingIn() || login->errorLabel()->text().empty()); ++i) loop.advance(0.1);
  shoot(*window, "login-failed");

  // The language panel, German picked: every text of the screen changes at once.
  gen.tapById(LoginController::kLanguageToggleId);
  loop.advance(0.5);
  gen.tapById("login.language.de");
  loop.advance(0.5);
  shoot(*window, "login-language");
  gen.tapById("login.language." + language);
  if (login->langView()) login->langView()->hide(false);
  loop.advance(0.5);

  // The room's sign-up page in the web screen.
  gen.tapById(LoginController::kRegisterButtonId);
  loop.advance(1.0);
  if (auto web = std::dynamic_pointer_cast<IFrameViewController>(nav->topViewController())) {
    // Where WebKit can draw, the page as it draws it, in the page's place.
    std::shared_ptr<ui::ImageView> drawn;
    if (const auto& drawer = tour::webPageDrawer()) {
      window->layoutPass();
      if (auto picture = drawer(web->url(), web->webView()->bounds().size)) {
        drawn = ui::View::make<ui::ImageView>(picture);
        drawn->setFrame(web->webView()->bounds());
        web->webView()->addSubview(drawn);
      } else {
        foundation::logWarning("tour", "the sign-up page could not be drawn; the picture shows it loading");
      }
    }
    shoot(*window, "signup-page");
    if (drawn) drawn->removeFromSuperview();
    nav->pop(false);
    loop.advance(0.5);
  } else {
    foundation::logError("tour", "the register button did not open the sign-up page: {}", login->errorLabel()->text());
    ok = false;
  }
  login->loginTextField()->setText("");
  login->passwordTextField()->setText("");
  gen.tapById(LoginController::kUserFieldId);
  gen.typeText(room->config().demoUser);
  gen.tapById(LoginController::kPasswordFieldId);
  gen.typeText(room->config().demoPassword);
  gen.tapById(LoginController::kLoginButtonId);
  for (int i = 0; i < 100 && engine::Socket::shared().status() != engine::ConnectionStatus::loggedIn; ++i)
    loop.advance(0.1);
  if (engine::Socket::shared().status() != engine::ConnectionStatus::loggedIn || nav->viewControllers().size() < 2) {
    foundation::logError("tour", "the demo login did not reach the lobby: {}", login->errorLabel()->text());
    ok = false;
  } else {
    loop.advance(1.5);  // the push, and the lobby's rows
    shoot(*window, "lobby");
    tourLobbySections(*window, gen, shoot);
  }

  engine::EnginePreferences::standard().setRememberMe(rememberMe);
  engine::EnginePreferences::standard().setLanguage(language);
  window->setRootViewController(nullptr);
  engine::Socket::shared().disconnect();
  loop.advance(0.5);
  engine::Socket::shared().resetForTesting();
  room.reset();
  foundation::Keychain::setSharedForTesting(nullptr);
  return ok;
}

}  // namespace app
