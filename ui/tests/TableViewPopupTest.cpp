#include <gtest/gtest.h>

#include "platform/design/Colors.h"
#include "platform/ui/Animation.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/tests/support/SceneFixture.h"
#include "ui/TableViewPopup.h"

namespace app {
namespace {

using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

class TableViewPopupTest : public ui::testing::SceneFixture {
 protected:
  std::shared_ptr<ui::Window> window;
  std::vector<std::optional<int>> picks;

  void SetUp() override {
    launch();
    window = scene(0)->window();
    ASSERT_TRUE(window);
    window->setSize({1000, 700});
    window->setSafeAreaInsets({});
    window->layoutPass();
  }
  std::shared_ptr<TableViewPopup> popup(std::vector<std::string> options = {"Visa", "Skrill", "Bank transfer"}) {
    return ui::View::make<TableViewPopup>(std::move(options), TablePopupType::withdrawPopup);
  }
  TableViewPopup::TapCompletion recorder() {
    return [this](std::optional<int> row) { picks.push_back(row); };
  }
  void settle() {
    window->layoutPass();
    advance(0.41);
    window->layoutPass();
  }
  Point rowCentre(TableViewPopup& p, int row) {
    Rect r = p.table->rectForRow({0, row});
    return p.table->convertPointTo({r.midX(), r.midY() - p.table->contentOffset().y}, nullptr);
  }
};

TEST_F(TableViewPopupTest, TheListSlidesFromTheAnchorsMiddleToFourPointsBelowIt) {
  auto p = popup();
  p->presentFrom({100, 200, 160, 40}, recorder());
  ASSERT_EQ(p->superview(), window.get());
  window->layoutPass();
  EXPECT_EQ(p->frame(), (Rect{0, 0, 1000, 700}));
  EXPECT_EQ(p->backgroundView->frame(), (Rect{0, 0, 1000, 700}));
  EXPECT_EQ(ui::presentedFrame(*p->table), (Rect{100, 220, 160, 108}));
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*p), 0);
  advance(0.2);
  const double midway = ui::presentedFrame(*p->table).minY();
  EXPECT_GT(midway, 220);
  EXPECT_LT(midway, 244);
  settle();
  EXPECT_EQ(p->table->frame(), (Rect{100, 244, 160, 108}));
  EXPECT_EQ(ui::presentedFrame(*p->table), (Rect{100, 244, 160, 108}));
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*p), 1);
  EXPECT_EQ(p->table->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_EQ(p->table->visibleCells().size(), 3u);
  EXPECT_TRUE(picks.empty());
}

// The room below the anchor is the window's height less the safe insets and the anchor's
// bottom; a list longer than that scrolls inside it.
TEST_F(TableViewPopupTest, AListWithLittleRoomIsAsHighAsTheRoomAndScrolls) {
  struct Case {
    const char* name;
    Size window;
    EdgeInsets insets;
    double anchorY;
    double height;
  } cases[] = {
      {"room for all", {1000, 700}, {}, 100, 360},
      {"60 points left", {1000, 700}, {}, 600, 60},
      {"safe insets", {1000, 700}, {10, 0, 20, 0}, 600, 30},
      // The window's width would leave room for all ten and run them past its bottom.
      {"wide window", {1600, 700}, {}, 600, 60},
      {"anchor at the bottom", {1000, 700}, {}, 680, 0},
  };
  const std::vector<std::string> ten(10, "Option");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->setSize(c.window);
    window->setSafeAreaInsets(c.insets);
    auto p = popup(ten);
    p->presentFrom({100, c.anchorY, 160, 40}, recorder());
    settle();
    EXPECT_EQ(p->table->frame(), (Rect{100, c.anchorY + 44, 160, c.height}));
    EXPECT_EQ(p->table->contentSize().height, 360);
    p->backgroundTapped();
  }
}

TEST_F(TableViewPopupTest, ATapOutsideReportsMinusOneAndClosesAtOnce) {
  for (std::size_t count : {3u, 0u}) {
    SCOPED_TRACE(count);
    picks.clear();
    auto p = popup(std::vector<std::string>(count, "Option"));
    p->presentFrom({100, 200, 160, 40}, recorder());
    settle();
    EXPECT_EQ(p->table->frame().height(), 36.0 * count);
    ui::testing::EventGenerator events(*window);
    events.click(Point{600, 500});
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], std::optional<int>(-1));  // -1, not an absent value
    EXPECT_EQ(p->superview(), nullptr);
    EXPECT_EQ(p->alpha(), 0);
  }
}

TEST_F(TableViewPopupTest, APickedRowIsReportedAndMarkedWhenTheListOpensAgain) {
  auto owner = popup();
  std::weak_ptr<TableViewPopup> weak = owner;
  owner->presentFrom({100, 200, 160, 40}, [&](std::optional<int> row) {
    picks.push_back(row);
    owner.reset();  // the owner lets go from inside the completion
  });
  settle();
  ui::testing::EventGenerator events(*window);
  events.click(rowCentre(*weak.lock(), 2));
  EXPECT_EQ(picks, (std::vector<std::optional<int>>{2}));
  auto p = weak.lock();
  ASSERT_FALSE(p);  // gone once the pick was handled, without harm

  auto again = popup();
  again->presentFrom({100, 200, 160, 40}, recorder());
  settle();
  events.click(rowCentre(*again, 1));
  EXPECT_EQ(again->selectedRow, 1);
  again->presentFrom({100, 200, 160, 40}, recorder());
  settle();
  for (int row = 0; row < 3; ++row) {
    auto cell = std::dynamic_pointer_cast<TablePopupCell>(again->table->cellForRow({0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->lbl->text(), again->options[static_cast<std::size_t>(row)]);
    EXPECT_EQ(cell->backgroundColor(), row == 1 ? design::Colors::greytertiaryBackgroundColor() : ui::Color::clear());
  }
  EXPECT_EQ(picks, (std::vector<std::optional<int>>{2, 1}));
}

TEST_F(TableViewPopupTest, TheKeysMoveTheMarkPickAndClose) {
  ui::testing::EventGenerator events(*window);
  auto p = popup(std::vector<std::string>(8, "Option"));
  auto marked = [&] {
    std::vector<int> rows;
    for (const auto& cell : p->table->visibleCells())
      if (cell->backgroundColor() == design::Colors::greytertiaryBackgroundColor())
        rows.push_back(p->table->indexPathForCell(*cell)->row);
    return rows;
  };
  // A short list, so the mark has to scroll into view.
  p->presentFrom({100, 520, 160, 40}, recorder());
  settle();
  EXPECT_TRUE(p->isFirstResponder());
  EXPECT_EQ(marked(), std::vector<int>{});
  events.pressKey(ui::Key::up);  // from no mark, up goes to the last row
  window->layoutPass();
  EXPECT_EQ(marked(), std::vector<int>{7});
  events.pressKey(ui::Key::down);  // and stays there
  events.pressKey(ui::Key::enter);
  EXPECT_EQ(picks, (std::vector<std::optional<int>>{7}));
  EXPECT_EQ(p->superview(), nullptr);

  // Opened again, the mark starts on the last pick.
  p->presentFrom({100, 200, 160, 40}, recorder());
  settle();
  EXPECT_EQ(marked(), std::vector<int>{7});
  events.pressKey(ui::Key::up);
  events.pressKey(ui::Key::up);
  events.pressKey(ui::Key::space);
  events.pressKey(ui::Key::escape);  // closed already: goes nowhere
  EXPECT_EQ(picks, (std::vector<std::optional<int>>{7, 5}));

  p->presentFrom({100, 200, 160, 40}, recorder());
  settle();
  events.pressKey(ui::Key::escape);
  EXPECT_EQ(picks, (std::vector<std::optional<int>>{7, 5, -1}));
  EXPECT_EQ(p->superview(), nullptr);
  EXPECT_EQ(p->selectedRow, 5);
}

TEST_F(TableViewPopupTest, WithoutAMainWindowNothingOpens) {
  app.reset();
  auto p = popup();
  p->presentFrom({100, 200, 160, 40}, recorder());
  EXPECT_EQ(p->superview(), nullptr);
  EXPECT_FALSE(p->tapCompletion);
}

}  // namespace
}  // namespace app
