// The pot text stands on the board's top, over the band the board keeps for it: at every window
// size the table window takes, it covers none of the board's cards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/viewlayer/CommunityCardsView.h"
#include "table/PokerTableController.h"
#include "table/container/GameContainerView.h"
#include "table/tests/support/OpenTables.h"
#include "ui/testing/WindowPixels.h"

namespace app {
namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kEps = 0.01;

std::vector<engine::Card> cards(const std::vector<const char*>& texts) {
  std::vector<engine::Card> out;
  for (const auto* t : texts) out.push_back(*engine::Card::fromString(t));
  return out;
}

class PotTextPlacementTest : public testing::OpenTablesTest {
 protected:
  static bool overlaps(Rect a, Rect b) {
    return a.minX() < b.maxX() - kEps && b.minX() < a.maxX() - kEps && a.minY() < b.maxY() - kEps &&
           b.minY() < a.maxY() - kEps;
  }
};

TEST_F(PotTextPlacementTest, ThePotTextCoversNoCardOfTheBoardAtAnyWindowSize) {
  struct Board {
    const char* name;
    std::vector<engine::Card> board, firstRun, secondRun;
  };
  const std::vector<Board> boards{
      {"a flop", cards({"AS", "KD", "7C"}), {}, {}},
      {"a whole board", cards({"AS", "KD", "7C", "2H", "TS"}), {}, {}},
      {"run twice from the flop", cards({"AS", "KD", "7C", "2H", "TS"}), cards({"AS", "KD", "7C", "2H", "TS"}),
       cards({"AS", "KD", "7C", "9D", "3S"})},
  };
  // The smallest window the table takes, the tour's, a wide one and two upright ones.
  const Size sizes[] = {{675, 600}, {1350, 1200}, {1800, 1000}, {700, 1200}, {1000, 700}};
  for (const auto& b : boards) {
    for (Size size : sizes) {
      SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(int(size.width)) + "x" +
                   std::to_string(int(size.height)));
      reset();
      auto table = openTable(7, "Aurora");
      table->summary.seatCount = 6;
      table->summary.seatPositions = {5, 6, 8, 0, 2, 3};
      seatUser(*table, {"AS", "KD"});
      table->game->players.resize(6);
      table->game->publicCards = b.board;
      table->game->communityT1Cards = b.firstRun;
      table->game->communityT2Cards = b.secondRun;
      // A main pot and a side pot: a long pot text.
      table->game->pots = {{125000, false}, {40000, false}};
      auto controller = showTable(7, size);
      auto& container = *controller->screen()->gameContainer;
      container.populateCommunityCards();
      container.placePotAmountLabel();
      window->layoutIfNeeded();

      const auto& label = *container.potAmountlabel;
      ASSERT_FALSE(label.text().empty());
      const Rect text = frameInWindow(label);
      ASSERT_GT(text.height(), 0);
      const auto& board = *container.communityCardsView;
      // Where it is placed: centred over the board, its top on the board's top.
      const Rect boardBox = board.convertRectTo(board.bounds(), nullptr);
      EXPECT_NEAR(text.midX(), boardBox.midX(), 0.05);
      const Rect laidOut = label.frame();
      EXPECT_NEAR(laidOut.minY(), board.center().y - board.bounds().height() / 2, 0.05);
      int shown = 0;
      for (int row = 0; row < viewlayer::CommunityCardsView::kRows; ++row)
        for (const auto& slot : board.slotViews(row)) {
          if (slot->isHidden()) continue;
          ++shown;
          EXPECT_FALSE(overlaps(text, frameInWindow(*slot))) << "row " << row;
        }
      EXPECT_EQ(shown, static_cast<int>(b.board.size() + (b.secondRun.empty() ? 0 : 2)));
    }
  }
}

// Once the pots are paid the pot text is empty, and the label leaves nothing on the felt: the
// place looks as it does without the label (no bare plate over the board).
TEST_F(PotTextPlacementTest, AnEmptyPotTextLeavesNoPlateOverTheBoard) {
  auto table = openTable(7, "Aurora");
  table->summary.seatCount = 6;
  table->summary.seatPositions = {5, 6, 8, 0, 2, 3};
  seatUser(*table, {"AS", "KD"});
  table->game->players.resize(6);
  table->game->publicCards = cards({"AS", "KD", "7C", "2H", "TS"});
  table->game->pots = {{125000, false}};
  auto controller = showTable(7, Size{1000, 700});
  auto& container = *controller->screen()->gameContainer;
  container.populateCommunityCards();
  container.placePotAmountLabel();
  auto& label = *container.potAmountlabel;
  ASSERT_FALSE(label.isHidden());
  ASSERT_FALSE(label.text().empty());
  const Rect textArea = frameInWindow(label).insetBy(-2, -2);
  const testing::WindowPixels withText(*window);
  label.setHidden(true);
  const testing::WindowPixels withoutLabel(*window);
  label.setHidden(false);
  ASSERT_GT(withText.differencesIn(withoutLabel, textArea), 0) << "the pot text shows";

  table->game->pots.clear();  // paid to the winner
  container.placePotAmountLabel();
  ASSERT_TRUE(label.text().empty());
  ASSERT_FALSE(label.isHidden());
  const testing::WindowPixels paid(*window);
  EXPECT_EQ(paid.differencesIn(withoutLabel, textArea), 0);
}

}  // namespace
}  // namespace app
