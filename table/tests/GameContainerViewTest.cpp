/*
 * Checks the container view of a poker table, whose ten slots each pair a seat cell with a chip
 * cell and a folded hand. Tests build a table model, load it, change it in place and call a reload
 * or update method before they read cells or frames. A slot is found by its position, fixed on
 * screen, or by its tag, the seat index that a loaded table gives it. The signed-in user is shared
 * session state, set before a test and reset after it. Most tests use fake seat cells; the last
 * one runs the container with its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/SessionManager.h"
#include "platform/engine/table/SeatPositions.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/PokerHorizontalLayout.h"
#include "table/container/GameContainerView.h"
#include "table/seat/PokerPlayerCell.h"
#include "table/tests/support/FakeSeatCell.h"

namespace app {
namespace {

using engine::Card;
using engine::CellPosition;
using engine::Player;
using foundation::Rect;
using foundation::Size;
using testing::FakeSeatCell;

// The fixture signs this id in, so a player with it is the user and a player with another id is an
// opponent.
constexpr int64_t kMe = 4242;

// The text must parse as a card, such as "AS" or "7C", because the result is dereferenced at once.
Card card(const char* text) { return *Card::fromString(text); }

// Chips are the same 1000 for everyone; tests tell players apart by id, name or bet.
Player seated(int64_t id, std::string name, double bet = 0) {
  Player p;
  p.id = id;
  p.name = std::move(name);
  p.betAmount = bet;
  p.chips = 1000;
  return p;
}

// The result is indexed by seat and holds positions. With six seats and the user in seat 0, entry
// 0 is position 5, entry 1 is 4, entry 2 is 2 and entry 3 is 0.
std::vector<int> positionsFor(int seats, int userSeat = 0) { return engine::seatPositionsFor(seats, userSeat); }

// Keeps a window, the container and the loaded table together, with frames measured in the
// container's own coordinates. Its middle is therefore (220, 167), half of 440 by 334, and the
// tests use those numbers directly.
class GameContainerViewTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    engine::UserModel me;
    me.id = kMe;
    // The user is signed in before the container exists, so everything the container builds or
    // loads already sees who the user is.
    engine::SessionManager::shared().setUser(me);
    // The factory stands in for the container's own choice of seat cell. A fake cell records what
    // it was told, such as how often it was cleared or made active.
    container = ui::View::make<GameContainerView>(
        [](CellPosition p) -> std::shared_ptr<viewlayer::GamePlayerCell> { return ui::View::make<FakeSeatCell>(p); });
    window->addSubview(container);
    container->makeConstraints([](layout::ConstraintMaker& make) {
      make.center.equalToSuperview();
      make.width.equalTo(440);
      make.height.equalTo(334);
    });
    // This call builds the slots, so it has to come before a test asks for a cell or loads a
    // table.
    container->makeAllConstraints();
  }
  // The session manager outlives the test, and without the reset the next one would begin with
  // this user signed in.
  void TearDown() override { engine::SessionManager::shared().resetForTesting(); }

  // A table of `seats` seats with these players by seat index (id 0: empty).
  std::shared_ptr<engine::ActiveTableModel> makeTable(int seats, std::vector<Player> players, int64_t id = 7) {
    // The positions are worked out for a user in seat 0. A test that puts the user elsewhere must
    // replace them before it loads the table.
    auto t = std::make_shared<engine::ActiveTableModel>(id);
    t->summary.seatCount = seats;
    for (int p : positionsFor(seats)) t->summary.seatPositions.push_back(p);
    t->game.emplace(id);
    // A short list is filled up with default players and a long one is cut to the seat count. Two
    // players at a six-seat table leave seats 2 to 5 empty; to exceed the seats, a test has to
    // assign the players afterwards.
    players.resize(static_cast<std::size_t>(seats));
    t->game->players = std::move(players);
    return t;
  }
  // The model is handed over before the reload that reads it, and the layout pass comes last so
  // that frames are valid on return. The fixture keeps the same model, which lets a test change it
  // and then ask for a narrower refresh.
  void load(const std::shared_ptr<engine::ActiveTableModel>& t) {
    table = t;
    container->tableData = t;
    container->performReloadAll();
    window->layoutPass();
  }
  FakeSeatCell& fake(const std::shared_ptr<viewlayer::GamePlayerCell>& c) {
    // The cast is to a reference, so a cell of another type throws here instead of giving null.
    return dynamic_cast<FakeSeatCell&>(c->view());
  }
  FakeSeatCell& at(CellPosition p) { return fake(container->userCell(p)); }
  // A view's frame in the container's coordinates.
  Rect frameOf(ui::View& v) { return v.convertRectTo(v.bounds(), container.get()); }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{900, 600});
  std::shared_ptr<GameContainerView> container;
  std::shared_ptr<engine::ActiveTableModel> table;
};

// Subviews that come later are drawn above earlier ones, so the stacking rule is tested through
// indexes: the highest index of a seat cell must be below the lowest index of the chips and folded
// hands. The card chooser must come last of all.
TEST_F(GameContainerViewTest, EveryPositionHasOneSlotWhoseCellsLieUnderEveryChipAndFoldedHand) {
  ASSERT_EQ(container->userCells.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const auto p = static_cast<CellPosition>(i);
    ASSERT_TRUE(container->userCell(p)) << i;
    EXPECT_EQ(container->userCell(p)->cellPosition(), p);
    EXPECT_EQ(container->chipCell(p)->cellPosition(), p);
    EXPECT_EQ(container->foldCardsView(p)->cellPosition(), p);
  }
  const auto& views = container->subviews();
  // A view that is not a direct child gives the number of subviews, one past the last valid index.
  auto indexOf = [&](const ui::View* v) {
    return std::find_if(views.begin(), views.end(), [&](auto& s) { return s.get() == v; }) - views.begin();
  };
  // The minimum starts at 1048576, far above an index that can occur, so the first chip replaces
  // it.
  long lastCell = 0, firstChip = 1 << 20;
  for (auto& c : container->userCells) lastCell = std::max(lastCell, indexOf(&c->view()));
  for (auto& c : container->chipCells) firstChip = std::min(firstChip, indexOf(c.get()));
  for (auto& f : container->foldCardViews) firstChip = std::min(firstChip, indexOf(f.get()));
  EXPECT_LT(lastCell, firstChip);
  EXPECT_LT(indexOf(container->tableTextDetailLabel.get()), indexOf(container->cardSelectionView.get()));
  EXPECT_EQ(indexOf(container->cardSelectionView.get()), long(views.size()) - 1);

  // A rebuild makes new slots and drops the old ones from the tree.
  auto oldCell = container->userCell(CellPosition::p4);
  // The old cell is still held by the test here. That keeps it alive, so its address cannot be
  // reused by a new cell and its missing superview can be checked.
  container->makeAllConstraints();
  EXPECT_NE(container->userCell(CellPosition::p4), oldCell);
  EXPECT_EQ(oldCell->view().superview(), nullptr);
  EXPECT_EQ(container->userCells.size(), 10u);
}

// Seat count, the user's seat index.
class SeatCountTest : public GameContainerViewTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Runs the same checks for each pair of seat count and user seat. It goes through the ten
// positions and not the seats, so that slots without a seat are checked as well: they must carry
// the unused tag and show nothing.
TEST_P(SeatCountTest, ShowsExactlyTheSeatsOfThePositionsInUseWithoutOverlap) {
  const auto [seats, userSeat] = GetParam();
  std::vector<Player> players;
  // Ids and bets follow from the seat index, so a cell in the wrong place shows. With six seats
  // and the user in seat 3, seat 0 has id 100 and bets 10, while seat 3 has the user's id and bets
  // 40.
  for (int i = 0; i < seats; ++i)
    players.push_back(seated(i == userSeat ? kMe : 100 + i, "P" + std::to_string(i), 10 * (i + 1)));
  auto t = makeTable(seats, players);
  // makeTable assumed the user in seat 0; the positions are replaced before the load because the
  // load assigns the tags from them.
  t->summary.seatPositions = positionsFor(seats, userSeat);
  load(t);

  const auto positions = positionsFor(seats, userSeat);
  std::set<int> used(positions.begin(), positions.end());
  std::vector<Rect> shown;
  for (int p = 0; p < 10; ++p) {
    auto& cell = at(static_cast<CellPosition>(p));
    auto chip = container->chipCell(static_cast<CellPosition>(p));
    if (!used.count(p)) {
      EXPECT_EQ(cell.tag(), GameContainerView::kUnusedSlotTag) << p;
      EXPECT_EQ(cell.alpha(), 0) << p;
      EXPECT_EQ(chip->view().alpha(), 0) << p;
      EXPECT_TRUE(container->foldCardsView(static_cast<CellPosition>(p))->isHidden()) << p;
      continue;
    }
    // Turns the table of positions round, from position to seat index. With six seats and the user
    // in seat 0, position 4 is found at entry 1, so its slot must carry tag 1. The search cannot
    // fail, since unused positions have been skipped.
    const int seat = int(std::find(positions.begin(), positions.end(), p) - positions.begin());
    EXPECT_EQ(cell.tag(), seat) << p;
    EXPECT_EQ(cell.alpha(), 1) << p;
    EXPECT_EQ(cell.playerID(), players[seat].id) << p;
    EXPECT_EQ(chip->amount(), int64_t(10 * (seat + 1))) << p;
    // Nobody folded: no seat shows a folded hand.
    EXPECT_TRUE(container->foldCardsView(static_cast<CellPosition>(p))->isHidden()) << p;
    // The bet lies on the felt, between the seat and the board.
    Rect bet = frameOf(chip->view()), felt = frameOf(*container->backgroundImageView);
    // Two opposite corners are enough, as both frames are upright rectangles.
    EXPECT_TRUE(felt.contains({bet.minX(), bet.minY()}) && felt.contains({bet.maxX(), bet.maxY()})) << p;
    // Compares straight-line distances from the middle of the felt: the chips must be nearer to it
    // than their own seat.
    EXPECT_LT(std::hypot(bet.midX() - felt.midX(), bet.midY() - felt.midY()),
              std::hypot(frameOf(cell).midX() - felt.midX(), frameOf(cell).midY() - felt.midY()))
        << p;
    shown.push_back(frameOf(cell));
  }
  // Asserted before the pairs are compared, because too few frames would let the overlap check
  // pass without testing much.
  ASSERT_EQ(int(shown.size()), seats);
  for (std::size_t a = 0; a < shown.size(); ++a)
    for (std::size_t b = a + 1; b < shown.size(); ++b) EXPECT_FALSE(shown[a].intersects(shown[b])) << a << " " << b;

  // The user's seat is the bottom centre one.
  EXPECT_EQ(container->cell(kMe), container->userCell(CellPosition::p5));
  Rect mine = frameOf(at(CellPosition::p5));
  // Half of the container's width of 440.
  EXPECT_DOUBLE_EQ(mine.midX(), 220);
  // Y grows downwards, so no other seat may have its centre lower than the user's.
  for (const Rect& r : shown) EXPECT_LE(r.midY(), mine.midY());
}

// Covers the counts from 2 to 10, with the user in the first, a middle or the last seat. The
// second number must stay below the first, since seats count from 0.
INSTANTIATE_TEST_SUITE_P(SeatCounts, SeatCountTest,
                         ::testing::Values(std::pair{2, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 1},
                                           std::pair{5, 0}, std::pair{6, 3}, std::pair{7, 6}, std::pair{8, 0},
                                           std::pair{9, 4}, std::pair{10, 0}, std::pair{10, 9}));

// No table is loaded here: the places belong to the slots themselves and hold as soon as the
// constraints are made and laid out.
TEST_F(GameContainerViewTest, LeftHandPositionsStandLeftOfTheBoardAndRightHandOnesRight) {
  window->layoutPass();
  const double middle = 220;
  for (int p : {1, 2, 3, 4}) EXPECT_LT(frameOf(at(static_cast<CellPosition>(p))).midX(), middle) << p;
  for (int p : {6, 7, 8, 9}) EXPECT_GT(frameOf(at(static_cast<CellPosition>(p))).midX(), middle) << p;
  // Position 0 stands higher than position 2, which means a smaller y.
  EXPECT_LT(frameOf(at(CellPosition::p0)).midY(), frameOf(at(CellPosition::p2)).midY());
  // Each seat's chips lie between the seat and the board's centre.
  for (int p = 0; p < 10; ++p) {
    const auto pos = static_cast<CellPosition>(p);
    Rect cell = frameOf(at(pos)), chip = frameOf(container->chipCell(pos)->view());
    const double toCell = std::hypot(cell.midX() - 220, cell.midY() - 167);
    const double toChip = std::hypot(chip.midX() - 220, chip.midY() - 167);
    EXPECT_LT(toChip, toCell) << p;
    // Being nearer to the centre is not enough on its own; the chips must also be clear of the
    // seat's frame.
    EXPECT_FALSE(chip.intersects(cell)) << p;
  }
}

// Follows players through moves made directly in the model. A look-up by player must give the
// right cell even when the seat has not been reloaded, while a look-up by tag depends on the
// table's seating alone.
TEST_F(GameContainerViewTest, FindsSeatsByPlayerIdAndSeatIndexAfterPlayersStandUpAndSit) {
  load(makeTable(6, {seated(kMe, "me"), seated(11, "ann"), Player::empty(), seated(13, "cid")}));
  // Six seats, the user in seat 0: seat 1 is at position 4, seat 2 at position 2.
  EXPECT_EQ(container->cell(11), container->userCell(CellPosition::p4));
  EXPECT_EQ(container->userCellWithTag(1), container->userCell(CellPosition::p4));
  EXPECT_EQ(container->chipCellWithTag(1), container->chipCell(CellPosition::p4));
  EXPECT_EQ(container->foldCardsViewWithTag(1), container->foldCardsView(CellPosition::p4));
  EXPECT_EQ(container->cell(kMe), container->userCell(CellPosition::p5));
  // An id that is not at the table gives null, and callers have to expect that.
  EXPECT_EQ(container->cell(999), nullptr);
  // Id 0 marks empty seats: it never matches an empty cell.
  EXPECT_EQ(container->cell(0), nullptr);
  // Six seats use tags 0 to 5, so 6 is the first without a cell.
  EXPECT_EQ(container->userCellWithTag(6), nullptr);
  // Four of the ten slots are unused at a six-seat table and share this tag. The look-up may
  // return whichever it finds, so only the tag is compared.
  EXPECT_EQ(container->userCellWithTag(GameContainerView::kUnusedSlotTag)->tag(), GameContainerView::kUnusedSlotTag);

  // Ann stands up; Dee sits down in her seat and Ann takes the empty seat 2.
  table->game->players[1] = seated(14, "dee");
  table->game->players[2] = seated(11, "ann");
  // Only seat 1 is refreshed. Seat 2 already has Ann in the model, but its cell has not been told
  // yet.
  container->reloadCell(1);
  EXPECT_EQ(container->cell(14), container->userCell(CellPosition::p4));
  // Ann's new seat is not refreshed yet: the game's seat look-up still finds it.
  EXPECT_EQ(container->cell(11), container->userCell(CellPosition::p2));
  // After this the cell itself holds Ann, so her name and the tag can be read from it.
  container->reloadCell(2);
  EXPECT_EQ(fake(container->cell(11)).player().name, "ann");
  EXPECT_EQ(container->cell(11)->tag(), 2);

  // Dee leaves for good: her seat empties, and she is found nowhere.
  table->game->players[1] = Player::empty();
  // A full reload must also empty a cell whose player has gone, leaving id 0 in it.
  container->reloadAllPlayersAndChips();
  EXPECT_EQ(container->cell(14), nullptr);
  EXPECT_EQ(container->userCellWithTag(1)->playerID(), 0);
}

// Goes from nine seats to two with the same container. Slots are kept between tables, so those the
// new table does not use must lose their old tag, or a search by seat index could return a cell of
// the previous table.
TEST_F(GameContainerViewTest, AnotherTableOfOtherSeatCountRetagsEverySlot) {
  load(makeTable(9, {seated(kMe, "me"), seated(21, "a"), seated(22, "b"), seated(23, "c"), seated(24, "d"),
                     seated(25, "e"), seated(26, "f"), seated(27, "g"), seated(28, "h")}));
  // Player 28 sits in seat 8, the last of nine, which falls on position 6.
  EXPECT_EQ(container->cell(28)->cellPosition(), CellPosition::p6);
  load(makeTable(2, {seated(kMe, "me"), seated(31, "z")}, 8));
  EXPECT_EQ(container->cell(31)->cellPosition(), CellPosition::p0);
  EXPECT_EQ(container->userCellWithTag(8), nullptr);
  // The cell at position 6 kept its last player but is no seat of this table: it must not
  // answer for a seat index any more, and it is not shown.
  EXPECT_EQ(at(CellPosition::p6).tag(), GameContainerView::kUnusedSlotTag);
  EXPECT_EQ(at(CellPosition::p6).alpha(), 0);
}

TEST_F(GameContainerViewTest, MorePlayersThanSeatsFillsTheSeatsThenStopsWithOneWarning) {
  auto t = makeTable(2, {});
  // Assigned after makeTable, which would have cut the list to two players.
  t->game->players = {seated(kMe, "me", 5), seated(2, "b", 6), seated(3, "c", 7), seated(4, "d", 8)};
  // Capturing starts before the load, because the load writes the warning.
  foundation::LogCapture capture;
  load(t);
  EXPECT_EQ(container->cell(2)->tag(), 1);
  EXPECT_EQ(container->chipCellWithTag(1)->amount(), 6);
  int warnings = 0;
  // Seats 0 and 1 are filled, so index 2 is the first player without a seat and the one named in
  // the text. The text is matched letter for letter, so a change to the log message has to be made
  // here too.
  for (const auto& l : capture.lines())
    if (l.message.find("Tried loading player cell larget than seats on table. Seats:2, index: 2, playerCount: 4") !=
        std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

// The replayer's table id changes what a missing game means: reloading a cell then clears it. At
// another table the same state leaves the cell as it was.
TEST_F(GameContainerViewTest, TheReplayersTableWithoutAGameClearsTheCellsItSetsUp) {
  auto t = makeTable(6, {seated(kMe, "me")}, engine::kReplayerTableID);
  load(t);
  // The game is dropped only after a normal load, so the cells hold something to clear.
  t->game.reset();
  foundation::LogCapture capture;
  container->reloadCell(0);
  container->reloadCell(3);
  EXPECT_EQ(at(CellPosition::p5).clears, 1);
  EXPECT_EQ(at(CellPosition::p0).clears, 1);  // seat 3 of six
  EXPECT_TRUE(capture.contains("", "Cell is empty. ReplayerMode is on."));
  // Another table without its game yet keeps what its cells show.
  auto other = makeTable(6, {seated(kMe, "me")}, 9);
  load(other);
  other->game.reset();
  container->reloadCell(0);
  // Still 1 from the replayer part: neither the load of the new table nor the reload without its
  // game added a clear.
  EXPECT_EQ(at(CellPosition::p5).clears, 1);
}

// One seat at a time is active. Each fake cell counts its changes, which shows that a move touches
// the old and the new seat and leaves the rest alone.
TEST_F(GameContainerViewTest, TheActiveMarkMovesFromSeatToSeat) {
  load(makeTable(6, {seated(kMe, "me"), seated(11, "a"), seated(12, "b"), seated(13, "c")}));
  // These references stay in use through the whole test. That works because reloading a cell
  // configures it in place and does not replace it.
  auto& seat1 = fake(container->userCellWithTag(1));
  auto& seat3 = fake(container->userCellWithTag(3));
  container->setActive(3, 12.5);
  EXPECT_TRUE(seat3.isActive());
  EXPECT_DOUBLE_EQ(seat3.remainingTimeToPlay(), 12.5);
  const int changes = seat3.activeChanges;
  container->setActiveIndex(3);  // the same seat again changes no cell
  EXPECT_EQ(seat3.activeChanges, changes);

  // The move has two halves: seat 3 loses the mark and its time goes to 0, then seat 1 is checked
  // for the mark with its own 9.
  container->setActive(1, 9);
  EXPECT_FALSE(seat3.isActive());
  EXPECT_EQ(seat3.remainingTimeToPlay(), 0);
  EXPECT_TRUE(seat1.isActive());
  EXPECT_DOUBLE_EQ(seat1.remainingTimeToPlay(), 9);
  EXPECT_EQ(container->activeIndex(), 1);

  // Configured while active, a cell is told so.
  container->reloadCell(1);
  EXPECT_TRUE(seat1.configuredActive);
  // Seat 3 is inactive by now, so clearing the mark must not reach it; its count is saved to prove
  // that.
  const int seat3Changes = seat3.activeChanges;
  container->setActiveIndex(std::nullopt);
  EXPECT_FALSE(seat1.isActive());
  EXPECT_EQ(seat3.activeChanges, seat3Changes);
}

// Takes the board from empty through flop, turn and river, then through hands run twice, and back
// to empty. The same board view is filled again each time, so every step also shows that cards of
// the step before are gone.
TEST_F(GameContainerViewTest, TheBoardShowsEachStreetAndBothRunsOfAHandRunTwice) {
  load(makeTable(6, {seated(kMe, "me"), seated(11, "a")}));
  auto& board = *container->communityCardsView;
  // Counts the slots that are not hidden, since a row keeps its slot views even when it has no
  // cards.
  auto shownSlots = [&](int row) {
    int n = 0;
    for (auto& v : board.slotViews(row)) n += !v->isHidden();
    return n;
  };
  container->populateCommunityCards();
  EXPECT_EQ(shownSlots(0), 0);
  // The height of the empty board is the yardstick for one row, used for the two-row checks and
  // again at the end.
  const double oneRow = board.intrinsicContentSize().height;

  struct Street {
    std::vector<const char*> board;
  };
  const std::vector<Street> streets{{{"AS", "KD", "7C"}}, {{"AS", "KD", "7C", "2H"}}, {{"AS", "KD", "7C", "2H", "TS"}}};
  for (const auto& street : streets) {
    table->game->publicCards.clear();
    for (auto* c : street.board) table->game->publicCards.push_back(card(c));
    container->populateCommunityCards();
    EXPECT_EQ(board.cards(0), table->game->publicCards);
    EXPECT_EQ(shownSlots(0), int(street.board.size()));
    EXPECT_EQ(board.visibleRowCount(), 1);
  }

  // Run twice after the flop. The room may send each run as its own cards or as its whole
  // board; either way the flop shows once, the first board fills the first row and the second
  // run's own cards stand in a second row under the places they take.
  struct RunTwice {
    const char* name;
    std::vector<const char*> board, t1, t2;
    std::vector<const char*> firstRow, secondRow;
    int secondFrom;  // the slot of the second row's first card
  };
  // In the first case the board has three cards and each run adds two, so the second row starts at
  // slot 3. With whole boards the three shared cards are left out of the second run and its rest
  // starts at slot 3 as well. In the last case the runs share no card, so the second row starts at
  // slot 0 with all five.
  const std::vector<RunTwice> runs{
      {"own cards", {"AS", "KD", "7C"}, {"2H", "TS"}, {"9D", "3C"}, {"AS", "KD", "7C", "2H", "TS"}, {"9D", "3C"}, 3},
      {"whole boards",
       {"AS", "KD", "7C", "2H", "TS"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"AS", "KD", "7C", "9D", "3C"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"9D", "3C"},
       3},
      {"whole boards, second turn only",
       {"AS", "KD", "7C", "2H", "TS"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"AS", "KD", "7C", "9D"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"9D"},
       3},
      {"whole boards, all in before the flop",
       {"AS", "KD", "7C", "2H", "TS"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"9D", "3C", "QH", "JC", "4S"},
       {"AS", "KD", "7C", "2H", "TS"},
       {"9D", "3C", "QH", "JC", "4S"},
       0},
  };
  auto cards = [&](const std::vector<const char*>& texts) {
    std::vector<engine::Card> out;
    for (auto* t : texts) out.push_back(card(t));
    return out;
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    // The three lists belong together and are set before a single update; the rows are worked out
    // from their combination.
    table->game->publicCards = cards(run.board);
    table->game->communityT1Cards = cards(run.t1);
    table->game->communityT2Cards = cards(run.t2);
    container->populateCommunityCards();
    window->layoutPass();
    EXPECT_EQ(board.visibleRowCount(), 2);
    // Two rows must be about twice as high as one. The wide limits leave room for a gap between
    // the rows without fixing its size.
    EXPECT_GT(board.intrinsicContentSize().height, 1.5 * oneRow);
    EXPECT_LT(board.intrinsicContentSize().height, 2.5 * oneRow);
    EXPECT_EQ(board.cards(0), cards(run.firstRow));
    EXPECT_EQ(board.cards(1), cards(run.secondRow));
    EXPECT_EQ(shownSlots(0), int(run.firstRow.size()));
    EXPECT_EQ(shownSlots(1), int(run.secondRow.size()));
    for (int s = 0; s < viewlayer::CommunityCardsView::kSlots; ++s) {
      // The range leaves out its end. From slot 3 with two cards, slots 3 and 4 show; with one
      // card only slot 3 does, and slot 4 must be hidden even if the case before used it.
      const bool shown = s >= run.secondFrom && s < run.secondFrom + int(run.secondRow.size());
      EXPECT_EQ(board.slotViews(1)[s]->isHidden(), !shown) << s;
      if (shown) {
        // A card of the second run stands exactly under the one it replaces, clear of the first
        // row's lower edge.
        EXPECT_DOUBLE_EQ(board.slotViews(1)[s]->frame().x(), board.slotViews(0)[s]->frame().x());
        EXPECT_GT(board.slotViews(1)[s]->frame().y(), board.slotViews(0)[s]->frame().maxY());
      }
    }
  }

  // A new hand empties the board; the run rows go.
  table->game->publicCards.clear();
  table->game->communityT1Cards.clear();
  table->game->communityT2Cards.clear();
  container->populateCommunityCards();
  EXPECT_EQ(board.visibleRowCount(), 1);
  EXPECT_EQ(shownSlots(0) + shownSlots(1), 0);
  // The height must come back as well, or the board would go on taking the space of two rows.
  EXPECT_DOUBLE_EQ(board.intrinsicContentSize().height, oneRow);
}

// Opening the chooser needs three things: the tap is on the user's own seat, the table is a draw
// table and the user has cards. The test takes them away one by one and checks the container's
// flag and the chooser together where both matter.
TEST_F(GameContainerViewTest, TheDrawChooserOpensOnlyForTheUsersOwnCardsAtADrawTable) {
  Player me = seated(kMe, "me");
  me.cards = std::vector<std::optional<Card>>{card("AS"), card("KD"), card("7C"), card("2H"), card("TS")};
  Player other = seated(11, "a");
  // The opponent has two cards whose values are not known, so it is not for want of cards that a
  // tap on this seat opens nothing.
  other.cards = std::vector<std::optional<Card>>{std::nullopt, std::nullopt};
  auto t = makeTable(6, {me, other});
  t->isTripleDraw = true;
  load(t);
  auto& chooser = *container->cardSelectionView;

  container->cell(11)->onTappedCards();
  EXPECT_FALSE(chooser.isShown());
  container->cell(kMe)->onTappedCards();
  ASSERT_TRUE(chooser.isShown());
  EXPECT_EQ(chooser.cards().size(), 5u);
  EXPECT_TRUE(container->openedTripleDraw);
  // Above the user's seat.
  window->layoutPass();
  Rect mine = frameOf(at(CellPosition::p5)), box = frameOf(chooser);
  // The chooser's lower edge lies on the upper edge of the seat, and both share one centre line.
  EXPECT_DOUBLE_EQ(box.maxY(), mine.minY());
  EXPECT_DOUBLE_EQ(box.midX(), mine.midX());
  chooser.toggleCard(1);
  EXPECT_EQ(chooser.selectedCardIndexes(), std::vector<int>{1});

  // A second tap on the same cards closes the chooser; the direct toggle below opens it again and
  // so acts on the same state.
  container->cell(kMe)->onTappedCards();
  EXPECT_FALSE(chooser.isShown());
  container->toggleTripleDraw();
  EXPECT_TRUE(chooser.isShown());
  // A reload (a new hand) closes it.
  container->performReloadAll();
  EXPECT_FALSE(chooser.isShown());
  EXPECT_FALSE(container->openedTripleDraw);

  // Cards gone while it is meant to be open: it closes and says why.
  container->toggleTripleDraw();
  // The flag still says open while the cards are gone. Only the update compares the two, so it has
  // to be called after the change.
  table->game->players[0].cards.reset();
  ::testing::internal::CaptureStdout();
  container->updateTripleDrawSelection();
  // Reading the captured output also ends the capture. That must happen before the next one
  // starts, since googletest allows one at a time.
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("no cards available, closing"), std::string::npos);
  EXPECT_FALSE(container->openedTripleDraw);
  EXPECT_FALSE(chooser.isShown());

  // Without cards the toggle is blocked.
  ::testing::internal::CaptureStdout();
  container->toggleTripleDraw();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Triple draw toggle blocked - no cards available"),
            std::string::npos);
  EXPECT_FALSE(chooser.isShown());

  // Not a draw table: nothing opens.
  table->game->players[0] = me;
  table->isTripleDraw = false;
  container->toggleTripleDraw();
  EXPECT_FALSE(chooser.isShown());
}

// Own seat and other seats are treated in opposite ways: a tap for spells works on the user's seat
// alone, and while a spell is being cast the other player becomes a target and the user does not.
TEST_F(GameContainerViewTest, SpellsAndCastingFollowWhoseSeatItIs) {
  load(makeTable(6, {seated(kMe, "me"), seated(11, "a")}));
  int opened = 0;
  container->openSpellBook = [&] { ++opened; };
  container->cell(11)->onSpellsTapped();
  EXPECT_EQ(opened, 0);
  container->cell(kMe)->onSpellsTapped();
  EXPECT_EQ(opened, 1);

  container->isCastingSpell = true;
  // The casting flag reaches the cells through this reload.
  container->reloadAllPlayersAndChips();
  EXPECT_TRUE(container->cell(11)->isCastable());
  EXPECT_FALSE(container->cell(kMe)->isCastable());

  // The callbacks hold the container weakly.
  auto callback = container->cell(kMe)->onSpellsTapped;
  std::weak_ptr<GameContainerView> weak = container;
  // The window's hold on the container ends here and the fixture's on the next line. If a callback
  // held the container strongly, it would stay alive and the weak pointer would not expire.
  container->removeFromSuperview();
  container.reset();
  EXPECT_TRUE(weak.expired());
  // With the container gone the call must do nothing, so the count stays at 1.
  callback();
  EXPECT_EQ(opened, 1);
}

TEST_F(GameContainerViewTest, ThePotsStandUnderTheBoardOrBesideItAndHoldTheHandsPotsInOrder) {
  auto t = makeTable(6, {seated(kMe, "me"), seated(11, "a")});
  t->game->pots = {{500, false}, {120, false}};
  load(t);
  container->updatePots();
  window->layoutPass();
  auto& stack = *container->potsStackView();
  // The board is drawn at 0.9 of its laid-out size; the pots are placed against the laid-out one.
  const auto& cards = *container->communityCardsView;
  // Built from centre and bounds, since a frame would take in the 0.9 scale. For a board 200 wide
  // the frame would be 180, and each side edge would be 10 off from where the pots are placed.
  Rect board{cards.center().x - cards.bounds().width() / 2, cards.center().y - cards.bounds().height() / 2,
             cards.bounds().width(), cards.bounds().height()};
  Rect felt = frameOf(*container->backgroundImageView);
  Rect pots = frameOf(stack);
  EXPECT_EQ(container->potCachedPosition, GameContainerView::ChipPosition::below);
  EXPECT_EQ(stack.axis(), layout::Axis::horizontal);
  EXPECT_NEAR(pots.minY(), board.maxY(), 0.01);
  EXPECT_NEAR(pots.midX(), board.midX(), 0.01);
  EXPECT_TRUE(felt.contains({pots.minX(), pots.minY()}) && felt.contains({pots.maxX(), pots.maxY()}));
  // A main pot and a side pot without a second run: both in the first row, in the hand's order.
  auto first = container->firstPotChipView->shownPots();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->amount(), 500);
  EXPECT_EQ(first[1]->amount(), 120);
  EXPECT_TRUE(container->r2tPotChipView->shownPots().empty());

  // A table of two boards wants its pots beside the board: the stack turns upright, left of it.
  t->summary.isDoubleBoard = true;
  container->updatePots();
  window->layoutPass();
  // Measured again after the layout; the board's rectangle is reused, because moving the pots must
  // not move the board.
  pots = frameOf(stack);
  EXPECT_EQ(container->potCachedPosition, GameContainerView::ChipPosition::leftSide);
  EXPECT_EQ(stack.axis(), layout::Axis::vertical);
  // A gap of 6 separates the pots from the board's left edge.
  EXPECT_NEAR(pots.maxX(), board.minX() - 6, 0.01);
  EXPECT_NEAR(pots.midY(), board.midY(), 0.01);

  // Without a game the pots empty.
  t->game.reset();
  // The update must cope with a table that has no game and remove the pots it showed before.
  container->updatePots();
  EXPECT_TRUE(container->firstPotChipView->shownPots().empty());
}

// The pot's text changes at every bet: the label takes it where it stands, on the board's top,
// without its placement made again.
TEST_F(GameContainerViewTest, ThePotTextChangesInPlaceOnTheBoardsTop) {
  auto t = makeTable(6, {seated(kMe, "me"), seated(11, "a")});
  load(t);
  auto& label = *container->potAmountlabel;
  const auto& cards = *container->communityCardsView;
  std::vector<std::shared_ptr<layout::LayoutConstraint>> placement;
  // The amounts grow, shrink and reach zero, so the text changes in width while its place should
  // not.
  for (double pot : {120.0, 4500.0, 35.0, 0.0, 980.0}) {
    t->game->pots = {{static_cast<int64_t>(pot), false}};
    container->placePotAmountLabel();
    window->layoutPass();
    EXPECT_EQ(label.text(), t->potText()) << pot;
    // For an empty pot the text is still compared, but the place is not.
    if (pot > 0) {
      EXPECT_NEAR(frameOf(label).minY(), cards.center().y - cards.bounds().height() / 2, 0.01) << pot;
    }
    // The first amount records the constraints and the other four compare with them. The
    // comparison is between pointers, so constraints made anew with equal values would fail it.
    if (placement.empty())
      placement = label.madeConstraints();
    else
      EXPECT_EQ(label.madeConstraints(), placement) << pot;
  }
}

TEST_F(GameContainerViewTest, OneToFourPotsStandSideBySideInOrderCentredUnderTheBoardWithinTheFelt) {
  // Each round loads a new table into the same container, so the row of pots grows from one to
  // four without being built afresh by the test.
  for (std::size_t count = 1; count <= 4; ++count) {
    SCOPED_TRACE(count);
    auto t = makeTable(6, {seated(kMe, "me"), seated(11, "a")});
    // A main pot and its side pots, amounts far apart so that their texts differ in width.
    std::vector<int64_t> amounts{125000, 4000, 350, 20};
    for (std::size_t i = 0; i < count; ++i) t->game->pots.push_back({amounts[i], false});
    load(t);
    container->updatePots();
    window->layoutPass();
    const Rect felt = frameOf(*container->backgroundImageView);
    auto pots = container->firstPotChipView->shownPots();
    ASSERT_EQ(pots.size(), count);
    const auto& cards = *container->communityCardsView;
    const double boardMidX = cards.center().x;
    // Both start far outside the view, so the first pot sets them; at the end they span the row
    // from the first pot's left edge to the last one's right edge.
    double left = 1e9, right = -1e9;
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(pots[i]->amount(), amounts[i]);
      Rect r = frameOf(*pots[i]);
      EXPECT_GT(r.width(), 0);
      EXPECT_TRUE(felt.contains({r.minX(), r.minY()}) && felt.contains({r.maxX(), r.maxY()})) << i;
      // The first pot has no neighbour to its left. For the others, edges that touch are allowed
      // and an overlap is not.
      if (i > 0) {
        EXPECT_GE(r.minX(), frameOf(*pots[i - 1]).maxX()) << "pot " << i << " overlaps the one before";
      }
      left = std::min(left, r.minX());
      right = std::max(right, r.maxX());
    }
    // The row as a whole is centred, not a single pot. With a large and a small pot, the gap
    // between them need not lie at the board's middle.
    EXPECT_NEAR((left + right) / 2, boardMidX, 1.0);
    EXPECT_TRUE(container->r2tPotChipView->shownPots().empty());
  }
}

TEST_F(GameContainerViewTest, FoldedCardsShowWhileTheSeatIsHeld) {
  Player folded = seated(11, "a");
  folded.isFolded = true;
  // The cards have to be known for the folded hand to have something to show; four are used so
  // that the count can be checked.
  folded.cards = std::vector<std::optional<Card>>{card("AS"), card("KD"), card("7C"), card("2H")};
  load(makeTable(6, {seated(kMe, "me"), folded}));
  auto view = container->foldCardsViewWithTag(1);
  EXPECT_TRUE(view->isHidden());
  // The cell only reports that it is held. Showing and hiding the folded hand is left to the
  // callback that the container put on the cell.
  container->cell(11)->onCellHeld(true);
  EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(view->numberOfCards(), 4);
  container->cell(11)->onCellHeld(false);
  EXPECT_TRUE(view->isHidden());
}

// The container covers the table but must not take touches meant for what lies beneath, and must
// still reach seats that stick out past its own edges.
TEST_F(GameContainerViewTest, TouchesOnTheBareFeltPassThroughAndSeatsOutsideItTakeThem) {
  load(makeTable(10, {seated(kMe, "me"), seated(11, "a"), seated(12, "b")}));
  // Between the seats and the board.
  EXPECT_EQ(container->hitTest({60, 167}), nullptr);
  // The left-hand seats stand partly outside the container's bounds.
  Rect left = frameOf(at(CellPosition::p2));
  // The next checks mean nothing unless this seat really crosses the left edge, so the test stops
  // here if it does not.
  ASSERT_LT(left.minX(), 0);
  auto hit = container->hitTest({left.minX() + 4, left.midY()});
  ASSERT_TRUE(hit);
  // The touch may land on the cell or on something inside it; both count as the seat.
  EXPECT_TRUE(hit.get() == &at(CellPosition::p2) || hit->isDescendantOf(&at(CellPosition::p2)));
  container->setClipsToBounds(true);
  EXPECT_EQ(container->hitTest({left.maxX() - 4, left.midY()}), nullptr);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Uses the container without a factory, so it makes its own seat cells. It needs neither the
// fixture's size nor its fake cells, as only the cells' type and the look-ups they are given are
// checked.
TEST(GameContainerViewSeatsTest, TheTablesOwnSeatCellsShowTheSeatsAndGetTheirLookUps) {
  // Declared first so that it is destroyed last, after the views and the table.
  runloop::testing::VirtualTime time;
  engine::UserModel me;
  me.id = kMe;
  // One colour is stored, for player 11. The look-up below must return that 3, and 0 for player
  // 12, who has none.
  me.preferences.playerColors[11] = 3;
  engine::SessionManager::shared().setUser(me);
  auto window = ui::View::make<ui::Window>(Size{900, 600});
  auto container = ui::View::make<GameContainerView>();
  window->addSubview(container);
  container->makeAllConstraints();
  auto table = std::make_shared<engine::ActiveTableModel>(5);
  table->summary.seatCount = 2;
  table->summary.seatPositions = positionsFor(2);
  table->game.emplace(5);
  table->game->players = {seated(kMe, "me"), seated(11, "ann")};
  container->tableData = table;
  container->performReloadAll();
  window->layoutPass();
  // The pointer does not own the cell and must not be used once the window and the container are
  // released.
  auto* seat = dynamic_cast<PokerPlayerCell*>(container->cell(11).get());
  ASSERT_TRUE(seat);
  EXPECT_EQ(seat->cellPosition(), CellPosition::p0);
  EXPECT_EQ(seat->playerID(), 11);
  ASSERT_TRUE(seat->colorForPlayerId);
  EXPECT_EQ(seat->colorForPlayerId(11), 3);
  EXPECT_EQ(seat->colorForPlayerId(12), 0);
  ASSERT_TRUE(seat->spellsForPlayerId);
  EXPECT_TRUE(seat->spellsForPlayerId(11).empty());  // not a tournament
  // The window holds the container as a subview, so both are let go before the session is reset.
  window.reset();
  container.reset();
  engine::SessionManager::shared().resetForTesting();
}

}  // namespace
}  // namespace app
