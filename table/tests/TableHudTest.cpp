/*
 * Edits the model of one open poker table and checks what its screen then shows and which draw
 * requests go out through the socket. A typical test sets fields on the shared table model, calls
 * updateHUD on the controller and reads the widgets through screen(). The draw tests also work the
 * card chooser on the felt and the pre-check, while the timer tests move time on with advance and
 * count log lines. Session, skin, table manager and socket are process-wide singletons, so what a
 * test puts there reaches the controller without being passed in.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using engine::PlayerStatus;
using engine::R2TState;

// One window at table 7 with the user at seat 0 (cards AS KD) and a player at seat 1.
class TableHudTest : public testing::OpenTablesTest {
 protected:
  // drawsSent compares each draw's table id with this, so a draw sent for another table shows up
  // as a mismatch.
  static constexpr int64_t kTable = 7;

  // The order matters: seatUser sets up the game that the lines after it write into, and showTable
  // comes last so that the table's load already finds both players. The five cards give the draw
  // tests positions 0 to 4 and the strength timer a hand without a pair.
  TableHudTest() {
    table = openTable(kTable, "Gamma");
    table->summary.seatCount = 2;
    table->summary.seatPositions = {5, 0};
    seatUser(*table, {"AS", "KD", "QH", "JC", "9S"});
    table->game->players[1].id = 903;
    table->game->players[1].name = "Oskar";
    window = ui::View::make<ui::Window>(ui::Size{900, 640});
    controller = showTable(kTable, *window);
  }

  const TableScreen& screen() const { return *controller->screen(); }
  std::string sitoutTitle() const {
    auto title = screen().backOrSitoutBtn->attributedTitle(ui::ControlState::normal);
    return title ? title->text : "<none>";
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<PokerTableController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TableHudTest, TheSitOutButtonIsTitledWithTheUsersStatus) {
  const struct {
    std::optional<PlayerStatus> status;
    std::string title;
  } cases[] = {
      {std::nullopt, ""},
      {PlayerStatus::playing, engine::clean("PLAYERSTATUS.PLAYING")},
      {PlayerStatus::sittingOut, engine::clean("PLAYERSTATUS.SITTINGOUT")},
      {PlayerStatus::sitOutNextHand, engine::clean("PLAYERSTATUS.SITOUTNEXTHAND")},
      {PlayerStatus::noChips, engine::clean("PLAYERSTATUS.NOCHIPS")},
      {PlayerStatus::none, ""},
  };
  for (const auto& c : cases) {
    table->playerStatus = c.status;
    controller->updateHUD();
    // The -1 in the failure message stands for no status at all, which is a separate case from
    // PlayerStatus::none although both give an empty title.
    EXPECT_EQ(sitoutTitle(), c.title) << "status " << (c.status ? static_cast<int>(*c.status) : -1);
  }
}

// A hand number of 0 hides its view, and a previous number of 0 counts the same as none. With 42
// and 41 the screen reads "Hand ID: 42" and "Previous\n41"; the same pair in a replay keeps only
// the first.
TEST_F(TableHudTest, HandNumbersFollowTheGameAndTheReplayHidesThePreviousHand) {
  const struct {
    int64_t hand;
    std::optional<int64_t> previous;
    bool replay;
    std::optional<std::string> current;    // nothing: hidden
    std::optional<std::string> previousT;  // nothing: hidden
  } cases[] = {
      {0, std::nullopt, false, std::nullopt, std::nullopt}, {41, std::nullopt, false, "Hand ID: 41", std::nullopt},
      {41, 0, false, "Hand ID: 41", std::nullopt},          {42, 41, false, "Hand ID: 42", "Previous\n41"},
      {0, 41, false, std::nullopt, "Previous\n41"},         {42, 41, true, "Hand ID: 42", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("hand " + std::to_string(c.hand) + (c.replay ? " replay" : ""));
    table->game->handNumber = c.hand;
    table->game->previousHandNumber = c.previous;
    table->isReplay = c.replay;
    controller->updateHUD();
    EXPECT_EQ(screen().currentHandView->isHidden(), !c.current);
    // A hidden view must have lost its text too. The cases share one screen, so hand 0 after hand
    // 42 would otherwise still carry "Hand ID: 42".
    EXPECT_EQ(screen().currentHandView->text(), c.current.value_or(""));
    EXPECT_EQ(screen().previousHandView->isHidden(), !c.previousT);
    EXPECT_EQ(screen().previousHandView->label->text(), c.previousT.value_or(""));
  }
}

// The badge's star and text share its 90-point frame: a long hand number still shows whole, beside
// the star, on the frame and in the window, whatever the window's size.
TEST_F(TableHudTest, ThePreviousHandBadgeShowsItsWholeTextInsideTheWindow) {
  // A hundredth of a point of slack, so that rounding in the layout's floating-point sums doesn't
  // count as overflow.
  constexpr double kEps = 0.01;
  // Edges that touch count as inside; only a part sticking out by more than kEps fails.
  const auto inside = [](const ui::Rect& inner, const ui::Rect& outer) {
    return inner.minX() >= outer.minX() - kEps && inner.maxX() <= outer.maxX() + kEps &&
           inner.minY() >= outer.minY() - kEps && inner.maxY() <= outer.maxY() + kEps;
  };
  // The first size is the one the fixture opens with. The others are narrower, larger and taller
  // than wide, so the badge is checked under different proportions as well as scales.
  for (ui::Size size : {ui::Size{900, 640}, ui::Size{675, 600}, ui::Size{1350, 1200}, ui::Size{600, 1000}}) {
    // The numbers have 2, 12 and 13 digits, from a text that fits easily to one that has to be
    // fitted. The casts give the list one element type, since a plain 41 would be an int.
    for (int64_t previous : {int64_t{41}, int64_t{100000100001}, int64_t{1000009000001}}) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " hand " +
                   std::to_string(previous));
      window->setSize(size);
      table->game->handNumber = previous + 1;
      table->game->previousHandNumber = previous;
      controller->updateHUD();
      // The new size and text only take effect on the frames once layout has run, so it must come
      // before the rectangles are read.
      window->layoutIfNeeded();
      const auto& badge = *screen().previousHandView;
      const auto& label = *badge.label;
      ASSERT_FALSE(badge.isHidden());
      // The three rectangles come from different views. Converting them all to the same target,
      // nullptr, makes them comparable with each other and with the window's bounds.
      const ui::Rect frame = badge.convertRectTo(badge.bounds(), nullptr);
      const ui::Rect star = badge.bgView->convertRectTo(badge.bgView->bounds(), nullptr);
      // Takes the area the label gives its text, not the label's whole bounds, so padding isn't
      // mistaken for room the text can use.
      const ui::Rect text = label.convertRectTo(label.textRect(label.bounds()), nullptr);
      const auto layout = label.currentLayout();
      EXPECT_TRUE(inside(frame, window->bounds()));
      EXPECT_TRUE(inside(text, frame));
      EXPECT_LE(text.maxX(), star.minX() + kEps) << "the text runs under the star";
      // Whole: both lines, each no wider and the two no taller than the label gives them.
      EXPECT_EQ(layout->lineCount(), 2);
      EXPECT_LE(layout->size().width, text.width() + kEps);
      EXPECT_LE(layout->size().height, text.height() + kEps);
    }
  }
}

// The state at the user's seat wins over the user's preference, and with neither the label counts
// as off. For example, on at the table with a preference of alwaysAsk gives "R2T" in the colour of
// on. Off and on share the same text, so only the colour check tells them apart.
TEST_F(TableHudTest, RunItTwiceReadsTheTableStateThenTheUsersDefault) {
  const struct {
    std::optional<R2TState> atTable, preference;
    std::string text;
    R2TState colour;
  } cases[] = {
      {std::nullopt, std::nullopt, "R2T", R2TState::off},
      {std::nullopt, R2TState::alwaysAsk, "R2T?", R2TState::alwaysAsk},
      {std::nullopt, R2TState::on, "R2T", R2TState::on},
      {R2TState::on, R2TState::alwaysAsk, "R2T", R2TState::on},
      {R2TState::alwaysAsk, R2TState::off, "R2T?", R2TState::alwaysAsk},
  };
  for (const auto& c : cases) {
    table->game->players[0].r2tState = c.atTable;
    // The session's user is copied, changed and set again, so the rest of the user stays as it was
    // signed in.
    engine::UserModel user = *engine::SessionManager::shared().currentUser();
    user.preferences.r2tPreference = c.preference;
    engine::SessionManager::shared().setUser(user);
    controller->updateHUD();
    EXPECT_EQ(screen().r2tLabel->text(), c.text) << static_cast<int>(c.colour);
    EXPECT_EQ(screen().r2tLabel->textColor(), ui::Color::from(engine::selectedLabelColor(c.colour)));
  }
  // Nobody logged in: the preference counts as absent.
  engine::SessionManager::shared().resetForTesting();
  // The last case left alwaysAsk at the seat, which would give "R2T?" whatever the preference, so
  // it has to be cleared first.
  table->game->players[0].r2tState = std::nullopt;
  controller->updateHUD();
  EXPECT_EQ(screen().r2tLabel->text(), "R2T");
}

TEST_F(TableHudTest, TheBlindsLabelIsTheTitleInAccentOverTheBlinds) {
  engine::Skin::shared().showsBlindAndNameLabel = true;
  table->summary.smallBlind = 5;
  table->summary.bigBlind = 10;
  controller->updateHUD();
  // The expected blinds come from the model instead of a literal, so the check doesn't depend on
  // how amounts are formatted.
  const auto [title, blinds] = table->titleAndBlinds();
  const ui::AttributedString shown = screen().blindAndNameLabel->attributedText();
  ASSERT_EQ(shown.text, "Gamma\n" + blinds);
  // With empty blinds the comparison above would pass on the title and a line break alone.
  ASSERT_FALSE(blinds.empty());
  ASSERT_GE(shown.runs.size(), 2u);
  // The first run must start the text and the last must end it, so the accent colour opens on the
  // title and the primary colour closes on the blinds.
  EXPECT_EQ(shown.runs.front().start, 0u);
  EXPECT_EQ(shown.runs.front().attributes.color, design::Colors::accentText());
  EXPECT_EQ(shown.runs.back().attributes.color, design::Colors::primaryText());
  EXPECT_EQ(shown.runs.back().start + shown.runs.back().length, shown.length());
  // The game container has a label of its own, which joins the same two parts on one line with a
  // dash.
  EXPECT_EQ(controller->gameContainer()->blindAndNameLabel->text(), "Gamma - " + blinds);
}

// ---- The draw ----

class TableDrawTest : public TableHudTest {
 protected:
  // The window is already open at this point, so the tests call updateHUD before they read the
  // draw buttons. Hand 314 is the number drawsSent expects, and takeSent forgets what opening the
  // table sent.
  TableDrawTest() {
    table->isTripleDraw = true;
    table->isDrawRound = true;
    table->game->handNumber = 314;
    takeSent();
  }
  // The card positions of every draw sent since the last look; -1 for a draw of another hand
  // or table.
  std::vector<std::vector<int>> drawsSent() {
    // Each inner vector is one request. Standing pat is therefore {{}}, one request with no cards,
    // while {} means that nothing was sent.
    std::vector<std::vector<int>> out;
    for (const auto& r : engine::Socket::shared().sentRequests()) {
      if (r.name != "table.returnCards") continue;
      // A draw for the wrong hand or table is recorded as -1, which is no card position, so the
      // caller's comparison fails instead of the draw being silently skipped.
      if (foundation::jsonInt(r.payload, "tableId") != kTable || foundation::jsonInt(r.payload, "handNumber") != 314)
        out.push_back({-1});
      else
        out.push_back(r.payload.at("cards").get<std::vector<int>>());
    }
    // Clearing makes the next call return later draws only. It also drops the requests of other
    // names that the loop passed over.
    engine::Socket::shared().clearSentRequests();
    return out;
  }
  viewlayer::CardSelectionView& chooser() { return *controller->gameContainer()->cardSelectionView; }
  // The flag has to be set before updateTripleDrawSelection, which brings the chooser in line with
  // it. A failed ASSERT_TRUE ends this helper only, and the calling test goes on.
  void openChooser() {
    auto& felt = *controller->gameContainer();
    felt.openedTripleDraw = true;
    felt.updateTripleDrawSelection();
    ASSERT_TRUE(chooser().isShown());
  }
};

TEST_F(TableDrawTest, PickedCardsAreSentWithTheDrawButtonAndTheChooserCloses) {
  controller->updateHUD();
  EXPECT_FALSE(screen().tripleDrawButtonsView->isHidden());
  EXPECT_FALSE(screen().tripleDrawButtonsView->drawButton->isEnabled());  // nothing picked yet
  openChooser();
  chooser().toggleCard(3);
  // Picked as 3 and then 0, yet both the model and the request hold 0, 3: positions are kept in
  // ascending order.
  chooser().toggleCard(0);
  // The picks reach the table, the button counts them and the user's seat marks them.
  EXPECT_EQ(table->selectedDrawCards(), (std::vector<int>{0, 3}));
  EXPECT_EQ(screen().tripleDrawButtonsView->cardCount(), 2);
  EXPECT_TRUE(screen().tripleDrawButtonsView->drawButton->isEnabled());
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::discardSelected);

  screen().tripleDrawButtonsView->drawButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(drawsSent(), (std::vector<std::vector<int>>{{0, 3}}));
  // The model is still in its draw round here, so the chooser and the buttons go away because of
  // the send, not because the round ended.
  EXPECT_FALSE(chooser().isShown());
  EXPECT_FALSE(controller->gameContainer()->openedTripleDraw);
  EXPECT_TRUE(table->selectedDrawCards().empty());
  EXPECT_TRUE(screen().tripleDrawButtonsView->isHidden());
}

// The picked card 1 must not leak into the request, which still goes out, with an empty card list.
TEST_F(TableDrawTest, StandPatSendsNoCardEvenWithCardsPicked) {
  controller->updateHUD();
  openChooser();
  chooser().toggleCard(1);
  screen().tripleDrawButtonsView->standPatButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(drawsSent(), (std::vector<std::vector<int>>{{}}));
  EXPECT_FALSE(chooser().isShown());
}

// The controller's methods are called directly instead of through the buttons, so the refusal has
// to come from the controller and not from a hidden or disabled button.
TEST_F(TableDrawTest, NothingIsSentOutsideTheUsersDraw) {
  const struct {
    const char* name;
    void (*set)(engine::ActiveTableModel&);
  } cases[] = {
      {"no draw round", [](engine::ActiveTableModel& t) { t.isDrawRound = false; }},
      {"a replay", [](engine::ActiveTableModel& t) { t.isReplay = true; }},
      {"not seated", [](engine::ActiveTableModel& t) { t.game->players[0].id = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unseated case overwrites the user's id in the game, so the whole game is copied and put
    // back. The two flags are restored one by one below.
    auto saved = *table->game;
    c.set(*table);
    controller->standPat();
    controller->drawSelectedCards();
    EXPECT_TRUE(drawsSent().empty());
    table->isDrawRound = true;
    table->isReplay = false;
    table->game = saved;
  }
  // The window's table is gone.
  engine::TableManager::shared().clear();
  // The fixture still holds the model, but the manager no longer knows it. The handlers for picks
  // and the pre-check must cope with that as well as the draw itself.
  controller->drawSelectedCards();
  controller->drawSelectionChanged({1});
  controller->preCheckToggled(true);
  EXPECT_TRUE(drawsSent().empty());
}

// Picks made while the toggle is on are copied to preCheckIndexes. Turning it off clears the
// pre-check but not the picks, so the two lists can differ.
TEST_F(TableDrawTest, ThePreCheckFollowsThePicksUntilStandPatIsChosen) {
  table->drawUIState.precheckToggled = true;
  controller->updateHUD();
  EXPECT_FALSE(screen().precheckToggleView->isHidden());

  controller->drawSelectionChanged({2, 4});
  EXPECT_EQ(table->drawUIState.preCheckIndexes, (std::vector<int>{2, 4}));
  EXPECT_TRUE(screen().precheckToggleView->isOn());

  // Turned off: the pre-check is cleared, the picks stay.
  screen().precheckToggleView->toggle->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(table->drawUIState.preCheck, engine::DrawUIState::PreCheck::cleared);
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::none);
  EXPECT_EQ(table->selectedDrawCards(), (std::vector<int>{2, 4}));
  EXPECT_FALSE(screen().precheckToggleView->isOn());

  // Standing pat ahead of the draw is kept when the picks change afterwards.
  controller->drawSelectionChanged({});
  // An empty pick list means standing pat, and that choice sticks: picking card 1 afterwards
  // raises the button's count to 1 but changes neither the action nor the pre-check's positions.
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::standPat);
  controller->drawSelectionChanged({1});
  EXPECT_EQ(table->preDrawAction, engine::PreDrawAction::standPat);
  EXPECT_TRUE(table->drawUIState.preCheckIndexes.empty());
  // The chooser on the felt shows the table's picks.
  EXPECT_EQ(screen().tripleDrawButtonsView->cardCount(), 1);
}

// ---- The hand-strength timer ----

std::size_t linesWith(const foundation::LogCapture& logs, std::string_view text) {
  std::size_t n = 0;
  // Counts messages equal to the whole text, not those containing it; each comparison adds 0 or 1.
  for (const auto& line : logs.lines()) n += line.message == text;
  return n;
}

TEST_F(TableHudTest, TheStrengthTimerShowsTheHandEveryTwoSecondsWhileTheUserHoldsOne) {
  foundation::LogCapture logs;
  auto& label = *screen().hsLabelView;
  ASSERT_TRUE(controller->strengthTimerRunning()) << "the table's load starts it";
  controller->startStrengthTimer();  // a second start schedules no second timer
  controller->updateHUD();
  EXPECT_TRUE(label.isHidden()) << "nothing before the first tick";
  advance(1.9);
  EXPECT_EQ(linesWith(logs, "Strength UI Timer tick."), 0u);
  advance(0.1);
  // The time adds up to exactly 2.0 seconds. One line, not two, also shows that the second start
  // added no timer.
  EXPECT_EQ(linesWith(logs, "Strength UI Timer tick."), 1u);
  EXPECT_EQ(controller->currentStrengthShowing(), engine::StrenghShowType::textAndDetail);
  EXPECT_FALSE(label.isHidden());
  // A K Q J 9 lacks the ten for a straight and mixes suits, so it ranks as a high card and the
  // detail lists the five ranks from the top.
  EXPECT_EQ(label.nameLabel->text(), engine::clean("HAND.HIGHCARD"));
  EXPECT_EQ(label.detailLabel->text(), "A K Q J 9");

  // Folded: the next tick takes it away, and a refresh between ticks keeps what the tick chose.
  table->game->players[0].isFolded = true;
  advance(2.0);
  EXPECT_TRUE(label.isHidden());
  table->game->players[0].isFolded = false;
  controller->updateHUD();
  // The user holds a hand again, but the label changes on a tick only. Ticks fall at 2, 4 and 6
  // seconds: shown, hidden, shown, which makes the three lines counted at the end.
  EXPECT_TRUE(label.isHidden());
  advance(2.0);
  EXPECT_FALSE(label.isHidden());
  EXPECT_EQ(linesWith(logs, "Strength UI Timer tick."), 3u);
}

TEST_F(TableHudTest, TheStrengthTimerStopsWhenTheTableGoesAndCanStartAgain) {
  ASSERT_TRUE(controller->strengthTimerRunning());
  foundation::LogCapture logs;
  // Nothing tells the timer that the table is gone. It finds out on its next tick and stops
  // itself, which the log lines below follow step by step.
  engine::TableManager::shared().clear();
  advance(2.0);
  const std::vector<std::string> expected{"Strength UI Timer tick.",
                                          "Tried strength timer when active table was nil inside existing "
                                          "PokerTableController",
                                          "Stopping manually.", "Strength UI Timer stopped."};
  std::vector<std::string> said;  // the timer's lines among the window's others
  for (const auto& line : logs.lines())
    if (std::find(expected.begin(), expected.end(), line.message) != expected.end()) said.push_back(line.message);
  // Comparing the whole list checks the order of the lines and that each was logged once.
  EXPECT_EQ(said, expected);
  EXPECT_FALSE(controller->strengthTimerRunning());
  logs.clear();
  // Long enough for five ticks, had the timer still been running.
  advance(10);
  EXPECT_EQ(linesWith(logs, "Strength UI Timer tick."), 0u) << "stopped for good";
  controller->startStrengthTimer();
  EXPECT_TRUE(controller->strengthTimerRunning());
  // The timer was started again without a table, and removeObserving stops it before its first
  // tick, so this stop doesn't depend on a tick noticing anything.
  controller->removeObserving();
  EXPECT_FALSE(controller->strengthTimerRunning());
  advance(10);
  EXPECT_EQ(linesWith(logs, "Strength UI Timer tick."), 0u);
}

// ---- Waiting list ----

TEST_F(TableHudTest, EachRefreshShowsTheTablesWaitingListAndTitlesItsButton) {
  auto& list = *screen().waitingListView;
  // Reads the rows in the order they are arranged, so the comparison covers order as well as
  // content.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& row : list.namesStack()->arrangedSubviews())
      out.push_back(std::dynamic_pointer_cast<viewlayer::LabelText>(row)->text());
    return out;
  };
  const struct {
    std::vector<std::string> waiting;
    std::string button;
  } cases[] = {
      {{"ann", "bob"}, engine::clean("BUTTON.JOIN")},
      {{"ann", "demo"}, engine::clean("BUTTON.LEAVE")},
      {{}, engine::clean("BUTTON.JOIN")},
  };
  // The cases run on one screen, so the empty list at the end also checks that the earlier rows
  // are removed. The button offers to leave once "demo", the signed-in user's name, is on the
  // list.
  for (const auto& c : cases) {
    table->summary.waitingList = c.waiting;
    controller->updateHUD();
    EXPECT_EQ(names(), c.waiting);
    EXPECT_EQ(list.joinLeaveButton->title(ui::ControlState::normal), c.button);
  }
  // The same names again keep their rows.
  table->summary.waitingList = {"ann"};
  controller->updateHUD();
  // Holding the row keeps it alive, so a newly built one couldn't have the same address and pass
  // for it.
  auto row = list.namesStack()->arrangedSubviews().at(0);
  controller->updateHUD();
  EXPECT_EQ(list.namesStack()->arrangedSubviews().at(0), row);
}

// ---- The draw chosen ahead ----

TEST_F(TableDrawTest, APreCheckedDrawGoesByItselfWhenTheUsersDrawBegins) {
  const struct {
    const char* name;
    std::vector<int> picks;
    bool toggledOn;
    int64_t drawer;
    std::vector<std::vector<int>> sent;
  } cases[] = {
      {"cards chosen ahead", {1, 3}, true, kUserId, {{1, 3}}},
      {"standing pat chosen ahead", {}, true, kUserId, {{}}},
      {"the toggle off", {1, 3}, false, kUserId, {}},
      {"another player's draw", {1, 3}, true, 903, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a blank state, since the toggle, the action and the turn of the case
    // before would otherwise decide this one.
    table->drawUIState = engine::DrawUIState{};
    table->preDrawAction = engine::PreDrawAction::none;
    table->setCurrentCardsReturnTurn(nullptr);
    // Another player draws first: the user chooses ahead.
    table->isDrawRound = false;
    table->drawUIState.precheckToggled = true;
    controller->updateHUD();
    controller->drawSelectionChanged(c.picks);
    controller->preCheckToggled(c.toggledOn);
    EXPECT_EQ(controller->preCheckDrawManager().isToggled(), c.toggledOn);
    // Called to empty the record, so that the check after the turn sees only what the turn itself
    // sent.
    drawsSent();

    table->isDrawRound = c.drawer == kUserId;
    auto turn = std::make_shared<engine::PlayerTurnCardsReturnChange>(kTable, c.drawer, 15);
    // The model gets the turn before the controller is told of it, so both agree on whose draw it
    // is.
    table->setCurrentCardsReturnTurn(turn);
    controller->cardsReturnTurnStarted(*turn);
    EXPECT_EQ(drawsSent(), c.sent);
    // Sent: the buttons stay away; otherwise the user's draw shows them.
    EXPECT_EQ(screen().tripleDrawButtonsView->isHidden(), !c.sent.empty() || c.drawer != kUserId);
    // Once a draw has gone out by itself the toggle must be off, or it would apply to a later draw
    // as well. Cases that send nothing aren't restricted here.
    EXPECT_FALSE(controller->preCheckDrawManager().isToggled() && !c.sent.empty()) << "the toggle is spent";
  }
  table->setCurrentCardsReturnTurn(nullptr);
}

TEST_F(TableDrawTest, TurningThePreCheckOnClosesTheChooser) {
  // Outside the draw round, so turning the pre-check on stores the choice. The chooser closes, but
  // card 2, picked in it, must survive as the pre-check's position.
  table->isDrawRound = false;
  table->drawUIState.precheckToggled = true;
  controller->updateHUD();
  openChooser();
  chooser().toggleCard(2);
  controller->preCheckToggled(true);
  EXPECT_FALSE(chooser().isShown());
  EXPECT_FALSE(controller->gameContainer()->openedTripleDraw);
  EXPECT_EQ(table->drawUIState.preCheckIndexes, (std::vector<int>{2}));
}

}  // namespace
}  // namespace app
