// The seat's moving parts on the run loop's clock: the turn-time bar, the disconnection
// countdown, the hole and second-run cards, holding the user's own seat, the spell row, the
// target ring, the bid text and the dealer button.

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/GameSpeedType.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/render/Backbuffer.h"
#include "platform/ui/Animation.h"
#include "table/tests/support/SeatFixture.h"

namespace app {
namespace {

using engine::CellPosition;

// Its tests build most cells with seated and then move the fixture's clock with advance, so timers
// and animations run without real waiting.
class SeatEffectsTest : public testing::SeatFixture {
 protected:
  // The player goes to seat 2 whatever the position: the position only decides where and how the
  // cell is drawn, so the two can be chosen separately.
  std::shared_ptr<PokerPlayerCell> seated(engine::Player p, CellPosition position = CellPosition::p2) {
    seatAt(2, p);
    auto cell = makeCell(position);
    cell->configure(table, p, false);
    return cell;
  }
  // Empty when the bar has no progress to show, which is different from a progress of 0.
  static std::optional<double> bar(const PokerPlayerCell& cell) { return cell.timebar->progress(); }
};

// The bar's percentage is the time left over the length of the turn, so 10 seconds of a 20-second
// turn give 50.
TEST_F(SeatEffectsTest, TheTimeBarShowsTheShareOfTheTurnLeft) {
  auto cell = seated(player(9));
  table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(kTableId, 9, 20, 20, false));
  cell->setRemainingTimeToPlay(10);
  EXPECT_EQ(bar(*cell), 50);
  // Sets a value the cell would not choose itself. If the repeated call redrew the bar, it would
  // be back at 50.
  cell->timebar->setProgress(70);  // what the same value again must not redraw
  cell->setRemainingTimeToPlay(10);
  EXPECT_EQ(bar(*cell), 70);
  // Running out removes the progress and hides the bar instead of showing it at 0.
  cell->setRemainingTimeToPlay(0);
  EXPECT_FALSE(bar(*cell));
  EXPECT_TRUE(cell->timebar->isHidden());

  // Without a running turn the table's speed gives the length; without a table, 13 seconds.
  table->setCurrentTurn(nullptr);
  table->summary.speed = engine::GameSpeedType::turbo;
  double turbo = engine::getTimeToPlay(engine::GameSpeedType::turbo);
  cell->setRemainingTimeToPlay(turbo / 4);
  EXPECT_NEAR(*bar(*cell), 25, 1e-9);
  // This cell is never configured, so it has no table to ask: 6.5 of the 13 seconds is 50 percent.
  auto loose = ui::View::make<PokerPlayerCell>(CellPosition::p1);
  loose->setRemainingTimeToPlay(6.5);
  EXPECT_NEAR(*bar(*loose), 50, 1e-9);
}

// An active cell takes the turn's remaining time, or the card draw's when there is no turn; an
// inactive one is set to 0 even while a turn runs.
TEST_F(SeatEffectsTest, TheActiveSeatTakesItsTimerFromTheTableOthersStop) {
  engine::Player p = player(9);
  auto cell = seated(p);
  struct Case {
    const char* name;
    bool turn, draw, active;
    double remaining;
    bool timebank;
  } cases[] = {
      {"turn on time bank", true, false, true, 12, true},
      {"draw without a turn", false, true, true, 8, false},
      {"nothing running", false, false, true, 0, false},
      {"not the active seat", true, false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The running turn is 20 seconds long with 12 left on the time bank, so the expected 12 can
    // only be the time left, not the length.
    table->setCurrentTurn(c.turn ? std::make_shared<engine::PlayerTurnChange>(kTableId, 9, 20, 12, true) : nullptr);
    table->setCurrentCardsReturnTurn(c.draw ? std::make_shared<engine::PlayerTurnCardsReturnChange>(kTableId, 9, 8)
                                            : nullptr);
    // Starts each row as an active cell with 3 seconds on it, a value no row expects, so a timer
    // left standing by configure would show.
    cell->setIsActive(true);
    cell->setRemainingTimeToPlay(3);
    cell->configure(table, p, c.active);
    EXPECT_DOUBLE_EQ(cell->remainingTimeToPlay(), c.remaining);
    EXPECT_EQ(cell->isTimebank(), c.timebank);
  }
  // Losing the turn clears the bar at once.
  table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(kTableId, 9, 20, 12, false));
  cell->configure(table, p, true);
  ASSERT_TRUE(bar(*cell));
  // No configure follows: giving up the turn must itself reset the time and clear the bar.
  cell->setIsActive(false);
  EXPECT_EQ(cell->remainingTimeToPlay(), 0);
  EXPECT_FALSE(bar(*cell));
}

TEST_F(SeatEffectsTest, TheDisconnectionCountdownMovesEverySecondAndGoesWithTheProtection) {
  engine::Player p = player(9);
  // 75 seconds read as 01:15. The steps below add up to the same 75, so the last one ends exactly
  // when the protection does.
  p.disconnectedUntil = now() + 75;
  auto cell = seated(p);
  auto overlayText = [&] { return cell->disconnectionProtectionOverlayLabel->attributedText().text; };
  EXPECT_FALSE(cell->disconnectionProtectionOverlay->isHidden());
  EXPECT_FALSE(cell->disconnectionProtectionIcon->isHidden());
  EXPECT_EQ(overlayText(), "01:15\nDISCONNECTION\nPROTECTION");
  // The cell isn't configured again between the checks, so the text has to follow the clock by the
  // cell's own tick.
  advance(1);
  EXPECT_EQ(overlayText().substr(0, 5), "01:14");
  advance(10);
  EXPECT_EQ(overlayText().substr(0, 5), "01:04");
  advance(64);
  EXPECT_TRUE(cell->disconnectionProtectionOverlay->isHidden()) << "the protection ended";
  EXPECT_TRUE(cell->disconnectionProtectionIcon->isHidden());

  engine::Player longGone = player(9);
  // Minutes are not carried over into hours: 3661 seconds are 61 minutes and 1 second.
  longGone.disconnectedUntil = now() + 3661;
  seatAt(2, longGone);
  cell->configure(table, longGone, false);
  EXPECT_EQ(overlayText().substr(0, 5), "61:01");
  // The countdown still has an hour to run here, so it is the empty seat that takes the overlay
  // away, not the end of the time.
  cell->configure(table, engine::Player::empty(), false);
  EXPECT_TRUE(cell->disconnectionProtectionOverlay->isHidden());
}

TEST_F(SeatEffectsTest, TheTickEndsWithTheCell) {
  engine::Player p = player(9);
  p.disconnectedUntil = now() + 30;
  std::weak_ptr<PokerPlayerCell> weak;
  {
    auto cell = seated(p);
    weak = cell;
    // The window holds the cell as well, so it must let go before the end of the block can release
    // the last owner.
    cell->removeFromSuperview();
  }
  // Fails if the pending tick kept the cell alive by owning it.
  EXPECT_FALSE(weak.lock());
  advance(3);  // a tick after the cell went would reach freed memory
}

TEST_F(SeatEffectsTest, CardsStandCentredWhenKnownAndTuckedAtTheOuterCornerAsBacks) {
  struct Case {
    CellPosition position;
    bool known;
    // Backs stick out 8 points to the left of a left-hand seat; at a right-hand seat they start 28
    // points before the right edge.
    double expectedLeft;  // in the cell, NaN for centred
  } cases[] = {
      {CellPosition::p1, false, -8},
      {CellPosition::p7, false, PokerPlayerCell::kWidth - 28},
      {CellPosition::p7, true, std::nan("")},
  };
  for (const auto& c : cases) {
    engine::Player p = player(9);
    if (c.known) p.cards = std::vector<std::optional<engine::Card>>{card("AS"), card("KH")};
    auto cell = seated(p, c.position);
    window->layoutIfNeeded();
    ui::Rect cards = cell->cardsView->frame();
    // Known cards stand on the cell's top edge, so their bottom is at 0. Backs reach 8 points down
    // into the cell.
    if (std::isnan(c.expectedLeft)) {
      EXPECT_NEAR(cards.midX(), PokerPlayerCell::kWidth / 2, 0.01);
      EXPECT_NEAR(cards.maxY(), 0, 0.01);
    } else {
      EXPECT_NEAR(cards.minX(), c.expectedLeft, 0.01) << static_cast<int>(c.position);
      EXPECT_NEAR(cards.maxY(), 8, 0.01);
    }
    // Rotation belongs to the backs only, and the card view must agree with the placement the cell
    // chose.
    EXPECT_EQ(cell->lastCardViewLayout()->rotation, !c.known);
    EXPECT_EQ(cell->cardsView->useRotationEffect, !c.known);
    cell->removeFromSuperview();
  }
}

// The felt configures its seats before its first layout pass, and a seat shows the backs of a
// deal before the cards are known: the hand still stands centred on the seat, half a card per
// card plus half a card wide, with every card inside that width.
TEST_F(SeatEffectsTest, AKnownHandOfTwoToSixCardsStandsCentredOnASeatConfiguredBeforeItsLayout) {
  for (std::size_t n : {2u, 4u, 5u, 6u}) {
    SCOPED_TRACE(std::to_string(n) + " cards");
    engine::Player p = player(9);
    p.cards = std::vector<std::optional<engine::Card>>(n, card("QS"));
    seatAt(2, p);
    // Placed by constraints, as the felt places its seats.
    auto cell = ui::View::make<PokerPlayerCell>(CellPosition::p2);
    window->addSubview(cell);
    // The cast makes this the makeConstraints of ui::View.
    static_cast<ui::View&>(*cell).makeConstraints([](layout::ConstraintMaker& make) {
      make.left.equalToSuperview().offset(150);
      make.top.equalToSuperview().offset(200);
    });
    // First the backs of the deal, then the cards known: the placement changes under the hand.
    engine::Player dealt = p;
    // The same number of cards with none known, which the cell draws as backs.
    dealt.cards = std::vector<std::optional<engine::Card>>(n, std::nullopt);
    cell->configure(table, dealt, false);
    // No layout runs between the two calls, so the second placement has to replace the first
    // before either has been laid out.
    cell->configure(table, p, false);
    window->layoutIfNeeded();

    ui::Rect hand = cell->cardsView->frame();
    EXPECT_NEAR(hand.height(), PokerPlayerCell::kHeight * cell->lastCardViewLayout()->multiplier, 0.01);
    // Each further card adds half a card of width: two cards take one and a half card widths, six
    // take three and a half.
    EXPECT_NEAR(hand.width(), PlayerCardContainer::widthFor(n, hand.height()), 0.01);
    EXPECT_NEAR(hand.midX(), PokerPlayerCell::kWidth / 2, 0.01);
    ASSERT_EQ(cell->cardsView->cardViews.size(), n);
    for (const auto& v : cell->cardsView->cardViews) {
      // The hand's own frame could be right while its cards spill out, so each card is held to the
      // hand's width as well.
      EXPECT_GE(v->frame().minX(), -0.01);
      EXPECT_LE(v->frame().maxX(), hand.width() + 0.01);
      EXPECT_NEAR(v->frame().height(), hand.height(), 0.01);
    }
    cell->removeFromSuperview();
  }
}

// A hand's end turns every seat's backs into faces in one event: the seats are placed once, at
// the window's next layout pass, and each then stands as a seat configured on its own.
TEST_F(SeatEffectsTest, SeatsWhoseCardsTurnAtOnceArePlacedAtTheWindowsNextLayoutPass) {
  struct Seat {
    CellPosition position;
    bool shown;  // faces at the showdown, else still backs
  } seats[] = {{CellPosition::p1, true}, {CellPosition::p2, true},  {CellPosition::p3, false},
               {CellPosition::p4, true}, {CellPosition::p6, false}, {CellPosition::p7, true},
               {CellPosition::p8, true}, {CellPosition::p9, false}, {CellPosition::p0, true}};
  std::vector<std::shared_ptr<PokerPlayerCell>> cells;
  std::vector<engine::Player> players;
  for (std::size_t i = 0; i < std::size(seats); ++i) {
    engine::Player p = player(100 + static_cast<int64_t>(i));
    seatAt(static_cast<int>(i), p);
    auto cell = makeCell(seats[i].position);
    cell->configure(table, p, false);
    cells.push_back(cell);
    players.push_back(p);
  }
  window->layoutIfNeeded();
  // Taken after the first layout pass, so the counts already include the building of each plan.
  // From here on they must not rise.
  std::vector<std::size_t> builds;
  for (auto& cell : cells) builds.push_back(cell->ownLayoutEngine()->planBuildCount());

  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (seats[i].shown) players[i].cards = std::vector<std::optional<engine::Card>>{card("AS"), card("KH")};
    seatAt(static_cast<int>(i), players[i]);
    cells[i]->configure(table, players[i], false);
  }
  // Configuring must only mark the layout as needed. A cell that laid itself out at once would do
  // so again for every change in the same event.
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->ownLayoutEngine()->planBuildCount(), builds[i]) << "no layout before the pass, seat " << i;
  window->layoutIfNeeded();

  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("seat " + std::to_string(i));
    auto& cell = *cells[i];
    // The hand moves by its constraints' constants: no seat builds its layout plan again.
    EXPECT_EQ(cell.ownLayoutEngine()->planBuildCount(), builds[i]);
    ui::Rect hand = cell.cardsView->frame();
    EXPECT_EQ(cell.lastCardViewLayout()->rotation, !seats[i].shown);
    if (seats[i].shown) {
      EXPECT_NEAR(hand.midX(), PokerPlayerCell::kWidth / 2, 0.01);
      EXPECT_NEAR(hand.maxY(), 0, 0.01);
    } else {
      EXPECT_NEAR(hand.maxY(), 8, 0.01);
      // The corner depends on the cell's side, so seats that still show backs are checked against
      // their own outer edge.
      EXPECT_NEAR(hand.minX(), cell.isLeftHandSeat() ? -8 : PokerPlayerCell::kWidth - 28, 0.01);
    }
    EXPECT_NEAR(hand.height(), PokerPlayerCell::kHeight * cell.lastCardViewLayout()->multiplier, 0.01);
    EXPECT_NEAR(hand.width(), PlayerCardContainer::widthFor(2, hand.height()), 0.01);
    ASSERT_EQ(cell.cardsView->cardViews.size(), 2u);
    for (const auto& v : cell.cardsView->cardViews) EXPECT_NEAR(v->bounds().height(), hand.height(), 0.01);
  }

  // The next deal: backs again at every seat, each tucked at its outer corner, still on the same plan.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Two cards are dealt but neither is known, and that must bring back the tucked placement at
    // seats that have just shown faces.
    players[i].cards = std::vector<std::optional<engine::Card>>{std::nullopt, std::nullopt};
    seatAt(static_cast<int>(i), players[i]);
    cells[i]->configure(table, players[i], false);
  }
  window->layoutIfNeeded();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("next deal, seat " + std::to_string(i));
    auto& cell = *cells[i];
    const ui::Rect hand = cell.cardsView->frame();
    EXPECT_TRUE(cell.lastCardViewLayout()->rotation);
    EXPECT_NEAR(hand.maxY(), 8, 0.01);
    EXPECT_NEAR(hand.minX(), cell.isLeftHandSeat() ? -8 : PokerPlayerCell::kWidth - 28, 0.01);
    EXPECT_NEAR(hand.width(), PlayerCardContainer::widthFor(2, hand.height()), 0.01);
    EXPECT_EQ(cell.ownLayoutEngine()->planBuildCount(), builds[i]);
  }
}

// One seat through hands of other sizes, known and not: each hand stands where a seat
// configured with it alone puts it.
TEST_F(SeatEffectsTest, ASeatsHandsOfOtherSizesEachStandWhereTheyBelong) {
  engine::Player p = player(9);
  auto cell = seated(p, CellPosition::p7);
  // The order changes the count alone, the known state alone, and both together, and ends on the
  // hand it began with.
  struct Hand {
    std::size_t count;
    bool known;
  } hands[] = {{2, true}, {4, true}, {4, false}, {6, true}, {2, false}, {2, true}};
  for (const auto& h : hands) {
    SCOPED_TRACE(std::to_string(h.count) + (h.known ? " known" : " backs"));
    p.cards = std::vector<std::optional<engine::Card>>(
        h.count, h.known ? std::optional<engine::Card>(card("QS")) : std::nullopt);
    seatAt(7, p);
    cell->configure(table, p, false);
    window->layoutIfNeeded();
    const ui::Rect hand = cell->cardsView->frame();
    // The width follows from the count and the height the hand really got, so it holds for faces
    // and backs although they may differ in size.
    EXPECT_NEAR(hand.width(), PlayerCardContainer::widthFor(h.count, hand.height()), 0.01);
    if (h.known) {
      EXPECT_NEAR(hand.midX(), PokerPlayerCell::kWidth / 2, 0.01);
      EXPECT_NEAR(hand.maxY(), 0, 0.01);
    } else {
      EXPECT_NEAR(hand.minX(), PokerPlayerCell::kWidth - 28, 0.01);
      EXPECT_NEAR(hand.maxY(), 8, 0.01);
    }
  }
}

TEST_F(SeatEffectsTest, OnlyTheUsersOwnSeatEnlargesItsCardsAtEveryVariant) {
  seatUser();
  // The user's cell uses position 5 and takes the player from seat 5, where seatUser has put the
  // user.
  auto mine = makeCell(CellPosition::p5);
  mine->configure(table, table->game->players[5], false);
  auto other = seated(player(9));
  double ratio = engine::SkinControllerDataSource::cardSizeRatio();
  EXPECT_DOUBLE_EQ(mine->lastCardViewLayout()->multiplier, ratio * 1.2);
  // Other seats don't use the skin's ratio: their multiplier is 0.9 or 1.2, depending on the
  // table's preference for small cards.
  EXPECT_DOUBLE_EQ(other->lastCardViewLayout()->multiplier, table->prefersSmallCards() ? 0.9 : 1.2);
  // A copy, so the comparison isn't made between the stored placement and itself after the second
  // configure.
  auto before = *other->lastCardViewLayout();
  other->configure(table, table->game->players[2], false);
  EXPECT_EQ(*other->lastCardViewLayout(), before) << "the same placement is kept";
}

TEST_F(SeatEffectsTest, AFoldedUserSeesTheirCardsOnlyWhileHoldingTheirSeat) {
  engine::Player me = player(kUserId, "me");
  // Folding hides the cards although the cell knows them; the press must bring them back only for
  // as long as it lasts.
  me.isFolded = true;
  me.cards = std::vector<std::optional<engine::Card>>{card("7S"), card("2D")};
  table->game->players[5] = me;
  auto mine = makeCell(CellPosition::p5);
  mine->configure(table, me, false);
  // Records every call in order, so a missing, repeated or reversed report of the hold fails the
  // comparison at the end.
  std::vector<bool> heard;
  mine->onCellHeld = [&](bool held) { heard.push_back(held); };
  ASSERT_TRUE(mine->cardsView->isHidden());
  mine->pressDown();
  EXPECT_TRUE(mine->isBeingHeld());
  EXPECT_FALSE(mine->cardsView->isHidden());
  mine->release();
  EXPECT_TRUE(mine->cardsView->isHidden());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // Another player's folded seat reacts to the press with its highlight but neither shows cards
  // nor reports a hold.
  engine::Player folded = player(9);
  folded.isFolded = true;
  auto other = seated(folded);
  bool called = false;
  other->onCellHeld = [&](bool) { called = true; };
  other->pressDown();
  EXPECT_TRUE(other->highlighted()) << "the press animation still runs";
  EXPECT_TRUE(other->cardsView->isHidden());
  EXPECT_FALSE(called);
  other->release();
}

TEST_F(SeatEffectsTest, SecondRunCardsStandBehindAndAboveTheFirstAndHideWithThem) {
  engine::Player p = player(9);
  p.cards = std::vector<std::optional<engine::Card>>{card("AS"), card("KH")};
  p.r2tCards = std::vector<std::optional<engine::Card>>{card("QS"), card("JH")};
  auto cell = seated(p);
  window->layoutIfNeeded();
  ASSERT_FALSE(cell->cardsView->isHidden());
  EXPECT_FALSE(cell->cardsR2TView->isHidden());
  ui::Rect first = cell->cardsView->frame(), second = cell->cardsR2TView->frame();
  EXPECT_NEAR(second.maxX(), first.maxX(), 0.01);
  // The second row's bottom is 25 points below the first row's top, so the first covers the lowest
  // 25 points of it.
  EXPECT_NEAR(second.maxY(), first.minY() + 25, 0.01);
  const auto& order = cell->subviews();
  auto at = [&](const ui::View* v) {
    return std::find_if(order.begin(), order.end(), [&](auto& s) { return s.get() == v; });
  };
  // Subviews are drawn in order, so the one that comes earlier lies behind.
  EXPECT_LT(at(cell->cardsR2TView.get()), at(cell->cardsView.get())) << "behind the first run";

  // The second run still has its cards here; its row goes only because the first row is hidden.
  p.isFolded = true;
  cell->configure(table, p, false);
  EXPECT_TRUE(cell->cardsView->isHidden());
  EXPECT_TRUE(cell->cardsR2TView->isHidden());

  p.isFolded = false;
  // A list with no cards in it, not an absent one: the cell must hide the row and also drop the
  // card views it had.
  p.r2tCards = std::vector<std::optional<engine::Card>>{};
  cell->configure(table, p, false);
  EXPECT_TRUE(cell->cardsR2TView->isHidden()) << "an empty second run hides its row";
  EXPECT_TRUE(cell->cardsR2TView->cardViews.empty());
}

TEST_F(SeatEffectsTest, SpellsSortByStateAndShowAtMostFourAndAMoreIcon) {
  using State = engine::PlayerSpellState;
  auto spell = [](engine::BountySpellVariant v, State s) { return engine::PlayerSpell{static_cast<int>(v), s, {}}; };
  std::vector<engine::PlayerSpell> spells{
      spell(engine::BountySpellVariant::shield, State(2)), spell(engine::BountySpellVariant::freeze, State(0)),
      spell(engine::BountySpellVariant::reveal, State(1)), spell(engine::BountySpellVariant::block, State(7)),
      spell(engine::BountySpellVariant::mystery, State(5))};
  auto sorted = PokerPlayerCell::sortSpellsByState(spells);
  std::vector<int> states;
  for (const auto& s : sorted) states.push_back(static_cast<int>(s.state));
  // The states rank 1, 0, 7, 2, 5, which is not their numeric order, so the spells come out as
  // reveal, freeze, block, shield, mystery.
  EXPECT_EQ(states, (std::vector<int>{1, 0, 7, 2, 5}));

  struct Case {
    std::size_t count;
    // Counts the more icon too: five spells give four spell icons and that one.
    std::size_t icons;
    bool more;
  } cases[] = {{4, 4, false}, {5, 5, true}, {1, 1, false}};
  for (const auto& c : cases) {
    std::vector<engine::PlayerSpell> given(spells.begin(), spells.begin() + static_cast<long>(c.count));
    auto cell = makeCell();
    // Set before configure, which is when the cell asks for the spells. The list is captured by
    // copy because each row has its own.
    cell->spellsForPlayerId = [given](int64_t) { return given; };
    engine::Player p = player(9);
    seatAt(2, p);
    cell->configure(table, p, false);
    const auto& icons = cell->spellStackView->arrangedSubviews();
    ASSERT_EQ(icons.size(), c.icons) << c.count << " spells";
    auto last = std::dynamic_pointer_cast<ui::ImageView>(icons.back());
    EXPECT_EQ(last->image() == ui::Image::named("spell_more"), c.more);
    if (c.count == 5) {
      // Left to right: the fourth, third, second and first of the sorted spells.
      auto first = std::dynamic_pointer_cast<ui::ImageView>(icons.front());
      EXPECT_EQ(first->image(), ui::Image::named(engine::imageName(engine::BountySpellVariant::shield, 1)));
      auto best = std::dynamic_pointer_cast<ui::ImageView>(icons[3]);
      // The best-ranked spell stands rightmost among the four, next to the more icon. Mystery,
      // ranked fifth, gets no icon of its own.
      EXPECT_EQ(best->image(), ui::Image::named(engine::imageName(engine::BountySpellVariant::reveal, 2)));
    }
    int taps = 0;
    cell->onSpellsTapped = [&] { ++taps; };
    // The icons need their frames before a click can land on one.
    window->layoutIfNeeded();
    gen->click(*icons.back());
    EXPECT_EQ(taps, 1);
    cell->removeFromSuperview();
  }
}

TEST_F(SeatEffectsTest, TheTargetRingFollowsCastable) {
  auto cell = seated(player(9));
  EXPECT_TRUE(cell->overlayCastingImageView->isHidden());
  cell->setIsCastable(true);
  EXPECT_FALSE(cell->overlayCastingImageView->isHidden());
  window->layoutIfNeeded();
  // The ring reaches 12 points beyond the avatar on every side, so it is 24 wider and higher.
  EXPECT_EQ(cell->overlayCastingImageView->frame(), cell->avatarCircle->frame().insetBy(-12, -12));
  cell->setIsCastable(false);
  EXPECT_TRUE(cell->overlayCastingImageView->isHidden());
}

TEST_F(SeatEffectsTest, BidTextsOverlapAndEachFadesOut1Point6SecondsAfterItsStart) {
  auto cell = seated(player(9));
  // Each bid text is added as a subview of the avatar's picture, so counting its subviews counts
  // the texts still showing.
  auto& avatar = *cell->avatarCircle->imageView;
  cell->showBid(engine::BidType::call);
  advance(0.5);
  // The first text is half a second old here and must stay: a new bid neither replaces it nor
  // restarts its time.
  cell->showBid(engine::BidType::raise);
  EXPECT_EQ(avatar.subviews().size(), 2u);
  // The second text is only 1.15 seconds old at this point, so it is the one left.
  advance(1.15);  // 1.65 s after the first
  ASSERT_EQ(avatar.subviews().size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<LabelText>(avatar.subviews()[0])->text(),
            engine::getTextToShow(engine::BidType::raise));
  // Brings the second text to 1.65 seconds, just past its own end.
  advance(0.5);
  EXPECT_TRUE(avatar.subviews().empty());
}

TEST_F(SeatEffectsTest, TheDealerButtonTurnsThroughItsFramesOncePerSecond) {
  auto cell = seated(player(9));
  ASSERT_EQ(cell->dealerFrameCount(), static_cast<std::size_t>(PokerPlayerCell::kDealerFrames));
  // The animation may already have moved on, so frames are counted from wherever it stands.
  std::size_t start = cell->dealerIcon->currentAnimationFrame();
  advance(0.5);
  // At 21 frames a second, half a second is 10.5 frames, which counts as 10 whole ones; the
  // remainder wraps past the last frame.
  EXPECT_EQ(cell->dealerIcon->currentAnimationFrame(), (start + 10) % 21);
  advance(0.5);
  EXPECT_EQ(cell->dealerIcon->currentAnimationFrame(), start);
}

// The button's shine crosses it in part of the cycle only: frames that look alike repaint
// nothing, and at every frame the window shows the picture of that moment, as a whole repaint
// would.
TEST_F(SeatEffectsTest, TheDealerButtonRepaintsOnlyWhenItsPictureChanges) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    window->setScaleFactor(scale);
    engine::Player dealer = player(9);
    dealer.isDealer = true;
    auto cell = seated(dealer);
    window->layoutIfNeeded();
    ASSERT_FALSE(cell->dealerIcon->isHidden());
    const auto& frames = cell->dealerIcon->animationImages();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(PokerPlayerCell::kDealerFrames));
    std::size_t changes = 0;
    // Counts the steps at which the next frame is a different image, including the step from the
    // last frame back to the first.
    for (std::size_t i = 0; i < frames.size(); ++i) changes += frames[i] != frames[(i + 1) % frames.size()];
    EXPECT_GE(changes, 8u);
    // At least one step must keep the same image; otherwise there would be no repaint to save and
    // the test would prove nothing.
    EXPECT_LT(changes, frames.size());

    render::Backbuffer shown(*window);
    // Paints the whole window once, so that the updates in the loop report just what has changed
    // since.
    shown.update();
    const ui::Rect icon = frameInWindow(*cell->dealerIcon);
    const auto px = [&](const render::Backbuffer& b, int x, int y) {
      // Cairo requires a flush before the surface's memory is read directly.
      cairo_surface_flush(b.surface());
      // The stride is in bytes, so the row is found on the byte pointer before it is read as
      // 32-bit pixels.
      const auto* row = cairo_image_surface_get_data(b.surface()) + y * cairo_image_surface_get_stride(b.surface());
      return reinterpret_cast<const uint32_t*>(row)[x];
    };
    int repaints = 0, differing = 0;
    // Sixty steps make one second and so one full cycle. With 21 frames in it, a frame lasts
    // almost three steps and no change of picture is skipped.
    for (int frame = 0; frame < 60; ++frame) {
      advance(1.0 / 60);
      bool touched = false;
      // A step counts as one repaint however many of its rectangles touch the icon.
      for (const auto& r : shown.update()) touched |= r.intersects(icon);
      repaints += touched;
      // A fresh buffer has nothing to keep, so it paints everything and serves as the true picture
      // of this moment.
      render::Backbuffer whole(*window);
      whole.update();
      // The icon's frame is in points and the buffers are in device pixels, hence the factor.
      for (int y = int(icon.minY() * scale); y < int(icon.maxY() * scale); ++y)
        for (int x = int(icon.minX() * scale); x < int(icon.maxX() * scale); ++x)
          differing += px(shown, x, y) != px(whole, x, y);
    }
    EXPECT_EQ(differing, 0);
    // One cycle a second: a repaint per change of picture, give or take the cycle's ends.
    EXPECT_GE(repaints, static_cast<int>(changes) - 1);
    EXPECT_LE(repaints, static_cast<int>(changes) + 1);
    cell->removeFromSuperview();
  }
}

TEST_F(SeatEffectsTest, ResettingCardsFlipsTheKnownOnes) {
  engine::Player p = player(9);
  // One known card and one back, since only a card with a face to turn up is flipped.
  p.cards = std::vector<std::optional<engine::Card>>{card("AS"), std::nullopt};
  auto cell = seated(p);
  cell->resetCards();
  EXPECT_TRUE(cell->cardsView->cardViews[0]->animatingFlipCard);
  EXPECT_FALSE(cell->cardsView->cardViews[1]->animatingFlipCard);
  // A second is enough for the flip to finish; the card must then be at rest on its face.
  advance(1);
  EXPECT_FALSE(cell->cardsView->cardViews[0]->animatingFlipCard);
  EXPECT_EQ(cell->cardsView->cardViews[0]->shownImageName(), "cards/AS");
}

}  // namespace
}  // namespace app
