// The table window's moving chips, its questions with their countdowns and its offers, driven by
// the game events as the room sends them.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/MixTablesDetails.h"
#include "platform/engine/RabbitHuntingPricer.h"
#include "platform/engine/Variant2.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/table/TableWire.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/viewlayer/ChipView.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"
#include "ui/SlidingMessage.h"

namespace app {
namespace {

using engine::ServerMsg;
using foundation::Point;

// The cases share one order: put the table's model into the state the room's event would find,
// open the window, send the event, and check what shows at once, before advance moves the clock.
// Model changes made after send would come too late for the handler, which runs inside it.
class TablePotsAndOffersTest : public testing::OpenTablesTest {
 protected:
  // Both ids must differ from kUserId, since several cases check that an event naming another
  // player leaves the user's window alone.
  static constexpr int64_t kOther = 903, kThird = 904;

  // Holds the two references a case has on its window. Assigning an empty Window drops both
  // together, which the countdown case uses to see whether the controller really goes.
  struct Window {
    std::shared_ptr<PokerTableController> controller;
    std::shared_ptr<ui::Window> window;
  };

  // The user at seat 0, two others at seats 1 and 2.
  std::shared_ptr<engine::ActiveTableModel> table(int64_t id) {
    auto t = openTable(id, "Table " + std::to_string(id));
    t->summary.seatCount = 3;
    t->summary.seatPositions = {5, 0, 8};
    seatUser(*t, {"AS", "KD"});
    // Growing the vector keeps the user that seatUser has already put at seat 0 and adds default
    // players behind him, so indexing seats 1 and 2 below stays in range.
    t->game->players.resize(3);
    for (auto [seat, player, name] : {std::tuple{1, kOther, "Oskar"}, std::tuple{2, kThird, "Vera"}}) {
      auto& p = t->game->players[static_cast<std::size_t>(seat)];
      p.id = player;
      p.name = name;
      p.chips = 500;
    }
    return t;
  }

  // Needs table(id) to have run first, as showTable is given only the id to find the table by.
  Window open(int64_t id) {
    Window w;
    w.window = ui::View::make<ui::Window>(ui::Size{800, 600});
    w.controller = showTable(id, *w.window);
    return w;
  }

  // Left out, the player stays without a value rather than becoming id 0. So msg(8) names just a
  // table, while msg(7, kUserId, 5) asks the user at table 7 something with 5 seconds to answer.
  static ServerMsg msg(int64_t table, std::optional<int64_t> player = std::nullopt, int64_t value = 0) {
    ServerMsg m;
    m.tableID = table;
    m.playerID = player;
    m.value = value;
    return m;
  }
  // Goes through the shared handler instead of calling the controller, so a case also covers
  // whether the open window listens and whether it picks out its own table. The dispatch is
  // finished when this returns.
  static void send(const engine::ServerMessageHandler::Call& call) {
    engine::ServerMessageHandler::shared().dispatch(call);
  }

  // The chips flying over the felt now: chip views on the felt itself that are no seat's.
  static std::vector<std::shared_ptr<viewlayer::ChipView>> flying(const Window& w) {
    std::vector<std::shared_ptr<viewlayer::ChipView>> out;
    const auto& felt = *w.controller->gameContainer();
    // Direct subviews only: a chip nested in another view, such as one inside the pots, is not
    // counted. The result keeps the felt's subview order, on which the split pot case relies, and
    // its shared pointers let a case go on reading a chip after the felt has dropped it.
    for (const auto& v : felt.subviews())
      if (auto c = std::dynamic_pointer_cast<viewlayer::ChipView>(v);
          c && std::find(felt.chipCells.begin(), felt.chipCells.end(), c) == felt.chipCells.end())
        out.push_back(c);
    return out;
  }
  // The felt is scaled to fit the window, so places are compared in the felt's own coordinates,
  // the ones a flying chip's center() is given in.
  static Point centreIn(const Window& w, ui::View& v) {
    auto r = v.convertRectTo(v.bounds(), w.controller->gameContainer().get());
    return {r.midX(), r.midY()};
  }
  // Where the chip is drawn at this moment of its animation. The checks at the start of a flight
  // need this; the landing checks read center() once the flight time has passed.
  static Point presentedCentre(const ui::View& chip) { return ui::presentedCenter(chip); }
};

TEST_F(TablePotsAndOffersTest, GatheringFliesEachBetFromItsSeatIntoThePotsAndEmptiesTheSeatsAtOnce) {
  auto t = table(7);
  t->game->players[1].betAmount = 40;
  // Opened while the bet is still in the model, so that the seat's chip shows 40 before the bets
  // are collected.
  auto w = open(7);
  const auto& felt = *w.controller->gameContainer();
  ASSERT_EQ(felt.chipCellWithTag(1)->amount(), 40);
  // The room collected the bets: the model's bets are 0 and the pot holds them.
  t->game->players[1].betAmount = 0;
  t->game->pots = {{40, false}};
  send([](engine::PokerGameHandleDelegate& d) { d.betsCollected(foundation::Json::object(), 7); });
  auto chips = flying(w);
  ASSERT_EQ(chips.size(), 1u) << "only the seat with a bet sends a chip";
  EXPECT_EQ(chips[0]->amount(), 40);
  EXPECT_EQ(felt.chipCellWithTag(1)->amount(), 0);
  // A seat that never bet may hold no amount at all or 0; both count as empty here.
  EXPECT_EQ(felt.chipCellWithTag(0)->amount().value_or(0), 0);
  // It sets out from the seat's chip and lands on the pots.
  auto& seatChip = dynamic_cast<ui::View&>(*felt.chipCellWithTag(1));
  const Point start = centreIn(w, seatChip);
  const Point pots = centreIn(w, *w.controller->gameContainer()->potsStackView());
  // Read before the clock has moved, when the chip must still stand on the seat it leaves.
  EXPECT_NEAR(presentedCentre(*chips[0]).x, start.x, 0.5);
  advance(GameContainerView::kChipFlightSeconds);
  EXPECT_NEAR(chips[0]->center().x, pots.x, 0.5);
  EXPECT_NEAR(chips[0]->center().y, pots.y, 0.5);
  // Landed, it waits, fades and leaves; the pots show the gathered amount by then.
  advance(GameContainerView::kChipFadeDelay + GameContainerView::kChipFlightSeconds + 0.1);
  EXPECT_TRUE(flying(w).empty());
  ASSERT_EQ(felt.firstPotChipView->shownPots().size(), 1u);
  EXPECT_EQ(felt.firstPotChipView->shownPots()[0]->amount(), 40);
}

// Several seats' bets gathered at once: each chip sets out from its own seat, with its own
// amount, and every seat shows 0 from the start.
TEST_F(TablePotsAndOffersTest, GatheringSeveralBetsSendsEachFromItsOwnSeat) {
  auto t = table(7);
  const int seats[] = {0, 1, 2};
  // Seats 0, 1 and 2 bet 10, 20 and 30. The amounts differ on purpose, so that each flying chip
  // can be matched to its seat by amount alone.
  for (int s : seats) t->game->players[s].betAmount = 10 * (s + 1);
  auto w = open(7);
  const auto& felt = *w.controller->gameContainer();
  // Lays the seats out before the event, so the chips have real places to start from.
  w.window->layoutIfNeeded();
  // With the bets at 0 and one pot of 60, the model no longer tells who put in what: 10, 20 and 30
  // must come from the chips the seats were still showing.
  for (int s : seats) t->game->players[s].betAmount = 0;
  t->game->pots = {{60, false}};
  send([](engine::PokerGameHandleDelegate& d) { d.betsCollected(foundation::Json::object(), 7); });
  auto chips = flying(w);
  std::vector<Point> starts;
  for (int s : seats) starts.push_back(centreIn(w, dynamic_cast<ui::View&>(*felt.chipCellWithTag(s))));
  ASSERT_EQ(chips.size(), std::size(seats));
  for (std::size_t i = 0; i < std::size(seats); ++i) {
    SCOPED_TRACE(seats[i]);
    EXPECT_EQ(felt.chipCellWithTag(seats[i])->amount().value_or(0), 0);
    // Looked up by amount, so the case does not depend on the order in which the chips were added
    // to the felt.
    auto chip =
        std::find_if(chips.begin(), chips.end(), [&](const auto& c) { return c->amount() == 10 * (seats[i] + 1); });
    ASSERT_NE(chip, chips.end());
    EXPECT_NEAR(presentedCentre(**chip).x, starts[i].x, 0.5);
    EXPECT_NEAR(presentedCentre(**chip).y, starts[i].y, 0.5);
  }
  const Point pots = centreIn(w, *w.controller->gameContainer()->potsStackView());
  // Right after the flight the chips are still waiting to fade, resting on the pots.
  advance(GameContainerView::kChipFlightSeconds);
  for (const auto& chip : chips) {
    EXPECT_NEAR(chip->center().x, pots.x, 0.5);
    EXPECT_NEAR(chip->center().y, pots.y, 0.5);
  }
}

// A flying chip shows its chip and its amount on the way, at a seat's chip size, and the
// window repaints where it flies.
TEST_F(TablePotsAndOffersTest, AFlyingChipShowsItsChipAndAmountAndRepaintsAlongItsWay) {
  auto t = table(7);
  t->game->players[1].betAmount = 40;
  auto w = open(7);
  const auto& felt = *w.controller->gameContainer();
  w.window->layoutIfNeeded();
  const auto& seatChip = dynamic_cast<ui::View&>(*felt.chipCellWithTag(1));
  t->game->players[1].betAmount = 0;
  t->game->pots = {{40, false}};
  send([](engine::PokerGameHandleDelegate& d) { d.betsCollected(foundation::Json::object(), 7); });
  auto chips = flying(w);
  ASSERT_EQ(chips.size(), 1u);
  auto& chip = *chips[0];
  EXPECT_EQ(chip.bounds().size, seatChip.bounds().size);
  // The chip is new on the felt; without this pass its parts might not have their sizes yet when
  // the loop measures them.
  chip.layoutIfNeeded();
  for (const auto& part : chip.subviews()) {
    EXPECT_FALSE(part->isHidden());
    EXPECT_GT(part->bounds().size.width, 0) << part->typeName();
    EXPECT_GT(part->bounds().size.height, 0) << part->typeName();
  }
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    // Forgets the damage of earlier steps. Otherwise a repaint from the start of the flight could
    // pass for one at the chip's present place.
    w.window->clearDirty();
    // Three steps make 21 frames, 0.35 s or about three quarters of the flight, so the chip is in
    // the air at each check.
    advance(7.0 / 60);  // seven frames of the window, a quarter of the flight
    // The presented frame is in the felt's coordinates; converting to nullptr gives the window's,
    // in which the damage is kept. integral() then widens it to whole units.
    const ui::Rect at = felt.convertRectTo(ui::presentedFrame(chip), nullptr);
    EXPECT_TRUE(w.window->damage().covers(at.integral()))
        << "the chip at " << at.origin.x << "," << at.origin.y << " was not repainted";
  }
}

TEST_F(TablePotsAndOffersTest, APotSplitBetweenWinnersSendsEachHisShareFromTheRunThatDecidedIt) {
  struct Case {
    const char* name;
    bool secondBoard;
    // Decides what the flying chips say: the winner's own share, or the whole pot on each of them.
    bool showsPotAmount;
    std::vector<int64_t> shown;  // the flying chips' amounts, by winner
  };
  // Shares of a pot of 100 fly as 60 and 40. With the whole pot shown both chips carry 100,
  // although only 100 is paid in all.
  for (const Case& c :
       {Case{"first run, shares", false, false, {60, 40}}, Case{"second run, shares", true, false, {60, 40}},
        Case{"first run, whole pot shown", false, true, {100, 100}}}) {
    SCOPED_TRACE(c.name);
    auto t = table(7);
    // One pot of 100 for each run, told apart by the flag, so that both pot views have something
    // to show.
    t->game->pots = {{100, false}, {100, true}};
    auto w = open(7);
    const auto& felt = *w.controller->gameContainer();
    w.controller->gameContainer()->updatePots();
    w.window->layoutIfNeeded();
    engine::PotResult result;
    result.tableID = 7;
    result.potAmount = 100;
    result.isSecondBoard = c.secondBoard;
    // Each winner is an id, his share, whether to show the whole pot, and a name. Their order is
    // the order of the chips checked below: Oskar first, Vera second.
    result.winners = {{kOther, 60, c.showsPotAmount, "Oskar"}, {kThird, 40, c.showsPotAmount, "Vera"}};
    // The pots as they stand once the result is paid.
    t->game->pots = {};
    send([&](engine::PokerGameHandleDelegate& d) { d.potResults(result); });
    // The chips leave the run's own pots, where they stand once the result is in.
    const Point from = centreIn(w, c.secondBoard ? static_cast<ui::View&>(*felt.r2tPotChipView)
                                                 : static_cast<ui::View&>(*felt.firstPotChipView));
    const Point otherRun = centreIn(w, c.secondBoard ? static_cast<ui::View&>(*felt.firstPotChipView)
                                                     : static_cast<ui::View&>(*felt.r2tPotChipView));
    // With the two places more than 5 apart, a chip within 0.5 of the one cannot have started from
    // the other.
    ASSERT_GT(std::abs(from.y - otherRun.y) + std::abs(from.x - otherRun.x), 5) << "the runs' pots stand apart";
    auto chips = flying(w);
    ASSERT_EQ(chips.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(chips[i]->amount(), c.shown[i]);
      EXPECT_NEAR(presentedCentre(*chips[i]).x, from.x, 0.5);
      EXPECT_NEAR(presentedCentre(*chips[i]).y, from.y, 0.5);
    }
    advance(GameContainerView::kChipFlightSeconds);
    // Seat 1 is the first winner's and seat 2 the second's, so seat - 1 is the index of the chip
    // that must land there.
    for (int seat : {1, 2}) {
      auto& target = dynamic_cast<ui::View&>(*felt.chipCellWithTag(seat));
      EXPECT_NEAR(chips[static_cast<std::size_t>(seat - 1)]->center().x, centreIn(w, target).x, 0.5) << seat;
    }
    advance(2);
    EXPECT_TRUE(flying(w).empty());
    // Takes the window down and lets queued work finish before the tables are cleared, so the next
    // round can open table 7 again from nothing.
    w.window->setRootViewController(nullptr);
    runUntilIdle();
    reset();
  }
}

TEST_F(TablePotsAndOffersTest, WinnerBannersOfPotsPaidCloseTogetherNeverCoverEachOther) {
  table(7);
  auto w = open(7);
  // Measures the banners as drawn now, since they slide. The identifier sits on an outer view, and
  // the frame taken is that of its first child, the banner itself.
  auto banners = [&] {
    std::vector<foundation::Rect> out;
    for (const auto& v : w.controller->view()->subviews())
      if (v->accessibilityIdentifier() == kSlidingMessageId && !v->subviews().empty())
        out.push_back(ui::presentedFrame(*v->subviews().front()));
    return out;
  };
  auto pay = [&](int64_t winner, bool secondBoard) {
    engine::PotResult result;
    result.tableID = 7;
    result.potAmount = 100;
    result.isSecondBoard = secondBoard;
    result.winners = {{winner, 100, false, winner == kOther ? "Oskar" : "Vera"}};
    send([&](engine::PokerGameHandleDelegate& d) { d.potResults(result); });
  };
  // The first run's pot, then the second run's while the first banner still shows.
  pay(kOther, false);
  // Counted from the first payment, the second comes at 1.5 s and both must show at 1.8 s. At 2.7
  // s the first has gone and the second, 1.2 s old, remains; the third result is paid then and
  // checked at 3.0 s.
  advance(1.5);
  pay(kThird, true);
  advance(0.3);
  auto shown = banners();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0].intersects(shown[1])) << "the second run's banner stands clear of the first";
  EXPECT_NEAR(shown[0].midX(), shown[1].midX(), 0.5);
  const auto firstRow = shown[0];
  // The first goes; the next result takes the row it left, beside the second still showing.
  advance(0.9);
  ASSERT_EQ(banners().size(), 1u);
  pay(kOther, false);
  advance(0.3);
  shown = banners();
  ASSERT_EQ(shown.size(), 2u);
  // The newest banner comes last in subview order, so shown[1] is the third result, back in the
  // row remembered from the first.
  EXPECT_NEAR(shown[1].minY(), firstRow.minY(), 0.5);
  EXPECT_FALSE(shown[0].intersects(shown[1]));
  advance(5);
  EXPECT_TRUE(banners().empty());
}

TEST_F(TablePotsAndOffersTest, TheWinSoundPlaysOnceWhateverTheUsersShareOfThePot) {
  table(7);
  auto w = open(7);
  // Cleared after opening, so a sound made while the window opened is not counted.
  engine::SoundManager::shared().clearRecord();
  engine::PotResult result;
  result.tableID = 7;
  result.potAmount = 90;
  // The user appears twice, 45 and 45 of the 90, next to a winner with a share of 0. A sound for
  // each entry, or for each of the user's, would be heard more than once.
  result.winners = {{kUserId, 45, false, "demo"}, {kUserId, 45, false, "demo"}, {kOther, 0, false, "Oskar"}};
  send([&](engine::PokerGameHandleDelegate& d) { d.potResults(result); });
  EXPECT_EQ(engine::SoundManager::shared().played().size(), 1u);
}

TEST_F(TablePotsAndOffersTest, OneCountdownRunsPerQuestionAndNoneOutlivesTheWindow) {
  table(7);
  // Taken with the table open but before its window, so what the last line compares is the work
  // the window itself added.
  const std::size_t baseline = runloop::RunLoop::main().pendingCount();
  auto w = open(7);
  // Weak, so that the case can tell whether anything else, such as a waiting timer, still keeps
  // the controller alive.
  std::weak_ptr<PokerTableController> controller = w.controller;
  send([](engine::PokerGameHandleDelegate& d) { d.showCardsQuestion(msg(7, kUserId, 5)); });
  // Held on purpose beyond the window's end, so its timers can still be counted afterwards.
  auto popup = w.controller->askShowCardPopup();
  advance(2);
  EXPECT_EQ(popup->seconds, 3);
  // A second question takes the place of the first: its own seconds, still one timer.
  send([](engine::PokerGameHandleDelegate& d) { d.showCardsQuestion(msg(7, kUserId, 4)); });
  // The first question had come down to 3; the second starts from its own 4. One second later a
  // single timer shows 3, where two would show 2.
  EXPECT_EQ(popup->seconds, 4);
  EXPECT_EQ(popup->timers.count(), 1u);
  advance(1);
  EXPECT_EQ(popup->seconds, 3) << "two timers would have counted twice";
  // The window closes with the question up: nothing of it is left waiting.
  w.window->setRootViewController(nullptr);
  w = {};
  EXPECT_EQ(popup->timers.count(), 0u);
  // The case's own hold on the popup is dropped before the final checks, and ten seconds pass so
  // that work already queued can run out.
  popup.reset();
  advance(10);
  EXPECT_TRUE(controller.expired());
  EXPECT_EQ(runloop::RunLoop::main().pendingCount(), baseline);
}

TEST_F(TablePotsAndOffersTest, ATournamentResultReplacesTheLastAndOnlyTheUserHearsIt) {
  table(7);
  auto w = open(7);
  // The result names another player, so the user gets no popup.
  send([](engine::PokerGameHandleDelegate& d) { d.tournamentFinishedForPlayer({kOther, "You came 4th", "Finished"}); });
  EXPECT_EQ(w.controller->tournamentEndPopup(), nullptr);
  send([](engine::PokerGameHandleDelegate& d) { d.tournamentFinishedForPlayer({kUserId, "You came 4th", "Done"}); });
  auto first = w.controller->tournamentEndPopup();
  ASSERT_TRUE(first && first->isShowing());
  send([](engine::PokerGameHandleDelegate& d) { d.tournamentFinishedForPlayer({kUserId, "You came 3rd", "Done"}); });
  auto second = w.controller->tournamentEndPopup();
  ASSERT_NE(first, second);
  EXPECT_EQ(second->bottomText, "You came 3rd");
  // The earlier popup is out of the view tree, not just covered by the new one.
  EXPECT_EQ(first->superview(), nullptr);
  // Once the controller stops observing, it lets go of the popup that is still up.
  w.controller->removeObserving();
  EXPECT_EQ(w.controller->tournamentEndPopup(), nullptr);
}

TEST_F(TablePotsAndOffersTest, TournamentOffersShowForTheUserWithTheirAnswers) {
  auto t = table(7);
  t->isTournament = true;
  t->summary.rebuy = true;
  t->summary.rebuysAllowed = 3;
  t->summary.rebuysUsed = 2;
  t->summary.rebuyCost = 500;
  t->summary.rebuyChips = 1500;
  auto w = open(7);
  // A rebuy for somebody else does nothing.
  ServerMsg rebuy = msg(7);
  // The ids of the players who may rebuy travel as numbers, hence the doubles. The user is offered
  // one only if his own id is in the list, wherever it stands.
  rebuy.numbers = std::vector<double>{static_cast<double>(kOther)};
  send([&](engine::PokerGameHandleDelegate& d) { d.rebuyNeeded(rebuy); });
  EXPECT_FALSE(w.controller->rebuyPopupView()->isShowing());
  rebuy.numbers = std::vector<double>{static_cast<double>(kOther), static_cast<double>(kUserId)};
  send([&](engine::PokerGameHandleDelegate& d) { d.rebuyNeeded(rebuy); });
  const auto& offer = w.controller->rebuyPopupView();
  ASSERT_TRUE(offer->isShowing());
  EXPECT_EQ(offer->type(), AddonRebuyPopupView::Type::rebuy);
  // One rebuy left: no double rebuy.
  ASSERT_EQ(offer->answerButtons().size(), 2u);
  int rebuys = 0;
  // The offer's handler is swapped for a counter, so the tap is seen without a rebuy going out.
  offer->onRebuy = [&] { ++rebuys; };
  offer->answerButtons()[1]->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(rebuys, 1);
  advance(1);
  EXPECT_FALSE(offer->isShowing());

  // The same view serves the add-on: closed after the rebuy, it comes up again with the other
  // type.
  send([](engine::PokerGameHandleDelegate& d) { d.addonOffered(msg(7, kUserId)); });
  ASSERT_TRUE(offer->isShowing());
  EXPECT_EQ(offer->type(), AddonRebuyPopupView::Type::addon);
  EXPECT_EQ(offer->answerButtons().size(), 2u);
}

TEST_F(TablePotsAndOffersTest, TheEndOfATournamentAndAMixedGamesVariantReachOnlyTheirTable) {
  auto t = table(7);
  t->isTournament = true;
  t->summary.tournamentID = 9100;
  engine::MixTablesDetails mixed;
  mixed.tableID = 7;
  mixed.rotation = {engine::MixTableRotation{}, engine::MixTableRotation{}};
  mixed.rotation[1].variant = 10;
  mixed.rotation[1].doubleBoard = true;
  // Points at the second game of the rotation, the only one with a variant and a double board, so
  // a notice built from the first entry would not match.
  mixed.currentIndex = 1;
  t->summary.mixedDetails = mixed;
  auto w = open(7);
  auto shows = [&](const std::string& text) {
    return ui::dumpTree(w.controller->view()).find(text) != std::string::npos;
  };
  send([](engine::PokerGameHandleDelegate& d) { d.tournamentEnded(9999); });
  EXPECT_EQ(w.controller->presentedViewController(), nullptr) << "another tournament";
  send([](engine::PokerGameHandleDelegate& d) { d.tournamentEnded(9100); });
  EXPECT_NE(w.controller->presentedViewController(), nullptr);

  // The expected text is the current variant's name with the suffix for a double board.
  const std::string variant = engine::getStringName(*mixed.variant()) + ", DB";
  // Table 8 is not the one open here, so its change must not show in this window.
  send([](engine::PokerGameHandleDelegate& d) { d.mixedVariantChanged(msg(8)); });
  EXPECT_FALSE(shows(variant));
  send([](engine::PokerGameHandleDelegate& d) { d.mixedVariantChanged(msg(7)); });
  // Half a second lets the notice come in; by 3 s in all its two seconds and its leaving are over.
  advance(0.5);
  EXPECT_TRUE(shows(variant));
  advance(2.5);
  EXPECT_FALSE(shows(variant)) << "gone after its two seconds";
}

TEST_F(TablePotsAndOffersTest, TheRabbitHuntingButtonNamesItsPrice) {
  struct Case {
    engine::RabbitHuntingPricer::Price price;
    std::string title;
  };
  engine::Currency usd;
  usd.id = 1;
  usd.code = "USD";
  // The divider turns the price into currency units: 250 / 100 is shown as 2.50. The currency is
  // registered first because the price names it only by its id, 1.
  usd.divider = 100;
  engine::Currency::registerCurrency(usd);
  // A free hunt with a count names it in brackets; without a count the title is the bare label.
  for (const Case& c : {Case{engine::RabbitHuntingPricer::Free{3}, "Rabbit hunting(3 free)"},
                        Case{engine::RabbitHuntingPricer::Free{}, "Rabbit hunting"},
                        Case{engine::RabbitHuntingPricer::Paid{1, 250}, "Rabbit hunting 2.50 USD"}}) {
    engine::RabbitHuntingPricer::shared().price = c.price;
    EXPECT_EQ(PokerTableController::rabbitHuntingTitle(), c.title);
  }
  // The pricer and the registered currencies are shared by the whole process, so both are put
  // back. The titles are checked with EXPECT, which lets a failing case still reach these lines.
  engine::RabbitHuntingPricer::shared().reset();
  engine::Currency::clearRegisteredForTesting();
}

}  // namespace
}  // namespace app
