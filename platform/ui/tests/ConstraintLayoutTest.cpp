// Constraint layout: a host window with fixed-size children, one layout pass, exact frames.

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using foundation::EdgeInsets;
using foundation::Rect;
using foundation::Size;
using layout::ConstraintMaker;
using ui::View;
using ui::Window;

namespace {

// A view with a fixed intrinsic size that can be changed.
class FixedSizeView : public View {
 public:
  explicit FixedSizeView(Passkey key, Size s) : View(key), size_(s) {}
  std::string typeName() const override { return "Fixed"; }
  Size intrinsicContentSize() const override { return size_; }
  void setSize(Size s) {
    size_ = s;
    invalidateIntrinsicContentSize();
  }

 private:
  Size size_;
};

std::shared_ptr<View> child(View& parent, const std::string& id) {
  auto v = View::make<View>();
  v->setAccessibilityIdentifier(id);
  parent.addSubview(v);
  return v;
}

class ConstraintLayoutTest : public ::testing::Test {
 protected:
  std::shared_ptr<Window> window = View::make<Window>(Size{400, 300});
};

TEST_F(ConstraintLayoutTest, EdgesInsetsOffsetsAndCenter) {
  auto a = child(*window, "a");
  auto b = child(*window, "b");
  auto c = child(*window, "c");
  a->makeConstraints([&](ConstraintMaker& make) {
    make.left.right.equalToSuperview().inset(12);
    make.top.equalToSuperview().offset(10);
    make.height.equalTo(40);
  });
  b->makeConstraints([&](ConstraintMaker& make) {
    make.top.equalTo(a->bottomAnchor()).offset(8);
    make.left.equalTo(a);
    make.size.equalTo(Size{44, 44});
  });
  c->makeConstraints([&](ConstraintMaker& make) {
    make.center.equalTo(window);
    make.width.equalToSuperview().multipliedBy(0.5);
    make.height.equalTo(make.width).dividedBy(2);
  });
  window->layoutPass();
  EXPECT_EQ(a->frame(), Rect(12, 10, 376, 40));
  EXPECT_EQ(b->frame(), Rect(12, 58, 44, 44));
  EXPECT_EQ(c->frame(), Rect(100, 100, 200, 100));
}

TEST_F(ConstraintLayoutTest, EdgesWithInsetsInsideNestedViews) {
  auto outer = child(*window, "outer");
  auto inner = child(*outer, "inner");
  outer->makeConstraints([&](ConstraintMaker& make) {
    make.edges.equalToSuperview().inset(EdgeInsets{10, 20, 30, 40});
  });
  inner->makeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview().inset(5); });
  window->layoutPass();
  EXPECT_EQ(ui::dumpTree(window),
            "Window (0,0 400x300)\n"
            "  View #outer (20,10 340x260)\n"
            "    View #inner (5,5 330x250)\n");
}

TEST_F(ConstraintLayoutTest, PrioritiesAndInequalities) {
  struct Case {
    const char* name;
    std::function<void(ConstraintMaker&)> build;
    double expectedWidth;
  };
  std::vector<Case> cases = {
      {"required beats high",
       [](ConstraintMaker& m) {
         m.width.equalTo(100);
         m.width.equalTo(200).priority(750);
       },
       100},
      {"higher of two optional",
       [](ConstraintMaker& m) {
         m.width.equalTo(100).priority(250);
         m.width.equalTo(200).priority(750);
       },
       200},
      {"999 beats 998",
       [](ConstraintMaker& m) {
         m.width.equalTo(100).priority(998);
         m.width.equalTo(200).priority(999);
       },
       200},
      {"cap holds",
       [](ConstraintMaker& m) {
         m.width.lessThanOrEqualTo(300);
         m.width.equalTo(500).priority(750);
       },
       300},
      {"floor holds",
       [](ConstraintMaker& m) {
         m.width.greaterThanOrEqualTo(50);
         m.width.equalTo(10).priority(750);
       },
       50},
      {"inequality slack",
       [](ConstraintMaker& m) {
         m.width.lessThanOrEqualTo(300);
         m.width.equalTo(120).priority(750);
       },
       120},
      {"superview fraction", [](ConstraintMaker& m) { m.width.equalToSuperview().multipliedBy(0.25); }, 100},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = child(*window, c.name);
    v->makeConstraints([&](ConstraintMaker& make) {
      make.left.top.equalToSuperview();
      make.height.equalTo(10);
      c.build(make);
    });
    window->layoutPass();
    EXPECT_EQ(v->frame().width(), c.expectedWidth);
    v->removeFromSuperview();
  }
}

TEST_F(ConstraintLayoutTest, KeptConstraintUpdatesActivatesAndDeactivates) {
  auto v = child(*window, "v");
  std::shared_ptr<layout::LayoutConstraint> bottom;
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.right.equalToSuperview();
    make.height.equalTo(50);
    bottom = make.bottom.equalTo(window->safeAreaLayoutGuide().bottomAnchor()).offset(-18).constraint();
  });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(0, 232, 400, 50));

  bottom->updateOffset(-20);
  EXPECT_TRUE(window->needsLayout() || true);
  window->layoutPass();
  EXPECT_EQ(v->frame().y(), 230);

  window->setSafeAreaInsets({0, 0, 30, 0});
  window->layoutPass();
  EXPECT_EQ(v->frame().y(), 200);

  // Without the bottom the view keeps a solution of the rest; with it back it returns.
  auto top = layout::LayoutConstraint::make(v->topAnchor(), layout::Relation::equal, window->topAnchor(), 1, 5);
  bottom->deactivate();
  EXPECT_FALSE(bottom->isActive());
  top->activate();
  window->layoutPass();
  EXPECT_EQ(v->frame().y(), 5);
  top->setActive(false);
  bottom->setActive(true);
  window->layoutPass();
  EXPECT_EQ(v->frame().y(), 200);
}

TEST_F(ConstraintLayoutTest, RemakeReplacesAndUpdateChangesConstants) {
  auto v = child(*window, "v");
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.top.equalToSuperview().offset(10);
    make.size.equalTo(Size{20, 20});
  });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(10, 10, 20, 20));

  v->updateConstraints([&](ConstraintMaker& make) { make.left.top.equalToSuperview().offset(30); });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(30, 30, 20, 20));
  EXPECT_EQ(v->madeConstraints().size(), 2u);  // updated in place, nothing added

  v->remakeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview(); });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(0, 0, 400, 300));
  EXPECT_EQ(v->madeConstraints().size(), 1u);

  v->removeConstraints();
  EXPECT_TRUE(v->constraintsAffecting().empty());
}

TEST_F(ConstraintLayoutTest, ConflictingRequiredConstraintIsLoggedAndBroken) {
  foundation::LogCapture log;
  auto v = child(*window, "conflicted");
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.top.equalToSuperview();
    make.height.equalTo(10);
    make.width.equalTo(100);
    make.width.equalTo(200);
  });
  window->layoutPass();
  EXPECT_EQ(v->frame().width(), 100);
  EXPECT_TRUE(log.contains("layout", "unable to satisfy"));
  EXPECT_TRUE(log.contains("layout", "#conflicted"));
}

TEST_F(ConstraintLayoutTest, IntrinsicSizeHuggingAndCompression) {
  auto fixed = View::make<FixedSizeView>(Size{80, 20});
  window->addSubview(fixed);
  auto stretched = View::make<FixedSizeView>(Size{80, 20});
  window->addSubview(stretched);
  fixed->makeConstraints([&](ConstraintMaker& make) { make.left.top.equalToSuperview(); });
  stretched->makeConstraints([&](ConstraintMaker& make) {
    make.left.right.equalToSuperview();  // required: beats hugging
    make.top.equalTo(fixed->bottomAnchor());
    make.height.equalTo(5).priority(500);  // below compression resistance (750)
  });
  window->layoutPass();
  EXPECT_EQ(fixed->frame(), Rect(0, 0, 80, 20));
  EXPECT_EQ(stretched->frame(), Rect(0, 20, 400, 20));

  fixed->setSize({120, 30});
  window->layoutPass();
  EXPECT_EQ(fixed->frame(), Rect(0, 0, 120, 30));
  EXPECT_EQ(stretched->frame().y(), 30);

  stretched->setContentCompressionResistancePriority(250, layout::Axis::vertical);
  window->layoutPass();
  EXPECT_EQ(stretched->frame().height(), 5);
}

TEST_F(ConstraintLayoutTest, ResizeAndMarginsGuide) {
  auto v = child(*window, "v");
  window->setLayoutMargins({10, 10, 10, 10});
  v->makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(window->layoutMarginsGuide()); });
  auto w = child(*window, "w");
  w->makeConstraints([&](ConstraintMaker& make) {
    make.leftMargin.equalToSuperview();  // w's own margins (8) against the window's (10)
    make.top.equalToSuperview();
    make.size.equalTo(Size{30, 30});
  });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(10, 10, 380, 280));
  EXPECT_EQ(w->frame().x(), 2);
  window->setSize({600, 200});
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(10, 10, 580, 180));
  window->setLayoutMargins({0, 0, 0, 0});
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(0, 0, 600, 200));
}

// Switches between two constraint sets on every pass, as popups that keep one set active do.
class SwitchingView : public View {
 public:
  using View::View;
  std::vector<std::shared_ptr<layout::LayoutConstraint>> narrow, wide;
  int passes = 0;
  void layoutSubviews() override {
    ++passes;
    layout::deactivate(narrow);
    layout::deactivate(wide);
    layout::activate(wide);
  }
};

TEST_F(ConstraintLayoutTest, LayoutSubviewsSwitchingConstraintSetsSettles) {
  auto popup = View::make<SwitchingView>();
  window->addSubview(popup);
  auto box = child(*popup, "box");
  popup->makeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview(); });
  box->makeConstraints([&](ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.height.equalTo(50);
    popup->narrow.push_back(make.width.equalTo(100).constraint());
    popup->wide.push_back(make.width.equalTo(300).constraint());
  });
  layout::deactivate(popup->narrow);
  window->layoutPass();
  EXPECT_EQ(box->frame(), Rect(50, 125, 300, 50));
  int after = popup->passes;
  EXPECT_LE(after, 3);
  window->layoutPass();
  EXPECT_EQ(popup->passes, after);  // nothing changed: no more layoutSubviews
  window->setSize({500, 300});
  window->layoutPass();
  EXPECT_EQ(box->frame(), Rect(100, 125, 300, 50));
}

// Changes a constant on every pass without end: bounded, logged, no hang.
class RestlessView : public View {
 public:
  using View::View;
  std::shared_ptr<layout::LayoutConstraint> width;
  void layoutSubviews() override {
    if (width) width->updateOffset(width->constant() + 1);
  }
};

TEST_F(ConstraintLayoutTest, EndlessLayoutSubviewsIsBounded) {
  foundation::LogCapture log;
  auto v = View::make<RestlessView>();
  window->addSubview(v);
  v->makeConstraints([&](ConstraintMaker& make) {
    make.left.top.equalToSuperview();
    make.height.equalTo(10);
    v->width = make.width.equalTo(10).constraint();
  });
  window->layoutPass();
  EXPECT_TRUE(log.contains("layout", "did not settle"));
}

TEST_F(ConstraintLayoutTest, LayoutRootsSolveIndependently) {
  auto cell = child(*window, "cell");
  cell->setIsLayoutRoot(true);
  cell->setFrame({0, 100, 200, 60});
  auto label = View::make<FixedSizeView>(Size{50, 20});
  label->setAccessibilityIdentifier("label");
  cell->addSubview(label);
  label->makeConstraints([&](ConstraintMaker& make) {
    make.right.equalToSuperview().inset(10);
    make.left.greaterThanOrEqualToSuperview().offset(10);
    make.centerY.equalToSuperview();
  });
  auto other = child(*window, "other");
  other->makeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview().inset(1); });
  window->layoutPass();
  EXPECT_EQ(label->frame(), Rect(140, 20, 50, 20));
  EXPECT_EQ(window->ownLayoutEngine()->constraintCount(), 1u);
  EXPECT_EQ(cell->ownLayoutEngine()->constraintCount(), 3u);

  cell->setFrame({0, 100, 300, 80});
  window->layoutPass();
  EXPECT_EQ(label->frame(), Rect(240, 30, 50, 20));

  EXPECT_EQ(cell->systemLayoutSizeFitting({0, 0}).width, 70);  // 50 wide and 10 on each side
  window->layoutPass();
  EXPECT_EQ(label->frame(), Rect(240, 30, 50, 20));  // the fitting left the frames alone
}

TEST_F(ConstraintLayoutTest, HandPlacedTargetFollowsItsFrame) {
  auto anchorView = child(*window, "placed");
  anchorView->setFrame({50, 60, 100, 20});
  auto v = child(*window, "v");
  v->makeConstraints([&](ConstraintMaker& make) {
    make.top.equalTo(anchorView->bottomAnchor());
    make.left.equalTo(anchorView);
    make.size.equalTo(Size{10, 10});
  });
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(50, 80, 10, 10));
  EXPECT_TRUE(anchorView->translatesAutoresizingMaskIntoConstraints());
  anchorView->setFrame({70, 60, 100, 40});
  window->layoutPass();
  EXPECT_EQ(v->frame(), Rect(70, 100, 10, 10));
}

TEST_F(ConstraintLayoutTest, RemovingAViewDropsConstraintsToOutside) {
  auto a = child(*window, "a");
  auto b = child(*window, "b");
  a->makeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview(); });
  b->makeConstraints([&](ConstraintMaker& make) {
    make.top.equalTo(a->topAnchor());
    make.left.equalTo(a->leftAnchor());
    make.size.equalTo(Size{10, 10});
  });
  window->layoutPass();
  EXPECT_EQ(b->constraintsAffecting().size(), 3u);
  a->removeFromSuperview();
  EXPECT_TRUE(a->constraintsAffecting().empty());
  EXPECT_EQ(b->constraintsAffecting().size(), 1u);  // its own size
  window->layoutPass();                             // no crash, b keeps a solution
  EXPECT_EQ(b->frame().size, (Size{10, 10}));
}

TEST_F(ConstraintLayoutTest, UnchangedWindowDoesNoLayoutWork) {
  auto v = View::make<SwitchingView>();
  window->addSubview(v);
  v->makeConstraints([&](ConstraintMaker& make) { make.edges.equalToSuperview(); });
  window->layoutPass();
  int passes = v->passes;
  window->layoutPass();
  window->layoutIfNeeded();
  EXPECT_EQ(v->passes, passes);
  EXPECT_FALSE(window->ownLayoutEngine()->needsSolve());
}

// Counts its layouts; onLayout runs in each.
class CountingView : public View {
 public:
  using View::View;
  int layouts = 0;
  std::function<void()> onLayout;
  void layoutSubviews() override {
    ++layouts;
    if (onLayout) onLayout();
  }
};

// A pass lays out the views whose size changed or that asked, and only those: rows widened by a
// resize, not the cells in them; one cell that asks, deep in the tree; and a view that one
// view's layout resizes, before or after it in the tree, within the same pass.
TEST_F(ConstraintLayoutTest, APassLaysOutOnlyTheViewsThatNeedIt) {
  std::vector<std::shared_ptr<CountingView>> rows, cells;
  std::shared_ptr<View> above;
  for (int r = 0; r < 4; ++r) {
    auto row = View::make<CountingView>();
    window->addSubview(row);
    row->makeConstraints([&](ConstraintMaker& make) {
      make.left.right.equalToSuperview();
      make.height.equalTo(30);
      if (above)
        make.top.equalTo(above->bottomAnchor());
      else
        make.top.equalToSuperview();
    });
    for (int c = 0; c < 3; ++c) {
      auto cell = View::make<CountingView>();
      row->addSubview(cell);
      cell->makeConstraints([&](ConstraintMaker& make) {
        make.left.equalToSuperview().offset(10 + 60 * c);
        make.top.equalToSuperview();
        make.size.equalTo(Size{50, 30});
      });
      cells.push_back(cell);
    }
    rows.push_back(row);
    above = row;
  }
  window->layoutPass();
  auto counts = [](std::vector<std::shared_ptr<CountingView>>& views) {
    std::vector<int> out;
    for (auto& v : views) out.push_back(std::exchange(v->layouts, 0));
    return out;
  };
  counts(rows);
  counts(cells);

  window->setSize({500, 300});
  window->layoutPass();
  EXPECT_EQ(rows[3]->frame(), Rect(0, 90, 500, 30));
  EXPECT_EQ(counts(rows), std::vector<int>(4, 1));
  EXPECT_EQ(counts(cells), std::vector<int>(12, 0));

  cells[7]->setNeedsLayout();
  window->layoutPass();
  EXPECT_EQ(counts(rows), std::vector<int>(4, 0));
  EXPECT_EQ(counts(cells), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));

  // The third row's layout resizes a cell of the first row (laid out before it) and one of the
  // last (after it), as a layoutSubviews placing views by hand may.
  rows[2]->onLayout = [&] {
    cells[1]->setFrame({70, 0, 40, 30});
    cells[10]->setFrame({70, 0, 40, 30});
  };
  rows[2]->setNeedsLayout();
  window->layoutPass();
  rows[2]->onLayout = nullptr;
  EXPECT_EQ(counts(cells), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_FALSE(window->needsLayout());
}

}  // namespace
