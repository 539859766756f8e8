/*
 * Opens one table window and takes three pictures of it in turn: the settings menu, the spell
 * chooser and the card of a blocked spell. What they show is written straight into the shared
 * table model or posted as a notification, and the loop's clock is advanced after each step so the
 * window can catch up before the shot. Each menu is toggled shut before the next step, since they
 * share the window.
 */
#include "app/tour/SpellsTour.h"

#include <filesystem>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "bounty/BountyTableSpellMenu.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/SpellUse.h"
#include "platform/engine/TableSettings.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "table/RootGameViewController.h"
#include "ui/platform/Engine.h"
#include "ui/platform/ViewLayer.h"

namespace app {

namespace {

constexpr int64_t kTable = 4790;

// The user seated at a table that offers run it twice and straddling.
std::shared_ptr<engine::ActiveTableModel> seatUser(int64_t userId) {
  // Called once before the window opens and again after it, so it reuses the table if it is still
  // open and reopens it if not. Each call replaces the whole game, leaving the user and one empty
  // seat.
  auto& tables = engine::TableManager::shared();
  auto table = tables.table(kTable) ? tables.table(kTable) : tables.openTable(kTable);
  table->summary.name = "Knockout Bounty 500";
  table->summary.OptionEnableR2T = true;
  engine::setStraddleOffered(kTable, true);
  engine::TableGame game(kTable);
  engine::Player me;
  me.id = userId;
  me.name = "demo";
  me.chips = 4200;
  me.r2tState = engine::R2TState::alwaysAsk;
  game.players = {me, engine::Player::empty()};
  table->game = game;
  return table;
}

engine::PlayerSpell spell(engine::BountySpellVariant v, engine::PlayerSpellState s) {
  return {static_cast<int>(v), s, {}};
}

}  // namespace

bool tourSpellsAndSettings(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  // Declared ahead of the application, so it is destroyed later: the session keeps this user for
  // as long as the window exists.
  const tour::TourUser user;
  const engine::UserModel& me = user.me;
  BountyTableSpellMenu::install();

  bool ok = true;
  {
    tour::TourApplication app("zarvo-tour-spells");
    seatUser(me.id);
    viewlayer::startSceneWith(kTable);
    loop.advance(0.5);
    auto window = tour::newestTableWindow(*app);
    auto controller = window ? tour::tableControllerOf(*window) : nullptr;
    if (!window || !controller) {
      foundation::logError(
          "tour", "{}",
          window ? "the spells table window has no table controller" : "the spells table window did not open");
      ok = false;
    } else {
      auto table = seatUser(me.id);
      controller->toggleGameSettingsMenu();
      // The panel's header follows the table's refreshes.
      engine::postNotification(engine::NotificationNames::tableUpdated);
      loop.advance(0.5);
      // The shot stands left of the &&, so an earlier failure never skips a later picture; it only
      // keeps the result false.
      ok = shoot(*window, "table-settings") && ok;
      controller->toggleGameSettingsMenu();
      loop.advance(0.5);

      engine::TournamentInfo info;
      info.id = 880;
      engine::TournamentPlayer player;
      player.id = me.id;
      player.name = me.userName;
      player.hasSpellBook = true;
      using V = engine::BountySpellVariant;
      using S = engine::PlayerSpellState;
      // Five spells in four states, with available given twice. They belong to a tournament player
      // carrying the user's id, and the info is on the table before the chooser is toggled.
      player.allEarnedSpells = {spell(V::shield, S::used), spell(V::robAPlayer, S::available),
                                spell(V::freeze, S::active), spell(V::reveal, S::wasted),
                                spell(V::extraTime, S::available)};
      info.players = {player};
      table->tournamentInfo = info;
      controller->toggleSpellMenu();
      loop.advance(0.5);
      ok = shoot(*window, "table-spell-chooser") && ok;
      controller->toggleSpellMenu();
      loop.advance(0.5);

      // A rob the target's Shield stopped, as the room tells it: the card reveals the block a
      // second later.
      engine::SpellUse use;
      use.tournamentId = info.id;
      use.tableId = kTable;
      use.spellId = engine::spellId(V::robAPlayer);
      use.caster = engine::BountySpellPlayerModel{me.id, me.userName, 4200, "", false, true};
      use.target = engine::BountySpellPlayerModel{77, "Ben", 9800, "", true, true};
      use.blocked = true;
      use.description = "The target's Shield blocked the spell.";
      use.rows = {{"Chips taken", "0", true}, {"Ben's stack", "9,800", false}};
      use.block = engine::SpellUse::Single{"Shield", "The Shield is spent on this spell."};
      engine::postNotification(engine::NotificationNames::spellUsed, use);
      // The block is revealed after about a second, so 1.6 seconds leaves some 0.6 for it to show.
      loop.advance(1.6);
      ok = shoot(*window, "table-spell-cast") && ok;
    }
    // Runs whether or not the window opened, so the shared manager does not keep the table after
    // the tour.
    engine::TableManager::shared().removeTable(kTable);
  }
  return ok;
}

}  // namespace app
