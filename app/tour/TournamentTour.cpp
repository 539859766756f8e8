#include "app/tour/TournamentTour.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/tour/LiveRoom.h"
#include "bounty/BountyTournamentSpellViews.h"
#include "platform/engine/Notification.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/Tournament.h"
#include "platform/ui/WindowScene.h"
#include "table/TournamentOpener.h"
#include "tournaments/TournamentViewController.h"

namespace app {

namespace {

using tour::advanceUntil;

// The room's soonest scheduled tournament in dollars still taking players, at least a few
// minutes away so that the pictures before the start have time.
std::optional<int64_t> soonestTournament(engine::room::Room& room) {
  std::optional<int64_t> best;
  double bestStart = std::numeric_limits<double>::max();
  const double now = runloop::RunLoop::main().now();
  for (const auto& e : room.lobby().entries()) {
    if (e.kind != engine::room::GameKind::tournament || e.currencyId != 1 || !e.password.empty()) continue;
    auto* t = room.tournaments().find(e.id);
    if (!t || t->phase() != engine::room::TournamentPhase::registering) continue;
    if (e.startAt < now + 120 || e.startAt >= bestStart) continue;
    best = e.id;
    bestStart = e.startAt;
  }
  return best;
}

// Opens the tournament's window as the lobby does: the room's summary, then the opener.
std::shared_ptr<TournamentViewController> openWindow(ui::Application& application, int64_t id) {
  ObservableClass listener;
  std::optional<engine::LobbyTable> row;
  listener.addListener(NotificationNames::openTournamentInfo, [&](const Notification& n) {
    if (const auto* r = n.objectAs<engine::LobbyTable>(); r && r->tournamentID.value_or(r->id) == id) row = *r;
  });
  engine::Socket::shared().getTournamentSummaryForID(id);
  if (!advanceUntil([&] { return row.has_value(); }, 5)) return nullptr;
  TournamentOpener::shared().open(*row);
  std::shared_ptr<TournamentViewController> screen;
  advanceUntil(
      [&] {
        for (const auto& scene : application.connectedScenes())
          if (auto ws = std::dynamic_pointer_cast<ui::WindowScene>(scene); ws && ws->window())
            if (auto s = std::dynamic_pointer_cast<TournamentViewController>(ws->window()->rootViewController());
                s && !s->isCleanedUp() && s->tournamentId() == id)
              screen = s;
        return screen && screen->tournament().tournamentInfo.has_value() &&
               !screen->structureView->scheduleData.empty();
      },
      10);
  return screen;
}

bool shootPages(const std::shared_ptr<TournamentViewController>& screen, const TourShot& shoot, const char* suffix) {
  auto window = screen->view()->window();
  if (!window) return false;
  bool ok = true;
  const char* names[] = {"tournament-info", "tournament-players", "tournament-tables", "tournament-blinds"};
  for (int page = 0; page < 4; ++page) {
    auto strip = screen->tabStrip();
    strip->select(page);
    if (strip->onTabSelected) strip->onTabSelected(page);
    runloop::RunLoop::main().advance(1.0);
    // The tables page shows the players of the biggest table.
    if (page == 2 && !screen->activeTablesView->tables.empty()) {
      auto& list = *screen->activeTablesView->tablesListView;
      list.didSelectRow(*list.tableView, ui::IndexPath{0, 0});
    }
    window->layoutPass();
    ok = shoot(*window, std::string(names[page]) + suffix) && ok;
  }
  return ok;
}

// A tournament whose knockouts earn spells, open for registration.
std::optional<int64_t> spellTournament(engine::room::Room& room) {
  for (const auto& e : room.lobby().entries()) {
    if (e.kind == engine::room::GameKind::cash || !e.bounty || !e.password.empty()) continue;
    auto* t = room.tournaments().find(e.id);
    if (t && t->phase() == engine::room::TournamentPhase::registering && t->rules().bountySpells) return e.id;
  }
  return std::nullopt;
}

// The spell book over the players page of a bounty tournament.
bool shootSpellBook(ui::Application& application, engine::room::Room& room, const TourShot& shoot) {
  auto id = spellTournament(room);
  if (!id) {
    foundation::logError("tour", "no tournament with spells");
    return false;
  }
  auto screen = openWindow(application, *id);
  if (!screen) {
    foundation::logError("tour", "the window of tournament {} did not open", *id);
    return false;
  }
  auto window = screen->view()->window();
  auto strip = screen->tabStrip();
  strip->select(1);
  if (strip->onTabSelected) strip->onTabSelected(1);
  runloop::RunLoop::main().advance(1.0);
  screen->openSpellBook();
  runloop::RunLoop::main().advance(1.0);
  window->layoutPass();
  bool ok =
      screen->spellViews() && screen->spellViews()->isSpellBookShowing() && shoot(*window, "tournament-spell-book");
  screen->closeWindow();
  runloop::RunLoop::main().advance(0.5);
  return ok;
}

}  // namespace

bool tourTournament(const TourShot& shoot) {
  tour::LiveRoom room(engine::room::RoomConfig{}, "the tournament window");
  tour::TourApplication application("zarvo-tour-tournament");
  if (!room.loggedIn()) return false;
  auto id = soonestTournament(room.room());
  if (!id) {
    foundation::logError("tour", "no scheduled tournament to register for");
    return false;
  }
  auto screen = openWindow(*application, *id);
  if (!screen) {
    foundation::logError("tour", "the window of tournament {} did not open", *id);
    return false;
  }
  bool ok = shootPages(screen, shoot, "");
  BountyTournamentSpellViews::install();
  ok = shootSpellBook(*application, room.room(), shoot) && ok;

  // The confirmation, with the partial buy-in where the tournament offers it.
  auto window = screen->view()->window();
  screen->registerButtonTapped(screen->tournament());
  runloop::RunLoop::main().advance(1.0);
  window->layoutPass();
  ok = shoot(*window, "tournament-register") && ok;
  screen->registerPopup()->registerTapped();
  runloop::RunLoop::main().advance(1.0);

  // The start seats the user and closes the window; opened again, it shows the play.
  auto* t = room.room().tournaments().find(*id);
  const double wait = t ? t->rules().startAt - runloop::RunLoop::main().now() + 30 : 0;
  if (!t || !advanceUntil([&] { return t->phase() == engine::room::TournamentPhase::running; }, wait)) {
    foundation::logError("tour", "tournament {} did not start", *id);
    return false;
  }
  advanceUntil([&] { return screen->isCleanedUp(); }, 10);
  runloop::RunLoop::main().advance(60);  // a minute of play
  auto running = openWindow(*application, *id);
  if (!running) {
    foundation::logError("tour", "the window of the running tournament {} did not open", *id);
    return false;
  }
  ok = shootPages(running, shoot, "-running") && ok;
  running->closeWindow();
  runloop::RunLoop::main().advance(0.5);
  return ok;
}

}  // namespace app
