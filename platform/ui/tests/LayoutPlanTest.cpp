// The layout plan: what it settles directly, how it splits a screen, and that it gives the
// same frames as one solver over everything (the cross-check counts differences).

#include <functional>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using foundation::Rect;
using foundation::Size;
using layout::ConstraintMaker;
using layout::LayoutEngine;
using ui::View;
using ui::Window;

namespace {

class Sized : public View {
 public:
  explicit Sized(Passkey key, Size s) : View(key), size_(s) {}
  Size intrinsicContentSize() const override { return size_; }
  void setSize(Size s) {
    size_ = s;
    invalidateIntrinsicContentSize();
  }
  void applyLayoutFrame(const Rect& f) override {
    ++writes;
    View::applyLayoutFrame(f);
  }
  int writes = 0;

 private:
  Size size_;
};

class LayoutPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LayoutEngine::setCrossCheck(true);
    mismatchesBefore = LayoutEngine::crossCheckMismatches();
  }
  void TearDown() override { EXPECT_EQ(LayoutEngine::crossCheckMismatches(), mismatchesBefore); }
  LayoutEngine& engine() { return *window->ownLayoutEngine(); }

  std::shared_ptr<Window> window = View::make<Window>(Size{400, 300});
  std::size_t mismatchesBefore = 0;
};

// Rows under each other, cells of intrinsic size in a line, as in a list.
std::vector<std::shared_ptr<Sized>> buildRows(Window& window, int rows, int cells) {
  std::vector<std::shared_ptr<Sized>> out;
  std::shared_ptr<View> previous;
  for (int r = 0; r < rows; ++r) {
    auto row = View::make<View>();
    window.addSubview(row);
    row->makeConstraints([&](ConstraintMaker& make) {
      make.left.right.equalToSuperview();
      if (previous)
        make.top.equalTo(previous->bottomAnchor());
      else
        make.top.equalToSuperview();
      make.height.equalTo(10).priority(layout::priority::defaultLow);
    });
    std::shared_ptr<View> left;
    for (int c = 0; c < cells; ++c) {
      auto cell = View::make<Sized>(Size{40.0 + 10 * c, 16.0 + r % 3});
      row->addSubview(cell);
      // Distinct, so that which cell gives way in a narrow row is not a tie.
      cell->setContentCompressionResistancePriority(static_cast<float>(750 - c), layout::Axis::horizontal);
      cell->makeConstraints([&](ConstraintMaker& make) {
        if (left)
          make.left.equalTo(left->rightAnchor()).offset(8);
        else
          make.left.equalToSuperview().offset(8);
        make.top.greaterThanOrEqualToSuperview().offset(4);
        make.bottom.lessThanOrEqualToSuperview().offset(-4);
        make.centerY.equalToSuperview();
        if (c == cells - 1) make.right.lessThanOrEqualToSuperview().offset(-8);
      });
      out.push_back(cell);
      left = cell;
    }
    previous = row;
  }
  return out;
}

TEST_F(LayoutPlanTest, ListScreenIsSettledAndSplitIntoRows) {
  auto cells = buildRows(*window, 5, 3);
  window->layoutPass();
  EXPECT_TRUE(engine().solvedByPlan());
  EXPECT_EQ(engine().systemCount(), 5u);  // one small system per row, vertically
  // Horizontally everything is settled: rows from the window, cells at their intrinsic widths.
  EXPECT_EQ(cells[0]->frame(), Rect(8, 4, 40, 16));
  EXPECT_EQ(cells[4]->frame(), Rect(56, 4, 50, 17));
  EXPECT_EQ(cells[4]->superview()->frame(), Rect(0, 24, 400, 25));

  // Narrower than the cells: the last cell's right edge holds and compression is solved.
  window->setSize({150, 300});
  window->layoutPass();
  EXPECT_TRUE(engine().solvedByPlan());
  EXPECT_EQ(cells[2]->frame().maxX(), 142);
  window->setSize({400, 300});
  window->layoutPass();
  EXPECT_EQ(cells[2]->frame(), Rect(114, 4, 60, 16));

  // Constants and intrinsic sizes change in place; the rows below follow.
  cells[0]->setSize({40, 30});
  window->layoutPass();
  EXPECT_EQ(cells[3]->superview()->frame().y(), 38);
  cells[1]->madeConstraints()[0]->updateOffset(20);
  window->layoutPass();
  EXPECT_EQ(cells[1]->frame().x(), 68);
  EXPECT_TRUE(engine().solvedByPlan());
}

// A solve redoes what depends on what changed, and gives frames only to views that move in
// their superview.
TEST_F(LayoutPlanTest, ASolveWritesOnlyTheFramesThatMove) {
  auto cells = buildRows(*window, 5, 3);
  window->layoutPass();
  auto writes = [&] {
    std::vector<int> out;
    for (auto& c : cells) out.push_back(std::exchange(c->writes, 0));
    return out;
  };
  writes();
  window->setSize({500, 300});
  window->layoutPass();
  EXPECT_EQ(cells[14]->superview()->frame(), Rect(0, 99, 500, 25));
  EXPECT_EQ(writes(), std::vector<int>(15, 0));  // rows are wider, cells stay where they are in them

  cells[0]->setSize({40, 30});  // the first row grows, the rows below move down as a whole
  window->layoutPass();
  EXPECT_EQ(cells[14]->superview()->frame(), Rect(0, 113, 500, 25));
  EXPECT_EQ(writes(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A frame set by hand on a solved view holds until the next solve.
  cells[4]->setFrame({0, 0, 1, 1});
  window->layoutPass();
  EXPECT_EQ(cells[4]->frame(), Rect(0, 0, 1, 1));
  cells[7]->madeConstraints()[0]->updateOffset(12);
  window->layoutPass();
  EXPECT_EQ(cells[4]->frame(), Rect(56, 4, 50, 17));
  EXPECT_EQ(cells[7]->frame().x(), 60);
  EXPECT_EQ(cells[8]->frame().x(), 118);
}

TEST_F(LayoutPlanTest, ConflictFallsBackToOneSolverAndBack) {
  auto v = View::make<View>();
  window->addSubview(v);
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.top.equalToSuperview();
    make.height.equalTo(10);
    make.width.equalTo(100);
  });
  auto second = layout::LayoutConstraint::make(v->widthAnchor(), layout::Relation::equal, {}, 1, 200);
  second->activate();
  window->layoutPass();
  EXPECT_FALSE(engine().solvedByPlan());
  EXPECT_EQ(v->frame().width(), 100);
  EXPECT_EQ(engine().brokenCount(), 1u);
  second->deactivate();
  window->layoutPass();
  EXPECT_TRUE(engine().solvedByPlan());
  EXPECT_EQ(v->frame(), Rect(0, 0, 100, 10));
}

TEST_F(LayoutPlanTest, MovingAHandPlacedContainerMovesWhatIsConstrainedInside) {
  auto box = View::make<View>(Rect{50, 50, 200, 100});  // placed by hand, nobody constrains to it
  window->addSubview(box);
  auto v = View::make<View>();
  box->addSubview(v);
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.equalTo(window->leftAnchor()).offset(60);
    make.top.equalTo(window->topAnchor()).offset(70);
    make.size.equalTo(Size{10, 10});
  });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(10, 20, 10, 10));
  box->setFrame({30, 40, 200, 100});
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(30, 30, 10, 10));
}

// An overlay over the whole window with a message centred in it, as transient banners are
// shown: nothing else is constrained to either.
std::pair<std::shared_ptr<View>, std::shared_ptr<Sized>> addOverlay(View& host) {
  auto overlay = View::make<View>();
  host.addSubview(overlay);
  overlay->makeConstraints([](ConstraintMaker& make) { make.edges.equalToSuperview(); });
  auto banner = View::make<Sized>(Size{120, 30});
  overlay->addSubview(banner);
  banner->makeConstraints([](ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.width.lessThanOrEqualToSuperview().offset(-20);
    make.centerY.equalToSuperview().multipliedBy(0.8);
  });
  return {overlay, banner};
}

// Taking out views nothing else is constrained to leaves the plan as it is (the cross-check
// holds what stays to one solver's), also a system going out whole; taking out part of a system
// builds it again.
TEST_F(LayoutPlanTest, RemovingWhatNothingReadsKeepsThePlan) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<View>(Window&, std::vector<std::shared_ptr<Sized>>&)> add;
    bool rebuilds;
  };
  const std::vector<Case> cases = {
      {"overlay with a banner", [](Window& w, auto&) { return addOverlay(w).first; }, false},
      {"banner alone", [](Window& w, auto&) { return std::shared_ptr<View>(addOverlay(w).second); }, false},
      {"badge in a corner",
       [](Window& w, auto&) {
         auto badge = View::make<Sized>(Size{24, 12});
         w.addSubview(badge);
         badge->makeConstraints([](ConstraintMaker& make) { make.right.top.equalToSuperview().inset(4); });
         return std::shared_ptr<View>(badge);
       },
       false},
      // Rows are systems of their own: a cell is part of one.
      {"cell of a row", [](Window&, auto& cells) { return std::shared_ptr<View>(cells[4]); }, true},
      // It hangs from the row above, in a system of its own.
      {"last row", [](Window&, auto& cells) { return cells[14]->superview()->shared_from_this(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = View::make<Window>(Size{400, 300});
    auto cells = buildRows(*window, 5, 3);
    auto removed = c.add(*window, cells);
    window->layoutPass();
    const std::size_t builds = engine().planBuildCount();
    removed->removeFromSuperview();
    window->layoutPass();
    EXPECT_EQ(engine().planBuildCount() - builds, c.rebuilds ? 1u : 0u);
    EXPECT_TRUE(engine().solvedByPlan());
    if (!c.rebuilds) {
      EXPECT_EQ(cells[11]->superview()->frame(), Rect(0, 75, 400, 24));
      window->setSize({300, 200});
      window->layoutPass();
      EXPECT_EQ(cells[11]->superview()->frame(), Rect(0, 75, 300, 24));
      EXPECT_EQ(engine().planBuildCount(), builds);
    }
    // Changes after the removal still reach the frames.
    cells[0]->setSize({40, 30});
    cells[2]->madeConstraints()[0]->updateOffset(20);
    window->setSize({500, 300});
    window->layoutPass();
    EXPECT_EQ(cells[0]->frame(), Rect(8, 4, 40, 30));
    EXPECT_EQ(cells[2]->frame().x(), 126);
    EXPECT_TRUE(engine().solvedByPlan());
  }
}

// Sizes found not to fit (cells of a row too narrow) stay with the solvers when the plan is built
// again for something else, and still follow the window when it grows back.
TEST_F(LayoutPlanTest, SizesThatDidNotFitStayWithTheSolversInANewPlan) {
  auto cells = buildRows(*window, 5, 3);
  window->setSize({150, 300});
  window->layoutPass();
  const std::size_t systems = engine().systemCount();
  const std::size_t builds = engine().planBuildCount();
  // As wide as the first cell, whose width a solver finds: the plan is built again.
  auto badge = View::make<View>();
  window->addSubview(badge);
  badge->makeConstraints([&](ConstraintMaker& make) {
    make.right.top.equalToSuperview().inset(4);
    make.width.equalTo(cells[0]->widthAnchor());
    make.height.equalTo(12);
  });
  window->layoutPass();
  EXPECT_EQ(engine().planBuildCount(), builds + 1);
  EXPECT_EQ(engine().systemCount(), systems);
  EXPECT_EQ(cells[2]->frame().maxX(), 142);
  EXPECT_EQ(badge->frame(), Rect(106, 4, 40, 12));
  window->setSize({400, 300});
  window->layoutPass();
  EXPECT_EQ(cells[2]->frame(), Rect(114, 4, 60, 16));
  EXPECT_EQ(badge->frame(), Rect(356, 4, 40, 12));
  EXPECT_TRUE(engine().solvedByPlan());
}

// Removed and added again many times, as messages come and go on a busy table.
TEST_F(LayoutPlanTest, OverlaysComingAndGoingMatchOneSolver) {
  auto cells = buildRows(*window, 4, 2);
  std::vector<std::shared_ptr<View>> shown;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    if (i % 3 != 2) shown.push_back(addOverlay(*window).first);
    window->layoutPass();
    if (i % 2 == 1 && !shown.empty()) {
      const std::size_t builds = engine().planBuildCount();
      shown.front()->removeFromSuperview();
      shown.erase(shown.begin());
      window->setSize({400.0 - 10 * i, 300});
      window->layoutPass();
      EXPECT_EQ(engine().planBuildCount(), builds);
    }
  }
  for (auto& o : shown) EXPECT_DOUBLE_EQ(o->subviews()[0]->frame().midX(), o->bounds().width() / 2);
}

// Every frame in the tree, depth first.
std::vector<Rect> framesOf(View& v) {
  std::vector<Rect> out{v.frame()};
  for (auto& s : v.subviews()) {
    auto sub = framesOf(*s);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// Views added to a window already laid out go into its plan as they are, without building it
// again, when they only hang from what is settled; otherwise the plan is built again. Either way
// the frames are those of a window that had them from the start, through the edits after.
TEST_F(LayoutPlanTest, AddedViewsJoinThePlanAsABuiltOneWouldHaveThem) {
  struct Added {
    std::shared_ptr<View> view;        // taken out again at the end
    layout::LayoutConstraint* offset;  // an offset to change afterwards, or none
    std::shared_ptr<Sized> sized;      // a size to change afterwards, or none
  };
  // Rows, an overlay, and a box placed by hand with a view constrained to the window under it.
  struct Scene {
    std::vector<std::shared_ptr<Sized>> cells;
    View* overlay = nullptr;
    View* box = nullptr;
    View* panel = nullptr;  // centred in the window
  };
  struct Case {
    const char* name;
    std::function<Added(Window&, Scene&)> add;
    bool rebuilds;
  };
  auto badgeIn = [](View& host) {
    auto badge = View::make<Sized>(Size{24, 12});
    host.addSubview(badge);
    badge->makeConstraints([](ConstraintMaker& make) { make.right.top.equalToSuperview().inset(4); });
    return badge;
  };
  const std::vector<Case> cases = {
      {"overlay with a banner",
       [](Window& w, Scene&) {
         auto [overlay, banner] = addOverlay(w);
         return Added{overlay, banner->madeConstraints()[0].get(), banner};
       },
       false},
      {"badge in a corner",
       [&](Window& w, Scene&) {
         auto badge = badgeIn(w);
         return Added{badge, badge->madeConstraints()[0].get(), badge};
       },
       false},
      // A text over a view placed by hand that nothing was constrained to yet, as a seat shows
      // what its player did.
      {"text filling a hand-placed view",
       [](Window&, Scene& scene) {
         auto text = View::make<Sized>(Size{30, 10});
         scene.box->addSubview(text);
         text->makeConstraints([](ConstraintMaker& make) { make.edges.equalToSuperview().inset(2); });
         return Added{text, text->madeConstraints()[0].get(), text};
       },
       false},
      {"badge inside an overlay there already",
       [&](Window&, Scene& scene) {
         auto badge = badgeIn(*scene.overlay);
         return Added{badge, badge->madeConstraints()[0].get(), badge};
       },
       false},
      // Inside the panel, which moves when the window does, but held where it is in the window.
      {"badge in a panel, placed from the window",
       [](Window& w, Scene& scene) {
         auto badge = View::make<Sized>(Size{24, 12});
         scene.panel->addSubview(badge);
         badge->makeConstraints([&](ConstraintMaker& make) {
           make.left.equalTo(w.leftAnchor()).offset(10);
           make.top.equalTo(w.topAnchor()).offset(10);
         });
         return Added{badge, badge->madeConstraints()[0].get(), badge};
       },
       false},
      // What a solver finds (the rows' heights) or a soft size is read: built again.
      {"view under the last row",
       [](Window& w, Scene& scene) {
         auto v = View::make<Sized>(Size{50, 20});
         w.addSubview(v);
         View* last = scene.cells.back()->superview();
         v->makeConstraints([&](ConstraintMaker& make) {
           make.top.equalTo(last->bottomAnchor()).offset(6);
           make.left.equalToSuperview().offset(10);
         });
         return Added{v, v->madeConstraints()[0].get(), v};
       },
       true},
      {"badge beside a cell's text",
       [](Window& w, Scene& scene) {
         auto v = View::make<Sized>(Size{16, 16});
         w.addSubview(v);
         v->makeConstraints([&](ConstraintMaker& make) {
           make.left.equalTo(scene.cells[1]->rightAnchor()).offset(2);
           make.top.equalToSuperview().offset(250);
         });
         return Added{v, v->madeConstraints()[0].get(), v};
       },
       true},
      // A view constrained from now on that a constraint of the plan already read as placed by hand.
      {"hand-placed view given constraints",
       [](Window&, Scene& scene) {
         scene.box->makeConstraints([](ConstraintMaker& make) {
           make.left.equalToSuperview().offset(12);
           make.bottom.equalToSuperview().offset(-12);
           make.size.equalTo(Size{100, 40});
         });
         return Added{nullptr, scene.box->madeConstraints()[0].get(), nullptr};
       },
       true},
  };
  auto setUp = [&](Window& w) {
    Scene scene;
    scene.cells = buildRows(w, 5, 3);
    scene.overlay = addOverlay(w).first.get();
    auto box = View::make<View>(Rect{200, 180, 120, 60});
    w.addSubview(box);
    auto under = View::make<Sized>(Size{20, 20});
    w.insertSubview(under, 0);
    under->makeConstraints([&](ConstraintMaker& make) {
      make.left.equalTo(box->leftAnchor());
      make.top.equalTo(box->bottomAnchor()).offset(4);
    });
    scene.box = box.get();
    auto panel = View::make<View>();
    w.addSubview(panel);
    panel->makeConstraints([](ConstraintMaker& make) {
      make.center.equalToSuperview();
      make.size.equalTo(Size{100, 50});
    });
    scene.panel = panel.get();
    return scene;
  };
  auto edits = [](Window& w, const Added& a) {
    std::vector<std::vector<Rect>> out;
    w.layoutPass();
    out.push_back(framesOf(w));
    w.setSize({360, 280});
    w.layoutPass();
    out.push_back(framesOf(w));
    if (a.offset) a.offset->updateOffset(7);
    if (a.sized) a.sized->setSize({44, 14});
    w.layoutPass();
    out.push_back(framesOf(w));
    if (a.view) a.view->removeFromSuperview();
    w.setSize({420, 320});
    w.layoutPass();
    out.push_back(framesOf(w));
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built with the addition from the start.
    auto reference = View::make<Window>(Size{400, 300});
    Scene referenceScene = setUp(*reference);
    Added referenceAdded = c.add(*reference, referenceScene);
    auto expected = edits(*reference, referenceAdded);

    window = View::make<Window>(Size{400, 300});
    Scene scene = setUp(*window);
    window->layoutPass();
    const std::size_t builds = engine().planBuildCount();
    Added added = c.add(*window, scene);
    window->layoutPass();
    EXPECT_EQ(engine().planBuildCount() - builds, c.rebuilds ? 1u : 0u);
    EXPECT_TRUE(engine().solvedByPlan());
    auto got = edits(*window, added);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "after edit " << i;
  }
}

// A view added and taken out again before the window is laid out leaves the plan as it was.
TEST_F(LayoutPlanTest, AViewGoneBeforeTheSolveLeavesThePlan) {
  auto cells = buildRows(*window, 3, 2);
  window->layoutPass();
  const std::size_t builds = engine().planBuildCount();
  auto [overlay, banner] = addOverlay(*window);
  overlay->removeFromSuperview();
  auto badge = View::make<Sized>(Size{24, 12});
  window->addSubview(badge);
  badge->makeConstraints([](ConstraintMaker& make) { make.right.bottom.equalToSuperview().inset(4); });
  window->setSize({300, 200});
  window->layoutPass();
  EXPECT_EQ(engine().planBuildCount(), builds);
  EXPECT_EQ(badge->frame(), Rect(272, 184, 24, 12));
  EXPECT_EQ(cells[5]->superview()->frame(), Rect(0, 49, 300, 26));
}

// Random screens of nested views with every kind of constraint the language makes; the
// cross-check compares each pass with one solver.
// Cells in columns: the first row shares the window's width equally (equalities that fix the
// widths only together), every other cell takes the left edge and width of the cell above and
// sits under it; a label of intrinsic size in each. cells[i] holds row i / columns.
std::vector<std::pair<std::shared_ptr<View>, std::shared_ptr<Sized>>> buildGrid(Window& window, int rows, int columns) {
  std::vector<std::pair<std::shared_ptr<View>, std::shared_ptr<Sized>>> out;
  for (int i = 0; i < rows * columns; ++i) {
    int row = i / columns, col = i % columns;
    auto cell = View::make<View>();
    window.addSubview(cell);
    View* above = row > 0 ? out[i - columns].first.get() : nullptr;
    View* left = col > 0 ? out[i - 1].first.get() : nullptr;
    cell->makeConstraints([&](ConstraintMaker& make) {
      if (above) {
        make.left.equalTo(above->leftAnchor());
        make.width.equalTo(above->widthAnchor());
        make.top.equalTo(above->bottomAnchor()).offset(4);
      } else {
        make.top.equalToSuperview();
        if (left) {
          make.left.equalTo(left->rightAnchor()).offset(4);
          make.width.equalTo(left->widthAnchor());
        } else {
          make.left.equalToSuperview();
        }
        if (col == columns - 1) make.right.equalToSuperview();
      }
    });
    auto label = View::make<Sized>(Size{30.0 + (i * 37) % 90, 16.0 + i % 3});
    cell->addSubview(label);
    label->makeConstraints([&](ConstraintMaker& make) {
      make.left.top.equalToSuperview().offset(6);
      make.bottom.equalToSuperview().offset(-6);
      make.right.lessThanOrEqualToSuperview().offset(-6);
    });
    out.emplace_back(cell, label);
  }
  return out;
}

// The first row's widths are fixed together by its equalities, so the columns below follow
// them without a solver, and so do labels wider than their cells.
TEST_F(LayoutPlanTest, AlignedColumnsAreSettledTogether) {
  auto grid = buildGrid(*window, 6, 4);
  window->layoutPass();
  EXPECT_TRUE(engine().solvedByPlan());
  const double width = (400 - 3 * 4) / 4.0;
  auto tooWide = [&](double cellWidth) {
    std::size_t n = 0;
    for (const auto& cell : grid) n += cell.second->intrinsicContentSize().width > cellWidth - 12;
    return n;
  };
  EXPECT_EQ(engine().systemCount(), 0u);
  EXPECT_GT(tooWide(width), 0u);
  for (int i = 0; i < 24; ++i) {
    Rect f = grid[i].first->frame();
    EXPECT_DOUBLE_EQ(f.width(), width) << "cell " << i;
    EXPECT_DOUBLE_EQ(f.x(), (i % 4) * (width + 4)) << "cell " << i;
    if (i >= 4) {
      EXPECT_DOUBLE_EQ(f.y(), grid[i - 4].first->frame().maxY() + 4) << "cell " << i;
    }
  }
  EXPECT_EQ(grid[5].second->frame(), Rect(6, 6, 30 + 5 * 37 % 90, 18));

  // Narrow enough that more labels no longer fit: still settled, each at its cell's edge.
  window->setSize({240, 300});
  window->layoutPass();
  EXPECT_TRUE(engine().solvedByPlan());
  EXPECT_GT(tooWide((240 - 12) / 4.0), tooWide(width));
  EXPECT_EQ(engine().systemCount(), 0u);
  EXPECT_DOUBLE_EQ(grid[23].first->frame().width(), (240 - 12) / 4.0);
  for (const auto& [cell, label] : grid) EXPECT_LE(label->frame().maxX(), cell->bounds().width() - 6 + 1e-9);

  window->setSize({400, 300});
  window->layoutPass();
  EXPECT_DOUBLE_EQ(grid[23].first->frame().width(), width);
}

// A label squeezed by its cell is held at the cell's edge in its own step: the grid needs no
// solver at any width, and a width where required bounds cross still falls back and back.
TEST_F(LayoutPlanTest, SqueezedLabelsAreClampedWithoutASolver) {
  auto grid = buildGrid(*window, 6, 4);
  auto floor = View::make<Sized>(Size{20, 10});
  grid[0].first->addSubview(floor);
  floor->makeConstraints([&](ConstraintMaker& make) {
    make.left.top.equalToSuperview();
    make.width.greaterThanOrEqualTo(30);  // a lower bound: grows past its size
    make.right.lessThanOrEqualToSuperview().offset(-2);
  });
  for (double width : {400.0, 240.0, 150.0, 400.0, 145.0}) {
    SCOPED_TRACE(width);
    window->setSize({width, 300});
    window->layoutPass();
    EXPECT_TRUE(engine().solvedByPlan());
    EXPECT_EQ(engine().systemCount(), 0u);
    const double cell = (width - 12) / 4;
    for (const auto& [c, label] : grid) {
      double natural = label->intrinsicContentSize().width;
      EXPECT_DOUBLE_EQ(label->frame().width(), std::min(natural, cell - 12));
    }
    EXPECT_DOUBLE_EQ(floor->frame().width(), std::min(30.0, cell - 2));
  }
  // Narrower than the floor's bound: the bounds cross, and one solver sorts it out (it keeps the
  // window until the constraints change).
  window->setSize({80, 300});
  window->layoutPass();
  EXPECT_FALSE(engine().solvedByPlan());
  window->setSize({400, 300});
  window->layoutPass();
  EXPECT_DOUBLE_EQ(floor->frame().width(), 30);
  EXPECT_DOUBLE_EQ(grid[5].second->frame().width(), 30 + 5 * 37 % 90);
}

// Connected shapes whose labels meet every kind of bound the fast path takes (an edge of their
// cell, a share of its width, a floor, a bound written from the cell's side) and some it must
// not (a chain of labels, a required hugging, a weak width): at widths through the points where
// sizes start to give way, the cross-check holds the frames to one solver's.
TEST_F(LayoutPlanTest, RandomSqueezedShapesMatchOneSolver) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto w = View::make<Window>(Size{600, 800});
    std::vector<std::shared_ptr<Sized>> labels;
    std::shared_ptr<View> above;
    const int cells = 2 + pick(6);
    for (int i = 0; i < cells; ++i) {
      auto cell = View::make<View>();
      w->addSubview(cell);
      cell->makeConstraints([&](ConstraintMaker& make) {
        make.left.equalToSuperview().offset(pick(20));
        if (pick(2))
          make.width.equalToSuperview().multipliedBy(0.3 + 0.1 * pick(6));
        else
          make.right.equalToSuperview().offset(-pick(30));
        if (above)
          make.top.equalTo(above->bottomAnchor()).offset(2);
        else
          make.top.equalToSuperview();
        make.height.equalTo(30);
      });
      std::shared_ptr<Sized> left;
      const int n = 1 + pick(3);
      for (int k = 0; k < n; ++k) {
        auto label = View::make<Sized>(Size{20.0 + pick(200), 12});
        cell->addSubview(label);
        label->setContentCompressionResistancePriority(static_cast<float>(500 + 10 * pick(20) + k),
                                                       layout::Axis::horizontal);
        if (pick(8) == 0) label->setContentHuggingPriority(layout::priority::required, layout::Axis::horizontal);
        label->makeConstraints([&](ConstraintMaker& make) {
          if (left && pick(3) == 0)
            make.left.equalTo(left->rightAnchor()).offset(4);
          else
            make.left.equalToSuperview().offset(pick(10));
          make.top.equalToSuperview();
          switch (pick(4)) {
            case 0:
              make.right.lessThanOrEqualToSuperview().offset(-pick(10));
              break;
            case 1:
              make.width.lessThanOrEqualToSuperview().multipliedBy(0.2 + 0.2 * pick(4));
              break;
            case 2:
              make.right.lessThanOrEqualToSuperview().offset(-4);
              make.width.greaterThanOrEqualTo(10 + pick(40));
              break;
            default:
              make.width.lessThanOrEqualTo(40 + pick(100));
              break;
          }
          if (pick(6) == 0) make.width.equalTo(60).priority(static_cast<float>(100 + 100 * pick(5)));
        });
        if (pick(3) == 0)
          cell->makeConstraints(
              [&](ConstraintMaker& make) { make.right.greaterThanOrEqualTo(label->rightAnchor()).offset(pick(8)); });
        labels.push_back(label);
        left = label;
      }
      above = cell;
    }
    w->layoutPass();
    for (int i = 0; i < 6; ++i) {
      w->setSize({40.0 + pick(600), 800});
      w->layoutPass();
    }
    labels[rng() % labels.size()]->setSize({300, 12});
    w->layoutPass();
    w->setSize({600, 800});
    w->layoutPass();
  }
}

// Grids of any shape at widths from roomy to too narrow for the labels: the cross-check holds
// the frames to one solver's.
TEST_F(LayoutPlanTest, RandomGridsMatchOneSolver) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto w = View::make<Window>(Size{500, 400});
    auto grid = buildGrid(*w, 1 + int(rng() % 6), 1 + int(rng() % 6));
    w->layoutPass();
    for (int i = 0; i < 4; ++i) {
      w->setSize({60.0 + rng() % 600, 400});
      w->layoutPass();
    }
    grid.back().second->setSize({200, 40});
    w->layoutPass();
  }
}

TEST_F(LayoutPlanTest, RandomScreensMatchOneSolver) {
  constexpr int kNesting = 2;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto w = View::make<Window>(Size{500, 400});
    std::vector<std::shared_ptr<View>> views;
    std::vector<std::shared_ptr<layout::LayoutConstraint>> offsets;
    std::function<void(View&, int)> fill = [&](View& parent, int depth) {
      std::shared_ptr<View> previous;
      int n = 1 + pick(4);
      for (int i = 0; i < n; ++i) {
        std::shared_ptr<View> v =
            pick(2) ? View::make<Sized>(Size{10.0 + pick(60), 8.0 + pick(20)}) : View::make<View>();
        parent.addSubview(v);
        bool isSized = dynamic_cast<Sized*>(v.get()) != nullptr;
        v->makeConstraints([&](ConstraintMaker& make) {
          // Horizontal: a left edge, then a width, a right edge or an intrinsic width.
          if (previous && pick(2))
            offsets.push_back(make.left.equalTo(previous->rightAnchor()).offset(pick(10)).constraint());
          else
            offsets.push_back(make.left.equalToSuperview().offset(pick(20)).constraint());
          switch (pick(isSized ? 5 : 3)) {
            case 0:
              make.width.equalTo(20 + pick(80));
              break;
            case 1:
              make.width.equalToSuperview().multipliedBy(0.1 * (1 + pick(4)));
              break;
            case 2:
              make.right.equalToSuperview().offset(-pick(20));
              break;
            case 3:
              make.right.lessThanOrEqualToSuperview().offset(-4);
              break;
            default:
              make.width.equalTo(30 + pick(40)).priority(static_cast<float>(100 + 200 * pick(4)));
              break;
          }
          // Vertical: a chain below the previous sibling or a centre, a height or the intrinsic one.
          if (previous && pick(2))
            make.top.equalTo(previous->bottomAnchor()).offset(pick(6));
          else if (pick(2))
            make.top.equalToSuperview().offset(pick(10));
          else
            make.centerY.equalToSuperview();
          if (!isSized || pick(3) == 0) make.height.equalTo(10 + pick(40));
          if (isSized && pick(2)) make.bottom.lessThanOrEqualToSuperview();
          if (pick(4) == 0) make.height.equalTo(5).priority(layout::priority::defaultLow);
        });
        views.push_back(v);
        if (depth < kNesting && pick(3) == 0) fill(*v, depth + 1);
        previous = v;
      }
    };
    fill(*w, 0);
    w->layoutPass();
    w->setSize({320, 600});
    w->layoutPass();
    if (!offsets.empty()) offsets[rng() % offsets.size()]->updateOffset(pick(30));
    w->layoutPass();
    views.back()->removeFromSuperview();  // the last made: nothing hangs from it, so all stays determined
    w->layoutPass();
    w->setSize({700, 300});
    w->layoutPass();
  }
}

}  // namespace

// A screen that remakes a view's constraints with ones of the same shape (a seat placing its
// cards again) changes only constants: the plan is not built again, the old constraints are
// gone for good, and the frames are those of a window built with the new constraints at once.
TEST_F(LayoutPlanTest, RemakingWithTheSameShapesKeepsThePlan) {
  struct Case {
    const char* name;
    std::function<void(ConstraintMaker&, View& anchor)> remake;
    int rebuilds;  // -1: either
  };
  const auto place = [](ConstraintMaker& make, View& anchor, double dx, double dy, double w, double k = 1) {
    make.left.equalTo(anchor.rightAnchor()).offset(dx);
    make.top.equalTo(anchor.topAnchor()).offset(dy);
    make.width.equalTo(w);
    make.height.equalTo(anchor.heightAnchor()).multipliedBy(k);
  };
  const std::vector<Case> cases = {
      {"the same", [&](ConstraintMaker& m, View& a) { place(m, a, 6, 2, 30); }, 0},
      {"other offsets", [&](ConstraintMaker& m, View& a) { place(m, a, 12, -3, 44); }, 0},
      {"in another order",
       [&](ConstraintMaker& m, View& a) {
         m.height.equalTo(a.heightAnchor());
         m.width.equalTo(20);
         m.top.equalTo(a.topAnchor()).offset(5);
         m.left.equalTo(a.rightAnchor()).offset(1);
       },
       0},
      // Its height from its content again: the frames are what counts here.
      {"one fewer",
       [&](ConstraintMaker& m, View& a) {
         m.left.equalTo(a.rightAnchor()).offset(9);
         m.top.equalTo(a.topAnchor());
         m.width.equalTo(30);
       },
       -1},
      {"another multiplier", [&](ConstraintMaker& m, View& a) { place(m, a, 6, 2, 30, 0.5); }, 1},
      {"another target",
       [&](ConstraintMaker& m, View& a) {
         m.left.equalTo(a.rightAnchor()).offset(6);
         m.top.equalTo(a.topAnchor()).offset(2);
         m.width.equalTo(a.widthAnchor());
         m.height.equalTo(a.heightAnchor());
       },
       1},
      {"another priority",
       [&](ConstraintMaker& m, View& a) {
         m.left.equalTo(a.rightAnchor()).offset(6);
         m.top.equalTo(a.topAnchor()).offset(2).priority(layout::priority::defaultHigh);
         m.width.equalTo(30);
         m.height.equalTo(a.heightAnchor());
       },
       1},
  };
  // A badge beside a row's last cell, its height from its own content.
  struct Scene {
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<Sized>> cells;
    std::shared_ptr<Sized> badge;
  };
  const auto setUp = [&](const std::function<void(ConstraintMaker&, View&)>& first) {
    Scene s{View::make<Window>(Size{400, 300}), {}, View::make<Sized>(Size{20, 12})};
    s.cells = buildRows(*s.window, 3, 2);
    s.window->addSubview(s.badge);
    s.badge->makeConstraints([&](ConstraintMaker& make) { first(make, *s.cells[3]); });
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene reference = setUp(c.remake);
    reference.window->layoutPass();
    Scene s = setUp([&](ConstraintMaker& m, View& a) { place(m, a, 6, 2, 30); });
    s.window->layoutPass();
    const std::size_t builds = s.window->ownLayoutEngine()->planBuildCount();
    const auto before = s.badge->madeConstraints();
    s.badge->remakeConstraints([&](ConstraintMaker& make) { c.remake(make, *s.cells[3]); });
    s.window->layoutPass();
    if (c.rebuilds >= 0) {
      EXPECT_EQ(s.window->ownLayoutEngine()->planBuildCount() - builds, static_cast<std::size_t>(c.rebuilds));
    }
    EXPECT_TRUE(s.window->ownLayoutEngine()->solvedByPlan());
    EXPECT_EQ(framesOf(*s.window), framesOf(*reference.window));
    // The old ones are out: changing them moves nothing, and the new ones are what is active.
    for (const auto& old : before) {
      EXPECT_FALSE(old->isActive());
      EXPECT_FALSE(old->isInstalled());
      old->setConstant(77);
    }
    EXPECT_EQ(s.badge->constraintsAffecting().size(), s.badge->madeConstraints().size());
    for (const auto& made : s.badge->madeConstraints()) EXPECT_TRUE(made->isInstalled());
    s.window->layoutPass();
    EXPECT_EQ(framesOf(*s.window), framesOf(*reference.window));
    // Later changes still reach the frames, as in the window built at once.
    for (Scene* x : {&s, &reference}) {
      x->badge->madeConstraints()[0]->updateOffset(15);
      x->cells[3]->setSize({70, 16});
      x->window->setSize({380, 260});
      x->window->layoutPass();
    }
    EXPECT_EQ(framesOf(*s.window), framesOf(*reference.window));
  }
}
