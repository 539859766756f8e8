// What a seat cell shows for each seat and player state, the seat left by a player who stood
// up, the marks and their mirrored places, and which touches it takes.

#include <functional>

#include <gtest/gtest.h>

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "table/tests/support/SeatFixture.h"
#include "ui/testing/WindowPixels.h"

namespace app {
namespace {

using engine::CellPosition;
using engine::PlayerStatus;

// Uses the fixture as it is: its table and window, the helpers that build players, seats and
// cells, and the clock that advance moves.
class SeatCellTest : public testing::SeatFixture {};

// The rows give the rule. At a cash table a user who isn't seated gets the take_a_seat frame
// whatever the preference; once the user sits, the preference decides whether empty seats show;
// tournaments and replays hide them.
TEST_F(SeatCellTest, AnEmptySeatFollowsTheTableTheUserAndThePreference) {
  struct Case {
    const char* name;
    bool userSeated, tournament, replay, showEmptySeat;
    bool hidden;
    double alpha;
    // Null in the rows whose cell is hidden, where the frame is not checked.
    const char* frame;  // when shown
    // Not tied to visibility: the seated tournament row expects the default avatar on a hidden
    // cell.
    bool defaultAvatar;
  } cases[] = {
      {"watching a cash table", false, false, false, true, false, 1, "take_a_seat", false},
      {"watching, preference off", false, false, false, false, false, 1, "take_a_seat", false},
      {"seated, preference on", true, false, false, true, false, 1, "player_frame_default", true},
      {"seated, preference off", true, false, false, false, true, 1, nullptr, false},
      {"tournament, preference on", false, true, false, true, true, 1, nullptr, false},
      {"seated tournament", true, true, false, true, true, 1, nullptr, true},
      {"replay", false, false, true, true, true, 0, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each row, so a seated user or a flag from the row before can't carry over.
    table = makeTable(kTableId);
    if (c.userSeated) seatUser();
    table->isTournament = c.tournament;
    table->isReplay = c.replay;
    // The preference is shared rather than kept by the table, so each row sets it, including rows
    // it doesn't affect.
    engine::EnginePreferences::standard().setShowEmptySeat(c.showEmptySeat);
    auto cell = makeCell();
    cell->configure(table, engine::Player::empty(), false);
    EXPECT_EQ(cell->isHidden(), c.hidden);
    EXPECT_EQ(cell->alpha(), c.alpha);
    if (c.frame) {
      EXPECT_EQ(cell->frameImageName(), c.frame);
    }
    EXPECT_EQ(cell->avatarSource(), c.defaultAvatar ? "default" : "");
    EXPECT_EQ(cell->mainLabel->text(), "");
    EXPECT_EQ(cell->detailLabel->text(), "");
    EXPECT_EQ(cell->playerID(), 0);
    EXPECT_TRUE(cell->cardsView->isHidden());
    EXPECT_TRUE(cell->dealerIcon->isHidden());
    cell->removeFromSuperview();
  }
}

// Several states can hold at once, and the rows fix which one wins: sitting out beats all in, and
// a status note, such as the one for a disconnection, beats sitting out.
TEST_F(SeatCellTest, EachPlayerStateHasItsDetailLine) {
  table->currency = engine::Currency::withId(0);
  std::string allIn = engine::clean("BUTTON.ALLIN");
  struct Case {
    const char* name;
    PlayerStatus status;
    bool isAllIn;
    double chips;
    bool disconnected;
    // A "-" stands for an empty label, as "" already means the amount. Rows with a note leave this
    // empty too, and their text is taken from the table instead.
    std::string detail;  // empty: the amount as the chip displayer writes it
    bool note;           // drawn as a status note
  } cases[] = {
      {"playing", PlayerStatus::playing, false, 1500, false, "", false},
      {"no chips left", PlayerStatus::playing, false, 0, false, "-", false},
      {"all in", PlayerStatus::playing, true, 0, false, allIn, false},
      {"sitting out", PlayerStatus::sittingOut, false, 1500, false, "SIT OUT", false},
      {"all in and sitting out", PlayerStatus::sittingOut, true, 0, false, "SIT OUT", false},
      {"disconnected while sitting out", PlayerStatus::sittingOut, false, 1500, true, "", true},
      {"waiting for the big blind", PlayerStatus::waitingForBigBlind, false, 1500, false, "", true},
      {"disconnected", PlayerStatus::playing, false, 1500, true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Player p = player(9, "Bob", c.chips);
    p.status = c.status;
    p.isAllIn = c.isAllIn;
    // Thirty seconds ahead of the fixture's clock, so the disconnection is still running when the
    // cell is configured.
    if (c.disconnected) p.disconnectedUntil = now() + 30;
    seatAt(2, p);
    auto cell = makeCell();
    cell->configure(table, p, false);
    EXPECT_FALSE(cell->isHidden());
    EXPECT_EQ(cell->mainLabel->text(), "Bob");
    // The table is asked for the same note the cell should draw. This has to be an assertion,
    // since the branch below dereferences the optional.
    auto statusNote = table->statusNote(p);
    ASSERT_EQ(statusNote.has_value(), c.note);
    if (c.note) {
      EXPECT_EQ(cell->detailLabel->text(), statusNote->text);
      EXPECT_EQ(cell->detailLabel->textColor(), design::Colors::accentText());
      EXPECT_EQ(cell->detailLabel->numberOfLines(), 2);
      EXPECT_DOUBLE_EQ(cell->detailLabel->font().size, 6.5);
    } else if (c.detail == "-") {
      EXPECT_EQ(cell->detailLabel->text(), "") << "no chips shows an empty line";
    } else if (!c.detail.empty()) {
      EXPECT_EQ(cell->detailLabel->text(), c.detail);
    } else {
      EXPECT_EQ(cell->detailLabel->text(),
                engine::ChipMoneyDisplayer::showMoney(p.chips, table->currency,
                                                      engine::ChipMoneyDisplayer::DisplayType::money()));
      EXPECT_EQ(cell->detailLabel->textColor(), ui::Color::white());
    }
    cell->removeFromSuperview();
  }
}

// The same label serves for notes and for stacks, so what a note changes (colour, line count and
// font size) has to be set back when the note ends.
TEST_F(SeatCellTest, ANoteGivesWayToWhiteTextOnTheNextRefresh) {
  engine::Player p = player(9);
  // Five seconds ahead, so advance(6) leaves this time one second in the past.
  p.disconnectedUntil = now() + 5;
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  ASSERT_EQ(cell->detailLabel->textColor(), design::Colors::accentText());
  advance(6);
  // The player is passed unchanged: only the clock has moved, so the note must be judged against
  // the present time at each refresh.
  cell->configure(table, p, false);
  EXPECT_EQ(cell->detailLabel->textColor(), ui::Color::white());
  EXPECT_EQ(cell->detailLabel->numberOfLines(), 1);
  EXPECT_DOUBLE_EQ(cell->detailLabel->font().size, 12);
}

TEST_F(SeatCellTest, ASeatLeftByAPlayerWhoStoodUpIsEmptyAgain) {
  // With the user seated, the emptied seat is expected to take the default frame and avatar
  // instead of the invitation to sit down.
  seatUser();
  engine::Player p = player(9, "Leaver");
  // Switches the marks on so that the checks after the player has left have something to see
  // removed.
  p.isDealer = p.isRock = p.hasStraddle = p.hasNote = p.isPro = true;
  p.country = "France";
  p.cards = std::vector<std::optional<engine::Card>>{card("AS"), card("KD")};
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  // These assertions prove the seat was filled first; otherwise the checks for an empty seat could
  // pass on a cell that never showed a player.
  ASSERT_EQ(cell->playerID(), 9);
  ASSERT_FALSE(cell->dealerIcon->isHidden());
  ASSERT_EQ(cell->cardsView->cardViews.size(), 2u);

  // The room sends the seat with no player but the name it last had.
  engine::Player left = engine::Player::empty();
  left.name = "Leaver";
  seatAt(2, left);
  cell->configure(table, left, false);
  // The leftover name must not make the seat count as taken, nor reach the label.
  EXPECT_TRUE(cell->seatState().isEmpty());
  EXPECT_EQ(cell->playerID(), 0);
  EXPECT_EQ(cell->mainLabel->text(), "");
  EXPECT_EQ(cell->detailLabel->text(), "");
  EXPECT_EQ(cell->frameImageName(), "player_frame_default");
  EXPECT_EQ(cell->avatarSource(), "default");
  EXPECT_FALSE(cell->avatarCircle->bgImage());
  // This group goes by the hidden flag and the next one by alpha, so each is checked by the
  // property the cell uses for it.
  for (auto* mark : {cell->dealerIcon.get(), cell->rockIcon.get(), cell->noteIcon.get()})
    EXPECT_TRUE(mark->isHidden()) << mark->typeName();
  for (auto* mark : {cell->straddleIcon.get(), cell->markImage.get(), cell->countryImage.get()})
    EXPECT_EQ(mark->alpha(), 0);
  EXPECT_TRUE(cell->cardsView->cardViews.empty());
  EXPECT_TRUE(cell->cardsView->isHidden());

  // Another player sits down there.
  engine::Player next = player(10, "Newcomer");
  seatAt(2, next);
  cell->configure(table, next, false);
  EXPECT_EQ(cell->playerID(), 10);
  EXPECT_EQ(cell->mainLabel->text(), "Newcomer");
  // The leaver's dealer mark must not come back with the next player, who isn't the dealer.
  EXPECT_TRUE(cell->dealerIcon->isHidden());
}

TEST_F(SeatCellTest, ClearEmptiesTheSeatAndKeepsItsAlpha) {
  // Configuring an empty seat in a replay sets its alpha to 0. Clearing the cell hides it but
  // leaves alpha at 1, and a replay table is where the two differ.
  table->isReplay = true;
  engine::Player p = player(9);
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  ASSERT_EQ(cell->alpha(), 1);
  cell->clear();
  EXPECT_TRUE(cell->seatState().isEmpty());
  EXPECT_TRUE(cell->isHidden());
  EXPECT_EQ(cell->alpha(), 1);
}

// A player with status none refreshes only part of the cell: the frame stays as it was, while the
// pro mark goes out and the stack line follows the new amount.
TEST_F(SeatCellTest, WithoutAStatusTheMarksAndFramesKeepWhatTheyShowed) {
  engine::Player p = player(9);
  p.isPro = true;
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  ASSERT_EQ(cell->frameImageName(), "seat_frame_default");
  ASSERT_EQ(cell->markImage->alpha(), 1);
  engine::Player unknown = p;
  unknown.status = PlayerStatus::none;
  // Differs from the frame on show, so a cell that took the new frame would be caught.
  unknown.frameImageName = "seat_frame_gold";
  unknown.chips = 2500;
  cell->configure(table, unknown, false);
  EXPECT_EQ(cell->frameImageName(), "seat_frame_default");
  EXPECT_EQ(cell->markImage->alpha(), 0) << "the pro mark is hidden";
  EXPECT_EQ(cell->detailLabel->text(), engine::ChipMoneyDisplayer::showMoney(
                                           2500, table->currency, engine::ChipMoneyDisplayer::DisplayType::money()));
}

// The same cell goes from normal to cap game and back, because the layout has to be undone as well
// as applied. The player stays the same throughout; only the table's cap changes.
TEST_F(SeatCellTest, ACapGameWritesTwoLinesAndLaysTheNameTimerAndDetailOutAnew) {
  // No chips behind and 4000 in the cap, so the two amounts can't be mistaken for each other.
  engine::Player p = player(9, "Capper", 0);
  p.capChips = 4000;
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  // The bar's height comes from layout, so a pass has to run before its frame is read.
  window->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell->timebar->frame().size.height, 3.5);
  EXPECT_EQ(cell->lastViewMode(), PokerPlayerCell::ViewMode::normal);

  // A non-zero cap on the table is what switches the cell's mode.
  table->summary.cap = 1;
  cell->configure(table, p, false);
  window->layoutIfNeeded();
  EXPECT_EQ(cell->lastViewMode(), PokerPlayerCell::ViewMode::capGame);
  EXPECT_DOUBLE_EQ(cell->timebar->frame().size.height, 1.5);
  EXPECT_DOUBLE_EQ(cell->mainLabel->font().size, 9);
  EXPECT_EQ(cell->detailLabel->numberOfLines(), 2);
  EXPECT_EQ(cell->timebar->glowSize(), viewlayer::PlayingTimebarView::GlowSize::small);
  const auto money = engine::ChipMoneyDisplayer::DisplayType::money();
  // The cap amount comes first and the stack follows in brackets on a second line. A stack of zero
  // is written out here, whereas a normal seat without chips shows an empty line.
  EXPECT_EQ(cell->detailLabel->attributedText().text,
            engine::ChipMoneyDisplayer::showMoney(4000, table->currency, money) + "\n(" +
                engine::ChipMoneyDisplayer::showMoney(0, table->currency, money) + ")");

  // With the cap back at 0, the bar returns from 1.5 to 3.5 high and the name from size 9 to 11.4.
  table->summary.cap = 0;
  cell->configure(table, p, false);
  window->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell->timebar->frame().size.height, 3.5);
  EXPECT_DOUBLE_EQ(cell->mainLabel->font().size, 11.4);
}

TEST_F(SeatCellTest, NoteColourFlagAndAnonymousTables) {
  engine::Player p = player(9);
  p.hasNote = true;
  p.country = "United States";
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  EXPECT_EQ(cell->noteImageName(), "note_1") << "no colour look-up";
  EXPECT_FALSE(cell->noteIcon->isHidden());
  // The flag's file name is the country in lower case with an underscore for the space.
  EXPECT_EQ(cell->countryImageName(), "flags/united_states");
  EXPECT_EQ(cell->countryImage->alpha(), 1);

  // The image number is the colour plus one: colour 4 gives note_5. Any other id yields 0, so
  // passing the wrong id would show note_1 again.
  cell->colorForPlayerId = [](int64_t id) { return id == 9 ? 4 : 0; };
  cell->configure(table, p, false);
  EXPECT_EQ(cell->noteImageName(), "note_5");

  // The player still has a note and the colour look-up is still set, so only the table's flag can
  // hide the icon here.
  table->summary.isAnonymous = true;
  p.country = "";
  cell->configure(table, p, false);
  EXPECT_TRUE(cell->noteIcon->isHidden()) << "anonymous tables show no notes";
  EXPECT_EQ(cell->countryImage->alpha(), 0);
}

// Positions 0 to 4 count as left-hand seats and 5 to 9 as right-hand ones; the four tried are the
// ends of both ranges. The cells are never configured, so the places come from the position alone.
TEST_F(SeatCellTest, LeftAndRightSeatsMirrorTheirCornerMarks) {
  for (auto position : {CellPosition::p0, CellPosition::p4, CellPosition::p5, CellPosition::p9}) {
    auto cell = makeCell(position);
    window->layoutIfNeeded();
    const auto& frame = *cell->playerFrameBackgroundImage;
    ui::Point topLeft{frame.frame().minX(), frame.frame().minY()};
    ui::Point topRight{frame.frame().maxX(), frame.frame().minY()};
    bool left = static_cast<int>(position) < 5;
    // The straddle mark is centred on the frame's outer top corner and the dealer button on the
    // inner one, which are top left and top right for a left-hand seat.
    EXPECT_EQ(centreIn(*cell->straddleIcon, *cell), left ? topLeft : topRight) << static_cast<int>(position);
    EXPECT_EQ(centreIn(*cell->dealerIcon, *cell), left ? topRight : topLeft);
    double callTimeLeft = cell->callTimeView->frame().minX();
    double callTimeRight = cell->callTimeView->frame().maxX();
    // The rock icon stands on the outer side of the call time and the rebuy icon on the inner
    // side. The cast gives both branches the type ui::View, so the result can be bound by
    // reference.
    const auto& leftOfIt = left ? static_cast<ui::View&>(*cell->rockIcon) : *cell->rebuyUsedIcon;
    const auto& rightOfIt = left ? static_cast<ui::View&>(*cell->rebuyUsedIcon) : *cell->rockIcon;
    // The edges meet exactly, with no gap on either side of the call time.
    EXPECT_DOUBLE_EQ(leftOfIt.frame().maxX(), callTimeLeft);
    EXPECT_DOUBLE_EQ(rightOfIt.frame().minX(), callTimeRight);
    cell->removeFromSuperview();
  }
}

TEST_F(SeatCellTest, OnlyAShownCellTakesTouchesAlsoOutsideItsFrame) {
  engine::Player p = player(9);
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  window->layoutIfNeeded();
  ui::Point overAvatar = centreIn(*cell->avatarCircle, *cell);
  // A negative y puts the point above the cell's own bounds, so the hit below only succeeds if the
  // cell looks beyond them.
  ASSERT_LT(overAvatar.y, 0) << "the avatar stands above the frame";
  EXPECT_TRUE(cell->hitTest(overAvatar));
  EXPECT_TRUE(cell->hitTest({45, 30}));
  EXPECT_FALSE(cell->hitTest({200, 200}));
  cell->setAlpha(0);
  EXPECT_FALSE(cell->hitTest(overAvatar));
  // Alpha goes back to 1 before the cell is hidden, so each of the two is shown to stop touches by
  // itself.
  cell->setAlpha(1);
  cell->setHidden(true);
  EXPECT_FALSE(cell->hitTest({45, 30}));
}

TEST_F(SeatCellTest, ACellWhoseTableWentAwayKeepsWhatItShows) {
  engine::Player p = player(9, "Kept");
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  // Lets go of the table while the cell lives on. The calls that follow must cope without one and
  // leave the name and the visibility alone.
  table.reset();
  cell->updatePlayerStatus();
  cell->showEmptySeat();
  cell->updateVisibility(nullptr);
  EXPECT_EQ(cell->mainLabel->text(), "Kept");
  EXPECT_FALSE(cell->isHidden());
}

// The table refreshes its seats at every event; a refresh that brings nothing new repaints
// nothing, and a new stack repaints the seat's stack line.
TEST_F(SeatCellTest, ARefreshWithNothingNewRepaintsNothing) {
  struct Case {
    const char* name;
    // Changes the player before the seat is first drawn; the refresh then meets the same state
    // again.
    std::function<void(engine::Player&)> state;
  } cases[] = {
      {"a stack", [](engine::Player&) {}},
      {"all in", [](engine::Player& p) { p.isAllIn = true; }},
      {"sitting out", [](engine::Player& p) { p.status = PlayerStatus::sittingOut; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Player p = player(9, "Steady");
    c.state(p);
    seatAt(2, p);
    auto cell = makeCell();
    cell->configure(table, p, false);
    window->layoutIfNeeded();
    // Forgets the damage of the first drawing, so whatever is found later comes from the refresh.
    window->clearDirty();
    cell->updatePlayerStatus();
    // A refresh may also repaint by way of layout, so a pass runs before the damage is read.
    window->layoutIfNeeded();
    EXPECT_TRUE(window->damage().isEmpty())
        << "repainted " << window->dirtyRegion().size.width << "x" << window->dirtyRegion().size.height;
    cell->removeFromSuperview();
  }
  engine::Player p = player(9, "Steady");
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  window->layoutIfNeeded();
  window->clearDirty();
  p.chips += 100;
  seatAt(2, p);
  cell->configure(table, p, false);
  // Damage is kept in window coordinates, so the label's bounds are converted to them.
  const ui::Rect stack = cell->detailLabel->convertRectTo(cell->detailLabel->bounds(), nullptr);
  // Only an overlap is asked for, since other parts of the seat may repaint along with the stack.
  EXPECT_TRUE(window->damage().intersects(stack));
}

// The turn bar's end moves by a fraction of a pixel at each tick of a turn's clock. It repaints
// when what it shows changes (its end reaches another device pixel, or its colour turns in the
// last quarter), and then only around its end; and every pixel that changed lies in what it
// repainted.
TEST_F(SeatCellTest, TheTurnBarRepaintsOnlyWhenItsPictureChanges) {
  engine::Player p = player(9, "Timed");
  seatAt(2, p);
  auto cell = makeCell();
  cell->configure(table, p, false);
  auto& bar = *cell->timebar;
  bar.setProgress(50);
  window->layoutIfNeeded();
  const double width = bar.bounds().size.width;
  ASSERT_GT(width, 20);
  const ui::Rect barInWindow = bar.convertRectTo(bar.bounds(), nullptr);
  // Percentages at whole pixels of the fill, and a pixel's worth of percent.
  const double pixel = 100 / width;
  // Starts the fill's end on a whole pixel near 60 percent, clear of the colour change at 25. For
  // a bar 84 wide, 50.4 rounds to 50 and gives about 59.5 percent.
  const double atPixel = std::round(width * 0.6) * pixel;
  struct Case {
    const char* name;
    // From and to are percentages. At scale 2 half a point is one whole device pixel and must
    // repaint, while a fifth of a point is 0.4 of a pixel and must not.
    double scale, from, to;
    bool repaints;
    bool wholeFill;  // the colour turns: the whole fill, not just its end
  } cases[] = {
      {"the same value", 1, atPixel, atPixel, false, false},
      {"a tenth of a pixel", 1, atPixel, atPixel - 0.1 * pixel, false, false},
      {"under half a pixel", 1, atPixel, atPixel - 0.45 * pixel, false, false},
      {"a whole pixel", 1, atPixel, atPixel - pixel, true, false},
      {"three pixels at once", 1, atPixel, atPixel - 3 * pixel, true, false},
      {"a pixel back up", 1, atPixel, atPixel + pixel, true, false},
      {"into the last quarter", 1, 25.1, 24.9, true, true},
      {"half a point at scale 2", 2, atPixel, atPixel - 0.5 * pixel, true, false},
      {"a fifth of a point at scale 2", 2, atPixel, atPixel - 0.2 * pixel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->setScaleFactor(c.scale);
    bar.setProgress(c.from);
    const testing::WindowPixels before(*window);
    // Clears what the scale change and the starting value made dirty, so that only the step to the
    // new value is measured.
    window->clearDirty();
    bar.setProgress(c.to);
    const ui::Rect dirty = window->dirtyRegion();
    EXPECT_EQ(!dirty.isEmpty(), c.repaints);
    if (dirty.isEmpty()) {
      // Pixels are compared at scale 1 only; the rows at scale 2 are judged by the dirty region
      // alone.
      if (c.scale == 1) {
        const testing::WindowPixels after(*window);
        EXPECT_EQ(after.differencesIn(before, window->bounds()), 0) << "the picture changed unrepainted";
      }
      continue;
    }
    // One point of slack on each side of the bar. The union below equals this rectangle only if
    // the dirty region lies within it.
    const ui::Rect around = barInWindow.insetBy(-1, -1);
    EXPECT_TRUE(around.united(dirty) == around) << "beyond the bar";
    // A colour change must repaint at least the longer of the two fills: from 25.1 to 24.9 that is
    // 25.1 percent of the width. A moved end has to stay narrower than that.
    EXPECT_EQ(dirty.size.width >= width * std::max(c.from, c.to) / 100, c.wholeFill) << dirty.size.width;
    if (c.scale == 1) {
      const testing::WindowPixels after(*window);
      const int changed = after.differencesIn(before, window->bounds());
      EXPECT_GT(changed, 0);
      // Counting the changed pixels in the dirty region and in the whole window gives the same
      // number only if none changed outside the region.
      EXPECT_EQ(after.differencesIn(before, dirty), changed) << "a pixel changed outside the repainted area";
    }
  }
  window->setScaleFactor(1);
}

}  // namespace
}  // namespace app
