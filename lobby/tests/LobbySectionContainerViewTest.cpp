/*
 * Checks how a lobby section container turns the row it is given into a list of segments and a
 * visible content view. The fixture installs a recording content view in each of the four slots; a
 * test then passes rows to setTable, picks segments with selectSegment, and reads back what was
 * offered, marked and handed on. Visibility has two separate switches here: alpha follows the
 * chosen segment, while the hidden flag follows the game mode. That mode lives in the shared
 * PokerFilters, so it is reset around every test.
 */
#include "lobby/LobbySectionContainerView.h"

#include <gtest/gtest.h>

#include "platform/engine/PokerFilters.h"

namespace app {
namespace {

using Showcase = LobbySectionContainerView::Showcase;
using Slot = LobbySectionContainerView::Slot;

// The defaults give a row that offers the preview alone; a waiting list or variant 100 adds one
// more segment each.
engine::LobbyRow row(int64_t id, bool waitingList, int variant = 1, int seated = 0) {
  auto t = std::make_shared<engine::LobbyTable>();
  t->id = id;
  t->hasWaitingList = waitingList;
  t->variant = variant;
  t->seatedPlayers = seated;
  return t;
}

class LobbySectionContainerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filters are shared by the whole process, so a mode left by another test would otherwise
    // decide which preview this container shows.
    engine::PokerFilters::shared().reset();
    container = ui::View::make<LobbySectionContainerView>();
    // Every content view records the rows it is handed.
    for (int s = 0; s < 4; ++s) {
      // The slot number is captured by value, so each callback writes to its own list. A null row
      // is recorded as -1 instead of being dereferenced.
      container->setContent(static_cast<Slot>(s), {ui::View::make<BaseView>(), [this, s](const engine::LobbyRow& r) {
                                                     handed[s].push_back(r ? r->id : -1);
                                                   }});
      // Drops whatever the callback recorded while it was being installed, so the lists hold only
      // rows that a test sets itself.
      handed[s].clear();
    }
  }
  void TearDown() override { engine::PokerFilters::shared().reset(); }

  // Returns tags, not positions, and returns them as a list so that no marked button, or two at
  // once, shows up as a failure.
  std::vector<int> marked() const {
    std::vector<int> out;
    for (const auto& b : container->segmentButtons())
      if (b->isSelected()) out.push_back(b->tag());
    return out;
  }
  std::vector<Showcase> offered() const { return container->availableTypes(); }
  double alpha(Slot s) const { return container->content(s).view->alpha(); }
  bool hidden(Slot s) const { return container->content(s).view->isHidden(); }

  std::shared_ptr<LobbySectionContainerView> container;
  std::vector<int64_t> handed[4];
};

TEST_F(LobbySectionContainerViewTest, BeforeARowOnlyThePreviewOfCashTablesIsOffered) {
  engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::tournament;
  // Built here, not taken from the fixture, so that the tournament mode is already set when it is
  // made and no row has ever reached it.
  auto fresh = ui::View::make<LobbySectionContainerView>();
  EXPECT_EQ(fresh->availableTypes(), std::vector<Showcase>{Showcase::preview});
  ASSERT_EQ(fresh->segmentButtons().size(), 1u);
  EXPECT_TRUE(fresh->segmentButtons()[0]->isSelected());
  EXPECT_EQ(fresh->segmentButtons()[0]->titleLabel()->text(), "Preview");
  EXPECT_FALSE(fresh->content(Slot::previewRing).view->isHidden());  // whatever the mode
  EXPECT_TRUE(fresh->content(Slot::previewTournament).view->isHidden());
  EXPECT_EQ(fresh->content(Slot::waitingList).view->alpha(), 0);
}

TEST_F(LobbySectionContainerViewTest, TheRowDecidesTheSegmentsInTheirOrder) {
  struct Case {
    bool waitingList;
    int variant;
    std::vector<Showcase> types;
  };
  const Case cases[] = {
      {false, 1, {Showcase::preview}},
      {true, 1, {Showcase::preview, Showcase::waitingList}},
      {false, 100, {Showcase::preview, Showcase::mixTable}},
      {true, 100, {Showcase::preview, Showcase::waitingList, Showcase::mixTable}},
  };
  // Each case gets a new id, so it counts as another row, and the ids form the 1, 2, 3, 4 sequence
  // checked at the end.
  int64_t id = 1;
  for (const auto& c : cases) {
    container->setTable(row(id++, c.waitingList, c.variant));
    EXPECT_EQ(offered(), c.types) << c.waitingList << " " << c.variant;
    // Stops the test on a wrong count, because the loop below indexes the buttons by the expected
    // size. A button's tag is its Showcase value: in the third case the button at position 1
    // carries the tag of mixTable.
    ASSERT_EQ(container->segmentButtons().size(), c.types.size());
    for (std::size_t i = 0; i < c.types.size(); ++i)
      EXPECT_EQ(container->segmentButtons()[i]->tag(), static_cast<int>(c.types[i]));
  }
  // Every content view is handed each row, in order.
  for (const auto& h : handed) EXPECT_EQ(h, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(LobbySectionContainerViewTest, ALiveRefreshKeepsTheChosenSegmentAnotherRowGoesBackToPreview) {
  container->setTable(row(7, true, 100));
  // The argument is a position among the offered segments. This row offers preview, waitingList
  // and mixTable, so 1 is the waiting list and 2, used further down, is the mix table.
  container->selectSegment(1);
  EXPECT_EQ(container->currentType(), Showcase::waitingList);
  EXPECT_EQ(alpha(Slot::waitingList), 1);
  EXPECT_EQ(alpha(Slot::previewRing), 0);
  EXPECT_EQ(marked(), std::vector<int>{1});

  // Only the seat count differs. The equal id is what makes this a refresh and keeps the choice.
  container->setTable(row(7, true, 100, 3));  // the same row, refreshed
  EXPECT_EQ(container->currentType(), Showcase::waitingList);
  EXPECT_EQ(marked(), std::vector<int>{1});

  container->setTable(row(8, true, 100));  // another row
  EXPECT_EQ(container->currentType(), Showcase::preview);
  EXPECT_EQ(container->selectedItem(), 0);
  EXPECT_EQ(alpha(Slot::previewRing), 1);
  EXPECT_EQ(alpha(Slot::waitingList), 0);
  EXPECT_EQ(marked(), std::vector<int>{0});

  container->selectSegment(2);
  EXPECT_EQ(container->currentType(), Showcase::mixTable);
  // Losing the row counts as a change of row, so the choice of mixTable is dropped too.
  container->setTable(nullptr);  // none after a row
  EXPECT_EQ(container->currentType(), Showcase::preview);
  EXPECT_EQ(offered(), std::vector<Showcase>{Showcase::preview});
}

TEST_F(LobbySectionContainerViewTest, ARefreshThatDropsTheShownSegmentKeepsItsContentWithNothingMarked) {
  container->setTable(row(7, true));
  container->selectSegment(1);
  // The id is still 7, so the type stays waitingList although no button stands for it any more;
  // that is why marked() comes back empty.
  container->setTable(row(7, false));  // the waiting list is gone from the row
  EXPECT_EQ(offered(), std::vector<Showcase>{Showcase::preview});
  EXPECT_EQ(container->currentType(), Showcase::waitingList);
  EXPECT_EQ(alpha(Slot::waitingList), 1);
  EXPECT_TRUE(marked().empty());
  container->selectSegment(0);
  EXPECT_EQ(marked(), std::vector<int>{0});
  EXPECT_EQ(alpha(Slot::previewRing), 1);
}

TEST_F(LobbySectionContainerViewTest, TheGameModeChoosesWhichPreviewIsShown) {
  // The mode is set before a new row is handed over, and the preview is checked only after that
  // row has arrived.
  engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::sitAndGo;
  container->setTable(row(9, false));
  EXPECT_TRUE(hidden(Slot::previewRing));
  EXPECT_FALSE(hidden(Slot::previewTournament));
  engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::ring;
  container->setTable(row(10, false));
  EXPECT_FALSE(hidden(Slot::previewRing));
  EXPECT_TRUE(hidden(Slot::previewTournament));
}

}  // namespace
}  // namespace app
