// Constraint layout of windows of views with intrinsic sizes: built and solved from scratch,
// re-solved after a resize, and laid out again with nothing changed. Rows of identical cells
// fall apart into independent systems; the grid (columns aligned across rows) and the stack
// (full-width rows, like the lobby's table list) are connected screens: every view hangs on the
// window's width and on the views above it.

#include <benchmark/benchmark.h>

#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

using foundation::Size;
using layout::ConstraintMaker;
using ui::View;
using ui::Window;

class FixedSizeView : public View {
 public:
  explicit FixedSizeView(Passkey key, Size s) : View(key), size_(s) {}
  Size intrinsicContentSize() const override { return size_; }

 private:
  Size size_;
};

// 200 rows stacked under each other, each with four cells of intrinsic size in a line.
std::shared_ptr<Window> buildWindow(int rows, int cellsPerRow) {
  auto window = View::make<Window>(Size{1200, 800});
  std::shared_ptr<View> previous;
  for (int r = 0; r < rows; ++r) {
    auto row = View::make<View>();
    window->addSubview(row);
    row->makeConstraints([&](ConstraintMaker& make) {
      make.left.right.equalToSuperview();
      if (previous)
        make.top.equalTo(previous->bottomAnchor());
      else
        make.top.equalToSuperview();
    });
    std::shared_ptr<View> left;
    for (int c = 0; c < cellsPerRow; ++c) {
      auto cell = View::make<FixedSizeView>(Size{40.0 + 10 * c, 16.0 + (r % 3)});
      row->addSubview(cell);
      cell->makeConstraints([&](ConstraintMaker& make) {
        if (left)
          make.left.equalTo(left->rightAnchor()).offset(8);
        else
          make.left.equalToSuperview().offset(8);
        make.top.greaterThanOrEqualToSuperview().offset(4);
        make.bottom.lessThanOrEqualToSuperview().offset(-4);
        make.centerY.equalToSuperview();
        if (c == cellsPerRow - 1) make.right.lessThanOrEqualToSuperview().offset(-8);
      });
      left = cell;
    }
    row->makeConstraints(
        [&](ConstraintMaker& make) { make.height.equalTo(10).priority(layout::priority::defaultLow); });
    previous = row;
  }
  return window;
}

// Cells holding a label each, ten to a row. The first row's cells share the window's width
// equally; every other cell takes the left edge and the width of the cell above and sits under
// it. views counts cells and labels.
std::shared_ptr<Window> buildGrid(int views) {
  constexpr int kColumns = 10;
  auto window = View::make<Window>(Size{1200, 800});
  std::vector<std::shared_ptr<View>> cells;
  for (int i = 0; i < views / 2; ++i) {
    int row = i / kColumns, col = i % kColumns;
    auto cell = View::make<View>();
    window->addSubview(cell);
    View* above = row > 0 ? cells[i - kColumns].get() : nullptr;
    View* left = col > 0 ? cells[i - 1].get() : nullptr;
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
        if (col == kColumns - 1) make.right.equalToSuperview();
      }
    });
    auto label = View::make<FixedSizeView>(Size{40.0 + (i * 37) % 120, 16.0 + (i % 3)});
    cell->addSubview(label);
    label->makeConstraints([&](ConstraintMaker& make) {
      make.left.top.equalToSuperview().offset(6);
      make.bottom.equalToSuperview().offset(-6);
      make.right.lessThanOrEqualToSuperview().offset(-6);
    });
    cells.push_back(cell);
  }
  return window;
}

// Full-width rows under each other, a label in each that the window's width may clip.
std::shared_ptr<Window> buildStack(int views) {
  auto window = View::make<Window>(Size{1200, 800});
  std::shared_ptr<View> previous;
  for (int i = 0; i < views / 2; ++i) {
    auto row = View::make<View>();
    window->addSubview(row);
    row->makeConstraints([&](ConstraintMaker& make) {
      make.left.right.equalToSuperview();
      if (previous)
        make.top.equalTo(previous->bottomAnchor());
      else
        make.top.equalToSuperview();
    });
    auto label = View::make<FixedSizeView>(Size{40.0 + (i * 97) % 1300, 16.0 + (i % 3)});
    row->addSubview(label);
    label->makeConstraints([&](ConstraintMaker& make) {
      make.left.top.equalToSuperview().offset(8);
      make.bottom.equalToSuperview().offset(-8);
      make.right.lessThanOrEqualToSuperview().offset(-8);
    });
    previous = row;
  }
  return window;
}

// Rows of four identical cells (five views a row), the shape that falls apart into independent
// systems, at the sizes of the connected screens.
std::shared_ptr<Window> buildRows(int views) { return buildWindow(views / 5, 4); }

using Builder = std::shared_ptr<Window> (*)(int);

void countSystems(benchmark::State& state, Window& window) {
  if (auto* engine = window.ownLayoutEngine()) {
    state.counters["systems"] = double(engine->systemCount());
    state.counters["by_plan"] = engine->solvedByPlan() ? 1 : 0;
  }
}

void BM_BuildAndSolveConnected(benchmark::State& state, Builder build) {
  for (auto _ : state) {
    auto window = build(int(state.range(0)));
    window->layoutPass();
    benchmark::DoNotOptimize(window->subviews().back()->frame());
    state.PauseTiming();
    countSystems(state, *window);
    window.reset();  // teardown is not part of the solve
    state.ResumeTiming();
  }
}

void BM_ResizeRelayoutConnected(benchmark::State& state, Builder build) {
  auto window = build(int(state.range(0)));
  window->layoutPass();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    window->setSize(Size{wide ? 1000.0 : 1200.0, 800});
    window->layoutPass();
  }
  countSystems(state, *window);
}

#define SCREEN_SIZES ->Arg(100)->Arg(1000)->Arg(4000)
BENCHMARK_CAPTURE(BM_BuildAndSolveConnected, rows, buildRows) SCREEN_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResizeRelayoutConnected, rows, buildRows) SCREEN_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildAndSolveConnected, grid, buildGrid) SCREEN_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResizeRelayoutConnected, grid, buildGrid) SCREEN_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildAndSolveConnected, stack, buildStack) SCREEN_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResizeRelayoutConnected, stack, buildStack) SCREEN_SIZES->Unit(benchmark::kMicrosecond);
#undef SCREEN_SIZES

void BM_BuildAndSolve1000(benchmark::State& state) {
  for (auto _ : state) {
    auto window = buildWindow(200, 4);
    window->layoutPass();
    benchmark::DoNotOptimize(window->subviews().back()->frame());
  }
}
BENCHMARK(BM_BuildAndSolve1000)->Unit(benchmark::kMillisecond);

void BM_ResizeRelayout1000(benchmark::State& state) {
  auto window = buildWindow(200, 4);
  window->layoutPass();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    window->setSize(Size{wide ? 1300.0 : 1200.0, 800});
    window->layoutPass();
  }
}
BENCHMARK(BM_ResizeRelayout1000)->Unit(benchmark::kMicrosecond);

void BM_UnchangedRelayout1000(benchmark::State& state) {
  auto window = buildWindow(200, 4);
  window->layoutPass();
  for (auto _ : state) window->layoutPass();
}
BENCHMARK(BM_UnchangedRelayout1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
