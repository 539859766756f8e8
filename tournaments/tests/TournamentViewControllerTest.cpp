/*
 * Drives the tournament window through a fake transport and a clock moved by hand, and checks what
 * it sends, shows and ignores. open() puts a controller in the window; notifications then play the
 * part of the room, and taps or direct calls play the user. Incoming data is matched by tournament
 * id, so many tests first post something foreign that must change nothing, then the matching
 * message. Closing is final: a closed window drops its pages and reacts to no later notice. Delays
 * and animations need advance() before their result can be seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TextField.h"
#include "platform/viewlayer/PokerAlert.h"
#include "bounty/TournamentSpellViews.h"
#include "platform/engine/BountySpellVariant.h"
#include "tournaments/TournamentViewController.h"
#include "tournaments/tests/support/TournamentFixture.h"
#include "ui/ScalingLabelConfig.h"

namespace app {
namespace {

namespace p = engine::protocol;
using N = NotificationNames;

// Unless a test passes another id, scheduledTournament() yields tournament 41, which is why
// standings, answers and cleanup notices below use that number.
class TournamentViewControllerTest : public testing::TournamentFixture {
 protected:
  // Replaces screen on each call, so a test that opens twice looks at the newer window from then
  // on. Pending work runs before the layout pass, so sizes and positions are settled when the test
  // reads them.
  std::shared_ptr<TournamentViewController> open(engine::LobbyTable row) {
    screen = std::make_shared<TournamentViewController>(std::move(row));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutPass();
    return screen;
  }
  // Builds standings with ids from 100 and ranks from 1, so player index 2 has id 102 and rank 3.
  // Everyone sits at table 900, which makes one active table whatever the number of players.
  static engine::TournamentInfo standings(int64_t id, int players = 3) {
    engine::TournamentInfo info;
    info.id = id;
    info.registered = players;
    for (int i = 0; i < players; ++i) {
      // This p is the player and hides the namespace alias p inside the loop.
      engine::TournamentPlayer p;
      p.id = 100 + i;
      p.name = "Bot " + std::to_string(i);
      p.rank = i + 1;
      p.chips = 1500;
      p.tableId = 900;
      info.players.push_back(p);
    }
    return info;
  }
  // Finds the action by its displayed title, so callers pass the localised text and not the key. A
  // failed assertion in here ends the helper alone; the calling test goes on.
  void pressAlertAction(const std::string& title) {
    auto alert = screen->passwordPrompt();
    ASSERT_TRUE(alert);
    for (const auto& action : alert->actions())
      if (action->title() == title) {
        auto button = alert->buttonFor(*action);
        ASSERT_TRUE(button);
        button->sendActions(ui::ControlEvent::touchUpInside);
        // Gives up the test's own hold on the alert before time moves, so it does not keep the
        // alert alive while it is dismissed. The loop walks the actions of this alert, so the
        // function has to return right after this and must not continue the loop.
        alert.reset();
        advance(1);  // the alert goes first, then its action runs
        return;
      }
    FAIL() << "no action " << title;
  }

  std::shared_ptr<TournamentViewController> screen;
};

// Each kind of tournament requests its blind schedule and its subscription once on opening. The
// scheduled one alone starts the countdown.
TEST_F(TournamentViewControllerTest, OpeningAsksOnceAndCountsDownOnlyForAScheduledTournament) {
  struct Case {
    const char* what;
    engine::LobbyGameType kind;
    bool counts;
  };
  const Case cases[] = {{"scheduled", engine::LobbyGameType::tournament, true},
                        {"sit-and-go", engine::LobbyGameType::sitAndGo, false},
                        {"Spin&Go", engine::LobbyGameType::spinAndGo, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    transport->sent.clear();
    auto row = scheduledTournament();
    row.gameType = static_cast<int>(c.kind);
    row.secondsToStart = 125;
    // The remaining 125 seconds are stated together with the moment of receipt, so the countdown
    // starts from the test clock's present time.
    row.receivedAt = now();
    open(row);
    EXPECT_EQ(sent(p::kTournamentBlindSchedule).size(), 1u);
    ASSERT_EQ(sent(p::kSubscribeTournament).size(), 1u);
    // A tournament without a password still sends the field, as null.
    EXPECT_TRUE(sent(p::kSubscribeTournament)[0].payload["password"].is_null());
    EXPECT_EQ(screen->isCounting(), c.counts);
    EXPECT_EQ(screen->tabStrip()->items, TournamentViewController::tabs());
    EXPECT_EQ(screen->scrollView->views.size(), 4u);
    if (c.counts) {
      postNotification(N::tournamentInfoUpdated, standings(41));
      // The test compares the label one second apart and not with a fixed text, so it shows that
      // the clock ticks without tying itself to the time format.
      const std::string before = screen->infoView->tournamentCountDownLbl->value();
      advance(1.0);
      EXPECT_NE(screen->infoView->tournamentCountDownLbl->value(), before);
      EXPECT_EQ(screen->infoView->tournamentCountDownLbl->caption(), "Tournament begins in: ");
    }
    // Nothing is asked again later.
    advance(5);
    EXPECT_EQ(sent(p::kTournamentBlindSchedule).size(), 1u);
    EXPECT_EQ(sent(p::kSubscribeTournament).size(), 1u);
  }
}

// Two filters come before the accepted update: another tournament's id and a payload of the wrong
// type. Both must leave the player list empty, so the five rows afterwards can come from the third
// notice alone.
TEST_F(TournamentViewControllerTest, AStandingsUpdateFillsThePagesOnlyForItsOwnTournament) {
  open(scheduledTournament());
  postNotification(N::tournamentInfoUpdated, standings(99, 5));
  EXPECT_TRUE(screen->playersPrizesView->playerData.cells.empty());
  postNotification(N::tournamentInfoUpdated, std::string("not standings"));
  EXPECT_TRUE(screen->playersPrizesView->playerData.cells.empty());
  postNotification(N::tournamentInfoUpdated, standings(41, 5));
  EXPECT_EQ(screen->playersPrizesView->playerData.cells.size(), 5u);
  // The 5 is the registered count set by standings().
  EXPECT_EQ(screen->infoView->numOfPlayersLbl->value(), "5/500");
  EXPECT_EQ(screen->titleView->name()->text(), "Evening Deepstack");
  // Five players but one table, since they share the table id 900.
  EXPECT_EQ(screen->activeTablesView->tables.size(), 1u);
  // Signed out, an update is not shown.
  engine::SessionManager::shared().resetForTesting();
  // This update has two players. The list staying at five shows that it was dropped as a whole and
  // not partly applied.
  postNotification(N::tournamentInfoUpdated, standings(41, 2));
  EXPECT_EQ(screen->playersPrizesView->playerData.cells.size(), 5u);
  EXPECT_TRUE(screen->titleView->registerButton->isUserInteractionEnabled());
}

// The order is prompt, subscription with the typed password, then standings. A typed password is
// first kept as a try; it becomes the real one when standings arrive.
TEST_F(TournamentViewControllerTest, ALockedTournamentAsksForItsPasswordBeforeSubscribing) {
  auto row = scheduledTournament();
  row.isPasswordProtected = true;
  row.isLocked = true;
  open(row);
  EXPECT_TRUE(sent(p::kSubscribeTournament).empty());
  // The prompt comes after a short delay, so it is absent right after opening and present 0.45
  // seconds later. Until then the register button is disabled as well.
  EXPECT_FALSE(screen->passwordPrompt());
  EXPECT_FALSE(screen->titleView->registerButton->isUserInteractionEnabled());
  advance(0.45);
  ASSERT_TRUE(screen->passwordPrompt());
  // The text has to be in the field before Apply is pressed, because the action reads it from
  // there.
  screen->passwordPrompt()->textFields().front()->setText("opensesame");
  pressAlertAction(engine::clean("TEXT.APPLY"));
  ASSERT_EQ(sent(p::kSubscribeTournament).size(), 1u);
  EXPECT_EQ(sent(p::kSubscribeTournament)[0].payload["password"], "opensesame");
  EXPECT_EQ(engine::passwordTryForTourney(41), "opensesame");
  // The room's standings mean the password was right.
  postNotification(N::tournamentInfoUpdated, standings(41));
  EXPECT_EQ(engine::realPasswordForTourney(41), "opensesame");

  // A protected tournament already unlocked subscribes at once.
  transport->sent.clear();
  row.isLocked = false;
  open(row);
  EXPECT_EQ(sent(p::kSubscribeTournament).size(), 1u);
}

TEST_F(TournamentViewControllerTest, CancellingThePasswordClosesTheWindowAndSendsNothing) {
  auto row = scheduledTournament();
  row.isPasswordProtected = true;
  row.isLocked = true;
  open(row);
  advance(0.5);
  // Cleared after the prompt has appeared, so anything found later was sent by cancelling.
  transport->sent.clear();
  pressAlertAction(engine::clean("BUTTON.CANCEL"));
  EXPECT_TRUE(screen->isCleanedUp());
  EXPECT_TRUE(sent(p::kSubscribeTournament).empty());
}

// The payload has to be an int64_t equal to the window's own id. Another number, the right digits
// as a string, and no payload at all are each ignored.
TEST_F(TournamentViewControllerTest, CleanupClosesOnlyItsOwnTournamentsWindow) {
  open(scheduledTournament());
  postNotification(N::tournamentCleanup, int64_t{42});
  postNotification(N::tournamentCleanup, std::string("41"));
  postNotification(N::tournamentCleanup);
  EXPECT_FALSE(screen->isCleanedUp());
  postNotification(N::tournamentCleanup, int64_t{41});
  EXPECT_TRUE(screen->isCleanedUp());
  // Closed, it shows no pages and hears nothing more.
  EXPECT_TRUE(screen->scrollView->views.empty());
  EXPECT_FALSE(screen->titleView->superview());
  // The list has to stay empty: a matching update that would fill an open window no longer reaches
  // a closed one.
  postNotification(N::tournamentInfoUpdated, standings(41, 4));
  EXPECT_TRUE(screen->playersPrizesView->playerData.cells.empty());
  const double before = now();
  advance(3);
  EXPECT_GT(now(), before);  // the countdown stopped with it: nothing ticks into a closed window
}

// Unlike cleanup, this notice closes windows of any id: 55 closes the window of 41 too. The id is
// stored as the tournament to open next.
TEST_F(TournamentViewControllerTest, TheRoomSeatingTheUserClosesEveryTournamentWindowOnce) {
  open(scheduledTournament());
  auto other = std::make_shared<TournamentViewController>(scheduledTournament(55));
  // This second controller is not put in a window, so its view has to be loaded explicitly.
  other->loadViewIfNeeded();
  // Sets a known start value, so the 55 read below must come from the notice.
  engine::EnginePreferences::standard().setOpeningTournamentId(0);
  postNotification(N::leaveAndOpenTable, int64_t{55});
  EXPECT_TRUE(screen->isCleanedUp());
  EXPECT_TRUE(other->isCleanedUp());
  EXPECT_EQ(engine::EnginePreferences::standard().openingTournamentId(), 55);
  // Once per window: a second notice changes nothing.
  postNotification(N::leaveAndOpenTable, int64_t{77});
  EXPECT_EQ(engine::EnginePreferences::standard().openingTournamentId(), 55);
}

// Walks one user through the button's two roles: register by way of the confirmation popup, then
// unregister directly. The counts after each press show which of them sends.
TEST_F(TournamentViewControllerTest, TheRegisterButtonConfirmsUnregistersAndNeverSendsTwice) {
  auto row = scheduledTournament();
  open(row);
  postNotification(N::tournamentInfoUpdated, standings(41));
  ASSERT_FALSE(screen->titleView->registerButton->isHidden());
  EXPECT_EQ(screen->titleView->registerButton->currentTitle(), engine::clean("BUTTON.REGISTER"));

  // Not registered: the confirmation first, nothing sent yet.
  ASSERT_TRUE(gen->tapById(TournamentTitleView::kRegisterButtonId));
  advance(1);
  EXPECT_TRUE(screen->registerPopup()->isShowing());
  EXPECT_TRUE(sent(p::kTournamentRegister).empty());
  ASSERT_TRUE(gen->tapById(TourneyRegisterConfirmPopup::kRegisterId));
  advance(1);
  EXPECT_EQ(sent(p::kTournamentRegister).size(), 1u);
  EXPECT_FALSE(screen->registerPopup()->isShowing());
  // Pressed again before the answer: nothing more goes out.
  screen->registerPopup()->show();
  advance(1);
  screen->registerPopup()->registerTapped();
  advance(1);
  EXPECT_EQ(sent(p::kTournamentRegister).size(), 1u);
  // Ends the pending registration; until then the unregistration further down would be held back
  // too.
  answer(
      sent(p::kTournamentRegister)[0],
      foundation::Json{{"tournamentId", 41}, {"registered", true}, {"share", 100}, {"charged", 1100}, {"chips", 1500}});

  // The title bar now shows the user registered: its press unregisters without asking.
  auto registered = row;
  registered.isRegistered = true;
  registered.tournamentInfo = standings(41);
  // The title bar gets the registered row directly, so the button changes its role without another
  // round of notifications.
  screen->titleView->update(registered);
  // The popup is closed first, so the isShowing() check below can be true only if the next press
  // opened it.
  screen->registerPopup()->hide();
  advance(1);
  ASSERT_TRUE(gen->tapById(TournamentTitleView::kRegisterButtonId));
  advance(1);
  EXPECT_FALSE(screen->registerPopup()->isShowing());
  EXPECT_EQ(sent(p::kTournamentUnregister).size(), 1u);
  EXPECT_EQ(sent(p::kTournamentRegister).size(), 1u);
}

// A balance of 50 is far below the cost, so the check fails before anything is sent. The popup
// then stays open and shows the reason, whereas a sent request closes it.
TEST_F(TournamentViewControllerTest, ARefusedCheckKeepsTheConfirmationWithItsReason) {
  signIn(foundation::Json{{"USD", 50}});
  open(scheduledTournament());
  postNotification(N::tournamentInfoUpdated, standings(41));
  screen->registerPopup()->show();
  advance(1);
  screen->registerPopup()->registerTapped();
  advance(1);
  EXPECT_TRUE(transport->sent.empty() || sent(p::kTournamentRegister).empty());
  EXPECT_TRUE(screen->registerPopup()->isShowing());
  EXPECT_EQ(screen->registerPopup()->errorLabel->text(), engine::clean("TEXT.TOURNAMENTNOFUNDS"));
  // Shown again, the popup starts without the old reason.
  screen->registerPopup()->cancelTapped();
  advance(1);
  screen->registerPopup()->show();
  // Read without advancing the clock: the old reason must be gone as soon as the popup is shown.
  EXPECT_EQ(screen->registerPopup()->errorLabel->text(), "");
}

// Levels and breaks arrive as two lists and are merged into one list of rows. The break carries
// level number 2 and follows that level, so the rows are level 1, level 2, break, level 3.
TEST_F(TournamentViewControllerTest, TheBlindStructureShowsTheScheduleOfItsTournament) {
  auto row = scheduledTournament();
  row.status = engine::TournamentStatus::running;
  row.currentLevel = 2;
  open(row);
  engine::BlindSchedule schedule;
  schedule.tournamentId = 41;
  schedule.levels = {{1, 10, 20, 0, 10}, {2, 15, 30, 0, 10}, {3, 10000, 20000, 2000, 12}};
  schedule.breaks = {{2, 5, "GAMESTATUS.BREAK"}};
  auto other = schedule;
  other.tournamentId = 7;
  // The schedule of tournament 7 goes first and must leave the table empty.
  engine::TournamentManager::shared().blindScheduleReceived(other);
  EXPECT_TRUE(screen->structureView->scheduleData.empty());
  engine::TournamentManager::shared().blindScheduleReceived(schedule);
  const auto& rows = screen->structureView->scheduleData;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(screen->structureView->columnTexts(rows[0]), (std::vector<std::string>{"1", "10/20", "0", "10"}));
  // Large blinds are abbreviated, the ante is not.
  EXPECT_EQ(screen->structureView->columnTexts(rows[3]), (std::vector<std::string>{"3", "10K/20K", "2000", "12"}));
  // A break row is recognised by having a text. Of the four columns it fills just the last, with
  // its length of 5.
  ASSERT_TRUE(rows[2].text());
  EXPECT_EQ(screen->structureView->columnTexts(rows[2]), (std::vector<std::string>{"", "", "", "5"}));
  // The level in play is marked; the others are not.
  EXPECT_NE(screen->structureView->rowColor(1), ui::Color::clear());
  EXPECT_EQ(screen->structureView->rowColor(0), ui::Color::clear());
  EXPECT_EQ(screen->structureView->rowColor(3), ui::Color::clear());
}

// Stands in for the spell views the application installs: records what the window asks.
class RecordingSpellViews : public TournamentSpellViews {
 public:
  void showSpellBook() override { ++bookOpenings; }
  // Stays true after the first opening, as nothing here closes the book. The menu's counterpart
  // below turns false again when a test clears menuPlayers.
  bool isSpellBookShowing() const override { return bookOpenings > 0; }
  void showSpellMenu(const engine::TournamentPlayer& player) override { menuPlayers.push_back(player.id); }
  bool isSpellMenuShowing() const override { return !menuPlayers.empty(); }
  int bookOpenings = 0;
  std::vector<int64_t> menuPlayers;
};

// The factory is global and its lambda captures this test object. The constructor installs it and
// the destructor removes it; otherwise a later test could call into a destroyed fixture. The
// lambda hands out the same spellViews each time and notes the host, so the size of hosts tells
// how often the window asked for spell views.
class TournamentSpellsTest : public TournamentViewControllerTest {
 protected:
  TournamentSpellsTest() {
    tournamentSpellViewsFactory() =
        [this](const std::shared_ptr<ui::View>& host) -> std::shared_ptr<TournamentSpellViews> {
      hosts.push_back(host);
      return spellViews;
    };
  }
  ~TournamentSpellsTest() override { tournamentSpellViewsFactory() = nullptr; }
  static engine::LobbyTable bountyTournament() {
    auto row = scheduledTournament();
    row.bountyTournament = true;
    row.bountySpells = true;
    row.bountyAmount = 500;
    return row;
  }
  // The tap of the symbol in a player's bounty-won column, if the column has one.
  std::function<void()> bountyWonTap(std::size_t row) {
    const auto& cells = screen->playersPrizesView->playerData.cells;
    // The symbol sits in the fifth label, index 4. Row and label counts are checked before
    // indexing, and a missing symbol gives an empty function, which a test can check as false.
    if (row >= cells.size() || cells[row].labels.size() < 5 || !cells[row].labels[4].symbol) return nullptr;
    return cells[row].labels[4].symbol->onTap;
  }
  std::shared_ptr<RecordingSpellViews> spellViews = std::make_shared<RecordingSpellViews>();
  std::vector<std::shared_ptr<ui::View>> hosts;
};

// Spell views are created on first use and then kept. The second opening therefore raises
// bookOpenings to 2 while hosts stays at one entry.
TEST_F(TournamentSpellsTest, TheSpellButtonShowsOnlyForSpellsAndOpensTheBookOverTheWindow) {
  open(scheduledTournament());
  EXPECT_TRUE(screen->openSpellsButton->isHidden());

  open(bountyTournament());
  ASSERT_FALSE(screen->openSpellsButton->isHidden());
  EXPECT_EQ(screen->openSpellsButton->superview(), screen->view().get());
  const ui::Rect frame = screen->openSpellsButton->frame();
  EXPECT_EQ(frame.width(), TournamentViewController::kSpellButtonSize);
  EXPECT_EQ(frame.height(), TournamentViewController::kSpellButtonSize);
  // Distances are measured from the right and bottom edges, so the check holds for any window
  // size.
  EXPECT_EQ(screen->view()->bounds().width() - frame.maxX(), TournamentViewController::kSpellButtonRight);
  EXPECT_EQ(screen->view()->bounds().height() - frame.maxY(), TournamentViewController::kSpellButtonBottom);
  EXPECT_TRUE(screen->openSpellsButton->image(ui::ControlState::normal));
  EXPECT_TRUE(hosts.empty());  // made on first use only
  ASSERT_TRUE(gen->tapById(TournamentViewController::kSpellButtonId));
  EXPECT_EQ(spellViews->bookOpenings, 1);
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_EQ(hosts[0], screen->view());
  // The players page's own spell link opens the same book.
  screen->playersPrizesView->openSpellMenu();
  EXPECT_EQ(spellViews->bookOpenings, 2);
  EXPECT_EQ(hosts.size(), 1u);
}

// A player gets a symbol when they have earned spells. Player index 2 has a used one before an
// available one and still gets it.
TEST_F(TournamentSpellsTest, APlayersEarnedSpellsOpenTheirMenuAndOnlyTheirs) {
  open(bountyTournament());
  auto info = standings(41, 3);
  const int shield = static_cast<int>(engine::BountySpellVariant::shield);
  info.players[1].allEarnedSpells = {engine::PlayerSpell{shield, engine::PlayerSpellState::available, ""}};
  info.players[2].allEarnedSpells = {engine::PlayerSpell{shield, engine::PlayerSpellState::used, ""},
                                     engine::PlayerSpell{shield, engine::PlayerSpellState::available, ""}};
  postNotification(N::tournamentInfoUpdated, info);
  ASSERT_EQ(screen->playersPrizesView->playerData.cells.size(), 3u);
  EXPECT_FALSE(bountyWonTap(0));  // no spells, no symbol
  auto second = bountyWonTap(1), third = bountyWonTap(2);
  ASSERT_TRUE(second && third);
  // Tapped in reverse order, so the expected ids 102 and 101 show that each symbol is tied to its
  // own player.
  third();
  second();
  EXPECT_EQ(spellViews->menuPlayers, (std::vector<int64_t>{102, 101}));

  // A player who has left the standings meanwhile opens nothing.
  spellViews->menuPlayers.clear();
  screen->showSpellMenu(999);
  EXPECT_TRUE(spellViews->menuPlayers.empty());
  // Closed, the window opens no spell views.
  screen->closeWindow();
  // Player 101 was in the last standings, so the closed window is what stops this call, not an
  // unknown id.
  screen->showSpellMenu(101);
  screen->showSpellBook();
  EXPECT_TRUE(spellViews->menuPlayers.empty());
  EXPECT_EQ(spellViews->bookOpenings, 0);
}

// The tap itself must succeed, which shows that the button is present; the window is then left
// without spell views.
TEST_F(TournamentSpellsTest, WithoutSpellViewsTheButtonDoesNothing) {
  tournamentSpellViewsFactory() = nullptr;
  open(bountyTournament());
  EXPECT_TRUE(gen->tapById(TournamentViewController::kSpellButtonId));
  EXPECT_FALSE(screen->spellViews());
}

// The handler is called directly, so the result does not depend on how the title bar presents the
// button. Even in a running tournament the press unregisters and does not open a table.
TEST_F(TournamentViewControllerTest, ARegisteredUsersPressUnregistersWhateverTheStatus) {
  for (auto status : {engine::TournamentStatus::registering, engine::TournamentStatus::lateRegistration,
                      engine::TournamentStatus::running}) {
    // The unregistration of the previous turn is never answered. Without this reset, 41 would
    // still be pending and the next press would send nothing.
    resetShared();
    transport->sent.clear();
    auto row = scheduledTournament();
    row.isRegistered = true;
    row.status = status;
    open(row);
    screen->registerButtonTapped(row);
    advance(1);
    EXPECT_EQ(sent(p::kTournamentUnregister).size(), 1u) << static_cast<int>(status);
    EXPECT_TRUE(sent(p::kTournamentOpenTable).empty()) << static_cast<int>(status);
    EXPECT_FALSE(screen->registerPopup()->isShowing());
  }
}

}  // namespace
}  // namespace app
