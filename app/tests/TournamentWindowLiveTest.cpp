#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/PokerTableSceneDelegate.h"
#include "app/tour/LiveRoom.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/Tournament.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/WindowScene.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/TournamentOpener.h"
#include "tournaments/TournamentViewController.h"
#include "ui/testing/ConfigDirTest.h"

namespace app {
namespace {

using tour::advanceUntil;
namespace room = engine::room;

class TournamentWindowLiveTest : public testing::ConfigDirTest {
 protected:
  static void SetUpTestSuite() { ConfigDirTest::SetUpTestSuite(); }

  std::shared_ptr<TournamentViewController> tournamentWindow(int64_t id) {
    for (const auto& scene : (*application)->connectedScenes())
      if (auto ws = std::dynamic_pointer_cast<ui::WindowScene>(scene); ws && ws->window())
        if (auto s = std::dynamic_pointer_cast<TournamentViewController>(ws->window()->rootViewController());
            s && s->tournamentId() == id)
          return s;
    return nullptr;
  }
  std::shared_ptr<ui::Window> tableWindow() {
    for (const auto& scene : (*application)->connectedScenes())
      if (dynamic_cast<PokerTableSceneDelegate*>(scene->delegate()))
        if (auto ws = std::dynamic_pointer_cast<ui::WindowScene>(scene)) return ws->window();
    return nullptr;
  }

  std::unique_ptr<tour::LiveRoom> live = std::make_unique<tour::LiveRoom>(room::RoomConfig{}, "the tournament test");
  std::unique_ptr<tour::TourApplication> application =
      std::make_unique<tour::TourApplication>("zarvo-test-tournament-" + std::to_string(::getpid()));
};

// A heads-up sit-and-go from the lobby's row to its end: the window opens, lists the room's blind
// levels, registers through its button and confirmation, closes when the room seats the user,
// the user's table window opens, and the bots play the tournament out.
TEST_F(TournamentWindowLiveTest, ASitAndGoPlayedToItsEndAgainstTheRoomsBots) {
  ASSERT_TRUE(live->loggedIn());
  auto& theRoom = live->room();
  const room::LobbyEntry* row = nullptr;
  for (const auto& e : theRoom.lobby().entries())
    if (e.kind == room::GameKind::sitAndGo && e.maxPlayers == 2 && e.currencyId == 1 &&
        theRoom.tournaments().find(e.id) && theRoom.tournaments().find(e.id)->registeredCount() == 0) {
      row = &e;
      break;
    }
  ASSERT_NE(row, nullptr);
  const int64_t id = row->id;
  room::Tournament* t = theRoom.tournaments().find(id);

  // The lobby's way: the room's summary, then the opener.
  ObservableClass listener;
  std::optional<engine::LobbyTable> summary;
  listener.addListener(NotificationNames::openTournamentInfo, [&](const Notification& n) {
    if (const auto* r = n.objectAs<engine::LobbyTable>()) summary = *r;
  });
  // The lobby screen brings the table's window up when the room seats the user (lobby/).
  listener.addListener(NotificationNames::goToTournament, [](const Notification& n) {
    if (const auto* table = n.objectAs<int64_t>()) viewlayer::startSceneWith(*table);
  });
  engine::Socket::shared().getTournamentSummaryForID(id);
  ASSERT_TRUE(advanceUntil([&] { return summary.has_value(); }, 5));
  TournamentOpener::shared().open(*summary);
  std::shared_ptr<TournamentViewController> screen;
  ASSERT_TRUE(advanceUntil(
      [&] {
        screen = tournamentWindow(id);
        return screen && screen->tournament().tournamentInfo && !screen->structureView->scheduleData.empty();
      },
      10));
  auto window = screen->view()->window();
  ASSERT_TRUE(window);
  EXPECT_GE(window->bounds().width(), 700);
  EXPECT_GE(window->bounds().height(), 800);

  // The structure page lists the room's levels in order, with their blinds, antes and minutes.
  const auto& levels = t->rules().blinds.levels;
  std::vector<const engine::TournamentBlindEvent::Level*> shown;
  for (const auto& event : screen->structureView->scheduleData)
    if (const auto* level = event.level()) shown.push_back(level);
  ASSERT_EQ(shown.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i]->number, static_cast<int>(i + 1));
    EXPECT_EQ(shown[i]->blinds.smallBlind, levels[i].smallBlind);
    EXPECT_EQ(shown[i]->blinds.bigBlind, levels[i].bigBlind);
    EXPECT_EQ(shown[i]->blinds.ante, levels[i].ante);
    EXPECT_EQ(shown[i]->minutes * 60, static_cast<int>(levels[i].seconds));
  }

  // Register through the title bar's button and the confirmation.
  ui::testing::EventGenerator gen(*window);
  ASSERT_TRUE(gen.tapById(TournamentTitleView::kRegisterButtonId));
  advanceUntil([&] { return screen->registerPopup()->isShowing(); }, 2);
  ASSERT_TRUE(gen.tapById(TourneyRegisterConfirmPopup::kRegisterId));
  ASSERT_TRUE(
      advanceUntil([&] { return t->entrant(engine::SessionManager::shared().currentUser()->id) != nullptr; }, 5));

  // The bots fill the other seat; the start closes the window and opens the user's table.
  ASSERT_TRUE(advanceUntil([&] { return t->phase() == room::TournamentPhase::running; }, 300));
  ASSERT_TRUE(advanceUntil([&] { return screen->isCleanedUp(); }, 10));
  EXPECT_FALSE(tournamentWindow(id) && !tournamentWindow(id)->isCleanedUp());
  EXPECT_EQ(engine::EnginePreferences::standard().openingTournamentId(), id);
  auto tableId = engine::TournamentManager::shared().userTable(id);
  ASSERT_TRUE(tableId);
  ASSERT_TRUE(advanceUntil([&] { return tableWindow() != nullptr; }, 10));
  EXPECT_TRUE(viewlayer::sceneWith(viewlayer::TableId{*tableId}));

  // Played out on the virtual clock.
  ASSERT_TRUE(advanceUntil([&] { return t->phase() == room::TournamentPhase::finished; }, 20000));
  EXPECT_EQ(theRoom.tournaments().accountingErrors(), 0u);
}

}  // namespace
}  // namespace app
