/*
 * Plays at a live stud table until the bring-in falls to the user, then takes one picture of the
 * betting bar. After the user is seated, a polling function runs on the virtual clock: it calls on
 * ordinary turns and, at the bring-in, waits for the cards and the bar to settle before shooting.
 * The helpers above the tour find the user's seat cell and judge whether its cards have come to
 * rest.
 */
#include "app/tour/StudBringInTour.h"

#include <algorithm>
#include <memory>

#include "app/tour/LiveRoom.h"
#include "app/tour/TableWindows.h"
#include "betting/BottomBettingBarView.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/WaitToShow.h"
#include "table/seat/PokerPlayerCell.h"

namespace app {

namespace {

// Depth first. A cell of another player does not end the search, which goes on into its subviews;
// null means that no cell shows this player.
std::shared_ptr<PokerPlayerCell> cellOf(const std::shared_ptr<ui::View>& root, int64_t playerId) {
  if (!root) return nullptr;
  if (auto cell = std::dynamic_pointer_cast<PokerPlayerCell>(root); cell && cell->playerID() == playerId) return cell;
  for (const auto& sub : root->subviews())
    if (auto hit = cellOf(sub, playerId)) return hit;
  return nullptr;
}

// The user's seat shows every one of its cards, face up and settled (dealt, flipped, faded in).
bool ownCardsShown(const std::shared_ptr<ui::View>& root, const engine::ActiveTableModel& table) {
  const engine::Player* me = table.myPlayer();
  if (!me || !me->cards || me->cards->empty()) return false;
  auto cell = cellOf(root, me->id);
  if (!cell || !ui::isShownInWindow(*cell->cardsView) || ui::presentedAlpha(*cell->cardsView) < 1) return false;
  const auto& views = cell->cardsView->cardViews;
  // Without this count, all_of would pass on the views made so far, even on none. With three cards
  // held and two views present, the hand is not yet shown.
  if (views.size() != me->cards->size()) return false;
  return std::all_of(views.begin(), views.end(), [](const std::shared_ptr<CardCell>& v) {
    return v->card && ui::isShownInWindow(*v) && ui::presentedAlpha(*v) == 1 && !ui::hasAnimations(*v) &&
           !ui::hasAnimations(*v->imageV);
  });
}

}  // namespace

// The user, whose "Always Bring-in" is off, calls through the bar until the bring-in is its own.
bool tourStudBringIn(const TourShot& shoot) {
  engine::room::RoomConfig config;
  config.seed = 262626;
  tour::LiveRoom live(config, "the live stud bring-in picture");
  tour::quickBots(live.room().dealer().timing());
  // A table is looked for only after a login, so the single check below covers both failures.
  const auto entry = live.loggedIn() ? tour::dealtOpenTable(live.room(), engine::room::variant::stud) : std::nullopt;
  if (!entry) {
    foundation::logError("tour", "no live stud table");
    return false;
  }
  tour::TourApplication app("zarvo-tour-stud-bring-in");
  const int64_t id = entry->id;
  tour::sitAtLiveTable(*entry);
  auto window = tour::newestTableWindow(*app);
  auto bar = window ? tour::findView<betting::BottomBettingBarView>(window) : nullptr;
  if (!bar) {
    foundation::logError("tour", "the stud table window has no betting bar");
    return false;
  }
  bool shot = false;
  tour::advanceUntil(
      [&] {
        // Looked up afresh at each poll; until the table, a turn of the user's and an active bar
        // are all there, the function just asks for more time.
        auto table = engine::TableManager::shared().table(id);
        auto turn = table ? table->turnModel() : std::nullopt;
        if (!turn || !turn->isMine() || !bar->active) return false;
        if (turn->bringIn > 0) {
          // The picture waits for the user's own cards and the bar faded in, on the tour's clock;
          // the turn's clock runs for many seconds more.
          const bool settled =
              tour::advanceUntil([&] { return ownCardsShown(window, *table) && ui::presentedAlpha(*bar) == 1; }, 5);
          if (!settled) foundation::logError("tour", "the user's cards or the bar did not settle before the picture");
          window->layoutPass();
          shot = settled && shoot(*window, "table-stud-bring-in");
          // Ends the outer wait even when the cards did not settle or the shot failed: there is a
          // single attempt, and its outcome travels in shot, not in advanceUntil's result.
          return true;
        }
        // An ordinary turn is answered with a call, and returning false keeps the polling going
        // towards a later turn.
        bar->callTapped();
        return false;
      },
      3600);
  if (!shot) foundation::logError("tour", "the user never had the bring-in at the live stud table");
  return shot;
}

}  // namespace app
