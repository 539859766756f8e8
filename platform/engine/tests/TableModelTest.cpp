/*
 * Checks the table's model without any screen: most tests fill a TableSnapshot, pass it through
 * applySnapshot into an ActiveTableModel and read back the flags and texts the screen would show.
 * The fixture signs in user 42, so a seat with that playerID is the user's own and the seated
 * rules follow from it. Turn clocks run on virtual time and move only when a test calls advance.
 * TableManager and SessionManager are shared, which is why they are emptied around each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/ObservableClass.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/table/TableRules.h"
#include "platform/engine/table/TableWire.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

// Starts each test with no open tables and user 42 signed in, and clears both shared managers
// again afterwards. The session is reset before the user is set; the other way round the reset
// would undo the sign-in.
class TableModelTest : public runloop::testing::VirtualTimeTest {
 protected:
  TableModelTest() {
    TableManager::shared().clear();
    SessionManager::shared().resetForTesting();
    UserModel me;
    me.id = 42;
    SessionManager::shared().setUser(me);
  }
  ~TableModelTest() override {
    TableManager::shared().clear();
    SessionManager::shared().resetForTesting();
  }
};

// Adds nothing of its own; it gives a test an object to subscribe to notifications with.
struct Listener : ObservableClass {};

TEST_F(TableModelTest, CardsCompareByFaceAndNameTheirImage) {
  auto ace = Card::fromString("AS");
  ASSERT_TRUE(ace);
  Card raised = *ace;
  // Being raised is a matter of display and must not make it another card.
  raised.isRaised = true;
  EXPECT_EQ(*ace, raised);
  EXPECT_NE(*ace, *Card::fromString("AH"));
  EXPECT_EQ(ace->getCardImage(true), "cards/AS");
  // Lower-case text is accepted, and the image name comes out in capitals.
  EXPECT_EQ(Card::fromString("td")->getCardImage(false), "cards/TD");
  // Wrong lengths of 0, 1 and 3, then an unknown rank and an unknown suit.
  for (const char* bad : {"", "A", "1S", "AX", "ASS"}) EXPECT_FALSE(Card::fromString(bad)) << bad;
}

TEST_F(TableModelTest, EnumerationsByRawValue) {
  EXPECT_EQ(playerStatusFromCode(6), PlayerStatus::noChips);
  // Code 0 and a code that is not known, such as 9, both read as none.
  EXPECT_EQ(playerStatusFromCode(0), PlayerStatus::none);
  EXPECT_EQ(playerStatusFromCode(9), PlayerStatus::none);
  // The raw bid values have gaps, so a number below a valid one is not thereby valid: 45 is a bid,
  // 20 and 9 are not.
  EXPECT_TRUE(bidTypeFromRaw(45));
  EXPECT_FALSE(bidTypeFromRaw(20));
  EXPECT_FALSE(bidTypeFromRaw(9));
  EXPECT_FALSE(getTextToShow(BidType::raise).empty());
  EXPECT_TRUE(closesDrawChooser(GameStatusType::waitingForPlayers));
  EXPECT_TRUE(closesDrawChooser(GameStatusType::onBreak));
  EXPECT_FALSE(closesDrawChooser(GameStatusType::handOver));
  // Reads through the optional unchecked, so the raw statuses must run from 0 to kGameStatusCount
  // - 1 without a gap.
  for (int i = 0; i < kGameStatusCount; ++i) EXPECT_FALSE(stringValue(*gameStatusFromRaw(i)).empty()) << i;
  EXPECT_FALSE(gameStatusFromRaw(kGameStatusCount));
  // A divider of zero or less counts as 1, which keeps amounts from being divided by zero or
  // changing sign. With 100, an amount of 250 shows as 2.5.
  EXPECT_EQ((Currency{1, "", 0}).effectiveDivider(), 1);
  EXPECT_EQ((Currency{1, "", -5}).effectiveDivider(), 1);
  EXPECT_EQ((Currency{1, "", 100}).display(250), 2.5);
  // Minutes come first, and the seconds are padded to two digits.
  EXPECT_EQ((CallTime{1, 5, false, true}).timeRemainingString(), "1:05");
  // The last field decides first: when false, the state is notStarted even with 9 seconds on the
  // clock. When true, no time left means free and any time left means waiting.
  EXPECT_EQ((CallTime{0, 0, false, true}).state(), CallTime::State::free);
  EXPECT_EQ((CallTime{0, 9, false, true}).state(), CallTime::State::waiting);
  EXPECT_EQ((CallTime{0, 9, false, false}).state(), CallTime::State::notStarted);
}

TEST_F(TableModelTest, TheTurnClockCountsDownOnTheRunLoopAndStopsWhenReplaced) {
  auto table = TableManager::shared().openTable(7);
  auto turn = std::make_shared<PlayerTurnChange>(7, 42, 10, 1.0, false);
  std::vector<double> seen;
  auto sub = turn->timePublisher().sink([&](double v) { seen.push_back(v); });
  table->setCurrentTurn(turn);
  // Subscribing and starting the clock give one value between them, the full 1.0.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_DOUBLE_EQ(seen[0], 1.0);
  advance(0.55);
  // The remaining time is exact at any moment, while the publisher speaks only at its ticks: after
  // 0.55 seconds 0.45 remain, but the last value sent is still 0.5.
  EXPECT_NEAR(turn->remainingTime(), 0.45, 1e-9);
  EXPECT_NEAR(seen.back(), 0.5, 1e-9);
  // Goes well past the end, 1.55 seconds into a turn of 1.0, to show that the last value is 0 and
  // not a negative one.
  advance(1.0);
  EXPECT_DOUBLE_EQ(seen.back(), 0.0);
  EXPECT_FALSE(turn->isRunning());
  std::size_t count = seen.size();
  advance(1.0);
  EXPECT_EQ(seen.size(), count);  // nothing after 0

  auto second = std::make_shared<PlayerTurnChange>(7, 5, 20, 20, true);
  // Built now but made current only after the 0.3 seconds below.
  auto third = std::make_shared<PlayerTurnChange>(7, 6, 20, 20, false);
  std::vector<double> secondSeen;
  auto sub2 = second->timePublisher().sink([&](double v) { secondSeen.push_back(v); });
  table->setCurrentTurn(second);
  advance(0.3);
  table->setCurrentTurn(third);
  std::size_t before = secondSeen.size();
  advance(2.0);
  EXPECT_EQ(secondSeen.size(), before);  // the replaced turn is silent
  EXPECT_TRUE(third->isRunning());
  // The clock counts from the moment the turn is made current, not from its construction: 20 less
  // the 2.0 seconds since then is 18.0, where counting from construction would give 17.7.
  EXPECT_NEAR(third->remainingTime(), 18.0, 1e-9);
}

TEST_F(TableModelTest, TheManagerKeepsOpeningOrderAndTellsOfChanges) {
  Listener listener;
  int posts = 0;
  listener.addListener(NotificationNames::activeTablesChanged, [&](const Notification&) { ++posts; });
  auto& manager = TableManager::shared();
  manager.openTable(9);
  manager.openTable(3);
  manager.openTable(5);
  manager.openTable(3);  // already open: no change
  EXPECT_EQ(manager.tableIds(), (std::vector<int64_t>{9, 3, 5}));
  // Three tables newly opened, three posts; opening 3 again neither posts nor moves it from its
  // place.
  EXPECT_EQ(posts, 3);
  auto replay = manager.openTable(kReplayerTableID);
  EXPECT_TRUE(replay->isReplay);
  EXPECT_EQ(manager.table(kReplayerTableID), replay);
  EXPECT_EQ(manager.activeTables().size(), 3u);  // the replayer's table is not an active table
  EXPECT_EQ(posts, 3);

  // The user's turn at 3, then at 5 too, then the turn at 3 ends.
  manager.table(3)->setCurrentTurn(std::make_shared<PlayerTurnChange>(3, 42, 10, 10, false));
  manager.table(9)->setCurrentTurn(std::make_shared<PlayerTurnChange>(9, 8, 10, 10, false));  // someone else's
  // The two turns and this refresh make one post together. Table 3 joins the user's turns, while
  // the turn at 9 belongs to player 8 and adds nothing.
  manager.refreshTurnState();
  EXPECT_EQ(posts, 4);
  manager.refreshTurnState();
  EXPECT_EQ(posts, 4);  // unchanged: no post
  // A turn to return cards counts as the user's turn just as a bidding turn does.
  manager.table(5)->setCurrentCardsReturnTurn(std::make_shared<PlayerTurnCardsReturnChange>(5, 42, 10));
  manager.refreshTurnState();
  EXPECT_EQ(manager.myTurnTableIDs(), (std::vector<int64_t>{3, 5}));
  manager.table(3)->setCurrentTurn(nullptr);
  manager.refreshTurnState();
  EXPECT_EQ(manager.myTurnTableIDs(), (std::vector<int64_t>{5}));
  // Three posts for the openings and three for changes in the user's turns: 3 added, 5 added, 3
  // gone.
  EXPECT_EQ(posts, 6);

  // Keeps the table alive past its removal, so that its state can still be read below.
  auto held = manager.table(5);
  manager.removeTable(5);
  manager.removeTable(5);
  // One post for both calls: the second finds nothing to remove. Losing the user's turn at 5 along
  // with the table adds no further post.
  EXPECT_EQ(posts, 7);
  EXPECT_EQ(manager.tableIds(), (std::vector<int64_t>{9, 3}));
  EXPECT_EQ(held->currentCardsReturnTurn(), nullptr);  // its clocks stop with it
}

// --- The HUD rules: one row per state, the flags it must give ---

struct HudState {
  // Shown in the trace when a row fails.
  const char* name;
  std::function<void(ActiveTableModel&)> setUp;
  // The rows below fill these flags by position, so a new or moved flag must change in every row
  // at once; two swapped bools would still compile.
  bool sitout, addChips, potAmount, chat, bigBlind, rabbit, currentHand, previousHand, waitingList, strength;
};

// Seats the user at seat 0 and an opponent at seat 1, in hand 3 on the flop with 120 in the pot.
// The chips are a parameter because the right to add more depends on them.
void seatMe(ActiveTableModel& t, double chips = 500) {
  TableSnapshot s;
  s.seatCount = 2;
  s.seats = std::vector<SeatSnapshot>{
      {.seat = 0, .playerID = 42, .name = "me", .chips = chips, .cards = std::vector<std::string>{"AS", "KS"}},
      {.seat = 1, .playerID = 8, .name = "Bo", .chips = 500}};
  s.handNumber = 3;
  s.status = static_cast<int>(GameStatusType::flop);
  s.pots = std::vector<PotSnapshot>{{120, false}};
  applySnapshot(t, s);
}

TEST_F(TableModelTest, HudRules) {
  std::vector<HudState> states = {
      {"watching a cash table with a free seat",
       [](ActiveTableModel& t) {
         TableSnapshot s;
         // Two seats and one player leave a seat free, so there is no waiting list; the next row
         // has one seat, taken, and shows it.
         s.seatCount = 2;
         s.seats = std::vector<SeatSnapshot>{{.seat = 1, .playerID = 8, .name = "Bo"}};
         applySnapshot(t, s);
       },
       false, false, false, true, false, false, false, false, false, false},
      {"watching a full cash table",
       [](ActiveTableModel& t) {
         TableSnapshot s;
         s.seatCount = 1;
         s.seats = std::vector<SeatSnapshot>{{.seat = 0, .playerID = 8, .name = "Bo"}};
         applySnapshot(t, s);
       },
       false, false, false, true, false, false, false, false, true, false},
      {"seated mid-hand below the maximum", [](ActiveTableModel& t) { seatMe(t); }, true, true, true, true, false,
       false, true, false, false, true},
      {"seated at the maximum", [](ActiveTableModel& t) { seatMe(t, 1000); }, true, false, true, true, false, false,
       true, false, false, true},
      {"hand over, rabbit hunting offered",
       [](ActiveTableModel& t) {
         seatMe(t);
         // Set after seatMe, whose snapshot puts the status to flop. With the hand over the pot
         // amount goes, and the offer of rabbit hunting can appear.
         t.status = GameStatusType::handOver;
         t.rabbitHuntingOffered = true;
         // An earlier hand number is what brings up the previous hand.
         t.game->previousHandNumber = 2;
       },
       true, true, false, true, false, true, true, true, false, true},
      {"waiting for the big blind",
       [](ActiveTableModel& t) {
         seatMe(t);
         t.playerStatus = PlayerStatus::waitingForBigBlind;
       },
       true, true, true, true, true, false, true, false, false, true},
      {"big blind already posted",
       [](ActiveTableModel& t) {
         seatMe(t);
         t.playerStatus = PlayerStatus::waitingForBigBlind;
         // Overrules the status: the player still waits for the big blind but can no longer post
         // it.
         t.setCanPostBigBlind(false);
       },
       true, true, true, true, false, false, true, false, false, true},
      {"folded",
       [](ActiveTableModel& t) {
         seatMe(t);
         // Seat 0 is the user's. Folding takes away only the strength detail compared with the
         // plain seated row.
         t.game->players[0].isFolded = true;
       },
       true, true, true, true, false, false, true, false, false, false},
      {"tournament seat",
       [](ActiveTableModel& t) {
         seatMe(t);
         // Here only adding chips goes; buying in again is not a matter of the table's maximum.
         t.isTournament = true;
       },
       true, false, true, true, false, false, true, false, false, true},
      {"anonymous table",
       [](ActiveTableModel& t) {
         seatMe(t);
         // Anonymity takes away only the chat.
         t.summary.isAnonymous = true;
       },
       true, true, true, false, false, false, true, false, false, true},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    // A new model for each row, so that no flag set by one setUp reaches the next.
    auto t = std::make_unique<ActiveTableModel>(7);
    // Against this maximum the usual 500 chips leave room to add, and exactly 1000 leave none.
    t->maximumBuyIn = 1000;
    s.setUp(*t);
    EXPECT_EQ(t->showsSitoutButton(), s.sitout);
    EXPECT_EQ(t->canAddChips(), s.addChips);
    EXPECT_EQ(t->showsPotAmount(), s.potAmount);
    EXPECT_EQ(t->showsChat(), s.chat);
    EXPECT_EQ(t->canPostBigBlind(), s.bigBlind);
    EXPECT_EQ(t->canAskRabbitHunting(), s.rabbit);
    EXPECT_EQ(t->showsCurrentHand(), s.currentHand);
    EXPECT_EQ(t->showsPreviousHand(), s.previousHand);
    EXPECT_EQ(t->showsWaitingList(), s.waitingList);
    EXPECT_EQ(t->showsStrengthDetail(), s.strength);
    EXPECT_EQ(t->isSeated(), t->game && t->game->isSeated());  // the two seated flags agree
  }
}

// Much the same state as the row "hand over, rabbit hunting offered", where these five flags are
// true; the replayer's table id alone turns them off.
TEST_F(TableModelTest, ReplayerTableShowsNoLiveControls) {
  auto t = TableManager::shared().openTable(kReplayerTableID);
  t->maximumBuyIn = 1000;
  seatMe(*t);
  t->rabbitHuntingOffered = true;
  t->status = GameStatusType::handOver;
  EXPECT_FALSE(t->showsSitoutButton());
  EXPECT_FALSE(t->canAddChips());
  EXPECT_FALSE(t->showsChat());
  EXPECT_FALSE(t->canAskRabbitHunting());
  EXPECT_FALSE(t->showsStrengthDetail());
}

TEST_F(TableModelTest, NeverRabbitHuntingKeepsTheOfferHidden) {
  auto t = std::make_unique<ActiveTableModel>(7);
  seatMe(*t);
  t->rabbitHuntingOffered = true;
  t->status = GameStatusType::handOver;
  auto prefs = TablePreferences::standard();
  // The switch lives in the shared preferences, so its value is kept here and put back at the end.
  // The checks between are not fatal, so a failure still reaches the restoring line.
  const bool before = prefs.neverRabbitHunting();
  prefs.setNeverRabbitHunting(false);
  EXPECT_TRUE(t->canAskRabbitHunting());
  // The test hands the model nothing new; the model has to see the change through the preferences.
  prefs.setNeverRabbitHunting(true);
  EXPECT_FALSE(t->canAskRabbitHunting()) << "the switch takes effect at once";
  prefs.setNeverRabbitHunting(before);
}

TEST_F(TableModelTest, HudTexts) {
  ActiveTableModel t(7);
  t.summary.name = "Aurora";
  t.summary.smallBlind = 50;
  t.summary.bigBlind = 100;
  t.currency = Currency{1, "EUR", 100};
  // With no snapshot applied there is no pot, and the text is empty rather than a zero.
  EXPECT_EQ(t.potText(), "");
  // Divided by 100, the blinds 50 and 100 read 0.50 and 1: whole amounts drop their decimals.
  EXPECT_EQ(t.blindAndNameText(), "Aurora - 0.50/1 EUR");
  EXPECT_EQ(t.titleAndBlinds(), (std::pair<std::string, std::string>{"Aurora", "0.50/1 EUR"}));
  seatMe(t);
  EXPECT_EQ(t.potText(), "Pot: 1.20 EUR");
  // The key is looked up and shown as its text.
  t.handStrengthKey = "LABEL.POT";
  EXPECT_EQ(t.handStrengthText(), "Pot");
  // Folding empties the text although the key is still set.
  t.game->players[0].isFolded = true;
  EXPECT_EQ(t.handStrengthText(), "");
  t.minimumBuyIn = 2000;
  // 2000 divided by 100 is 20.
  EXPECT_NE(t.noFundsText().find("20 EUR"), std::string::npos);
  EXPECT_FALSE(t.bountyText());
  // With neither name nor big blind the line is empty, without a stray dash, even though the small
  // blind is still 50.
  t.summary.name.clear();
  t.summary.bigBlind = 0;
  EXPECT_EQ(t.blindAndNameText(), "");
}

TEST_F(TableModelTest, SnapshotsSurviveTheirOwnWireForm) {
  TableSnapshot s;
  s.seatCount = 6;
  s.seats = std::vector<SeatSnapshot>{{.seat = 3,
                                       .playerID = 9,
                                       .name = "Cy",
                                       .chips = 10,
                                       .cards = std::vector<std::string>{"", "2C"},
                                       .callTime = CallTimeSnapshot{1, 2, true, false}}};
  s.board = std::vector<std::string>{"AS", "KD", "7H"};
  s.pots = std::vector<PotSnapshot>{{100, false}, {40, true}};
  s.turn = TurnSnapshot{9, 15, 12.5, true};
  s.clearCardsReturnTurn = true;
  s.status = 3;
  foundation::Json j = s;
  auto back = j.get<TableSnapshot>();
  // Compares the two JSON forms, so a field lost on reading back shows up as a difference.
  EXPECT_EQ(foundation::Json(back), j);
  // The wish to clear that turn travels as an explicit null, and reading the null sets the flag
  // again.
  EXPECT_TRUE(j["cardsReturnTurn"].is_null());
  EXPECT_TRUE(back.clearCardsReturnTurn);
  ActiveTableModel t(7);
  ASSERT_TRUE(applySnapshot(t, back));
  EXPECT_EQ(t.game->publicCards.size(), 3u);
  // Seat 3 is looked up by its seat number, not by player 9's id; 1 minute and 2 seconds make 62.
  EXPECT_EQ(t.player(3)->callTime->totalSeconds(), 62);
  // No virtual time has passed since the snapshot, so the full 12.5 seconds remain.
  EXPECT_NEAR(t.currentTurn()->remainingTime(), 12.5, 1e-9);
  EXPECT_TRUE(t.currentTurn()->isTimeBank());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The hand-strength label's texts: the hand as the table's game reads it.
TEST_F(TableModelTest, TheHandIsNamedAsTheGameReadsIt) {
  constexpr int kHoldem = 1, kOmaha = 10, kTripleDraw = 19;
  const struct {
    const char* name;
    int variant;
    // Omaha must take two cards from the hand and three from the board: A A K K with A 7 2 makes
    // three aces, where free choice would make a full house.
    std::vector<std::string> hole, board;
    // In 2-7 a hand without a pair, straight or flush is named after its highest card. The ace is
    // high there, so A 5 4 3 2 is an ace low, while hold'em reads it as a straight with the ace
    // last. Text and cards stay empty while the hand cannot be judged yet.
    std::string text, cards;  // cards: the strong ones in brackets
  } cases[] = {
      {"high card", kHoldem, {"AS", "KD"}, {"9H", "7C", "2D"}, "High card", "[A] K 9 7 2"},
      {"pair", kHoldem, {"AS", "KD"}, {"AH", "7C", "2D"}, "One pair", "[A] [A] K 7 2"},
      {"two pair", kHoldem, {"AS", "7D"}, {"AH", "7C", "2D"}, "Two pair", "[A] [A] [7] [7] 2"},
      {"the wheel", kHoldem, {"AS", "2D"}, {"3H", "4C", "5D"}, "Straight", "[5] [4] [3] [2] [A]"},
      {"royal flush", kHoldem, {"AS", "KS"}, {"QS", "JS", "TS"}, "Royal flush", "[A] [K] [Q] [J] [T]"},
      {"omaha takes two and three",
       kOmaha,
       {"AS", "AD", "KS", "KD"},
       {"AH", "7C", "2D"},
       "Three of a kind",
       "[A] [A] [A] 7 2"},
      {"omaha before the flop", kOmaha, {"AS", "AD", "KS", "KD", "QC"}, {}, "", ""},
      {"2-7: the best low", kTripleDraw, {"7S", "5D", "4H", "3C", "2D"}, {}, "Seven low", "[7] 5 4 3 2"},
      {"2-7: a rough nine", kTripleDraw, {"9S", "8D", "6H", "5C", "2D"}, {}, "Nine low", "[9] 8 6 5 2"},
      {"2-7: the ace is high, A-5 no straight",
       kTripleDraw,
       {"AS", "2D", "3H", "4C", "5D"},
       {},
       "Ace low",
       "[A] 5 4 3 2"},
      {"2-7: the suited wheel is a flush, no straight flush",
       kTripleDraw,
       {"AS", "2S", "3S", "4S", "5S"},
       {},
       "Flush",
       "[A] [5] [4] [3] [2]"},
      {"2-7: a pair is a pair", kTripleDraw, {"KS", "KD", "4H", "3C", "2D"}, {}, "One pair", "[K] [K] 4 3 2"},
      {"2-7: a straight counts", kTripleDraw, {"6S", "5D", "4H", "3C", "2D"}, {}, "Straight", "[6] [5] [4] [3] [2]"},
      {"2-7: a flush counts", kTripleDraw, {"8S", "6S", "4S", "3S", "2S"}, {}, "Flush", "[8] [6] [4] [3] [2]"},
      {"2-7: before the cards are known", kTripleDraw, {"7S", "", "", "", ""}, {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActiveTableModel t(7);
    t.summary.variant = c.variant;
    TableSnapshot s;
    s.seatCount = 2;
    s.seats = std::vector<SeatSnapshot>{{.seat = 0, .playerID = 42, .name = "me", .chips = 500, .cards = c.hole},
                                        {.seat = 1, .playerID = 8, .name = "Bo", .chips = 500}};
    s.board = c.board;
    s.handNumber = 3;
    s.status = static_cast<int>(GameStatusType::flop);
    ASSERT_TRUE(applySnapshot(t, s));
    EXPECT_EQ(t.handStrengthText(), c.text);
    std::string cards;
    // No separator is added, so the blanks in the expected text come from the runs themselves, and
    // from those that are not strong, since a blank in a strong run would fall inside the
    // brackets.
    for (const auto& run : t.handStrengthDetail().runs) cards += run.strong ? "[" + run.text + "]" : run.text;
    EXPECT_EQ(cards, c.cards);
  }
}

// The draw's pre-check is offered while others draw ahead of the user in the round; a new hand
// starts without the last one's.
TEST_F(TableModelTest, TheDrawPreCheckIsOfferedBeforeTheUsersDrawAndEndsWithTheHand) {
  ActiveTableModel t(7);
  t.summary.variant = 19;
  // Applies one snapshot to the same model and returns whether the pre-check is offered. Repeated
  // calls with the default hand number act as updates within hand 3.
  auto apply = [&](GameStatusType status, bool myDraw, std::vector<int> drawn, bool folded = false, int64_t hand = 3) {
    TableSnapshot s;
    s.seatCount = 2;
    s.seats = std::vector<SeatSnapshot>{{.seat = 0,
                                         .playerID = 42,
                                         .name = "me",
                                         .chips = 500,
                                         .isFolded = folded,
                                         .cards = std::vector<std::string>{"7S", "5D", "4H", "3C", "KD"},
                                         .drawCounts = drawn},
                                        {.seat = 1, .playerID = 8, .name = "Bo", .chips = 500}};
    s.handNumber = hand;
    s.status = static_cast<int>(status);
    s.isTripleDraw = true;
    // Means the user's own draw, not merely that the table is drawing.
    s.isDrawRound = myDraw;
    // Not a fatal check, because gtest allows those only in functions that return nothing.
    EXPECT_TRUE(applySnapshot(t, s));
    return t.drawUIState.precheckToggled;
  };
  const struct {
    const char* name;
    GameStatusType status;
    bool myDraw;
    // One entry for each draw the user has made. With one entry the first draw is done, but in the
    // second draw the user is still to act, so the offer returns.
    std::vector<int> drawn;
    bool folded, offered;
  } cases[] = {
      {"betting before the first draw", GameStatusType::preFlop, false, {}, false, false},
      {"first draw, another player's turn", GameStatusType::firstDraw, false, {}, false, true},
      {"first draw, the user's own turn", GameStatusType::firstDraw, true, {}, false, false},
      {"first draw, the user has drawn", GameStatusType::firstDraw, false, {1}, false, false},
      {"second draw, drawn once", GameStatusType::secondDraw, false, {1}, false, true},
      {"folded", GameStatusType::firstDraw, false, {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply(c.status, c.myDraw, c.drawn, c.folded), c.offered);
  }
  // Brings the user back from the folded last row, still in hand 3, so that there is a draw to
  // prepare for.
  apply(GameStatusType::firstDraw, false, {});
  // Index 4 is the KD, the odd card beside 7 5 4 3.
  t.setPreCheckDraw(std::vector<int>{4});
  apply(GameStatusType::firstDraw, false, {});
  EXPECT_EQ(t.drawUIState.preCheckIndexes, (std::vector<int>{4})) << "kept within its hand";
  // Hand 4 begins: the choice made for the old cards must not be applied to the new ones.
  apply(GameStatusType::preFlop, false, {}, false, 4);
  EXPECT_EQ(t.drawUIState.preCheck, DrawUIState::PreCheck::none);
  EXPECT_EQ(t.preDrawAction, PreDrawAction::none);
}

}  // namespace
}  // namespace engine
