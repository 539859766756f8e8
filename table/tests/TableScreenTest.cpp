/*
 * Opens a table window at a chosen size and checks the screen built in it: the felt's scale, the
 * place of each piece, the rebuild when the window turns, and which optional controls show. The
 * cases work on three things in turn: the table's model, which says what should show; the
 * controller's screen, which holds the views; and the test window, whose layout pass and clock
 * make changes visible. A new size counts only after a layout pass, and a rebuild only after the
 * main queue has run. Where the model is changed directly, applyVisibility has to be called before
 * the controls follow it.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AOFCache.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "table/PokerTableController.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using foundation::Rect;
using foundation::Size;

// Slack for rounding in the layout sums. Pieces inside the scaled felt get a looser 0.05, as their
// edges come out of a multiplication.
constexpr double kEps = 0.01;

class TableScreenTest : public testing::OpenTablesTest {
 protected:
  // The all-in-or-fold switches the engine keeps between cases.
  static constexpr const char* kAOFStore = "engine.aof_cache";
  // Cleared before and after each case: the toggle case counts on nothing being stored at its
  // start, and the switches it stores must not reach later tests.
  TableScreenTest() { foundation::Preferences::standard().remove(kAOFStore); }
  ~TableScreenTest() override { foundation::Preferences::standard().remove(kAOFStore); }

  // A six-seat cash table with the user seated at seat 0 and a second player.
  std::shared_ptr<engine::ActiveTableModel> seatedTable() {
    auto table = openTable(7, "Aurora");
    table->summary.seatCount = 6;
    table->summary.seatPositions = {5, 6, 8, 0, 2, 3};
    seatUser(*table, {"AS", "KD"});
    // Grown after the user is seated, which keeps him at seat 0. The second player goes to seat 3,
    // where the rebuild case looks for id 903 again.
    table->game->players.resize(6);
    table->game->players[3].id = 903;
    table->game->players[3].name = "Oskar";
    return table;
  }

  // Window coordinates include the felt's scale, so a felt 440 wide at scale 0.5 reads as 220.
  Rect frameOf(const ui::View& v) { return frameInWindow(v); }

  // Touching edges do not count as overlap. With one rectangle ending at x = 44 and the next
  // starting there, 44 < 44 - 0.01 is false, so the two stand side by side.
  static bool overlaps(Rect a, Rect b) {
    return a.minX() < b.maxX() - kEps && b.minX() < a.maxX() - kEps && a.minY() < b.maxY() - kEps &&
           b.minY() < a.maxY() - kEps;
  }

  // How often the view is in the subtree.
  static int occurrences(const ui::View& root, const ui::View* view) {
    // Compares by address, so 0 means the view was lost, 1 that it is in its place, and 2 or more
    // that a rebuild added it again without taking it out.
    int n = &root == view ? 1 : 0;
    for (const auto& s : root.subviews()) n += occurrences(*s, view);
    return n;
  }
};

// ---- Scale ----

TEST_F(TableScreenTest, TheFeltScalesToTheLimitingSideOfTheWindow) {
  struct Case {
    Size view;
    double scale;
  };
  // The expected values follow the smaller of width / 720 and (height - 140) / 400.8. For 720 by
  // 941.6 these are 1 and 2, so the width decides; for 1350 by 800 they are 1.875 and about 1.647,
  // so the height does.
  for (const Case& c : {Case{{720, 540.8}, 1.0},              // both sides exactly fit
                        Case{{600, 540.8}, 600.0 / 720},      // narrower: the width limits
                        Case{{1400, 540.8}, 1.0},             // wider: the height still limits
                        Case{{720, 941.6}, 1.0},              // a portrait window: the width limits
                        Case{{1350, 800}, 660.0 / 400.8}}) {  // landscape, the height limits
    EXPECT_NEAR(TableScreen::gameContainerScale(c.view), c.scale, 1e-9) << c.view.width << "x" << c.view.height;
  }

  seatedTable();
  auto controller = showTable(7, {600, 540.8});
  const auto& felt = controller->gameContainer();
  // a and d are the horizontal and the vertical scale; equal values mean the felt keeps its
  // proportions.
  EXPECT_NEAR(felt->transform().a, 600.0 / 720, 1e-9);
  EXPECT_NEAR(felt->transform().d, 600.0 / 720, 1e-9);
  // A resize scales again on the next layout pass.
  window->setSize({720, 540.8});
  window->layoutIfNeeded();
  EXPECT_NEAR(felt->transform().a, 1.0, 1e-9);
  // A window too low for the bars still gets a small felt the right way up.
  window->setSize({720, 120});
  window->layoutIfNeeded();
  EXPECT_NEAR(felt->transform().a, TableScreen::kMinimumScale, 1e-9);
}

// ---- Layout ----

TEST_F(TableScreenTest, LandscapeAndPortraitWindowsPutEveryPieceInItsPlaceAndTheStacksOffTheFelt) {
  // The sizes reach both ends of the limits checked below: at 600 wide a quarter is 150 and the
  // betting bar is raised to 200, at 1800 it is 450 and the bar is held at 420.
  for (Size size : {Size{1350, 900}, Size{1000, 700}, Size{720, 540.8}, Size{675, 600}, Size{1800, 1000},
                    Size{600, 1000}, Size{700, 1200}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    reset();
    seatedTable();
    auto controller = showTable(7, size);
    auto& s = *controller->screen();
    // Every optional piece shown, so each has its place.
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             s.addChipsBtn, s.aofToggleButton, s.dealerBountyLabel, s.backOrSitoutBtn, s.spellBookButton, s.r2tLabel,
             s.currentHandView, s.hsLabelView, s.previousHandView, s.tripleDrawButtonsView, s.postBigBlindButton,
             s.replayerView, s.waitingListView, s.tipStripDealer, s.breakView, s.mergeTableLabelView, s.chatModuleView})
      v->setHidden(false);
    // Laid out after the pieces are shown, so the widths of the stacks below count each of their
    // buttons.
    window->layoutIfNeeded();
    const double w = size.width, h = size.height;

    // The felt: centred, 74 above the middle, scaled as a whole.
    const Rect felt = frameOf(*s.gameContainer);
    // The felt is 440 by 334 before scaling. In a 600 by 1000 window the scale is 600 / 720, so it
    // measures about 366.7 by 278.3, with its centre at y = 500 - 74 = 426.
    const double scale = TableScreen::gameContainerScale(size);
    EXPECT_NEAR(felt.width(), 440 * scale, 0.05);
    EXPECT_NEAR(felt.height(), 334 * scale, 0.05);
    EXPECT_NEAR(felt.midX(), w / 2, 0.05);
    EXPECT_NEAR(felt.midY(), h / 2 - 74, 0.05);

    // The top stacks in the corners, 44-point buttons in their order, none over the felt.
    const Rect topLeft = frameOf(*s.topLeftStackView), topRight = frameOf(*s.topRightStackView);
    EXPECT_NEAR(topLeft.minX(), 8, kEps);
    EXPECT_NEAR(topLeft.minY(), 0, kEps);
    EXPECT_NEAR(topRight.maxX(), w - 8, kEps);
    EXPECT_NEAR(topRight.minY(), 0, kEps);
    // Three buttons of 44 make 132 on the left, and a single one stands on the right.
    EXPECT_NEAR(topLeft.width(), 3 * 44, kEps);
    EXPECT_NEAR(topRight.width(), 44, kEps);
    EXPECT_NEAR(frameOf(*s.aofToggleButton).minX(), frameOf(*s.addChipsBtn).maxX(), kEps);
    const Rect bottomLeft = frameOf(*s.bottomLeftContainer);
    // The tightest size is 720 by 540.8 at scale 1: the left stack ends at 8 + 132 = 140, just
    // where the felt begins at (720 - 440) / 2 = 140. They touch without overlapping, so a wider
    // stack or a larger felt would fail here.
    for (const Rect& stack : {topLeft, topRight, bottomLeft}) EXPECT_FALSE(overlaps(stack, felt));

    // The chat panel in the bottom-left corner, a share of the window but never below its
    // least size; the bottom-left box and the previous-hand view stand on its top edge.
    const Rect chat = frameOf(*s.chatModuleView);
    EXPECT_NEAR(chat.minX(), 0, kEps);
    EXPECT_NEAR(chat.maxY(), h, kEps);
    // At 1000 wide the share gives 330; at 675 it would be about 223, so the least width of 290
    // holds. In height, 1000 gives 245, while 600 would give 147 and is raised to 160.
    EXPECT_NEAR(chat.width(), std::max(290.0, 0.33 * w), 0.5);
    EXPECT_NEAR(chat.height(), std::max(160.0, 0.245 * h), 0.5);
    EXPECT_NEAR(bottomLeft.minX(), 4, kEps);
    // The box reaches 4 into the panel's top edge, whereas the previous-hand view ends 2 above it.
    EXPECT_NEAR(bottomLeft.maxY(), chat.minY() + 4, kEps);
    const Rect previous = frameOf(*s.previousHandView);
    EXPECT_NEAR(previous.maxX(), w - 2, kEps);
    EXPECT_NEAR(previous.maxY(), chat.minY() - 2, kEps);
    EXPECT_NEAR(previous.width(), 90, kEps);
    EXPECT_NEAR(previous.height(), 36, kEps);
    // The hand strength sits on the bottom-left box.
    const Rect strength = frameOf(*s.hsLabelView);
    EXPECT_NEAR(strength.minX(), bottomLeft.minX(), kEps);
    EXPECT_NEAR(strength.maxY(), bottomLeft.minY(), kEps);

    // The betting bar's slot: bottom right, 150 high, a quarter of the width within 200 ... 420;
    // the pre-action row along it.
    const Rect bar = frameOf(*s.macBettingButtons);
    EXPECT_NEAR(bar.maxX(), w - 8, kEps);
    EXPECT_NEAR(bar.maxY(), h - 8, kEps);
    EXPECT_NEAR(bar.height(), 150, kEps);
    // A window 1000 wide gives a bar of 250, between the two limits.
    EXPECT_NEAR(bar.width(), std::clamp(0.25 * w, 200.0, 420.0), 0.5);
    const Rect preBets = frameOf(*s.preBettingButtonsView);
    EXPECT_NEAR(preBets.minX(), bar.minX(), kEps);
    EXPECT_NEAR(preBets.maxX(), bar.maxX(), kEps);
    EXPECT_NEAR(preBets.maxY(), bar.maxY(), kEps);

    // The centred bottom controls.
    const Rect draw = frameOf(*s.tripleDrawButtonsView);
    EXPECT_NEAR(draw.width(), 160, kEps);
    EXPECT_NEAR(draw.height(), 50, kEps);
    // Centred, or beside the open chat panel where that reaches past its left edge.
    const double besideChat = s.chatModuleView->isHidden() ? 0 : chat.maxX() + 8 + 80;
    EXPECT_NEAR(draw.midX(), std::max(w / 2, besideChat), kEps);
    EXPECT_NEAR(draw.maxY(), h, kEps);
    const Rect bigBlind = frameOf(*s.postBigBlindButton);
    EXPECT_NEAR(bigBlind.width(), 100, kEps);
    EXPECT_NEAR(bigBlind.height(), 40, kEps);
    EXPECT_NEAR(bigBlind.midX(), w / 2, kEps);
    EXPECT_NEAR(bigBlind.maxY(), h - 8, kEps);
    const Rect replayer = frameOf(*s.replayerView);
    EXPECT_NEAR(replayer.height(), 50, kEps);
    EXPECT_NEAR(replayer.midX(), w / 2, kEps);
    EXPECT_NEAR(replayer.maxY(), h, kEps);

    // The waiting list waits below the window; the dealer stands on the seat at position 0;
    // the break notice covers the container; the merge notice is centred.
    const Rect list = frameOf(*s.waitingListView);
    // Entirely outside the window, 40 below its edge, which is where the sliding case expects it
    // to start from and return to.
    EXPECT_NEAR(list.minY(), h + 40, kEps);
    EXPECT_NEAR(list.maxX(), w, kEps);
    EXPECT_NEAR(list.width(), 160, kEps);
    EXPECT_NEAR(list.height(), 200, kEps);
    const Rect dealer = frameOf(*s.tipStripDealer);
    // The seat is found by its position on the felt, not by its seat number, so the dealer's place
    // does not depend on who sits where.
    const Rect seat0 = frameOf(s.gameContainer->userCell(engine::CellPosition(0))->view());
    EXPECT_NEAR(dealer.midX(), seat0.midX(), 0.05);
    EXPECT_NEAR(dealer.midY(), seat0.midY(), 0.05);
    EXPECT_NEAR(dealer.width(), 80, kEps);
    EXPECT_EQ(frameOf(*s.breakView), (Rect{0, 0, w, h}));
    EXPECT_NEAR(frameOf(*s.mergeTableLabelView).midX(), w / 2, kEps);
    EXPECT_NEAR(frameOf(*s.dealerPopUpView).width(), 300, kEps);
    EXPECT_EQ(frameOf(*s.backgroundImageView), (Rect{0, 0, w, h}));
  }
}

TEST_F(TableScreenTest, TheBackgroundsLieBehindEverythingAndTheRabbitButtonOverEverything) {
  seatedTable();
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  const auto& children = controller->containerView()->subviews();
  // Guards the fixed indexes below. Subviews run from back to front, so the first two are the ones
  // painted first.
  ASSERT_GE(children.size(), 3u);
  EXPECT_EQ(children[0], s.backgroundImageView);
  EXPECT_EQ(children[1], s.wideTableBackgroundImageView);
  // Added before the stacks and the chat panel, it is still the front one.
  EXPECT_EQ(children.back(), s.askRabbitHuntingButton);
  // The bottom-left box sits just above the felt, so the seats stay behind it.
  auto felt = std::find(children.begin(), children.end(), s.gameContainer);
  ASSERT_NE(felt, children.end());
  // Reading one past the felt is within range, because the rabbit button, checked above as the
  // last child, comes after it.
  EXPECT_EQ(*(felt + 1), s.bottomLeftContainer);
  // A tap at its centre reaches it, whatever lies under it.
  s.askRabbitHuntingButton->setHidden(false);
  window->layoutIfNeeded();
  auto hit = window->hitTest(centerInWindow(*s.askRabbitHuntingButton));
  ASSERT_TRUE(hit);
  // The tap may land on a part inside the button, such as its label, which counts as reaching it.
  EXPECT_TRUE(hit == s.askRabbitHuntingButton || hit->isDescendantOf(s.askRabbitHuntingButton.get()));
}

// ---- Rebuild on an orientation change ----

TEST_F(TableScreenTest, AFlipToPortraitRebuildsTheScreenOnceOnTheNextTurnFromTheSameViews) {
  seatedTable();
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  const auto& felt = controller->gameContainer();
  // The first seat slot serves as the mark of a rebuild, which makes the slots anew. Keeping a
  // shared pointer to the old one also means a new slot cannot get the same address and look
  // unchanged.
  const auto slotBefore = felt->userCells.front();
  // The views that must live through a rebuild: taken out and put back, not made again. They are
  // noted before the flip, so the later counts look for these very objects.
  const std::vector<std::shared_ptr<ui::View>> chrome{s.backgroundImageView, s.wideTableBackgroundImageView,
                                                      s.gameContainer,       s.topLeftStackView,
                                                      s.topRightStackView,   s.bottomLeftContainer,
                                                      s.chatModuleView,      s.chatButton,
                                                      s.currentHandView,     s.hsLabelView,
                                                      s.macBettingButtons,   s.tripleDrawButtonsView,
                                                      s.replayerView,        s.r2tLabel,
                                                      s.previousHandView,    s.preBettingButtonsView,
                                                      s.postBigBlindButton,  s.askRabbitHuntingButton,
                                                      s.waitingListView,     s.breakView,
                                                      s.dealerPopUpView,     s.tipStripDealer,
                                                      s.mergeTableLabelView};

  // A resize that keeps the window landscape rebuilds nothing.
  window->setSize({1200, 800});
  runUntilIdle();
  EXPECT_EQ(felt->userCells.front(), slotBefore);

  // A flip waits for the next turn of the main queue; asked twice, it rebuilds once.
  window->setSize({600, 1000});
  engine::postNotification(NotificationNames::orientationChanged);
  // Nothing has changed yet: the rebuild does not run inside the notification.
  EXPECT_EQ(felt->userCells.front(), slotBefore);
  runUntilIdle();
  const auto slotAfter = felt->userCells.front();
  EXPECT_NE(slotAfter, slotBefore);
  // Running the queue again shows that no second rebuild was left waiting behind the first.
  runUntilIdle();
  EXPECT_EQ(felt->userCells.front(), slotAfter);

  // Each chrome view once, the stacks with their own buttons in order, nothing made anew.
  window->layoutIfNeeded();
  for (const auto& v : chrome) EXPECT_EQ(occurrences(*controller->view(), v.get()), 1) << v->typeName();
  using Views = std::vector<std::shared_ptr<ui::View>>;
  // Compares the order as well as the members, since a stack filled again without being emptied
  // would hold its buttons twice.
  EXPECT_EQ(s.topLeftStackView->arrangedSubviews(), (Views{s.addChipsBtn, s.aofToggleButton, s.dealerBountyLabel}));
  EXPECT_EQ(s.topRightStackView->arrangedSubviews(), (Views{s.backOrSitoutBtn}));
  EXPECT_EQ(s.bottomLeftStackView->arrangedSubviews(),
            (Views{s.spellBookButton, s.r2tLabel, s.precheckToggleView, s.currentHandView}));

  // The portrait layout and the table's state are back.
  EXPECT_NEAR(frameOf(*s.chatModuleView).width(), 290, 0.5);
  EXPECT_NEAR(frameOf(*s.macBettingButtons).width(), 200, 0.5);
  EXPECT_NEAR(felt->transform().a, 600.0 / 720, 1e-9);
  // The seat slots are new, so they show Oskar at seat 3 only if the rebuild filled them again
  // from the model.
  ASSERT_TRUE(felt->userCellWithTag(3));
  EXPECT_EQ(felt->userCellWithTag(3)->playerID(), 903);

  // A second rebuild keeps the same single copies.
  engine::postNotification(NotificationNames::orientationChanged);
  runUntilIdle();
  for (const auto& v : chrome) EXPECT_EQ(occurrences(*controller->view(), v.get()), 1) << v->typeName();
  EXPECT_EQ(s.topLeftStackView->arrangedSubviews().size(), 3u);
}

TEST_F(TableScreenTest, AButtonWiredAgainByARebuildStillActsOnce) {
  seatedTable();
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  int taps = 0;
  // With the first wiring and two rebuilds the button is wired three times; if each added a
  // handler next to the last, one tap would count 3.
  s.actions.tappedSitoutOrImBack = [&] { ++taps; };
  engine::postNotification(NotificationNames::orientationChanged);
  runUntilIdle();
  engine::postNotification(NotificationNames::orientationChanged);
  runUntilIdle();
  s.backOrSitoutBtn->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(taps, 1);
}

// ---- Visibility of the optional controls ----

TEST_F(TableScreenTest, EachOptionalControlShowsExactlyUnderItsCondition) {
  using Mutate = std::function<void(engine::ActiveTableModel&)>;
  using Pick = std::function<std::shared_ptr<ui::View>(const TableScreen&)>;
  // Each case takes a fresh cash table with the user seated, changes it through condition, and
  // names one control and whether it should show. The automatic discard comes last with a default,
  // so only the draw case that needs it spells it out.
  struct Case {
    const char* name;
    Pick control;
    Mutate condition;  // from a seated player's cash table
    bool shown;
    bool autoDiscard = false;
  };
  const Pick aof = [](const TableScreen& s) { return s.aofToggleButton; };
  const Pick draw = [](const TableScreen& s) { return s.tripleDrawButtonsView; };
  const Pick chips = [](const TableScreen& s) { return s.addChipsBtn; };
  const Pick sitout = [](const TableScreen& s) { return s.backOrSitoutBtn; };
  const Pick bigBlind = [](const TableScreen& s) { return s.postBigBlindButton; };
  const Pick rabbit = [](const TableScreen& s) { return s.askRabbitHuntingButton; };
  const Pick list = [](const TableScreen& s) { return s.waitingListView; };
  const auto none = [](engine::ActiveTableModel&) {};
  // Most controls have a case that shows them and one that hides them, with little else changed,
  // so a failure points to the condition itself. The buy-in pair differs only in the maximum, 1000
  // against 5000, which decides whether the user can still add chips.
  const std::vector<Case> cases{
      {"aof: an ordinary table", aof, none, false},
      {"aof: an all-in-or-fold table", aof, [](auto& t) { t.summary.isAllInOrFold = true; }, true},
      {"merge: none", [](const TableScreen& s) { return s.mergeTableLabelView; }, none, false},
      {"merge: tables merging", [](const TableScreen& s) { return s.mergeTableLabelView; },
       [](auto& t) { t.mergeInfo = std::make_pair(int64_t{7}, int64_t{8}); }, true},
      {"draw: no draw round", draw, none, false},
      {"draw: a draw round", draw, [](auto& t) { t.isDrawRound = true; }, true},
      {"draw: a draw round discarding by itself", draw, [](auto& t) { t.isDrawRound = true; }, false, true},
      {"chat: a named table", [](const TableScreen& s) { return s.chatModuleView; }, none, true},
      {"chat button: a named table", [](const TableScreen& s) { return s.chatButton; }, none, true},
      {"chat: an anonymous table", [](const TableScreen& s) { return s.chatModuleView; },
       [](auto& t) { t.summary.isAnonymous = true; }, false},
      {"chat button: an anonymous table", [](const TableScreen& s) { return s.chatButton; },
       [](auto& t) { t.summary.isAnonymous = true; }, false},
      {"dealer: no tipping", [](const TableScreen& s) { return s.tipStripDealer; }, none, false},
      {"dealer: a dealer to tip", [](const TableScreen& s) { return s.tipStripDealer; },
       [](auto& t) { t.dealerStatus = engine::DealerStatus{}; }, true},
      {"add chips: at the maximum", chips, [](auto& t) { t.maximumBuyIn = 1000; }, false},
      {"add chips: below the maximum", chips, [](auto& t) { t.maximumBuyIn = 5000; }, true},
      {"sit-out: seated", sitout, none, true},
      {"sit-out: watching", sitout, [](auto& t) { t.game->players[0] = engine::Player::empty(); }, false},
      {"post big blind: playing", bigBlind, none, false},
      {"post big blind: waiting for it", bigBlind,
       [](auto& t) { t.playerStatus = engine::PlayerStatus::waitingForBigBlind; }, true},
      {"post big blind: posted", bigBlind,
       [](auto& t) {
         // Waiting alone would show the button, as the case before proves; having posted must
         // outweigh it.
         t.playerStatus = engine::PlayerStatus::waitingForBigBlind;
         t.bigBlindPosted = true;
       },
       false},
      {"rabbit: not offered", rabbit, [](auto& t) { t.status = engine::GameStatusType::handOver; }, false},
      {"rabbit: offered after the hand", rabbit,
       [](auto& t) {
         // The end of the hand alone is not enough, as the case before shows: the offer has to be
         // there as well.
         t.rabbitHuntingOffered = true;
         t.status = engine::GameStatusType::handOver;
       },
       true},
      {"spell book: a cash table", [](const TableScreen& s) { return s.spellBookButton; }, none, false},
      {"spell book: the user holds one", [](const TableScreen& s) { return s.spellBookButton; },
       [](auto& t) {
         // The book belongs to a player of the tournament, not to the table, so the screen has to
         // find the user among the players by his id.
         engine::TournamentInfo info;
         engine::TournamentPlayer me;
         me.id = testing::OpenTablesTest::kUserId;
         me.hasSpellBook = true;
         info.players = {me};
         t.tournamentInfo = info;
       },
       true},
      {"current hand: none yet", [](const TableScreen& s) { return s.currentHandView; }, none, false},
      {"current hand: a hand number", [](const TableScreen& s) { return s.currentHandView; },
       [](auto& t) { t.game->handNumber = 12; }, true},
      {"previous hand: a hand before", [](const TableScreen& s) { return s.previousHandView; },
       [](auto& t) { t.game->previousHandNumber = 11; }, true},
      {"previous hand: in the replayer", [](const TableScreen& s) { return s.previousHandView; },
       [](auto& t) {
         // A previous hand would show the view on a live table; in the replayer it stays away all
         // the same.
         t.game->previousHandNumber = 11;
         t.isReplay = true;
       },
       false},
      {"r2t: offered, seated", [](const TableScreen& s) { return s.r2tLabel; },
       [](auto& t) { t.summary.OptionEnableR2T = true; }, true},
      {"r2t: offered, watching", [](const TableScreen& s) { return s.r2tLabel; },
       [](auto& t) {
         // The option stays on while the user's seat is emptied, so the label must go because he
         // only watches.
         t.summary.OptionEnableR2T = true;
         t.game->players[0] = engine::Player::empty();
       },
       false},
      {"replayer: a live table", [](const TableScreen& s) { return s.replayerView; }, none, false},
      {"replayer: the replayer's table", [](const TableScreen& s) { return s.replayerView; },
       [](auto& t) { t.isReplay = true; }, true},
      {"waiting list: seated", list, [](auto& t) { t.summary.waitingList = {"ann"}; }, false},
      {"waiting list: watching a table with a list", list,
       [](auto& t) {
         // The same list hides the view from a seated user; emptying his seat is what brings it
         // up.
         t.summary.waitingList = {"ann"};
         t.game->players[0] = engine::Player::empty();
       },
       true},
      {"precheck: no draw to choose ahead", [](const TableScreen& s) { return s.precheckToggleView; }, none, false},
      {"precheck: a draw table's toggle", [](const TableScreen& s) { return s.precheckToggleView; },
       [](auto& t) { t.drawUIState.precheckToggled = true; }, true},
      {"dealer bounty: none", [](const TableScreen& s) { return s.dealerBountyLabel; }, none, false},
      {"dealer bounty: a bounty on the table", [](const TableScreen& s) { return s.dealerBountyLabel; },
       [](auto& t) { t.game->bountyCount = 1; }, true},
  };
  seatedTable();
  // One screen serves all the cases in turn, so each also checks that a control left shown or
  // hidden by the case before is set anew.
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh table of the same id for each case; the screen looks it up by id.
    reset();
    auto table = seatedTable();
    c.condition(*table);
    // Called directly, so the outcome depends on the model and the discard flag alone, without an
    // event or a layout pass between.
    s.applyVisibility(*table, c.autoDiscard);
    EXPECT_EQ(!c.control(s)->isHidden(), c.shown);
  }
}

TEST_F(TableScreenTest, TheCallToActionButtonsPulseOnlyWhileShown) {
  auto table = seatedTable();
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  s.applyVisibility(*table);
  EXPECT_TRUE(s.postBigBlindButton->isHidden());
  EXPECT_FALSE(ui::hasAnimations(*s.postBigBlindButton));
  EXPECT_TRUE(s.postBigBlindButton->transform().isIdentity());
  table->playerStatus = engine::PlayerStatus::waitingForBigBlind;
  s.applyVisibility(*table);
  EXPECT_TRUE(ui::hasAnimations(*s.postBigBlindButton));
  // Five seconds on it still moves, so the pulse repeats until it is stopped.
  advance(5);
  EXPECT_TRUE(ui::hasAnimations(*s.postBigBlindButton));
  table->bigBlindPosted = true;
  s.applyVisibility(*table);
  EXPECT_FALSE(ui::hasAnimations(*s.postBigBlindButton));
  // Stopping the pulse must also put the transform back, or the button would keep the size it had
  // at that moment the next time it shows.
  EXPECT_TRUE(s.postBigBlindButton->transform().isIdentity());
}

// ---- Waiting list and all-in-or-fold ----

TEST_F(TableScreenTest, TheWaitingListSlidesInAndBackOutOverFourTenthsOfASecond) {
  auto table = seatedTable();
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  auto& list = *s.waitingListView;
  // The user is seated, which keeps the list hidden, so the case shows it by hand. Its top is then
  // at 700 + 40 = 740.
  list.setHidden(false);
  const Rect hidden = frameOf(list);
  EXPECT_NEAR(hidden.minY(), 740, kEps);

  s.toggleWaitingList();
  EXPECT_TRUE(list.isShown);
  // Checked on both sides of 0.4 s: at 0.39 the button is still fading in, at 0.41 it has
  // finished. The list then ends flush with the window's bottom at 700.
  advance(0.39);
  EXPECT_TRUE(ui::hasAnimations(*list.joinLeaveButton));
  advance(0.02);
  EXPECT_FALSE(ui::hasAnimations(*list.joinLeaveButton));
  EXPECT_NEAR(frameOf(list).maxY(), 700, kEps);
  EXPECT_EQ(list.joinLeaveButton->alpha(), 1);

  s.toggleWaitingList();
  advance(0.41);
  EXPECT_FALSE(list.isShown);
  // Exact equality: sliding in and out must leave no drift, or the list would wander a little each
  // time it is opened.
  EXPECT_EQ(frameOf(list), hidden);
  EXPECT_EQ(list.joinLeaveButton->alpha(), 0);
}

TEST_F(TableScreenTest, JoiningAndLeavingTheWaitingListFollowTheUsersNameOnIt) {
  struct Case {
    std::vector<std::string> list;
    std::string sent;
    std::string title;
  };
  // The user is called demo. Off the list, his tap sends 1 to join and the button then offers to
  // leave; on it, the tap sends 0 and the button offers to join.
  for (const Case& c :
       {Case{{"ann"}, R"(table.waitingList {"tableId":7,"value":1})", engine::clean("BUTTON.LEAVE")},
        Case{{"ann", "demo"}, R"(table.waitingList {"tableId":7,"value":0})", engine::clean("BUTTON.JOIN")}}) {
    reset();
    seatedTable();
    auto controller = showTable(7, {1000, 700});
    // Drops what opening the window sent, so the comparison below holds the tap's message alone.
    takeSent();
    auto& list = *controller->screen()->waitingListView;
    list.listArray = c.list;
    // The button takes its meaning from the names in the list, so the new list is loaded before
    // the tap.
    list.reload();
    list.joinLeaveButton->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{c.sent}));
    // The title has turned already, with no answer from the room in between.
    EXPECT_EQ(list.joinLeaveButton->title(ui::ControlState::normal), c.title);
  }
  // Nobody logged in: nothing goes out.
  reset();
  seatedTable();
  auto controller = showTable(7, {1000, 700});
  // Logged out only after the window is open, so the tap meets a table whose user has gone.
  engine::SessionManager::shared().resetForTesting();
  takeSent();
  controller->screen()->waitingListView->joinLeaveButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(TableScreenTest, TheAllInOrFoldToggleSendsTheOppositeOfWhatIsStored) {
  auto table = seatedTable();
  // Set before the window opens, so the screen is built for an all-in-or-fold table from the
  // start.
  table->summary.isAllInOrFold = true;
  auto controller = showTable(7, {1000, 700});
  auto& s = *controller->screen();
  takeSent();
  // Nothing stored counts as on: the first tap turns it off.
  s.aofToggleButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.allInOrFold {"tableId":7,"value":false})"}));
  EXPECT_EQ(s.aofToggleButton->image(ui::ControlState::normal), ui::Image::named("aof_off"));
  s.aofToggleButton->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(takeSent(), (std::vector<std::string>{R"(table.allInOrFold {"tableId":7,"value":true})"}));
  EXPECT_EQ(s.aofToggleButton->image(ui::ControlState::normal), ui::Image::named("aof_on"));
  // The refresh shows what the engine keeps.
  s.applyVisibility(*table);
  EXPECT_EQ(s.aofToggleButton->image(ui::ControlState::normal), ui::Image::named("aof_on"));
  // Without the table nothing goes out.
  engine::TableManager::shared().removeTable(7);
  s.toggleAllInOrFold();
  EXPECT_TRUE(takeSent().empty());
}

}  // namespace
}  // namespace app
