// The solver on screens of views, three shapes of one connected system each. Every view has four
// variables, is placed against its neighbours and sized against its container, and prefers a
// size (weak preferred label widths, medium heights):
//   rows    rows of ten cells holding a label, each cell under the cell above, a row's cells as
//           wide as each other and the last one ending at the window's edge
//   grid    the same cells with their columns aligned across rows (a cell's x and width are the
//           ones of the cell above) and a row's cells on one line
//   stack   a list of full-width cells under each other, all of them against the one edit
//           variable (the window's width), labels clipped by it
// The window's width is an edit variable: built at 1200, then edited to 1000.
//
//   SolverBenchmark                                Google Benchmark runs
//   SolverBenchmark --compare SHAPE N [reps] [F]   median milliseconds for N views on one line;
//                                                  F gets every variable's value after the edit
//   SolverBenchmark --emit SHAPE N                 the system as text, for compare_kiwi.py
//   SolverBenchmark --edits SHAPE N K              one build, then K edits between the two widths:
//                                                  median milliseconds per edit (to profile edits
//                                                  alone, e.g. under a cache simulator)
//
// The emitted text has one constraint a line: "OP STRENGTH CONSTANT (NAME COEFFICIENT)*", the
// constraint reading "sum(coefficient * name) + constant OP 0", then "edit NAME STRENGTH FIRST
// SECOND". Values are printed exactly (%.17g), so both solvers get the same numbers.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/layout/Solver.h"

namespace {

using namespace layout;
using Op = RelationalOperator;

constexpr int kColumns = 10;
constexpr double kSpacing = 8;
constexpr double kPadding = 8;
constexpr double kFirstWidth = 1200;
constexpr double kEditedWidth = 1000;

enum class Shape { rows, grid, stack };

struct Box {
  Variable x, y, w, h;
  explicit Box(const std::string& n) : x(n + ".x"), y(n + ".y"), w(n + ".w"), h(n + ".h") {}
};

struct Screen {
  Variable width{"window.width"};
  std::vector<Box> boxes;
  std::vector<Constraint> constraints;
};

bool parseShape(const char* name, Shape& out) {
  if (std::strcmp(name, "rows") == 0)
    out = Shape::rows;
  else if (std::strcmp(name, "grid") == 0)
    out = Shape::grid;
  else if (std::strcmp(name, "stack") == 0)
    out = Shape::stack;
  else
    return false;
  return true;
}

Screen buildScreen(Shape shape, int viewCount) {
  Screen s;
  int cells = viewCount / 2;
  s.boxes.reserve(static_cast<std::size_t>(cells) * 2);
  for (int i = 0; i < cells; ++i) {
    s.boxes.emplace_back("c" + std::to_string(i));
    s.boxes.emplace_back("l" + std::to_string(i));
  }
  auto c = [&](const Expression& lhs, Op op, const Expression& rhs, double st = strength::required) {
    s.constraints.push_back(makeConstraint(lhs, op, rhs, st));
  };
  c(s.width, Op::greaterThanOrEqual, 0);
  for (int i = 0; i < cells; ++i) {
    Box& cell = s.boxes[2 * i];
    Box& label = s.boxes[2 * i + 1];
    double intrinsicWidth;
    if (shape == Shape::stack) {
      // A full-width row under the previous one; some labels wider than the window.
      c(cell.x, Op::equal, 0);
      c(cell.x + cell.w, Op::equal, s.width);
      if (i == 0)
        c(cell.y, Op::equal, 0);
      else
        c(cell.y, Op::equal, s.boxes[2 * (i - 1)].y + s.boxes[2 * (i - 1)].h);
      intrinsicWidth = 40 + (i * 97) % 1300;
    } else {
      int row = i / kColumns, col = i % kColumns;
      const Box* above = row > 0 ? &s.boxes[2 * (i - kColumns)] : nullptr;
      const Box* left = col > 0 ? &s.boxes[2 * (i - 1)] : nullptr;
      bool aligned = shape == Shape::grid && above;
      // Rows: after the left neighbour, as wide as it, under the cell above. Grid: the column
      // of the cell above, on the line of the left neighbour.
      if (aligned) {
        c(cell.x, Op::equal, above->x);
        c(cell.w, Op::equal, above->w);
      } else if (!left) {
        c(cell.x, Op::equal, 0);
        c(cell.w, Op::greaterThanOrEqual, 40);
      } else {
        c(cell.x, Op::equal, left->x + left->w + kSpacing);
        c(cell.w, Op::equal, left->w);
      }
      if (!aligned && col == kColumns - 1) c(cell.x + cell.w, Op::equal, s.width);
      if (shape == Shape::grid && left)
        c(cell.y, Op::equal, left->y);
      else if (!above)
        c(cell.y, Op::equal, 0);
      else
        c(cell.y, Op::equal, above->y + above->h + kSpacing);
      c(cell.w, Op::greaterThanOrEqual, 120, strength::weak);
      intrinsicWidth = 40 + (i * 37) % 120;
    }
    c(cell.h, Op::greaterThanOrEqual, label.h + 2 * kPadding);
    c(cell.h, Op::equal, 44, strength::medium);
    // The label: pinned to the cell's leading and top edges, inside its trailing edge.
    c(label.x, Op::equal, cell.x + kPadding);
    c(label.y, Op::equal, cell.y + kPadding);
    c(label.x + label.w, Op::lessThanOrEqual, cell.x + cell.w - kPadding);
    c(label.h, Op::greaterThanOrEqual, 0);
    c(label.w, Op::equal, intrinsicWidth, strength::weak);
    c(label.h, Op::equal, 17, strength::medium);
  }
  return s;
}

void solveFromScratch(Solver& solver, const Screen& s) {
  for (const Constraint& c : s.constraints) solver.addConstraint(c);
  solver.addEditVariable(s.width, strength::strong);
  solver.suggestValue(s.width, kFirstWidth);
  solver.updateVariables();
}

void resize(Solver& solver, const Screen& s, double width) {
  solver.suggestValue(s.width, width);
  solver.updateVariables();
}

void BM_SolveFromScratch(benchmark::State& state, Shape shape) {
  Screen s = buildScreen(shape, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Solver solver;
    solveFromScratch(solver, s);
    benchmark::DoNotOptimize(s.boxes.back().w.value());
    state.PauseTiming();
    solver = Solver();  // teardown is not part of the solve
    state.ResumeTiming();
  }
  state.counters["constraints"] = double(s.constraints.size());
}

void BM_ResolveAfterResize(benchmark::State& state, Shape shape) {
  Screen s = buildScreen(shape, static_cast<int>(state.range(0)));
  Solver solver;
  solveFromScratch(solver, s);
  bool wide = false;
  for (auto _ : state) {
    resize(solver, s, wide ? kFirstWidth : kEditedWidth);
    wide = !wide;
  }
}

#define SHAPE_BENCHMARKS(name, shape)                                                                                 \
  BENCHMARK_CAPTURE(BM_SolveFromScratch, name, shape)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_ResolveAfterResize, name, shape)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)
SHAPE_BENCHMARKS(rows, Shape::rows);
SHAPE_BENCHMARKS(grid, Shape::grid);
SHAPE_BENCHMARKS(stack, Shape::stack);

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every variable of the screen, by name, one a line.
void writeValues(const Screen& s, const char* path) {
  FILE* f = std::fopen(path, "w");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path);
    std::exit(1);
  }
  std::fprintf(f, "%s %.17g\n", s.width.name().c_str(), s.width.value());
  for (const Box& b : s.boxes)
    for (const Variable* v : {&b.x, &b.y, &b.w, &b.h}) std::fprintf(f, "%s %.17g\n", v->name().c_str(), v->value());
  std::fclose(f);
}

int compare(Shape shape, int views, int reps, const char* valuesPath) {
  Screen s = buildScreen(shape, views);
  std::vector<double> scratch, edit;
  for (int r = 0; r < reps; ++r) {
    Solver solver;
    auto t0 = std::chrono::steady_clock::now();
    solveFromScratch(solver, s);
    scratch.push_back(msSince(t0));
    auto t1 = std::chrono::steady_clock::now();
    resize(solver, s, kEditedWidth);
    edit.push_back(msSince(t1));
  }
  if (valuesPath) writeValues(s, valuesPath);
  std::printf("views=%d constraints=%zu from_scratch_ms=%.4f after_edit_ms=%.4f\n", views, s.constraints.size(),
              median(scratch), median(edit));
  return 0;
}

int edits(Shape shape, int views, int count) {
  Screen s = buildScreen(shape, views);
  Solver solver;
  solveFromScratch(solver, s);
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    auto t = std::chrono::steady_clock::now();
    resize(solver, s, i % 2 == 0 ? kEditedWidth : kFirstWidth);
    times.push_back(msSince(t));
  }
  std::printf("views=%d edits=%d edit_ms=%.4f\n", views, count, median(times));
  return 0;
}

int emit(Shape shape, int views) {
  Screen s = buildScreen(shape, views);
  for (const Constraint& c : s.constraints) {
    const char* op = c.op() == Op::equal ? "==" : c.op() == Op::lessThanOrEqual ? "<=" : ">=";
    std::printf("%s %.17g %.17g", op, c.strength(), c.expression().constant);
    for (const Term& t : c.expression().terms) std::printf(" %s %.17g", t.variable.name().c_str(), t.coefficient);
    std::printf("\n");
  }
  std::printf("edit %s %.17g %.17g %.17g\n", s.width.name().c_str(), strength::strong, kFirstWidth, kEditedWidth);
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: SolverBenchmark [--compare rows|grid|stack N [REPS] [VALUES]] [--emit SHAPE N] "
               "[--edits SHAPE N K]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--compare") == 0 || std::strcmp(argv[1], "--emit") == 0 ||
                    std::strcmp(argv[1], "--edits") == 0)) {
    Shape shape;
    if (argc < 4 || !parseShape(argv[2], shape) || std::atoi(argv[3]) <= 0) return usage();
    int views = std::atoi(argv[3]);
    if (std::strcmp(argv[1], "--emit") == 0) return emit(shape, views);
    if (std::strcmp(argv[1], "--edits") == 0)
      return edits(shape, views, argc >= 5 ? std::max(1, std::atoi(argv[4])) : 100);
    return compare(shape, views, argc >= 5 ? std::max(1, std::atoi(argv[4])) : 5, argc >= 6 ? argv[5] : nullptr);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
