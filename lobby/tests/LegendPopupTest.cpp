// The legend panel: a row's marks first, the others behind "More", and the lobby opening it
// for the row whose marks were tapped.

#include "lobby/LegendPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lobby/LobbyViewController.h"
#include "lobby/tests/support/LobbyRowsFixture.h"
#include "platform/ui/Window.h"
#include "ui/ExpandView.h"

namespace app {
namespace {

using engine::LegendItem;
using Items = std::vector<LegendItem>;

class LegendPopupTest : public testing::LobbyRowsFixture {
 protected:
  std::shared_ptr<LegendPopup> popup() {
    auto host = place(ui::View::make<ui::View>(), {0, 0, 800, 600});
    return ui::View::make<LegendPopup>(host, LegendPopup::kWidth);
  }
  // What each section lists, as the table asks for it.
  static std::vector<Items> listed(LegendPopup& p) {
    std::vector<Items> out;
    auto& table = *p.tableView;
    for (int s = 0; s < p.numberOfSections(table); ++s) {
      Items items;
      for (int r = 0; r < p.numberOfRows(table, s); ++r) {
        auto cell = std::dynamic_pointer_cast<LegendCell>(p.cellForRow(table, {s, r}));
        EXPECT_TRUE(cell && cell->item);
        if (cell && cell->item) items.push_back(*cell->item);
      }
      out.push_back(items);
    }
    return out;
  }
};

TEST_F(LegendPopupTest, ARowsMarksComeFirstAndTheOthersWaitBehindMore) {
  auto p = popup();
  const Items all = engine::allLegendItems();
  // Nothing highlighted: every item under the title, no expander.
  EXPECT_EQ(listed(*p), std::vector<Items>{all});
  EXPECT_TRUE(std::dynamic_pointer_cast<LegendHeader>(p->viewForHeader(*p->tableView, 0)));

  p->showFor({LegendItem::rabbit, LegendItem::fast});
  EXPECT_TRUE(p->isShowing());
  EXPECT_EQ(listed(*p), (std::vector<Items>{{LegendItem::rabbit, LegendItem::fast}, {}}));
  auto more = std::dynamic_pointer_cast<ExpandView>(p->viewForHeader(*p->tableView, 1));
  ASSERT_TRUE(more);
  EXPECT_EQ(more->label()->text(), "More");
  EXPECT_EQ(more->chevronName(), "chevron.down");

  more->tapped();
  // The others in the legend's order, neither highlighted item a second time.
  EXPECT_EQ(listed(*p), (std::vector<Items>{{LegendItem::rabbit, LegendItem::fast},
                                            {LegendItem::deep, LegendItem::bounty, LegendItem::rebuy}}));
  auto close = std::dynamic_pointer_cast<ExpandView>(p->viewForHeader(*p->tableView, 1));
  EXPECT_EQ(close->label()->text(), "Close");
  EXPECT_EQ(close->chevronName(), "chevron.up");

  // Shown again for a row: collapsed.
  p->hide(false);
  p->showFor({LegendItem::deep});
  EXPECT_EQ(listed(*p), (std::vector<Items>{{LegendItem::deep}, {}}));
}

TEST_F(LegendPopupTest, TheCellsShowTheSkinsPictureAndTheLocalisedName) {
  auto p = popup();
  auto cell = std::dynamic_pointer_cast<LegendCell>(p->cellForRow(*p->tableView, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->mainLabel->text(), "Fast play");
  EXPECT_TRUE(cell->mainImage->image()) << "legend_fast";
  EXPECT_EQ(p->heightForRow(*p->tableView, {0, 0}), 50);
  EXPECT_EQ(p->middleHeight, LegendPopup::kHeight);
}

TEST_F(LegendPopupTest, TheCloseButtonHidesAShownPanelOnly) {
  auto p = popup();
  auto header = std::dynamic_pointer_cast<LegendHeader>(p->viewForHeader(*p->tableView, 0));
  ASSERT_TRUE(header);
  header->closeTapped();  // hidden: nothing happens
  EXPECT_FALSE(p->isShowing());
  p->showFor({});
  header = std::dynamic_pointer_cast<LegendHeader>(p->viewForHeader(*p->tableView, 0));
  header->closeTapped();
  EXPECT_FALSE(p->isShowing());
  advance(1);
  EXPECT_FALSE(p->greyView->superview()) << "the panel leaves the host";
}

// Expanded, the list is longer than the panel: its indicator runs inside 18 points at the top
// and the bottom, from the first row to the last.
TEST_F(LegendPopupTest, TheScrollIndicatorKeepsInsideTheInsets) {
  auto p = popup();
  p->showFor({LegendItem::rabbit});
  ASSERT_EQ(p->tableView->numberOfSections(), 2);
  std::dynamic_pointer_cast<ExpandView>(p->viewForHeader(*p->tableView, 1))->tapped();
  runUntilIdle();
  auto& table = *p->tableView;
  table.window()->layoutIfNeeded();
  EXPECT_EQ(table.scrollIndicatorInsets(), (ui::EdgeInsets{18, 0, 18, 0}));
  ASSERT_GT(table.contentSize().height, table.bounds().height()) << "the list scrolls";
  for (bool atEnd : {false, true}) {
    table.setContentOffset(atEnd ? table.maximumContentOffset() : table.minimumContentOffset());
    auto frame = table.verticalScrollIndicatorFrame();
    ASSERT_TRUE(frame) << atEnd;
    EXPECT_GE(frame->minY(), table.bounds().minY() + 18) << atEnd;
    EXPECT_LE(frame->maxY(), table.bounds().maxY() - 18) << atEnd;
  }
  EXPECT_NEAR(table.verticalScrollIndicatorFrame()->maxY(), table.bounds().maxY() - 18, 2.5) << "down to the end";
}

TEST(LegendItemsTest, ARowsKeysBecomeItsItemsOnceEachInItsOrder) {
  EXPECT_EQ(engine::legendItems({"rebuy", "warp", "fast", "rebuy", ""}), (Items{LegendItem::rebuy, LegendItem::fast}));
  EXPECT_EQ(engine::legendItems({}), Items{});
  for (auto item : engine::allLegendItems()) EXPECT_EQ(engine::legendItemFromKey(engine::legendKey(item)), item);
}

// The lobby: a tap on a row's marks opens the panel with that row's marks first.
TEST_F(LegendPopupTest, TappingARowsMarksShowsThemFirst) {
  namespace r = engine::protocol::row;
  auto screenWindow = ui::View::make<ui::Window>(ui::Size{1280, 800});
  auto screen = std::make_shared<LobbyViewController>(model);
  screenWindow->setRootViewController(screen);
  screenWindow->makeKeyAndVisible();
  runUntilIdle();
  // The rows answer the screen's own request.
  auto rows = cashRows(3);
  rows[0][r::kLegend] = foundation::Json::array({"deep", "fast", "unheard-of"});
  land(rows);
  screenWindow->layoutPass();
  ui::testing::EventGenerator tapper(*screenWindow);
  ASSERT_TRUE(tapper.tapById("lobby.row.legend"));
  auto popup = screen->legendPopup();
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->highlighted, (Items{LegendItem::deep, LegendItem::fast}));
  EXPECT_EQ(popup->greyView->superview(), screen->containerView().get());
  screenWindow->setRootViewController(nullptr);
}

}  // namespace
}  // namespace app
