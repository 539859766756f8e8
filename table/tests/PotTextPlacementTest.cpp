// The pot text stands on the board's top, over the band the board keeps for it: at every window
// size the table window takes, it covers none of the board's cards.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/table/TableTypes.h"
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
  // The smallest window the table takes, the tour's, a wide one and two upright ones.
  static constexpr Size kSizes[] = {{675, 600}, {1350, 1200}, {1800, 1000}, {700, 1200}, {1000, 700}};
  static std::string at(const std::string& what, Size size) {
    return what + " at " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
  }

  // Table 7 of six seats, the user at seat 0 with these cards.
  std::shared_ptr<engine::ActiveTableModel> sixSeats(const std::vector<std::string>& hole) {
    auto table = openTable(7, "Aurora");
    table->summary.seatCount = 6;
    table->summary.seatPositions = {5, 6, 8, 0, 2, 3};
    seatUser(*table, hole);
    table->game->players.resize(6);
    return table;
  }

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
  for (const auto& b : boards) {
    for (Size size : kSizes) {
      SCOPED_TRACE(at(b.name, size));
      reset();
      auto table = sixSeats({"AS", "KD"});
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

// Every card the felt shows, in window points: the board's, the draw chooser's, the seats' own
// and their folded hands.
std::vector<Rect> shownCards(const ui::View& view, bool inCards = false) {
  if (view.isHidden() || view.alpha() <= 0) return {};
  const std::string type = view.typeName();
  inCards = inCards || type == "CommunityCardsView" || type == "CardSelectionView" || type == "PlayerCardContainer" ||
            type == "FoldCardsView";
  std::vector<Rect> out;
  if (inCards && view.subviews().empty()) out.push_back(view.convertRectTo(view.bounds(), nullptr));
  for (const auto& sub : view.subviews())
    for (Rect r : shownCards(*sub, inCards)) out.push_back(r);
  return out;
}

// The status line shows only at a draw table while a hand runs, 8 points under the pot text.
// There it covers none of the cards on the felt at any window size: the board has none, and the
// user's cards and the open draw chooser lie below it. At a board game it stays hidden.
TEST_F(PotTextPlacementTest, TheStatusLineCoversNoCardWhereItShows) {
  struct Case {
    const char* name;
    bool draw;
    engine::GameStatusType status;
    bool shown;
  };
  const Case cases[] = {
      {"a draw table at its first draw", true, engine::GameStatusType::firstDraw, true},
      {"a draw table before the first draw", true, engine::GameStatusType::preFlop, true},
      {"a board on the river", false, engine::GameStatusType::river, false},
  };
  for (const auto& c : cases) {
    for (Size size : kSizes) {
      SCOPED_TRACE(at(c.name, size));
      reset();
      auto table = c.draw ? sixSeats({"8S", "9H", "4H", "4C", "QC"}) : sixSeats({"AS", "KD"});
      engine::Player other;
      other.id = 903;
      other.name = "Oskar";
      other.chips = 500;
      other.hasCards = true;
      other.cards = std::vector<std::optional<engine::Card>>(c.draw ? 5 : 2);
      table->game->players[1] = other;
      if (!c.draw) table->game->publicCards = cards({"AS", "KD", "7C", "2H", "TS"});
      table->isTripleDraw = c.draw;
      table->status = c.status;
      table->game->pots = {{4000, false}};
      auto controller = showTable(7, size);
      controller->tableChanged();
      auto& container = *controller->screen()->gameContainer;
      container.populateCommunityCards();
      container.placePotAmountLabel();
      container.tableTextDetailLabel->setText(engine::stringValue(c.status));
      if (c.draw) container.toggleTripleDraw();
      advance(1.0);
      window->layoutIfNeeded();

      const auto& line = *container.tableTextDetailLabel;
      ASSERT_EQ(line.alpha() > 0, c.shown);
      if (!c.shown) continue;
      EXPECT_NEAR(line.frame().minY() - container.potAmountlabel->frame().maxY(), 8, 0.05);
      EXPECT_NEAR(line.frame().midX(), container.bounds().width() / 2, 0.05);
      const Rect text = frameInWindow(line);
      const auto cardsShown = shownCards(container);
      EXPECT_GE(cardsShown.size(), 5u) << "at least the user's five in the open chooser";
      for (Rect card : cardsShown) EXPECT_FALSE(overlaps(text, card));
    }
  }
}

// Once the pots are paid the pot text is empty, and the label leaves nothing on the felt: the
// place looks as it does without the label (no bare plate over the board).
TEST_F(PotTextPlacementTest, AnEmptyPotTextLeavesNoPlateOverTheBoard) {
  auto table = sixSeats({"AS", "KD"});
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
