#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Counts how often each cell object was prepared for reuse.
class CountingCell : public TableViewCell {
 public:
  using TableViewCell::TableViewCell;
  int reuses = 0;
  int row = -1;
  void prepareForReuse() override {
    TableViewCell::prepareForReuse();
    ++reuses;
    row = -1;
  }
};

struct Source : TableViewDataSource, TableViewDelegate {
  std::vector<int> rows{10000};
  std::map<IndexPath, double> heights;     // delegate heights; absent: the table's
  std::map<IndexPath, std::string> texts;  // automatic-height rows get a label text
  std::vector<IndexPath> asked, selectedPaths, deselectedPaths;
  int numberOfSections(TableView&) override { return static_cast<int>(rows.size()); }
  int numberOfRows(TableView&, int section) override { return rows[section]; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
    asked.push_back(p);
    auto cell = std::static_pointer_cast<CountingCell>(t.dequeueReusableCell("row", p));
    cell->row = p.row;
    if (auto it = texts.find(p); it != texts.end()) {
      cell->textLabel()->setText(it->second);
      cell->textLabel()->setNumberOfLines(0);
    }
    return cell;
  }
  std::optional<double> heightForRow(TableView&, IndexPath p) override {
    auto it = heights.find(p);
    return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
  }
  void didSelectRow(TableView&, IndexPath p) override { selectedPaths.push_back(p); }
  void didDeselectRow(TableView&, IndexPath p) override { deselectedPaths.push_back(p); }
};

Event mouse(EventType type, Point at) {
  Event e;
  e.type = type;
  e.location = at;
  return e;
}

struct TableFixture : ::testing::Test {
  std::shared_ptr<Window> window = View::make<Window>(Size{320, 480});
  std::shared_ptr<TableView> table = View::make<TableView>(Rect{0, 0, 320, 440}, TableViewStyle::plain);
  std::shared_ptr<Source> source = std::make_shared<Source>();

  void SetUp() override {
    runloop::RunLoop::main().reset();
    runloop::RunLoop::main().useVirtualClock(0);
    window->addSubview(table);
    table->registerCell("row", [] { return View::make<CountingCell>(TableViewCellStyle::defaultStyle, "row"); });
    table->setDataSource(source);
    table->setDelegate(source);
    window->layoutIfNeeded();
  }
  void TearDown() override { runloop::RunLoop::main().reset(); }

  std::size_t cellSubviews() const {
    std::size_t n = 0;
    for (auto& v : table->subviews()) n += dynamic_cast<TableViewCell*>(v.get()) != nullptr;
    return n;
  }
  std::vector<int> visibleRows() {
    std::vector<int> out;
    for (auto p : table->indexPathsForVisibleRows()) out.push_back(p.row);
    return out;
  }
  void click(Point p) {
    window->sendEvent(mouse(EventType::mouseDown, p));
    window->sendEvent(mouse(EventType::mouseUp, p));
  }
};

}  // namespace

TEST_F(TableFixture, TenThousandRowsBuildOnlyTheVisibleCells) {
  EXPECT_EQ(table->contentSize(), (Size{320, 10000 * 44.0}));
  // 440 points of 44-point rows, plus one row of margin below.
  EXPECT_EQ(visibleRows().size(), 10u);
  EXPECT_EQ(cellSubviews(), 11u);
  EXPECT_EQ(table->cellsCreated(), 11u);
  EXPECT_LE(source->asked.size(), 11u);

  table->setContentOffset({0, 44 * 5000 + 22});
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 5000}));
  EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 5010}));
  EXPECT_LE(cellSubviews(), 13u);
  EXPECT_EQ(table->cellsCreated(), cellSubviews()) << "a jump reuses the cells that left";
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  EXPECT_EQ(std::static_pointer_cast<CountingCell>(table->cellForRow({0, 5003}))->row, 5003);
}

TEST_F(TableFixture, ScrollingReusesTheSameCellObjects) {
  std::set<TableViewCell*> first;
  for (auto& c : table->visibleCells()) first.insert(c.get());
  for (int step = 1; step <= 40; ++step) table->setContentOffset({0, step * 30.0});
  std::set<TableViewCell*> later;
  for (auto& c : table->visibleCells()) later.insert(c.get());
  int reused = 0;
  for (auto* c : later) reused += first.count(c);
  EXPECT_GT(reused, 0);
  EXPECT_LE(table->cellsCreated(), 13u);
  int prepared = 0;
  for (auto& c : table->visibleCells()) prepared += static_cast<CountingCell&>(*c).reuses;
  EXPECT_GT(prepared, 0) << "cells handed out again went through prepareForReuse";
  for (auto& c : table->visibleCells()) EXPECT_EQ(static_cast<CountingCell&>(*c).row, table->indexPathForCell(*c)->row);
}

TEST_F(TableFixture, ContentSizeAndRowRectsFollowHeightsHeadersAndInsets) {
  source->rows = {3, 2};
  source->heights = {{{0, 1}, 100}, {{1, 0}, 0}};
  table->setSectionHeaderHeight(20);
  auto header = View::make<View>(Rect{0, 0, 10, 50});
  table->setTableHeaderView(header);
  table->reloadData();
  window->layoutIfNeeded();
  EXPECT_EQ(table->contentSize().height, 50 + 20 + 44 + 100 + 44 + 20 + 0 + 44);
  EXPECT_EQ(table->rectForRow({0, 2}), (Rect{0, 50 + 20 + 144, 320, 44}));
  EXPECT_EQ(table->rectForRow({1, 1}), (Rect{0, 50 + 20 + 188 + 20, 320, 44}));
  EXPECT_EQ(table->indexPathForRow({5, 50 + 20 + 60}), (IndexPath{0, 1}));
  EXPECT_EQ(table->indexPathForRow({5, 60}), std::nullopt) << "a header is no row";
  EXPECT_EQ(table->cellForRow({1, 0}), nullptr) << "a row of height 0 gets no cell";
  EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 50}));
}

TEST_F(TableFixture, ReloadRowsReplacesOnlyThoseCells) {
  auto keep = table->cellForRow({0, 1});
  source->asked.clear();
  table->reloadRows({{0, 2}, {0, 4}});
  EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 2}, {0, 4}}));
  EXPECT_EQ(table->cellForRow({0, 1}), keep);

  source->rows = {3, 4};
  table->reloadData();
  window->layoutIfNeeded();
  auto first = table->cellForRow({0, 0});
  source->asked.clear();
  source->rows[1] = 6;
  table->reloadSections({1});
  for (auto p : source->asked) EXPECT_EQ(p.section, 1);
  EXPECT_EQ(source->asked.size(), 6u);
  EXPECT_EQ(table->cellForRow({0, 0}), first);
  EXPECT_EQ(table->numberOfRows(1), 6);
}

TEST_F(TableFixture, InsertAndDeleteKeepCellsAndSelectionOnTheirRows) {
  source->rows = {6};
  table->reloadData();
  window->layoutIfNeeded();
  auto row3 = table->cellForRow({0, 3});
  table->selectRow(IndexPath{0, 4}, false, TableViewScrollPosition::none);
  source->rows = {6 - 1 + 2};
  table->performBatchUpdates([&] {
    table->deleteRows({{0, 1}});
    table->insertRows({{0, 0}, {0, 5}});
  });
  // Old 3 -> after the delete 2 -> after the insert at 0: 3. Old 4 -> 4.
  EXPECT_EQ(table->cellForRow({0, 3}), row3);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
  EXPECT_EQ(table->numberOfRows(0), 7);
  EXPECT_EQ(table->contentSize().height, 7 * 44);
}

TEST_F(TableFixture, AWrongCountIsLoggedAndTheTableReloads) {
  source->rows = {5};
  table->reloadData();
  window->layoutIfNeeded();
  foundation::LogCapture capture;
  source->rows = {9};  // one insert announced, four rows appeared
  table->insertRows({{0, 0}});
  EXPECT_TRUE(capture.contains("TableView", "invalid update in section 0"));
  EXPECT_EQ(table->numberOfRows(0), 9);
  EXPECT_EQ(table->contentSize().height, 9 * 44);
}

TEST_F(TableFixture, ClickSelectsAndASecondClickElsewhereMovesTheSelection) {
  click({100, 44 * 2 + 10});
  EXPECT_EQ(source->selectedPaths, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
  click({100, 44 * 4 + 10});
  EXPECT_EQ(source->deselectedPaths, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 4}}));
  EXPECT_FALSE(table->cellForRow({0, 2})->isSelected());

  // After scrolling, a click picks the row under the pointer in content space.
  table->setContentOffset({0, 440});
  click({100, 5});
  EXPECT_EQ(source->selectedPaths.back(), (IndexPath{0, 10}));

  table->setAllowsSelection(false);
  click({100, 100});
  EXPECT_EQ(source->selectedPaths.size(), 3u);
}

TEST_F(TableFixture, ADragIsNoClick) {
  window->sendEvent(mouse(EventType::mouseDown, {100, 300}));
  window->sendEvent(mouse(EventType::mouseDragged, {100, 250}));
  window->sendEvent(mouse(EventType::mouseDragged, {100, 200}));
  window->sendEvent(mouse(EventType::mouseUp, {100, 200}));
  EXPECT_TRUE(source->selectedPaths.empty());
  EXPECT_GT(table->contentOffset().y, 0);
  for (auto& c : table->visibleCells()) EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableFixture, AutomaticHeightsMeasureTheCellsAtTheTableWidth) {
  source->rows = {3};
  source->texts = {{{0, 0}, "one line"},
                   {{0, 1},
                    "a much longer text that will not fit into one line of a narrow table and so must wrap over "
                    "several lines of the label, making the row taller"},
                   {{0, 2}, "short"}};
  table->setRowHeight(TableView::automaticDimension);
  table->setEstimatedRowHeight(44);
  table->reloadData();
  window->layoutIfNeeded();
  double h0 = table->rectForRow({0, 0}).height(), h1 = table->rectForRow({0, 1}).height();
  EXPECT_EQ(h0, 44) << "one line stays at the minimum";
  EXPECT_GT(h1, 60);
  EXPECT_EQ(table->contentSize().height, h0 + h1 + table->rectForRow({0, 2}).height());
  EXPECT_EQ(table->rectForRow({0, 2}).y(), h0 + h1);

  // A narrower table wraps more.
  table->setFrame({0, 0, 200, 440});
  window->layoutIfNeeded();
  EXPECT_GT(table->rectForRow({0, 1}).height(), h1);
}

TEST_F(TableFixture, AGoneDataSourceLeavesAnEmptyTable) {
  source.reset();
  table->setContentOffset({0, 100});
  window->layoutIfNeeded();
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_EQ(cellSubviews(), 0u);
  table->reloadData();
  window->layoutIfNeeded();
  EXPECT_EQ(table->numberOfSections(), 0);
  EXPECT_EQ(table->contentSize().height, 0);
}

TEST_F(TableFixture, ScrollToRowPutsItWhereAsked) {
  struct Case {
    TableViewScrollPosition position;
    double expected;
  } cases[] = {{TableViewScrollPosition::top, 44 * 100},
               {TableViewScrollPosition::bottom, 44 * 101 - 440},
               {TableViewScrollPosition::middle, 44 * 100 + 22 - 220}};
  for (auto c : cases) {
    table->setContentOffset({0, 0});
    table->scrollToRow({0, 100}, c.position, false);
    EXPECT_EQ(table->contentOffset().y, c.expected);
    EXPECT_NE(table->cellForRow({0, 100}), nullptr);
  }
  table->scrollToRow({0, 9999}, TableViewScrollPosition::top, false);
  EXPECT_EQ(table->contentOffset().y, 44 * 10000 - 440) << "clamped to the end";
}

TEST_F(TableFixture, TitledHeadersAreBuiltForVisibleSections) {
  struct Titled : Source {
    std::optional<std::string> titleForHeader(TableView&, int section) override {
      return "Section " + std::to_string(section);
    }
  };
  auto titled = std::make_shared<Titled>();
  titled->rows = {2, 2};
  table->setDataSource(titled);
  table->setDelegate(titled);
  window->layoutIfNeeded();
  auto header = table->headerView(1);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->frame().y(), 28 + 88);
  auto label = std::dynamic_pointer_cast<Label>(header->findById("headerTitle"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Section 1");
}

// A list out of sight (hidden, inside a hidden view, or in no window) makes no cell on a reload
// or a scroll; once it shows, it builds the rows in view, at the row last scrolled to.
TEST_F(TableFixture, AListOutOfSightWaitsToShowBeforeItBuildsCells) {
  struct Case {
    const char* what;
    std::function<void(View&)> putAway, bringBack;  // given the list's container
  };
  const Case cases[] = {
      {"hidden", [&](View&) { table->setHidden(true); }, [&](View&) { table->setHidden(false); }},
      {"inside a hidden view", [](View& c) { c.setHidden(true); }, [](View& c) { c.setHidden(false); }},
      {"in no window", [](View& c) { c.removeFromSuperview(); },
       [&](View& c) { window->addSubview(c.shared_from_this()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto container = View::make<View>(Rect{0, 0, 320, 440});
    window->addSubview(container);
    container->addSubview(table);
    source->rows = {10000};
    table->setContentOffset({0, 0});
    table->reloadData();
    window->layoutIfNeeded();
    ASSERT_FALSE(table->visibleCells().empty());

    c.putAway(*container);
    source->rows = {50};
    source->asked.clear();
    const std::size_t made = table->cellsCreated();
    table->reloadData();
    container->layoutIfNeeded();
    // The count comes from the data source; the list loads nothing for it.
    EXPECT_EQ(table->numberOfRows(0), 50);
    table->scrollToRow({0, 49}, TableViewScrollPosition::bottom, true);
    container->layoutIfNeeded();
    EXPECT_TRUE(source->asked.empty()) << "no cell is asked for out of sight";
    EXPECT_EQ(table->cellsCreated(), made);

    c.bringBack(*container);
    window->layoutIfNeeded();
    // Read before any question to the list, which would load it anyway.
    EXPECT_EQ(table->contentSize().height, 50 * 44);
    EXPECT_GT(cellSubviews(), 0u) << "showing alone builds the cells";
    EXPECT_EQ(table->numberOfRows(0), 50);
    ASSERT_FALSE(table->visibleCells().empty());
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 49}));
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 49}).maxY(), table->contentOffset().y + table->bounds().height());
    for (const auto& cell : table->visibleCells()) {
      auto path = table->indexPathForCell(*cell);
      ASSERT_TRUE(path);
      EXPECT_EQ(static_cast<CountingCell&>(*cell).row, path->row);
      EXPECT_EQ(cell->frame(), table->rectForRow(*path));
      EXPECT_NE(cell->superview(), nullptr);
    }
    table->removeFromSuperview();
    container->removeFromSuperview();
  }
}

// A scroll by offset while out of sight moves nothing until the list shows; a row to scroll to
// that a later reload took away is let go.
TEST_F(TableFixture, OutOfSightOffsetsAndVanishedRowsAreSettledOnShowing) {
  table->setHidden(true);
  source->asked.clear();
  table->setContentOffset({0, 44 * 100});
  window->layoutIfNeeded();
  EXPECT_TRUE(source->asked.empty());
  table->setHidden(false);
  window->layoutIfNeeded();
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 100}));

  table->setHidden(true);
  table->scrollToRow({0, 9000}, TableViewScrollPosition::top, false);
  source->rows = {20};
  table->reloadData();
  foundation::LogCapture capture;
  table->setHidden(false);
  window->layoutIfNeeded();
  EXPECT_FALSE(capture.contains("TableView", "scrollToRow"));
  EXPECT_EQ(table->numberOfRows(0), 20);
}

// A delegate that changes the list while a cell comes on screen or goes: tile() walks its cells
// meanwhile, and a cell's layout outside a layout pass lays out the whole window, this table
// included. The change must wait until the walk is done and then be applied in full.
TEST_F(TableFixture, ChangesAskedWhileCellsAreTiledWaitForTheWalkAndThenApply) {
  struct Reentrant : Source {
    std::function<void(TableView&)> onShow, onHide;
    bool once = true;
    void willDisplay(TableView& t, TableViewCell&, IndexPath) override {
      if (onShow && std::exchange(once, false)) onShow(t);
    }
    void didEndDisplaying(TableView& t, TableViewCell&, IndexPath) override {
      if (onHide && std::exchange(once, false)) onHide(t);
    }
  };
  struct Case {
    const char* name;
    std::function<void(Reentrant&, TableView&)> arm;
    int rowsAfter;
  };
  const std::vector<Case> cases = {
      {"reload while a cell shows",
       [](Reentrant& r, TableView&) {
         r.onShow = [&r](TableView& t) {
           r.rows = {30};
           t.reloadData();
         };
       },
       30},
      {"reload and lay out while a cell goes",
       [](Reentrant& r, TableView&) {
         r.onHide = [&r](TableView& t) {
           r.rows = {20};
           t.reloadData();
           t.window()->layoutIfNeeded();
         };
       },
       20},
      {"rows inserted while a cell shows",
       [](Reentrant& r, TableView&) {
         r.onShow = [&r](TableView& t) {
           r.rows = {10002};
           t.insertRows({{0, 0}, {0, 1}});
         };
       },
       10002},
      {"rows deleted and laid out while a cell shows",
       [](Reentrant& r, TableView&) {
         r.onShow = [&r](TableView& t) {
           r.rows = {9000};
           std::vector<IndexPath> gone;
           for (int i = 9000; i < 10000; ++i) gone.push_back({0, i});
           t.deleteRows(gone);
           t.window()->layoutIfNeeded();
         };
       },
       9000},
  };
  for (const auto& c : cases) {
    auto reentrant = std::make_shared<Reentrant>();
    table->setDataSource(reentrant);
    table->setDelegate(reentrant);
    table->reloadData();
    table->setContentOffset({0, 0});
    window->layoutIfNeeded();
    c.arm(*reentrant, *table);
    // Far enough for every cell to go and new ones to come: outside a layout pass, as the
    // wheel scrolls.
    table->setContentOffset({0, 44 * 500});
    window->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRows(0), c.rowsAfter) << c.name;
    EXPECT_EQ(table->contentSize().height, c.rowsAfter * 44.0) << c.name;
    // Every cell on screen is a row the data has, placed where its row is.
    for (auto p : table->indexPathsForVisibleRows()) {
      EXPECT_LT(p.row, c.rowsAfter) << c.name;
      auto cell = table->cellForRow(p);
      ASSERT_TRUE(cell) << c.name;
      EXPECT_EQ(cell->frame(), table->rectForRow(p)) << c.name;
    }
    for (auto& v : table->subviews()) {
      if (dynamic_cast<TableViewCell*>(v.get())) {
        EXPECT_LT(v->frame().minY(), c.rowsAfter * 44.0) << c.name << ": a cell of a row that is gone";
      }
    }
    reentrant->onShow = nullptr;
    reentrant->onHide = nullptr;
  }
}

// The last walk over the shown cells lays each out; outside a layout pass that lays out the
// whole window, and a cell's layout may change the list itself. The cells walked stay as they
// are until the walk is done; the change then applies in full.
TEST_F(TableFixture, ChangesAskedByACellsOwnLayoutDuringTheWalkApplyAfterIt) {
  struct LaidOutCell : CountingCell {
    using CountingCell::CountingCell;
    std::function<void()> onLayout;
    void layoutSubviews() override {
      CountingCell::layoutSubviews();
      if (auto f = std::exchange(onLayout, nullptr)) f();
    }
  };
  // Arms the next cell it makes with the change; the change runs once.
  struct Changing : Source {
    std::function<void(Changing&, TableView&)> change;
    int changes = 0;
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
      auto cell = std::static_pointer_cast<LaidOutCell>(t.dequeueReusableCell("laidOut", p));
      cell->row = p.row;
      if (change)
        cell->onLayout = [this, &t] {
          if (auto f = std::exchange(change, nullptr)) {
            ++changes;
            f(*this, t);
          }
        };
      return cell;
    }
  };
  table->registerCell("laidOut", [] { return View::make<LaidOutCell>(TableViewCellStyle::defaultStyle, "laidOut"); });
  struct Case {
    const char* name;
    std::function<void(Changing&, TableView&)> change;
    int rowsAfter;
  };
  const std::vector<Case> cases = {
      {"reloaded to fewer rows, then laid out",
       [](Changing& s, TableView& t) {
         s.rows = {20};
         t.reloadData();
         t.window()->layoutIfNeeded();
       },
       20},
      {"the shown rows deleted",
       [](Changing& s, TableView& t) {
         std::vector<IndexPath> gone;
         for (int i = 400; i < 10000; ++i) gone.push_back({0, i});
         s.rows = {400};
         t.deleteRows(gone);
       },
       400},
      {"rows inserted above, then laid out",
       [](Changing& s, TableView& t) {
         s.rows = {10003};
         t.insertRows({{0, 0}, {0, 1}, {0, 2}});
         t.window()->layoutIfNeeded();
       },
       10003},
  };
  std::vector<std::shared_ptr<Changing>> sources;  // cells in the pool keep their hook
  for (const auto& c : cases) {
    auto source = sources.emplace_back(std::make_shared<Changing>());
    table->setDataSource(source);
    table->setDelegate(source);
    table->reloadData();
    table->setContentOffset({0, 0});
    window->layoutIfNeeded();
    source->change = c.change;
    // New cells come in outside a layout pass, as the wheel scrolls, and are laid out in the walk.
    table->setContentOffset({0, 44 * 500});
    window->layoutIfNeeded();
    EXPECT_EQ(source->changes, 1) << c.name;
    EXPECT_EQ(table->numberOfRows(0), c.rowsAfter) << c.name;
    EXPECT_EQ(table->contentSize().height, c.rowsAfter * 44.0) << c.name;
    table->setContentOffset({0, 0});
    window->layoutIfNeeded();
    EXPECT_FALSE(table->indexPathsForVisibleRows().empty()) << c.name;
    for (auto p : table->indexPathsForVisibleRows()) {
      EXPECT_LT(p.row, c.rowsAfter) << c.name;
      auto cell = std::dynamic_pointer_cast<LaidOutCell>(table->cellForRow(p));
      ASSERT_TRUE(cell) << c.name;
      EXPECT_EQ(cell->frame(), table->rectForRow(p)) << c.name;
    }
    for (auto& v : table->subviews()) {
      if (dynamic_cast<TableViewCell*>(v.get())) {
        EXPECT_LT(v->frame().minY(), c.rowsAfter * 44.0) << c.name << ": a cell of a row that is gone";
      }
    }
  }
}

// Rows added or taken during an animated scroll: the scroll runs on while where it is and where
// it goes stay inside the content, and stops (inside it) otherwise.
TEST_F(TableFixture, ABatchUpdateDuringAnAnimatedScrollKeepsItWhileItStaysInsideTheContent) {
  const struct {
    const char* what;
    int rowsAfter;  // rows added at the end, or taken from the end
    bool runsOn;
  } cases[] = {
      {"rows added", 45, true},
      {"the target goes out of the content", 30, false},
      {"the content shrinks under the offset", 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    source->rows = {40};
    table->reloadData();
    table->setContentOffset({0, 0});
    window->layoutIfNeeded();
    const double target = 40 * 44 - 440;
    table->scrollToRow({0, 39}, TableViewScrollPosition::bottom, true);
    runloop::RunLoop::main().advance(0.1);
    const double mid = table->contentOffset().y;
    ASSERT_GT(mid, 0);
    ASSERT_LT(mid, target);
    const int before = 40;
    source->rows = {c.rowsAfter};
    table->performBatchUpdates([&] {
      std::vector<IndexPath> paths;
      for (int r = std::min(before, c.rowsAfter); r < std::max(before, c.rowsAfter); ++r) paths.push_back({0, r});
      if (c.rowsAfter > before)
        table->insertRows(paths);
      else
        table->deleteRows(paths);
    });
    EXPECT_EQ(table->isAnimating(), c.runsOn);
    const double settled = table->contentOffset().y;
    runloop::RunLoop::main().advance(1);
    const double maxOffset = table->maximumContentOffset().y;
    EXPECT_LE(table->contentOffset().y, maxOffset);
    EXPECT_EQ(table->contentOffset().y, c.runsOn ? target : std::min(mid, maxOffset));
    if (!c.runsOn) {
      EXPECT_EQ(table->contentOffset().y, settled);
    }
  }
}
