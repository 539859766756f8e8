/*
 * Drives table windows with server events and notifications, then compares what each window shows
 * with what it should show. The fixture builds the table models, opens a controller in a window
 * for each, and takes snapshots of the felt. A test usually changes the model first and then
 * announces the change, either through the shared message handler, which reaches every registered
 * window, or by calling one controller directly. Because the handler, the table manager, the
 * notification listeners and the run loop are shared, the tests also check that a window ignores
 * other tables' news and leaves no registration behind when it closes.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ObservableClass.h"
#include "platform/engine/table/TableWire.h"
#include "platform/runloop/RunLoop.h"
#include "table/PokerTableController.h"
#include "table/seat/PokerPlayerCell.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using engine::ServerMsg;
using foundation::Json;

// Three windows on three tables; each has the user at seat 0 and a player at seat 1.
class TableGameEventsTest : public testing::OpenTablesTest {
 protected:
  static constexpr int64_t kOther = 903;

  struct Window {
    std::shared_ptr<PokerTableController> controller;
    std::shared_ptr<ui::Window> window;
  };

  // seatUser has to run before the lines that fill players[1], since they write into the game
  // state it sets up.
  std::shared_ptr<engine::ActiveTableModel> table(int64_t id) {
    auto t = openTable(id, "Table " + std::to_string(id));
    t->summary.seatCount = 2;
    t->summary.seatPositions = {5, 0};
    seatUser(*t, {"AS", "KD"});
    t->game->players[1].id = kOther;
    t->game->players[1].name = "Oskar";
    t->game->players[1].chips = 500;
    return t;
  }

  Window open(int64_t id) {
    Window w;
    w.window = ui::View::make<ui::Window>(ui::Size{800, 600});
    w.controller = showTable(id, *w.window);
    return w;
  }

  // Fills only what a test cares about; without a player the message carries none. What value
  // means depends on the event: 40 is the bet in playerBid, while 3 is the number of seconds in
  // showCardsQuestion.
  static ServerMsg msg(int64_t table, std::optional<int64_t> player = std::nullopt, int code = 0, int64_t value = 0) {
    ServerMsg m;
    m.tableID = table;
    m.playerID = player;
    m.code = code;
    m.value = value;
    return m;
  }
  // The two keys spell their ending differently, tableId but playerID, and the payloads written
  // out in the tests below follow the same spelling.
  static Json json(int64_t table, int64_t player) { return Json{{"tableId", table}, {"playerID", player}}; }

  // What a window shows that the events change.
  struct Shown {
    std::optional<int> active;
    std::string status, pot;
    int64_t otherBet = 0;
    // The defaulted comparison covers each member, so a field added here joins the "nothing
    // changed" checks without further work.
    bool operator==(const Shown&) const = default;
  };
  // Copies the values out of the views, so a snapshot stays as it was while the window moves on. A
  // missing chip cell and a chip without an amount both give a bet of 0.
  static Shown shown(const Window& w) {
    const auto& felt = *w.controller->gameContainer();
    Shown s;
    s.active = felt.activeIndex();
    s.status = felt.tableTextDetailLabel->text();
    s.pot = felt.potAmountlabel->text();
    if (auto chip = felt.chipCellWithTag(1)) s.otherBet = chip->amount().value_or(0);
    return s;
  }
};

TEST_F(TableGameEventsTest, AnEventOfAnotherTableChangesNothingInTheOtherWindows) {
  auto a = table(7), b = table(8), c = table(9);
  auto wa = open(7), wb = open(8), wc = open(9);
  // One snapshot serves both idle windows: tables 8 and 9 are set up alike, and Shown leaves out
  // the name, the one thing in which they differ.
  const Shown before = shown(wb);

  // Table 7 changes; the events reach every window.
  a->game->players[1].betAmount = 40;
  a->game->pots = {engine::PotDetail{120, false}};
  a->status = engine::GameStatusType::flop;
  auto& handler = engine::ServerMessageHandler::shared();
  // dispatch hands the call to all three controllers, so it is each controller's own check of the
  // table id that keeps windows 8 and 9 still.
  handler.dispatch(
      [](engine::PokerGameHandleDelegate& d) { d.turnStarted(engine::PlayerTurnChange(7, kOther, 20, 20, false)); });
  handler.dispatch([](engine::PokerGameHandleDelegate& d) { d.playerBid(msg(7, kOther, 15, 40)); });
  handler.dispatch([](engine::PokerGameHandleDelegate& d) {
    d.gameStatusChanged(engine::GameStatusChange{7, engine::GameStatusType::flop});
  });
  // Checked before the bets are collected, because afterwards the seat's bet is 0 again and a bet
  // that never showed would go unnoticed.
  EXPECT_EQ(shown(wa).otherBet, 40);
  // Gathered, the bet leaves the seat for the pot.
  handler.dispatch([](engine::PokerGameHandleDelegate& d) { d.betsCollected(Json::object(), 7); });

  EXPECT_EQ(shown(wa).active, 1);
  EXPECT_EQ(shown(wa).status, engine::stringValue(engine::GameStatusType::flop));
  EXPECT_EQ(shown(wa).otherBet, 0);
  EXPECT_FALSE(shown(wa).pot.empty());
  EXPECT_EQ(shown(wb), before);
  EXPECT_EQ(shown(wc), before);

  // Events that carry no table (or a table the message lacks) change nothing either.
  handler.dispatch([](engine::PokerGameHandleDelegate& d) { d.playerBid(msg(0, kOther, 15, 40)); });
  // Here the table id is left as the message's constructor sets it, whereas the bid above names
  // table 0 outright.
  ServerMsg noTable;
  noTable.playerID = kOther;
  handler.dispatch([&](engine::PokerGameHandleDelegate& d) { d.turnTimerStarted(noTable); });
  EXPECT_EQ(shown(wb), before);
  EXPECT_EQ(shown(wc), before);
  EXPECT_EQ(shown(wa).active, 1);
}

TEST_F(TableGameEventsTest, TheReplayersWindowHearsOnlyTheReplayersEvents) {
  auto real = table(7);
  // The real table and the replayed one are both registered, so window and event must be matched
  // by id; being a known table is not enough.
  auto replay = table(engine::kReplayerTableID);
  replay->isReplay = true;
  auto w = open(engine::kReplayerTableID);
  EXPECT_TRUE(w.controller->isEventForThisTable(engine::kReplayerTableID));
  EXPECT_FALSE(w.controller->isEventForThisTable(7));
  // A felt that lost its table is attached again by the next event.
  w.controller->gameContainer()->tableData.reset();
  auto plain = open(7);
  plain.controller->gameContainer()->tableData.reset();
  // isEventForThisTable does more than compare ids: it also gives a felt whose weak tableData has
  // run empty its table back, which the next line confirms.
  EXPECT_TRUE(plain.controller->isEventForThisTable(7));
  EXPECT_EQ(plain.controller->gameContainer()->tableData.lock(), real);
}

// The user's cards change (a stud street dealt): the user's seat shows the new ones at once, as
// another player's seat does, not the hand it showed before.
TEST_F(TableGameEventsTest, TheUsersNewCardsShowAtTheirSeat) {
  auto t = table(7);
  auto w = open(7);
  // The cell is fetched before the event and kept, so the test passes only if the existing seat is
  // updated in place. It must grow from two card views to three, not merely swap the faces of two.
  auto cell = std::dynamic_pointer_cast<PokerPlayerCell>(w.controller->gameContainer()->cell(kUserId));
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->cardsView->cardViews.size(), 2u);
  t->game->players[0].cards = std::vector<std::optional<engine::Card>>{
      engine::Card::fromString("2C"), engine::Card::fromString("7D"), engine::Card::fromString("QH")};
  w.controller->playerCardsChanged(Json{{"tableId", 7}, {"playerID", kUserId}});
  // Drains the run loop before counting, so that work the event may have put there is done.
  runUntilIdle();
  ASSERT_EQ(cell->cardsView->cards.size(), 3u);
  EXPECT_EQ(cell->cardsView->cardViews.size(), 3u);
}

TEST_F(TableGameEventsTest, MalformedAndLateEventsEndQuietly) {
  auto t = table(7);
  auto w = open(7);
  const Shown before = shown(w);
  auto& c = *w.controller;
  // Members missing, seats unknown, codes outside the bid types.
  c.playerBid(msg(7, std::nullopt, 15, 40));
  c.playerBid(msg(7, kOther, 20, 40));
  c.playerChanged(msg(7, 123456));
  c.turnStarted(engine::PlayerTurnChange(7, 123456, 20, 20, false));
  // These payloads have the wrong shape: an array has no members to look up, "seven" is not an
  // integer id, and PlayerData is a bare number. A handler that read them unchecked could throw
  // and fail the test.
  c.playerStatusChanged(Json::array());
  c.playerCardsChanged(Json{{"tableId", "seven"}});
  c.buyChipsStatus(Json{{"tableId", 7}, {"PlayerData", 5}});
  c.rebuyNeeded(msg(7));
  c.chipsMovedToPot(msg(7, 123456, 0, 10));
  EXPECT_EQ(shown(w), before);

  // The table goes; its late events find nothing to change, and a rebuild of the seats leaves.
  engine::TableManager::shared().removeTable(7);
  // Removal takes the table out of the manager, but t still keeps the model alive, so the handlers
  // must go by the manager's answer. The snapshot reads views, not the model, and therefore still
  // works.
  c.playerBid(msg(7, kOther, 15, 40));
  c.gameStatusChanged(engine::GameStatusChange{7, engine::GameStatusType::handOver});
  c.potResults(engine::PotResult{{}, 7, 100, false, {}});
  c.tableCleared(7);
  EXPECT_EQ(shown(w), before);
  EXPECT_EQ(engine::ServerMessageHandler::shared().delegateCount(), 1u);
  // The late events before this left the window registered; rebuilding the seats without a table
  // is what makes it leave, taking the delegate count from 1 to 0.
  c.reconstructPlayersAndChips(json(7, kUserId));
  EXPECT_EQ(engine::ServerMessageHandler::shared().delegateCount(), 0u);
}

TEST_F(TableGameEventsTest, TheHudFollowsTheTablesFlagsOnEveryRefresh) {
  struct Case {
    const char* name;
    bool tripleDraw;
    engine::GameStatusType status;
    int64_t pot;
    bool drawDetail, potText;
  };
  // The draw detail needs both a triple draw table and a running hand. The pot text needs an
  // amount above zero and a hand that is not over, so the third row hides it although 30 is in the
  // pot.
  const std::vector<Case> cases{
      {"hold'em pre-flop with a pot", false, engine::GameStatusType::preFlop, 30, false, true},
      {"draw game while a hand runs", true, engine::GameStatusType::preFlop, 30, true, true},
      {"hand over", true, engine::GameStatusType::handOver, 30, false, false},
      {"nothing in the pot", false, engine::GameStatusType::flop, 0, false, false},
  };
  auto t = table(7);
  auto w = open(7);
  int posts = 0;
  struct Listener : engine::ObservableClass {};
  Listener listener;
  listener.addListener(NotificationNames::tableUpdated, [&](const engine::Notification&) { ++posts; });
  const auto& felt = *w.controller->gameContainer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t->isTripleDraw = c.tripleDraw;
    t->status = c.status;
    t->game->pots = {engine::PotDetail{c.pot, false}};
    // Posts are counted from here because opening the window and the earlier rows may have posted
    // too; each refresh must add exactly one.
    const int before = posts;
    w.controller->tableChanged();
    // The two labels are hidden by different means: the detail label turns transparent through its
    // alpha, while the pot label uses the hidden flag. Checking the wrong property would prove
    // nothing.
    EXPECT_EQ(felt.tableTextDetailLabel->alpha(), c.drawDetail ? 1 : 0);
    EXPECT_EQ(felt.potAmountlabel->isHidden(), !c.potText);
    EXPECT_EQ(felt.blindAndNameLabel->text(), t->blindAndNameText());
    EXPECT_EQ(posts, before + 1);
  }
}

TEST_F(TableGameEventsTest, TheShowCardsQuestionCountsDownAndYesShowsTheCards) {
  table(7);
  table(8);
  auto w7 = open(7), w8 = open(8);
  takeSent();
  // Both windows hear the question, but only the one showing table 7 may ask it. The last
  // argument, 3, becomes the popup's starting count.
  engine::ServerMessageHandler::shared().dispatch(
      [](engine::PokerGameHandleDelegate& d) { d.showCardsQuestion(msg(7, kUserId, 0, 3)); });
  const auto& popup = w7.controller->askShowCardPopup();
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->seconds, 3);
  EXPECT_FALSE(w8.controller->askShowCardPopup()->isShowing());
  // Cancel shows nothing; yes asks the room to show them.
  popup->actionCompletion(0);
  EXPECT_TRUE(takeSent().empty());
  popup->actionCompletion(1);
  EXPECT_EQ(takeSent(), std::vector<std::string>{R"(table.showCards {"show":true,"tableId":7})"});
  // Unanswered, the question goes when its seconds are up.
  engine::ServerMessageHandler::shared().dispatch(
      [](engine::PokerGameHandleDelegate& d) { d.showCardsQuestion(msg(7, kUserId, 0, 2)); });
  // The question runs for 2 seconds; 3.5 goes past its end with room to spare for the last step of
  // the countdown.
  advance(3.5);
  EXPECT_FALSE(popup->isShowing());
}

TEST_F(TableGameEventsTest, TwentyWindowsOpenedAndClosedLeaveNoRegistrationBehind) {
  const std::vector<NotificationNames> heard{NotificationNames::mergeTable,        NotificationNames::currencyChanged,
                                             NotificationNames::reloadTable,       NotificationNames::tick,
                                             NotificationNames::showFold,          NotificationNames::showPasswordPopup,
                                             NotificationNames::replayTableUpdated};
  // Listeners are counted for the whole process, so the windows are measured against what was
  // registered before them and not against zero.
  std::vector<std::size_t> baseline;
  for (auto name : heard) baseline.push_back(engine::ObservableClass::listenerCount(name));
  // Every other window is at a private table with its prompt up, or mid-turn with a pot.
  for (int i = 0; i < 20; ++i) {
    auto t = table(100 + i);
    if (i % 2) {
      t->game.reset();
      t->summary.isPasswordProtected = true;
    } else {
      t->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(t->tableID, kOther, 600, 600, false));
    }
  }
  advance(1.0);
  // Taken once the tables exist and a second has passed, so that work waiting on the tables' own
  // account is part of the figure and is not blamed on the windows.
  const std::size_t pending = runloop::RunLoop::main().pendingCount();
  // Weak pointers let the test see whether a controller was destroyed without keeping it alive.
  std::vector<std::weak_ptr<PokerTableController>> gone;
  for (int i = 0; i < 20; ++i) {
    auto w = open(100 + i);
    engine::ServerMessageHandler::shared().dispatch(
        [id = 100 + i](engine::PokerGameHandleDelegate& d) { d.betsCollected(Json::object(), id); });
    gone.push_back(w.controller);
    // The window refers to its root controller and w refers to both, so both ties must be cut. The
    // second that follows lets delayed work finish and drop whatever it had captured.
    w.window->setRootViewController(nullptr);
    w = {};
    advance(1.0);
  }
  for (std::size_t i = 0; i < gone.size(); ++i) EXPECT_TRUE(gone[i].expired()) << "window " << i;
  EXPECT_EQ(engine::ServerMessageHandler::shared().delegateCount(), 0u);
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(engine::ObservableClass::listenerCount(heard[i]), baseline[i]) << static_cast<int>(heard[i]);
  // Nothing of theirs left waiting on the run loop either.
  EXPECT_EQ(runloop::RunLoop::main().pendingCount(), pending);
}

TEST_F(TableGameEventsTest, TheTickOfTheWindowsTableCountsTheBreakNoticeDown) {
  struct Case {
    const char* name;
    bool tournament;
    int secondsLeft;
    bool turnRuns, hidesBreakLine;
    bool shown;
  };
  // The notice needs a tournament on break, time left, no running turn and no request to hide the
  // line. One second still counts as time left, zero does not; each of the last four rows breaks a
  // single condition.
  const std::vector<Case> cases{
      {"a tournament break", true, 90, false, false, true},      {"its last second", true, 1, false, false, true},
      {"the break is over", true, 0, false, false, false},       {"a hand still runs", true, 90, true, false, false},
      {"the room hides the line", true, 90, false, true, false}, {"a cash table", false, 90, false, false, false},
  };
  auto t7 = table(7), t8 = table(8);
  auto w7 = open(7), w8 = open(8);
  const auto& notice7 = *w7.controller->screen()->breakView;
  const auto& notice8 = *w8.controller->screen()->breakView;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables get the same state, so when window 8 stays hidden in a row that shows the
    // notice, the id in the tick is the only reason.
    for (const auto& t : {t7, t8}) {
      t->isTournament = c.tournament;
      t->summary.isOnBreak = c.tournament;
      t->breakSecondsLeft = c.secondsLeft;
      t->game->hidesBreakLine = c.hidesBreakLine;
      t->setCurrentTurn(c.turnRuns ? std::make_shared<engine::PlayerTurnChange>(t->tableID, kOther, 20, 20, false)
                                   : nullptr);
    }
    // Starts the notice in the opposite of the expected state, so the tick has to change it; a
    // window that ignored the tick would fail each row.
    w7.controller->screen()->breakView->setHidden(c.shown);
    w8.controller->screen()->breakView->setHidden(true);
    engine::postNotification(NotificationNames::tick, int64_t{7});
    EXPECT_EQ(notice7.isHidden(), !c.shown);
    EXPECT_TRUE(notice8.isHidden()) << "another table's tick";
  }
  // The count shows as minutes and seconds, and another table's tick leaves it.
  t7->isTournament = true;
  t7->summary.isOnBreak = true;
  t7->breakSecondsLeft = 90;
  t7->game->hidesBreakLine = false;
  t7->setCurrentTurn(nullptr);
  engine::postNotification(NotificationNames::tick, int64_t{7});
  EXPECT_NE(notice7.label->text().find("1:30"), std::string::npos) << notice7.label->text();
  // The model now says 89 while the label still reads 1:30, so any refresh would be visible. The
  // tick for table 8 and the one whose id is a string must leave the label alone; the plain int 7
  // is accepted and gives 1:29.
  t7->breakSecondsLeft = 89;
  engine::postNotification(NotificationNames::tick, int64_t{8});
  engine::postNotification(NotificationNames::tick, std::string("7"));
  EXPECT_NE(notice7.label->text().find("1:30"), std::string::npos);
  engine::postNotification(NotificationNames::tick, 7);
  EXPECT_NE(notice7.label->text().find("1:29"), std::string::npos) << "an id posted as int";
}

TEST_F(TableGameEventsTest, TheSpellMenuReloadsWhenTheSpellsOfItsTablesTournamentChange) {
  // Counts the reloads and ignores everything else, since the reload is all this test asks of a
  // menu.
  struct FakeSpellMenu : TableSpellMenu {
    int reloads = 0;
    void reload(const engine::ActiveTableModel&) override { ++reloads; }
    void show() override {}
    void hide() override {}
    bool isShowing() const override { return false; }
    void showUsed(const engine::SpellUse&) override {}
  };
  // The factory is shared by the whole process and its lambda refers to the local made, so it must
  // be cleared even when an ASSERT ends the test early; a destructor does that on each way out.
  struct FactoryReset {
    ~FactoryReset() { tableSpellMenuFactory() = nullptr; }
  } factoryReset;
  int made = 0;
  tableSpellMenuFactory() = [&made](const std::shared_ptr<ui::View>&) {
    ++made;
    return std::make_shared<FakeSpellMenu>();
  };
  auto t7 = table(7), t8 = table(8);
  t7->tournamentInfo.emplace().id = 500;
  t8->tournamentInfo.emplace().id = 600;
  table(9);
  auto w7 = open(7), w8 = open(8), w9 = open(9);
  auto menu7 = std::dynamic_pointer_cast<FakeSpellMenu>(w7.controller->spellMenu());
  auto menu8 = std::dynamic_pointer_cast<FakeSpellMenu>(w8.controller->spellMenu());
  ASSERT_TRUE(menu7 && menu8);
  // Table 9 has no tournament and its menu is not asked for, so two menus are made for three
  // windows.
  ASSERT_EQ(made, 2);
  struct Case {
    const char* name;
    std::any object;
    int reloads7, reloads8;
  };
  // The id is matched by value whether it comes as int64_t or int, so 600 reaches window 8. A
  // string or an empty object matches no tournament, even when the text reads 500.
  const std::vector<Case> cases{
      {"this table's tournament", int64_t{500}, 1, 0},
      {"the other window's, posted as int", 600, 0, 1},
      {"a tournament no window plays", int64_t{700}, 0, 0},
      {"an id that is no integer", std::string("500"), 0, 0},
      {"no id", std::any(), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before7 = menu7->reloads, before8 = menu8->reloads;
    engine::postNotification(NotificationNames::spellsChanged, c.object);
    EXPECT_EQ(menu7->reloads - before7, c.reloads7);
    EXPECT_EQ(menu8->reloads - before8, c.reloads8);
  }
  EXPECT_EQ(made, 2) << "a window without its menu makes none for the news";
  // Table 7 left its tournament's standings behind: nothing to reload.
  const int reloads7 = menu7->reloads;
  // The menu made earlier still exists, but without tournamentInfo the table has no id to match
  // 500 against.
  t7->tournamentInfo.reset();
  engine::postNotification(NotificationNames::spellsChanged, int64_t{500});
  EXPECT_EQ(menu7->reloads, reloads7);
}

}  // namespace
}  // namespace app
