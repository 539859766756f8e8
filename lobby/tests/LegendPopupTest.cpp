// The legend panel: a row's marks first, the others behind "More", and the lobby opening it
// for the row whose marks were tapped.

#include "lobby/LegendPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lobby/LobbyTableCell.h"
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
  // The lobby screen as the root of a window of its own, loaded and shown.
  std::shared_ptr<LobbyViewController> showScreen() {
    screenWindow = ui::View::make<ui::Window>(ui::Size{1280, 800});
    auto screen = std::make_shared<LobbyViewController>(model);
    screenWindow->setRootViewController(screen);
    screenWindow->makeKeyAndVisible();
    runUntilIdle();
    return screen;
  }
  std::shared_ptr<ui::Window> screenWindow;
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
  auto screen = showScreen();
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

TEST(CallTimeInfoTextTest, TheThresholdKeepsItsPointAndTheDurationIsWhole) {
  struct Case {
    double threshold, minutes;
    const char* text;
  };
  const Case cases[] = {
      {50, 30, "Threshold: >+50.0%\nDuration: 30m"},
      {12.5, 15, "Threshold: >+12.5%\nDuration: 15m"},
      {0, 1, "Threshold: >+0.0%\nDuration: 1m"},
      {25, 2.9, "Threshold: >+25.0%\nDuration: 2m"},
  };
  for (const auto& c : cases) EXPECT_EQ(LobbyViewController::callTimeInfoText(c.threshold, c.minutes), c.text);
}

// A row shows the call-time icon only when its table has call time, and a tap on it asks for
// that row's call-time alert.
TEST_F(LegendPopupTest, OnlyACallTimeRowShowsTheCallTimeIcon) {
  namespace r = engine::protocol::row;
  auto screen = showScreen();
  auto rows = cashRows(2);
  rows[1]["callTimeMinutes"] = 15;
  rows[1]["callTimeThreshold"] = 25;
  land(rows);
  screenWindow->layoutPass();
  int withIcon = 0;
  auto list = screen->lobbyTableView()->tableView;
  for (int i = 0; i < 2; ++i) {
    auto cell = std::dynamic_pointer_cast<LobbyTableCell>(list->cellForRow({0, i}));
    ASSERT_TRUE(cell && cell->container->data());
    const auto& view = *cell->container;
    const bool callTime = view.data()->id == 1001;
    EXPECT_EQ(!view.callTimeIcon()->isHidden(), callTime) << view.data()->id;
    if (callTime) ++withIcon;
  }
  EXPECT_EQ(withIcon, 1);
  std::vector<LobbyTableView::LobbyTableUiEvent> events;
  screen->lobbyTableView()->onUiEvent = [&](const LobbyTableView::LobbyTableUiEvent& e) { events.push_back(e); };
  ui::testing::EventGenerator tapper(*screenWindow);
  ASSERT_TRUE(tapper.tapById("lobby.row.calltime"));
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(events[0].icon);
  const auto* tap = std::get_if<LobbyTableView::IconTapEvent::Specific>(&events[0].icon->value);
  ASSERT_TRUE(tap && tap->data);
  EXPECT_EQ(tap->tappedIcon, IconTap::callTime);
  EXPECT_EQ(tap->data->id, 1001);
  screenWindow->setRootViewController(nullptr);
}

}  // namespace
}  // namespace app
