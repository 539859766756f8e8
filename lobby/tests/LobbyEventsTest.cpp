/*
 * Drives the lobby screen with engine notifications, list events, banners and icon taps, and
 * checks the windows, toasts, alerts, preferences and subscriptions that follow. The fixture joins
 * the shared socket to an in-process fake room, launches the app, lands three rows and builds a
 * model and a screen over them. Static hooks on the screen class record tournament openings and
 * toasts. The engine's singletons outlive a test, so they are reset on both sides of it. Much of
 * the work is queued, so a test runs the loop or advances its clock before it looks at such
 * results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "lobby/LobbyViewController.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/support/SceneFixture.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/JackpotBannerView.h"

namespace app {
namespace {

namespace p = engine::protocol;
namespace r = engine::protocol::row;
using foundation::Json;
using N = engine::NotificationNames;

class LobbyEventsTest : public ui::testing::SceneFixture {
 protected:
  // The standard preferences ("opening_tournament_id") in a folder of this process's own.
  static std::filesystem::path configDir() {
    // The process id keeps two runs on one machine from wiping each other's folder.
    return std::filesystem::temp_directory_path() / ("zarvo-lobby-test-" + std::to_string(::getpid()));
  }
  // Runs once, before the first test of the suite reads a preference. The folder is emptied first
  // because process ids come round again, and an earlier run may have left files under the same
  // one.
  static void SetUpTestSuite() {
    std::filesystem::remove_all(configDir());
    std::filesystem::create_directories(configDir());
    ::setenv("ZARVO_CONFIG_DIR", configDir().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configDir()); }

  // The order matters: the socket needs its transport before it connects, and the rows must be in
  // the engine before filterTables builds the shown list from them.
  void SetUp() override {
    reset();
    room = std::make_shared<engine::testing::FakeRoom>();
    engine::Socket::shared().setTransport(std::make_shared<engine::LocalTransport>(room));
    engine::Socket::shared().connect();
    advance(1.0);
    launch();
    deliverRows();
    model = std::make_shared<LobbyModel>();
    model->filterTables();
    lobbyScreen = std::make_shared<LobbyViewController>(model);
    // Both hooks are static and capture this fixture, so they must not outlast it.
    LobbyViewController::tournamentOpener() = [this](const engine::LobbyTable& row) { opened.push_back(row.id); };
    LobbyViewController::toastPresenter() = [this](const std::string& m, double) { toasts.push_back(m); };
  }
  // The hooks go first, since they point at this fixture; then the screen is let go before the
  // model it was built on.
  void TearDown() override {
    LobbyViewController::tournamentOpener() = nullptr;
    LobbyViewController::toastPresenter() = nullptr;
    lobbyScreen.reset();
    model.reset();
    reset();
  }
  // Two cash tables and a tournament, each with no more than its id, name and kind.
  void deliverRows() {
    auto& lobby = engine::LobbyManager::shared();
    // The generation ties the answer below to this request.
    auto generation = lobby.requestSent();
    lobby.tablesReceived(
        Json{{p::field::kTables, Json::array({Json{{r::kId, 7}, {r::kName, "Seven"}, {r::kGameType, 0}},
                                              Json{{r::kId, 8}, {r::kName, "Eight"}, {r::kGameType, 0}},
                                              Json{{r::kId, 30}, {r::kName, "Cup"}, {r::kGameType, 2}}})}},
        generation);
    // The tests dereference row(7) and its like without a null check, so the rows have to be in
    // place when this returns.
    runUntilIdle();
  }
  // The preferences and the session's jackpots are outside this reset; the pending-table test and
  // the icon test clear theirs at their end.
  static void reset() {
    engine::Socket::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    engine::TableManager::shared().clear();
    engine::PokerFilters::shared().reset();
  }
  // Scenes made by the launch are counted too, so tests compare with a number taken beforehand.
  std::size_t windows() const { return app->connectedScenes().size(); }
  // Counts the subscribe requests (value 1) sent for the table so far. It is a history, not a
  // state: an unsubscribe (value 0) does not lower it, so 1 after a second opening means that no
  // further request went out.
  std::size_t liveSubscriptions(int64_t table) {
    runUntilIdle();
    std::size_t n = 0;
    for (const auto& req : room->sent(p::kSubscribeSelected))
      if (req.payload.at(p::field::kTableId) == table && req.payload.at(p::field::kValue) == 1) ++n;
    return n;
  }
  engine::LobbyRow row(int64_t id) const { return engine::LobbyManager::shared().row(id); }

  std::shared_ptr<engine::testing::FakeRoom> room;
  std::shared_ptr<LobbyModel> model;
  std::shared_ptr<LobbyViewController> lobbyScreen;
  std::vector<int64_t> opened;
  std::vector<std::string> toasts;
};

TEST_F(LobbyEventsTest, ATableOpensOnceInItsOwnWindowAndComesToTheFrontAfterwards) {
  const auto before = windows();
  lobbyScreen->openLobbyTable(*row(7));
  ASSERT_EQ(windows(), before + 1);
  // Taken now, because after the next opening the last scene is table 8's.
  auto tableWindow = app->connectedScenes().back();
  EXPECT_EQ(ui::testing::RecordingSceneDelegate::receivedUserInfo[viewlayer::kTableIdKey], 7);
  EXPECT_EQ(engine::TableManager::shared().tableIds(), std::vector<int64_t>{7});
  EXPECT_EQ(liveSubscriptions(7), 1u);

  // Another window in front, then the same table again: no second window, model or subscription.
  lobbyScreen->openLobbyTable(*row(8));
  ASSERT_EQ(windows(), before + 2);
  lobbyScreen->openLobbyTable(*row(7));
  EXPECT_EQ(windows(), before + 2);
  // Opening 7 again does not move it behind 8: the ids keep the order of first opening.
  EXPECT_EQ(engine::TableManager::shared().tableIds(), (std::vector<int64_t>{7, 8}));
  EXPECT_EQ(liveSubscriptions(7), 1u);
  // The app lists its scenes by a base type, and window() needs the WindowScene.
  auto front = std::dynamic_pointer_cast<ui::WindowScene>(tableWindow);
  ASSERT_TRUE(front);
  EXPECT_EQ(app->keyWindow(), front->window());
}

// The same notification is posted before and after the user has table 7, so the difference comes
// from TableManager's tables and not from the lobby's rows, which hold 7 throughout.
TEST_F(LobbyEventsTest, TheEnginesOpenTableFocusesOnlyTablesTheUserHas) {
  lobbyScreen->addListeners();
  const auto before = windows();
  engine::postNotification(N::openTable, int64_t{7});  // not open: nothing
  EXPECT_EQ(windows(), before);
  EXPECT_TRUE(engine::TableManager::shared().tableIds().empty());
  // Gives the user the table without a window; the notification brings the window.
  engine::TableManager::shared().openTable(7, *row(7));
  engine::postNotification(N::openTable, 7);  // an id narrowed to int still counts
  EXPECT_EQ(windows(), before + 1);
  engine::postNotification(N::openTable, std::string("7"));  // another payload: ignored
  EXPECT_EQ(windows(), before + 1);
}

// The toast comes at once in both cases. The window waits for kOpenDelay and comes only for a
// table the user has.
TEST_F(LobbyEventsTest, AStartedTournamentToastsAndOpensItsTableHalfASecondLater) {
  lobbyScreen->addListeners();
  const auto before = windows();
  engine::postNotification(N::goToTournament, int64_t{99});  // a table the user does not have
  EXPECT_EQ(toasts.size(), 1u);
  // Runs past the delay, so that a late window for 99 would be counted.
  advance(1.0);
  EXPECT_EQ(windows(), before);

  engine::TableManager::shared().openTable(8, *row(8));
  engine::postNotification(N::goToTournament, int64_t{8});
  EXPECT_EQ(toasts.size(), 2u);
  // Stops 0.01 seconds short of the delay; the next step ends 0.01 beyond it, so the window has to
  // come in between.
  advance(LobbyViewController::kOpenDelay - 0.01);
  EXPECT_EQ(windows(), before);
  advance(0.02);
  EXPECT_EQ(windows(), before + 1);
}

// The pending mark holds a tournament id, not a table id: 30 leads to table 8 through that table's
// summary.
TEST_F(LobbyEventsTest, APendingTournamentTableOpensWhenTheLobbyComesBackAndIsForgotten) {
  auto prefs = engine::EnginePreferences::standard();
  auto table = engine::TableManager::shared().openTable(8, *row(8));
  table->summary.tournamentID = 30;
  prefs.setOpeningTournamentId(30);
  prefs.setIsOpeningTournamentSummaryId(55);  // a summary on its way is not a pending table
  const auto before = windows();
  lobbyScreen->openPendingTournamentTable();
  EXPECT_EQ(windows(), before + 1);
  // Zero is how the preference reads once nothing is pending.
  EXPECT_EQ(prefs.openingTournamentId(), 0);
  EXPECT_EQ(prefs.isOpeningTournamentSummaryId(), 55);
  lobbyScreen->openPendingTournamentTable();
  EXPECT_EQ(windows(), before + 1);
  // The preferences live in a folder shared by the whole suite, so the mark is taken back here.
  prefs.setIsOpeningTournamentSummaryId(std::nullopt);
}

// The popup works in two steps: the first notification notes 30 as a summary on its way, and the
// second brings the row, clears the mark and hands the id to the opener.
TEST_F(LobbyEventsTest, TournamentsGoToTheOpenerAndTheSummaryMarkIsCleared) {
  lobbyScreen->addListeners();
  auto prefs = engine::EnginePreferences::standard();
  engine::postNotification(N::loadPopupTournament, int64_t{30});
  EXPECT_EQ(prefs.isOpeningTournamentSummaryId(), 30);
  EXPECT_EQ(opened, std::vector<int64_t>{});
  engine::postNotification(N::openTournamentInfo, *row(30));
  EXPECT_EQ(prefs.isOpeningTournamentSummaryId(), std::nullopt);
  runUntilIdle();
  EXPECT_EQ(opened, std::vector<int64_t>{30});
  lobbyScreen->openTournamentOfShownRow(30);
  lobbyScreen->openTournamentOfShownRow(31);  // not shown: nothing
  runUntilIdle();
  EXPECT_EQ(opened, (std::vector<int64_t>{30, 30}));
}

// The lobby's banner callbacks: a mode banner switches the lobby, a tournament banner asks for
// that tournament's summary as the lobby's popup does, a link banner posts the link for the shell.
TEST_F(LobbyEventsTest, TheLobbysBannersSwitchItsModeOpenTheirTournamentAndPostTheirLink) {
  lobbyScreen->addListeners();
  struct Listener : engine::ObservableClass {
    std::vector<std::string> urls;
  };
  auto listener = std::make_shared<Listener>();
  // The callback takes a plain pointer: a captured shared pointer would keep the listener alive
  // for as long as its own callback.
  listener->addListener(N::openUrl, [l = listener.get()](const engine::Notification& n) {
    if (const auto* url = n.objectAs<std::string>()) l->urls.push_back(*url);
  });
  // The kind goes in as a number, because a Banner stores its action as an integer.
  auto banner = [](engine::BannerActionKind kind, std::string value = "", std::string link = "") {
    engine::Banner b;
    b.actionKind = static_cast<int64_t>(kind);
    b.actionValue = std::move(value);
    b.link = std::move(link);
    return b;
  };
  LobbyTableView::LobbyTableUiEvent ad{LobbyTableView::LobbyTableUiEvent::Kind::onAdAction, nullptr, std::nullopt,
                                       banner(engine::BannerActionKind::tournaments)};
  lobbyScreen->handleListEvent(ad);
  EXPECT_EQ(lobbyScreen->selectedGameModel(), engine::LobbyGameModel::tournament);
  EXPECT_EQ(engine::PokerFilters::shared().gameModel, engine::LobbyGameModel::tournament);

  // The carousel's banners go to the same handler.
  const auto& handler = lobbyScreen->bannerActionHandler();
  // Switches back from tournaments, so the change seen below is this banner's work.
  handler.handle(banner(engine::BannerActionKind::cashGames));
  EXPECT_EQ(lobbyScreen->selectedGameModel(), engine::LobbyGameModel::ring);

  // The tournament id travels as text in the action value and ends up as a number in the
  // preference.
  handler.handle(banner(engine::BannerActionKind::openTournament, "30"));
  EXPECT_EQ(engine::EnginePreferences::standard().isOpeningTournamentSummaryId(), 30);

  // The value is left empty: a link banner takes its address from the link field.
  handler.handle(banner(engine::BannerActionKind::openUrl, "", "https://zarvo.test/promo"));
  EXPECT_EQ(listener->urls, std::vector<std::string>{"https://zarvo.test/promo"});
}

// The screen shown over the rows above (no stakes, seats or players): the list makes its cells,
// scrolls over them and takes the room's answer while on screen, and the rows stay as they are.
TEST_F(LobbyEventsTest, TheScreenLoadsAndLaysOutOverRowsWithOnlyTheirNames) {
  auto window = ui::View::make<ui::Window>(ui::Size{1280, 800});
  window->setRootViewController(lobbyScreen);
  window->makeKeyAndVisible();
  runUntilIdle();
  window->layoutPass();
  auto list = lobbyScreen->lobbyTableView();
  ASSERT_TRUE(list);
  // Loaded, the screen asked for its rows again: they come while it is on screen.
  deliverRows();
  window->layoutPass();
  // Narrower and back again, so cells made at one width are laid out at another while they hold
  // rows with missing fields.
  for (double width : {1280.0, 900.0, 1280.0}) {
    window->setFrame({0, 0, width, 800});
    window->layoutPass();
    runUntilIdle();
  }
  // Every row the screen shows has its cell.
  const auto shown = model->dataSourceToShow().size();
  EXPECT_GE(shown, 2u);
  EXPECT_EQ(list->tableView->numberOfRows(0), static_cast<int>(shown));
  // The few rows fit into the 800-point height together, which is why visible cells can be
  // compared with shown rows.
  EXPECT_EQ(list->tableView->visibleCells().size(), shown);
  // Takes the screen off the window and runs what that queues while the model is still there.
  window->setRootViewController(nullptr);
  runUntilIdle();
}

// The alerts behind a row's icons: each tap, by its icon or by its place among the row's icons
// (marks, call time, jackpots), shows the alert it stands for, or the legend, or nothing.
TEST_F(LobbyEventsTest, IconTapsShowTheirAlertsInTheMainWindow) {
  namespace r = engine::protocol::row;
  using Event = LobbyTableView::IconTapEvent;
  engine::SessionManager::shared().setJackpotInfos({{16, "Aurora", 250000}, {3, "Borealis", 120000}});
  // Builds a row that is not in the lobby's list: the extra fields are merged over a bare cash
  // table, and the tap carries the row itself.
  auto rowFrom = [](foundation::Json extra) {
    foundation::Json j{{r::kId, 44}, {r::kName, "Forty-four"}, {r::kGameType, 0}};
    j.update(extra);
    return engine::LobbyRow(std::make_shared<engine::LobbyTable>(*engine::LobbyTable::fromJson(j)));
  };
  // Icons: deep (0), call time (1), jackpot 16 (2), jackpot 3 (3).
  const auto full =
      rowFrom({{r::kLegend, {"deep"}}, {"callTimeMinutes", 30}, {"callTimeThreshold", 50}, {"jackpotIds", {16, 3}}});
  // Without call time the places move up: 0 is the mark and 1 is jackpot 99, which the session
  // does not know.
  const auto plain = rowFrom({{r::kLegend, {"fast"}}, {"jackpotIds", {99}}});
  // Made from the row's threshold of 50 and its 30 minutes.
  const std::string callTime = "Threshold: >+50.0%\nDuration: 30m";
  // The amount goes through the lobby's own formatter, so these texts check the layout and the
  // choice of jackpot, not the number format.
  const std::string aurora = jackpotAmountText(250000) + "\n\nAurora";
  const std::string borealis = jackpotAmountText(120000) + "\n\nBorealis";
  struct Case {
    const char* name;
    Event tap;
    std::string title, message;  // no title: no alert
    bool legend = false;
  };
  const Case cases[] = {
      {"call-time icon", {Event::Specific{IconTap::callTime, full, {}}}, "Call Time", callTime},
      {"jackpot icon", {Event::Specific{IconTap::jackpot, full, 3}}, "JackPot: ", borealis},
      {"an unknown jackpot", {Event::Specific{IconTap::jackpot, full, 99}}, "", ""},
      {"legend icon", {Event::Specific{IconTap::legend, full, {}}}, "", "", true},
      {"call-time icon of a row without call time", {Event::Specific{IconTap::callTime, plain, {}}}, "", ""},
      {"a mark", {Event::Tagged{0, full}}, "", "", true},
      {"the call-time mark", {Event::Tagged{1, full}}, "Call Time", callTime},
      {"jackpot 16, not flagged: a jackpot", {Event::Tagged{2, full}}, "JackPot: ", aurora},
      {"a second jackpot", {Event::Tagged{3, full}}, "JackPot: ", borealis},
      {"a jackpot the session does not know", {Event::Tagged{1, plain}}, "", ""},
      {"past the icons", {Event::Tagged{9, full}}, "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, so no alert or legend is left over from the one before.
    auto screen = std::make_shared<LobbyViewController>(model);
    screen->loadViewIfNeeded();
    screen->handleIconTap(c.tap);
    runUntilIdle();
    auto alerts = screen->alertManager().visibleAlerts();
    if (c.title.empty()) {
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]->titleLabel()->text(), c.title);
      EXPECT_EQ(alerts[0]->descriptionLabel()->text(), c.message);
      EXPECT_FALSE(alerts[0]->duration());
      ASSERT_EQ(alerts[0]->buttons().size(), 1u);
    }
    // Checked for alert cases as well: a tap that shows an alert must leave the legend closed.
    EXPECT_EQ(screen->legendPopup()->isShowing(), c.legend);
    screen->alertManager().hideAll();
  }
  // The session manager is not part of reset(), so the jackpots are removed by hand.
  engine::SessionManager::shared().setJackpotInfos({});
}

}  // namespace
}  // namespace app
